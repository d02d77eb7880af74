// GetLocaleInfo: names, code pages, separators and date pictures of a
// locale, from ICU's locale data and the code-page rules of nls_locale.cpp.
#include "nls_locale.h"

#include "win/codepage.h"
#include "win/errors.h"
#include "win/nls.h"

#include <unicode/udat.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>

using namespace winnls;

namespace {

using Text = std::u16string;

// Modifier bits that callers combine with a type. Lookup strips them before the switches compare
// it, so a modifier missing here would make known types look unsupported.
constexpr LCTYPE kTypeFlags = LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER;

// Widens unit by unit without any conversion, so it is right for ASCII text only.
Text Ascii(std::string_view text)
{
    return Text(text.begin(), text.end());
}

// The text ICU wrote into buffer; empty when it failed or wrote none.
template <size_t Capacity>
Text IcuText(const UChar (&buffer)[Capacity], int32_t length, UErrorCode status)
{
    if (U_FAILURE(status) || length <= 0)
        return {};
    // ICU leaves the terminator out when the text just fills the buffer, so the length decides
    // where it ends.
    return Text(buffer, std::min<size_t>(static_cast<size_t>(length), Capacity));
}

// Calls one of ICU's display-name functions. displayLocale is the language of the answer: "en"
// gives the English name, the locale's own name the native one. A name too long for the buffer
// counts as a failure and comes back empty.
Text FromIcu(int32_t (*get)(const char*, const char*, UChar*, int32_t, UErrorCode*),
             const char* locale, const char* displayLocale)
{
    UChar buffer[256];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = get(locale, displayLocale, buffer, std::size(buffer), &status);
    return IcuText(buffer, length, status);
}

// Opens a number format for this one symbol and closes it again. A failure gives an empty text,
// which TextOf passes on as an empty value and not as an unsupported type.
Text NumberSymbol(const LocaleFacts& facts, UNumberFormatSymbol symbol)
{
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format =
        unum_open(UNUM_DECIMAL, nullptr, 0, facts.icuName.c_str(), nullptr, &status);
    if (U_FAILURE(status))
        return {};
    UChar buffer[16];
    const int32_t length = unum_getSymbol(format, symbol, buffer, std::size(buffer), &status);
    unum_close(format);
    return IcuText(buffer, length, status);
}

// UDAT_NONE for one of the styles leaves that half out, which is how TextOf gets a pure date or a
// pure time. The zone only has to be valid, since no time is formatted.
Text IcuPattern(const LocaleFacts& facts, UDateFormatStyle timeStyle, UDateFormatStyle dateStyle)
{
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format =
        udat_open(timeStyle, dateStyle, facts.icuName.c_str(), u"UTC", -1, nullptr, 0, &status);
    if (U_FAILURE(status))
        return {};
    UChar buffer[128];
    const int32_t length = udat_toPattern(format, false, buffer, std::size(buffer), &status);
    udat_close(format);
    return IcuText(buffer, length, status);
}

// ICU date and time patterns to the system's pictures: years always with four
// digits, weekdays as ddd/dddd, the day period as tt, eras as gg; fields the
// pictures lack (time zones ...) are dropped. Quoted text stays quoted.
Text ToPicture(const Text& pattern)
{
    // Some patterns traced through the loop: "M/d/yy" becomes "M/d/yyyy", "EEEE, MMMM d, y"
    // becomes "dddd, MMMM d, yyyy", and "h:mm:ss a" becomes "h:mm:ss tt".
    Text picture;
    for (size_t i = 0; i < pattern.size();) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            // The quotes are copied along with the text between them. A doubled quote passes
            // through as a pair, and a quote that is not closed takes the rest of the pattern.
            const size_t end = pattern.find(u'\'', i + 1);
            const size_t stop = end == Text::npos ? pattern.size() : end + 1;
            picture.append(pattern, i, stop - i);
            i = stop;
            continue;
        }
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter) {
            // Narrow and no-break spaces between fields are plain blanks in pictures.
            picture.push_back(c == 0x202F || c == 0x00A0 ? u' ' : c);
            ++i;
            continue;
        }
        // Equal letters in a row form one field, and their number is its width: "MMMM" is one
        // month field of width 4, not four fields.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        i += run;
        switch (c) {
        case u'y':
        case u'u':
        case u'Y':
            picture += u"yyyy";
            break;
        case u'M':
        case u'L':
            // ICU has a fifth, narrow width; pictures end at four letters, so it becomes the full
            // name.
            picture.append(std::min<size_t>(run, 4), u'M');
            break;
        case u'd':
            picture.append(std::min<size_t>(run, 2), u'd');
            break;
        case u'E':
        case u'c':
        case u'e':
            // Pictures write weekdays with the same letter as the day of the month and tell them
            // apart by length alone. Even a single E must therefore give three letters, as "d" or
            // "dd" would mean the day number.
            picture += run >= 4 ? u"dddd" : u"ddd";
            break;
        case u'h':
        case u'K':
            // ICU's K counts hours from 0 to 11 and h from 1 to 12; pictures have one letter for
            // the 12-hour clock. The same goes for k and H on the 24-hour clock.
            picture.append(std::min<size_t>(run, 2), u'h');
            break;
        case u'H':
        case u'k':
            picture.append(std::min<size_t>(run, 2), u'H');
            break;
        case u'm':
        case u's':
            picture.append(std::min<size_t>(run, 2), c);
            break;
        case u'a':
        case u'b':
        case u'B':
            picture += u"tt";
            break;
        case u'G':
            picture += u"gg";
            break;
        default:
            break;
        }
    }
    // A dropped field may leave blanks at either end.
    const size_t first = picture.find_first_not_of(u' ');
    const size_t last = picture.find_last_not_of(u' ');
    // On an empty or all-blank picture, substr would throw for the position npos.
    return first == Text::npos ? Text() : picture.substr(first, last - first + 1);
}

