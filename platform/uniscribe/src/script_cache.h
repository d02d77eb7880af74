// What a SCRIPT_CACHE holds: its face, and the positions of the last run
// shaped with it, which ScriptPlace hands out for the same glyphs (HarfBuzz
// positions glyphs while it shapes them).
#pragma once

#include "font_catalogue.h"
#include "uniscribe/usp10.h"

#include <vector>

namespace usp {

struct Cache {
    const Face* face = nullptr;
    std::vector<WORD> lastGlyphs;
    std::vector<int> lastAdvances;
    std::vector<GOFFSET> lastOffsets;
};

// The cache of psc, filled from the font selected into hdc when empty;
// null (E_PENDING) when it is empty and hdc gives no font.
Cache* CacheFor(HDC hdc, SCRIPT_CACHE* psc);

} // namespace usp
