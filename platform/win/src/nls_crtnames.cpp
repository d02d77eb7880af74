/*
 * Turns a language name with an optional country, such as "german_austria", into an ICU name such
 * as "de_AT". The text is split at the first underscore, and the language part is looked up in a
 * table of names before it is tried as an ISO code with an optional hyphenated country. The
 * country part goes through a second table or is taken as a two-letter code, and it replaces a
 * country the language name already implied. A part that cannot be resolved makes the whole name
 * fail. The tables are constant and nothing is kept between calls.
 */
#include "nls_crtnames.h"

#include <unicode/uloc.h>

#include <algorithm>
#include <cctype>

namespace winnls {

namespace {

// The name must be written in lower case, because Find lowers only the text it looks for. In the
// language table iso may carry a country; in the country table it is the country code alone.
struct NameMapping {
    const char* name;
    const char* iso;
};

// The run-time library's language names, with the country some of them imply.
constexpr NameMapping kLanguages[] = {
    {"american", "en_US"}, {"american english", "en_US"}, {"american-english", "en_US"},
    {"arabic", "ar"}, {"basque", "eu"}, {"belgian", "nl_BE"}, {"bulgarian", "bg"},
    {"catalan", "ca"}, {"chinese", "zh"}, {"chinese-simplified", "zh_CN"}, {"chs", "zh_CN"},
    {"chinese-traditional", "zh_TW"}, {"cht", "zh_TW"}, {"croatian", "hr"}, {"czech", "cs"},
    {"danish", "da"}, {"dutch", "nl"}, {"dutch-belgian", "nl_BE"}, {"english", "en"},
    {"english-american", "en_US"}, {"english-aus", "en_AU"}, {"english-can", "en_CA"},
    {"english-nz", "en_NZ"}, {"english-uk", "en_GB"}, {"english-us", "en_US"},
    {"english-usa", "en_US"}, {"estonian", "et"}, {"farsi", "fa"}, {"finnish", "fi"},
    {"french", "fr"}, {"french-belgian", "fr_BE"}, {"french-canadian", "fr_CA"},
    {"french-swiss", "fr_CH"}, {"german", "de"}, {"german-austrian", "de_AT"},
    {"german-swiss", "de_CH"}, {"greek", "el"}, {"hebrew", "he"}, {"hindi", "hi"},
    {"hungarian", "hu"}, {"icelandic", "is"}, {"indonesian", "id"}, {"italian", "it"},
    {"italian-swiss", "it_CH"}, {"japanese", "ja"}, {"korean", "ko"}, {"latvian", "lv"},
    {"lithuanian", "lt"}, {"norwegian", "nb"}, {"norwegian-bokmal", "nb"},
    {"norwegian-nynorsk", "nn"}, {"persian", "fa"}, {"polish", "pl"}, {"portuguese", "pt"},
    {"portuguese-brazilian", "pt_BR"}, {"romanian", "ro"}, {"russian", "ru"},
    {"serbian", "sr"}, {"slovak", "sk"}, {"slovenian", "sl"}, {"spanish", "es"},
    {"spanish-mexican", "es_MX"}, {"spanish-modern", "es"}, {"swedish", "sv"},
    {"swiss", "de_CH"}, {"thai", "th"}, {"turkish", "tr"}, {"ukrainian", "uk"},
    {"vietnamese", "vi"},
};

// Country looks here before it accepts a bare two-letter code, so "uk" becomes "GB" and not "UK".
constexpr NameMapping kCountries[] = {
    {"america", "US"}, {"australia", "AU"}, {"austria", "AT"}, {"belgium", "BE"},
    {"brazil", "BR"}, {"britain", "GB"}, {"canada", "CA"}, {"china", "CN"}, {"czech", "CZ"},
    {"denmark", "DK"}, {"england", "GB"}, {"finland", "FI"}, {"france", "FR"},
    {"germany", "DE"}, {"great britain", "GB"}, {"greece", "GR"}, {"holland", "NL"},
    {"hong-kong", "HK"}, {"hungary", "HU"}, {"iceland", "IS"}, {"ireland", "IE"},
    {"italy", "IT"}, {"japan", "JP"}, {"korea", "KR"}, {"mexico", "MX"}, {"netherlands", "NL"},
    {"new-zealand", "NZ"}, {"norway", "NO"}, {"poland", "PL"}, {"portugal", "PT"},
    {"pr-china", "CN"}, {"russia", "RU"}, {"singapore", "SG"}, {"slovak", "SK"},
    {"spain", "ES"}, {"sweden", "SE"}, {"switzerland", "CH"}, {"taiwan", "TW"},
    {"turkey", "TR"}, {"uk", "GB"}, {"united-kingdom", "GB"}, {"united-states", "US"},
    {"usa", "US"},
};

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Matches the whole name, ignoring case, and returns null when there is none. The result points to
// a string literal, so it stays valid after the call.
const char* Find(const NameMapping* table, size_t size, std::string_view name)
{
    const std::string key = Lower(name);
    for (size_t i = 0; i < size; ++i)
        if (key == table[i].name)
            return table[i].iso;
    return nullptr;
}

bool IsLetters(std::string_view text, size_t minimum, size_t maximum)
{
    return text.size() >= minimum && text.size() <= maximum &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); });
}

// An ISO language code ICU knows ("de", "pt", "haw").
std::optional<std::string> IsoLanguage(std::string_view code)
{
    if (!IsLetters(code, 2, 3))
        return std::nullopt;
    const std::string lower = Lower(code);
    // ICU returns an empty string for a language it does not know.
    if (!*uloc_getISO3Language(lower.c_str()))
        return std::nullopt;
    return lower;
}

// Any two letters outside the table are accepted in upper case, so "at" gives "AT"; whether such a
// country exists is not checked here. Longer names must be in the table.
std::optional<std::string> Country(std::string_view name)
{
    if (const char* iso = Find(kCountries, std::size(kCountries), name))
        return std::string(iso);
    if (!IsLetters(name, 2, 2))
        return std::nullopt;
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

} // namespace

std::optional<std::string> IcuNameOfRuntimeName(std::string_view name)
{
    const size_t underscore = name.find('_');
    std::string_view language = name.substr(0, underscore);
    std::string_view country =
        underscore == std::string_view::npos ? std::string_view() : name.substr(underscore + 1);

    std::string icu;
    // The table sees the language part with its hyphens, so "english-uk" is found as one name
    // before a hyphen is read as a separator.
    if (const char* iso = Find(kLanguages, std::size(kLanguages), language)) {
        icu = iso;
    } else {
        // ISO forms: "de", "pt-BR".
        const size_t hyphen = language.find('-');
        const auto code = IsoLanguage(language.substr(0, hyphen));
        if (!code)
            return std::nullopt;
        icu = *code;
        if (hyphen != std::string_view::npos) {
            // The country may come after the hyphen or after the underscore but not both, so
            // "pt-BR_portugal" is refused.
            if (!country.empty())
                return std::nullopt;
            // Everything after the first hyphen counts as the country. "zh-Hans-CN" therefore
            // looks for "Hans-CN" and fails.
            country = language.substr(hyphen + 1);
        }
    }
    // An empty country is treated as none, so "german_" gives "de".
    if (!country.empty()) {
        const auto iso = Country(country);
        if (!iso)
            return std::nullopt;
        // An explicit country wins over an implied one: "english-uk_usa" starts as "en_GB", is cut
        // to "en" and ends as "en_US".
        icu = icu.substr(0, icu.find('_')) + "_" + *iso;
    }
    return icu;
}

} // namespace winnls