// The first separator between fields of a picture ("/" in "M/d/yyyy").
Text FirstSeparator(const Text& picture, std::u16string_view fieldLetters)
{
    // In "dd.MM.yyyy" the first field starts at 0, the separator at 2 and the next field at 3,
    // which gives ".". With no second field, the rest of the picture counts as separator.
    size_t i = picture.find_first_of(fieldLetters);
    if (i == Text::npos)
        return {};
    i = picture.find_first_not_of(fieldLetters, i);
    if (i == Text::npos)
        return {};
    const size_t end = picture.find_first_of(fieldLetters, i);
    Text separator = picture.substr(i, end == Text::npos ? Text::npos : end - i);
    // "d. M. yyyy" has ". " between its fields and gives "."; a separator that is a single blank
    // stays.
    if (separator.size() > 1 && separator.back() == u' ')
        separator.pop_back();
    return separator;
}

// The key is the whole LANGID, sublanguage included, because the abbreviation differs by country:
// 0x0409 is ENU, 0x0809 is ENG.
struct Abbreviation {
    LANGID language;
    const char* name;
};

// The system's three-letter language abbreviations of the usual locales.
constexpr Abbreviation kAbbreviations[] = {
    {0x0401, "ARA"}, {0x0801, "ARI"}, {0x0C01, "ARE"}, {0x1001, "ARL"}, {0x1401, "ARG"},
    {0x1801, "ARM"}, {0x1C01, "ART"}, {0x2001, "ARO"}, {0x2401, "ARY"}, {0x2801, "ARS"},
    {0x2C01, "ARJ"}, {0x3001, "ARB"}, {0x3401, "ARK"}, {0x3801, "ARU"}, {0x3C01, "ARH"},
    {0x4001, "ARQ"}, {0x0402, "BGR"}, {0x0403, "CAT"}, {0x0404, "CHT"}, {0x0804, "CHS"},
    {0x0C04, "ZHH"}, {0x1004, "ZHI"}, {0x1404, "ZHM"}, {0x0405, "CSY"}, {0x0406, "DAN"},
    {0x0407, "DEU"}, {0x0807, "DES"}, {0x0C07, "DEA"}, {0x1007, "DEL"}, {0x1407, "DEC"},
    {0x0408, "ELL"}, {0x0409, "ENU"}, {0x0809, "ENG"}, {0x0C09, "ENA"}, {0x1009, "ENC"},
    {0x1409, "ENZ"}, {0x1809, "ENI"}, {0x1C09, "ENS"}, {0x2009, "ENJ"}, {0x2409, "ENB"},
    {0x2809, "ENL"}, {0x2C09, "ENT"}, {0x3009, "ENW"}, {0x3409, "ENP"}, {0x040A, "ESP"},
    {0x080A, "ESM"}, {0x0C0A, "ESN"}, {0x100A, "ESG"}, {0x140A, "ESC"}, {0x180A, "ESA"},
    {0x1C0A, "ESD"}, {0x200A, "ESV"}, {0x240A, "ESO"}, {0x280A, "ESR"}, {0x2C0A, "ESS"},
    {0x300A, "ESF"}, {0x340A, "ESL"}, {0x380A, "ESY"}, {0x3C0A, "ESZ"}, {0x400A, "ESB"},
    {0x440A, "ESE"}, {0x480A, "ESH"}, {0x4C0A, "ESI"}, {0x500A, "ESU"}, {0x040B, "FIN"},
    {0x040C, "FRA"}, {0x080C, "FRB"}, {0x0C0C, "FRC"}, {0x100C, "FRS"}, {0x140C, "FRL"},
    {0x180C, "FRM"}, {0x040D, "HEB"}, {0x040E, "HUN"}, {0x040F, "ISL"}, {0x0410, "ITA"},
    {0x0810, "ITS"}, {0x0411, "JPN"}, {0x0412, "KOR"}, {0x0413, "NLD"}, {0x0813, "NLB"},
    {0x0414, "NOR"}, {0x0814, "NON"}, {0x0415, "PLK"}, {0x0416, "PTB"}, {0x0816, "PTG"},
    {0x0418, "ROM"}, {0x0419, "RUS"}, {0x041A, "HRV"}, {0x081A, "SRL"}, {0x0C1A, "SRB"},
    {0x041B, "SKY"}, {0x041C, "SQI"}, {0x041D, "SVE"}, {0x081D, "SVF"}, {0x041E, "THA"},
    {0x041F, "TRK"}, {0x0420, "URD"}, {0x0421, "IND"}, {0x0422, "UKR"}, {0x0423, "BEL"},
    {0x0424, "SLV"}, {0x0425, "ETI"}, {0x0426, "LVI"}, {0x0427, "LTH"}, {0x0429, "FAR"},
    {0x042A, "VIT"}, {0x042C, "AZE"}, {0x082C, "AZC"}, {0x042D, "EUQ"}, {0x042F, "MKI"},
    {0x0436, "AFK"}, {0x0438, "FOS"}, {0x0439, "HIN"}, {0x043E, "MSL"}, {0x083E, "MSB"},
    {0x043F, "KKZ"}, {0x0441, "SWK"}, {0x0443, "UZB"}, {0x0843, "UZB"}, {0x0444, "TTT"},
};

