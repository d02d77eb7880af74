// Collation of UTF-16 text in a locale's order, shared by CompareString and
// the run-time library's locale-aware comparisons.
#pragma once

#include <string>
#include <string_view>

namespace winnls {

struct CollateOptions {
    bool ignoreCase = false;
    bool ignoreDiacritics = false;
    bool ignoreSymbols = false;
};

// <0, 0 or >0 as a sorts before, with or after b in the locale's collation
// (ICU locale name; the root collation when ICU has none for it).
int Collate(const std::string& icuName, std::u16string_view a, std::u16string_view b,
            const CollateOptions& options);

} // namespace winnls
