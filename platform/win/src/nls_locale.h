// Locale identifiers and what this layer knows of each locale.
#pragma once

#include "win/types.h"

#include <string>

namespace winnls {

struct LocaleFacts {
    LCID lcid = 0;          // as resolved (defaults replaced by the user's locale)
    std::string icuName;    // "de_DE", "zh_Hant_TW", "es_ES@collation=traditional"
    std::string language;   // ISO 639: "de"
    std::string script;     // ISO 15924, likely script filled in: "Latn"
    std::string country;    // ISO 3166: "DE", empty for neutral locales
    UINT ansiCodePage = 0;  // 0 for locales written only in Unicode
    UINT oemCodePage = 1;
    UINT macCodePage = 2;
};

// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT, LOCALE_NEUTRAL and the custom
// defaults to the user's locale; other identifiers without their sort bits.
LCID ResolveLcid(LCID lcid);

// What is known of a locale; null for identifiers ICU does not know. The
// facts stay valid for the life of the process.
const LocaleFacts* FactsOf(LCID lcid);

// The same for an ICU locale name; the LCID may be 0 when the system has none.
LocaleFacts FactsOfName(const std::string& icuName);

// The code page of a locale's 8-bit text: its ANSI code page, or the process
// ANSI code page for locales without one. 0 for unknown locales.
UINT TextCodePageOf(LCID lcid);

} // namespace winnls