// Changes ASCII letters only and, unlike toupper, does not depend on the C locale.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Locales outside the table: two letters of the language and the first of
// the country, or the ISO 639-2 code for a neutral locale.
Text AbbreviatedLanguage(const LocaleFacts& facts)
{
    // The table comes first because its names do not follow the rule below: en_US would give "ENU"
    // either way, but en_GB gives "ENG" and de_CH is "DES" here, not "DEC".
    for (const Abbreviation& entry : kAbbreviations)
        if (entry.language == LANGIDFROMLCID(facts.lcid))
            return Ascii(entry.name);
    if (facts.country.empty())
        return Ascii(Upper(uloc_getISO3Language(facts.icuName.c_str())));
    // For "cy_GB", which the table lacks, this gives "CY" and "G", so "CYG". A three-letter
    // language code is cut to two.
    return Ascii(Upper(facts.language.substr(0, 2) + facts.country.substr(0, 1)));
}

// "en-US", "zh-TW", "sr-Latn-CS"; Chinese names its country, not its script.
Text LocaleName(const LocaleFacts& facts)
{
    std::string name = facts.language;
    char script[16] = "";
    UErrorCode status = U_ZERO_ERROR;
    // Read from the ICU name and not from facts.script, which also holds scripts that were merely
    // likely: with it, "en_US" would come out as "en-Latn-US".
    uloc_getScript(facts.icuName.c_str(), script, sizeof script, &status);
    // "zh_Hant_TW" becomes "zh-TW", but "zh_Hant" has no country to tell it from "zh_Hans" and
    // keeps its script.
    const bool dropScript = facts.language == "zh" && !facts.country.empty();
    if (U_SUCCESS(status) && *script && !dropScript)
        name += std::string("-") + script;
    if (!facts.country.empty())
        name += "-" + facts.country;
    return Ascii(name);
}

// Pads to four lower-case digits, so 0x0409 gives "0409". A LANGID has 16 bits, so digits and
// terminator fit the buffer.
Text Hex4(LCID lcid)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(LANGIDFROMLCID(lcid)));
    return Ascii(text);
}

