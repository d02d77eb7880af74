// Character classes of the system's CT_CTYPE1, CT_CTYPE2 and CT_CTYPE3
// tables, from ICU character properties.
#pragma once

#include "win/types.h"

#include <string_view>

namespace winnls {

WORD CharType1(char32_t c);
WORD CharType2(char32_t c);
WORD CharType3(char32_t c);

// The class of each unit of UTF-16 text: a surrogate pair gives both units
// the class of its character (with the surrogate bits for CT_CTYPE3); a lone
// surrogate only its surrogate bit.
void ClassifyUnits(DWORD infoType, std::u16string_view text, WORD* types);

// Simple (one-to-one) case mapping of UTF-16 text into dst of the same length;
// dst may be the source.
void MapCase(std::u16string_view text, char16_t* dst, bool upper);

} // namespace winnls