// Lists the types that have a numeric form; for others Lookup refuses LOCALE_RETURN_NUMBER. TextOf
// dereferences the result for the code pages, so those three cases must stay here as long as they
// are there.
std::optional<DWORD> NumberOf(const LocaleFacts& facts, LCTYPE type)
{
    switch (type) {
    case LOCALE_ILANGUAGE:
    case LOCALE_IDEFAULTLANGUAGE:
        return LANGIDFROMLCID(facts.lcid);
    case LOCALE_IDEFAULTANSICODEPAGE:
        return facts.ansiCodePage;
    case LOCALE_IDEFAULTCODEPAGE:
        return facts.oemCodePage;
    case LOCALE_IDEFAULTMACCODEPAGE:
        return facts.macCodePage;
    default:
        return std::nullopt;
    }
}

// No value means the type is not supported and ends as ERROR_INVALID_FLAGS. An empty text is a
// proper answer, such as the country of a neutral locale.
std::optional<Text> TextOf(const LocaleFacts& facts, LCTYPE type)
{
    const char* name = facts.icuName.c_str();
    switch (type) {
    case LOCALE_ILANGUAGE:
    case LOCALE_IDEFAULTLANGUAGE:
        return Hex4(facts.lcid);
    case LOCALE_IDEFAULTANSICODEPAGE:
    case LOCALE_IDEFAULTCODEPAGE:
    case LOCALE_IDEFAULTMACCODEPAGE:
        // Code pages are written in decimal, "1252", unlike the hexadecimal language identifiers
        // above.
        return Ascii(std::to_string(*NumberOf(facts, type)));
    case LOCALE_SLANGUAGE:
        // The display name includes the country, "German (Germany)"; the language name below is
        // "German" alone.
        return FromIcu(uloc_getDisplayName, name, "en");
    case LOCALE_SENGLANGUAGE:
        return FromIcu(uloc_getDisplayLanguage, name, "en");
    case LOCALE_SNATIVELANGNAME:
        return FromIcu(uloc_getDisplayLanguage, name, name);
    case LOCALE_SCOUNTRY:
    case LOCALE_SENGCOUNTRY:
        return FromIcu(uloc_getDisplayCountry, name, "en");
    case LOCALE_SNATIVECTRYNAME:
        return FromIcu(uloc_getDisplayCountry, name, name);
    case LOCALE_SABBREVLANGNAME:
        return AbbreviatedLanguage(facts);
    case LOCALE_SABBREVCTRYNAME:
        return Ascii(uloc_getISO3Country(name));
    case LOCALE_SISO639LANGNAME:
        return Ascii(facts.language);
    case LOCALE_SISO3166CTRYNAME:
        return Ascii(facts.country);
    case LOCALE_SNAME:
        return LocaleName(facts);
    case LOCALE_SDECIMAL:
        return NumberSymbol(facts, UNUM_DECIMAL_SEPARATOR_SYMBOL);
    case LOCALE_STHOUSAND:
        return NumberSymbol(facts, UNUM_GROUPING_SEPARATOR_SYMBOL);
    case LOCALE_SNEGATIVESIGN:
        return NumberSymbol(facts, UNUM_MINUS_SIGN_SYMBOL);
    case LOCALE_SLIST:
        // The list separator must differ from the decimal one: where a number reads 3,5 a comma
        // between items would be ambiguous, so ";" takes its place.
        return NumberSymbol(facts, UNUM_DECIMAL_SEPARATOR_SYMBOL) == u"," ? u";" : u",";
    case LOCALE_SSHORTDATE:
        return ToPicture(IcuPattern(facts, UDAT_NONE, UDAT_SHORT));
    case LOCALE_SLONGDATE:
        // The full style is the one that brings the weekday; UDAT_LONG commonly leaves it out.
        return ToPicture(IcuPattern(facts, UDAT_NONE, UDAT_FULL));
    case LOCALE_STIMEFORMAT:
        // The medium style has seconds but no time zone, which the longer ones add.
        return ToPicture(IcuPattern(facts, UDAT_MEDIUM, UDAT_NONE));
    case LOCALE_SDATE:
        // Cut from the same picture that LOCALE_SSHORTDATE returns, so the two cannot disagree.
        return FirstSeparator(ToPicture(IcuPattern(facts, UDAT_NONE, UDAT_SHORT)), u"dMyg");
    case LOCALE_STIME:
        return FirstSeparator(ToPicture(IcuPattern(facts, UDAT_MEDIUM, UDAT_NONE)), u"hHms");
    default:
        return std::nullopt;
    }
}

// Zero can stand for failure because a successful call returns at least 1, the terminator.
int Fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// Copies a value with its terminator, or gives the size it needs.
template <typename Char>
int Deliver(std::basic_string_view<Char> value, Char* buffer, int size)
{
    // The terminator counts both in the size query and in the result: "de-DE" gives 6, an empty
    // value 1. A buffer that is too small is left untouched.
    const size_t needed = value.size() + 1;
    if (size == 0)
        return static_cast<int>(needed);
    if (static_cast<size_t>(size) < needed)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(value.begin(), value.end(), buffer);
    buffer[value.size()] = Char();
    return static_cast<int>(needed);
}

// unitsOfDword is the size of a DWORD in the caller's characters, 2 for UTF-16 and 4 for bytes.
// The value is stored in binary and gets no terminator.
int DeliverNumber(DWORD value, void* buffer, int size, int unitsOfDword)
{
    if (size == 0)
        return unitsOfDword;
    if (size < unitsOfDword)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    // Copied as bytes because a character buffer need not be aligned for a DWORD.
    std::memcpy(buffer, &value, sizeof value);
    return unitsOfDword;
}

// Looks a value up; sets the last error and gives false when there is none.
bool Lookup(LCID locale, LCTYPE type, const LocaleFacts*& facts, std::optional<Text>& text,
            std::optional<DWORD>& number)
{
    // On success just one of text and number is set, and GetLocaleInfoIn goes by that. An unknown
    // locale gives ERROR_INVALID_PARAMETER, a type without the wanted form ERROR_INVALID_FLAGS.
    facts = FactsOf(locale);
    if (!facts) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const LCTYPE bare = type & ~kTypeFlags;
    if (type & LOCALE_RETURN_NUMBER) {
        number = NumberOf(*facts, bare);
        if (!number)
            SetLastError(ERROR_INVALID_FLAGS);
        return number.has_value();
    }
    text = TextOf(*facts, bare);
    if (!text)
        SetLastError(ERROR_INVALID_FLAGS);
    return text.has_value();
}

// Both forms: checks the buffer, looks the value up and delivers a number
// as it is, a text through toForm (the caller's characters).
template <typename Char, typename ToForm>
int GetLocaleInfoIn(LCID locale, LCTYPE type, Char* buffer, int size, ToForm toForm)
{
    // A null buffer is allowed only with size 0, which asks for the size needed.
    if (size < 0 || (size > 0 && !buffer))
        return Fail(ERROR_INVALID_PARAMETER);
    const LocaleFacts* facts = nullptr;
    std::optional<Text> text;
    std::optional<DWORD> number;
    if (!Lookup(locale, type, facts, text, number))
        return 0;
    if (number)
        return DeliverNumber(*number, buffer, size, sizeof(DWORD) / sizeof(Char));
    // The string toForm returns lives until the end of this statement, so Deliver's view of it
    // holds during the copy. Char is spelled out because it cannot be deduced from a string passed
    // as a view.
    return Deliver<Char>(toForm(*text), buffer, size);
}

} // namespace

int GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData)
{
    return GetLocaleInfoIn<char16_t>(Locale, LCType, lpLCData, cchData, [](const Text& text) { return text; });
}

int GetLocaleInfoA(LCID Locale, LCTYPE LCType, LPSTR lpLCData, int cchData)
{
    return GetLocaleInfoIn<char>(Locale, LCType, lpLCData, cchData, [&](const Text& text) {
        // Without LOCALE_USE_CP_ACP the locale's own page is used, so Russian names come as 1251
        // even when the process runs on 1252.
        const UINT codePage = LCType & LOCALE_USE_CP_ACP ? GetACP() : TextCodePageOf(Locale);
        std::string bytes;
        // WideCharToMultiByte treats a length of 0 as an error, so an empty text skips it.
        if (!text.empty()) {
            // The first call measures and the second converts. Both get an explicit length, so no
            // terminator is produced; Deliver adds it and counts bytes, not characters.
            const int size = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                                 nullptr, 0, nullptr, nullptr);
            bytes.resize(static_cast<size_t>(size));
            WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                                nullptr, nullptr);
        }
        return bytes;
    });
}
