// The run-time library's locale as a per-thread setting, and the case,
// comparison and white-space operations that depend on it.
#include "codepage_codec.h"
#include "nls_chartype.h"
#include "nls_collate.h"
#include "nls_crtnames.h"
#include "nls_locale.h"
#include "nls_text.h"
#include "win/codepage.h"
#include "win/crtlocale.h"
#include "win/nls.h"

#include <unicode/uchar.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

using namespace winnls;

namespace {

// A complete value: Parse builds one and SetRuntimeLocale swaps it in whole. The defaults describe
// the C locale, but the three tables hold nothing usable until FillCTables has run.
struct RuntimeLocale {
    bool isC = true;
    std::string name = "C";
    std::string icuName;
    // Stays 0 in the C locale. setmbcp8 relies on that to fall back to GetACP for MB_CP_LOCALE.
    UINT codePage = 0;
    bool turkic = false; // dotted and dotless i
    // Single bytes of the locale's code page; bytes that are no character on
    // their own map to themselves and are no space.
    unsigned char lower[256];
    unsigned char upper[256];
    bool space[256];
};

// Tab, line feed, vertical tab, form feed, carriage return and the space.
bool IsCSpace(unsigned int c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

// The starting point for each locale, C or not: ASCII letters are mapped and other bytes map to
// themselves. 'A' is 65 and becomes 97. FillHighBytes later changes entries from 0x80 up only, so
// it must run after this.
void FillCTables(RuntimeLocale& locale)
{
    for (int b = 0; b < 256; ++b) {
        locale.lower[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
        locale.upper[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
        locale.space[b] = IsCSpace(static_cast<unsigned int>(b));
    }
}

// Bytes from 0x80 up through the locale's code page, when it reads them one by one.
void FillHighBytes(RuntimeLocale& locale)
{
    const wincp::CodePageRow* row = wincp::FindCodePage(locale.codePage);
    // In a multibyte code page a high byte may be just part of a character, so the entries from
    // FillCTables stay.
    if (!row || row->maxCharSize != 1)
        return;
    wincp::DecodeOptions strict;
    strict.failOnInvalid = true;
    for (int b = 0x80; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        char16_t unit;
        wincp::WideOut out(&unit, 1);
        // A byte that does not decode keeps its identity mapping and its false space entry.
        if (wincp::Decode(*row, std::string_view(&byte, 1), out, strict).status !=
            wincp::Status::Done)
            continue;
        locale.space[b] = (CharType1(unit) & C1_SPACE) != 0;
        for (const bool toUpper : {false, true}) {
            char16_t mapped = unit;
            MapCase(std::u16string_view(&unit, 1), &mapped, toUpper);
            char result;
            wincp::ByteOut bytes(&result, 1);
            bool usedDefault = false;
            wincp::EncodeOptions options;
            // Without this check, a letter whose other case is missing from the code page would be
            // mapped to the encoder's substitute character. Such a letter keeps mapping to itself
            // instead.
            options.usedDefault = &usedDefault;
            if (wincp::Encode(*row, std::u16string_view(&mapped, 1), bytes, options).status ==
                    wincp::Status::Done &&
                !usedDefault)
                (toUpper ? locale.upper : locale.lower)[b] = static_cast<unsigned char>(result);
        }
    }
}

// Resolves the part of a locale name after the dot. An empty text picks the locale's ANSI code
// page, or UTF-8 when the locale has none; a text that is neither a known word nor a valid number
// gives nullopt.
std::optional<UINT> CodePageOf(std::string_view text, const LocaleFacts& facts)
{
    if (text.empty())
        return facts.ansiCodePage ? facts.ansiCodePage : CP_UTF8;
    if (text == "ACP")
        return GetACP();
    // 0 and 1 do not count as a real OEM code page, and the system's one is used instead.
    if (text == "OCP")
        return facts.oemCodePage > 1 ? facts.oemCodePage : GetOEMCP();
    if (text == "utf8" || text == "UTF8" || text == "utf-8" || text == "UTF-8")
        return CP_UTF8;
    char* end = nullptr;
    // strtoul needs a terminating zero, which a string_view does not promise.
    const std::string digits(text);
    const unsigned long codePage = std::strtoul(digits.c_str(), &end, 10);
    // The number must use up the whole text: "1252x" stops at the x and is refused. The range is
    // checked before the cast, so a large value cannot be narrowed into a valid code page.
    if (*end != '\0' || codePage > 0xFFFF || !IsValidCodePage(static_cast<UINT>(codePage)))
        return std::nullopt;
    return static_cast<UINT>(codePage);
}

// Builds a locale without touching the thread's current one, so a failure at any step leaves
// nothing to undo. The name is split at the first dot, the left part becomes an ICU name, and the
// right part is resolved with that locale's facts.
std::optional<RuntimeLocale> Parse(std::string_view name)
{
    RuntimeLocale locale;
    FillCTables(locale);
    // Both spellings are matched exactly, and both are reported back as "C".
    if (name == "C" || name == "POSIX")
        return locale;
    const size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view codePageText =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    // "german" without a dot takes the default code page, but "german." is an error. CodePageOf
    // could not tell the two apart, since both give it an empty text.
    if (dot != std::string_view::npos && codePageText.empty())
        return std::nullopt;

    std::string icuName;
    // An empty name, or one such as ".1252", stands for the user's default locale.
    if (base.empty()) {
        const LocaleFacts* user = FactsOf(LOCALE_USER_DEFAULT);
        if (!user)
            return std::nullopt;
        icuName = user->icuName;
    } else {
        const auto known = IcuNameOfRuntimeName(base);
        if (!known)
            return std::nullopt;
        icuName = *known;
    }
    const LocaleFacts facts = FactsOfName(icuName);
    const auto codePage = CodePageOf(codePageText, facts);
    if (!codePage)
        return std::nullopt;

    locale.isC = false;
    locale.icuName = icuName;
    locale.codePage = *codePage;
    locale.turkic = facts.language == "tr" || facts.language == "az";
    // "german_austria.1252" is stored as "de_AT.1252", a form that Parse accepts again.
    locale.name = icuName + "." + std::to_string(*codePage);
    // Reads locale.codePage, so it has to follow the assignment above.
    FillHighBytes(locale);
    return locale;
}

RuntimeLocale& Current()
{
    // The name "C" returns before any failing step in Parse, so the dereference holds. Each thread
    // starts in the C locale, whatever other threads have set.
    thread_local RuntimeLocale locale = *Parse("C");
    return locale;
}

// The callers pass bytes or 16-bit units, so both values fit an int and the subtraction cannot
// overflow.
int Difference(unsigned int a, unsigned int b)
{
    return static_cast<int>(a) - static_cast<int>(b);
}

// Callers come here only outside the C locale, where icuName is set. Both strings must be
// zero-terminated.
int CollateWide(const WCHAR* a, const WCHAR* b, bool ignoreCase)
{
    const RuntimeLocale& locale = Current();
    CollateOptions options;
    options.ignoreCase = ignoreCase;
    return Collate(locale.icuName, std::u16string_view(a, std::char_traits<char16_t>::length(a)),
                   std::u16string_view(b, std::char_traits<char16_t>::length(b)), options);
}

int CollateBytes(const char* a, const char* b, bool ignoreCase)
{
    const RuntimeLocale& locale = Current();
    thread_local std::u16string wideA, wideB;
    // A comparison has no way to report an error, so text that does not convert is ordered by its
    // bytes.
    if (!ToWide(locale.codePage, a, wideA) || !ToWide(locale.codePage, b, wideB))
        return std::strcmp(a, b);
    CollateOptions options;
    options.ignoreCase = ignoreCase;
    return Collate(locale.icuName, wideA, wideB, options);
}

// Case of a string walked by characters of the locale's code page, so the
// trail byte of a double-byte character is never taken for a letter.
char* MapBytes(char* text, const unsigned char* table)
{
    const RuntimeLocale& locale = Current();
    const wincp::CodePageRow* row = locale.isC ? nullptr : wincp::FindCodePage(locale.codePage);
    for (char* p = text; *p;) {
        const auto byte = static_cast<unsigned char>(*p);
        // A double-byte character is skipped whole and left unchanged. The test of p[1] matters
        // when a lead byte is the last one before the terminator: stepping by two would jump over
        // the zero and run past the end.
        if (row && row->lead[0].first != 0 && wincp::IsLeadByte(*row, byte) && p[1]) {
            p += 2;
            continue;
        }
        *p++ = static_cast<char>(table[byte]);
    }
    return text;
}

} // namespace

// A null name only asks for the current locale. An unknown name returns null and leaves the locale
// as it was. The returned pointer points into the thread's own locale and holds until the next
// successful change on that thread.
const char* SetRuntimeLocale(const char* name)
{
    if (!name)
        return Current().name.c_str();
    auto parsed = Parse(name);
    if (!parsed)
        return nullptr;
    Current() = std::move(*parsed);
    return Current().name.c_str();
}

const char* GetRuntimeLocale()
{
    return Current().name.c_str();
}

UINT GetRuntimeLocaleCodePage()
{
    return Current().codePage;
}

WCHAR towlower16(WCHAR c)
{
    const RuntimeLocale& locale = Current();
    if (locale.isC)
        return c >= u'A' && c <= u'Z' ? static_cast<WCHAR>(c + 32) : c;
    if (locale.turkic && c == u'I')
        return 0x0131;
    if (locale.turkic && c == 0x0130)
        return u'i';
    WCHAR mapped;
    MapCase(std::u16string_view(&c, 1), &mapped, false);
    return mapped;
}

// The mirror of towlower16: in a Turkic locale i becomes U+0130 and U+0131 becomes I, ahead of the
// general mapping.
WCHAR towupper16(WCHAR c)
{
    const RuntimeLocale& locale = Current();
    if (locale.isC)
        return c >= u'a' && c <= u'z' ? static_cast<WCHAR>(c - 32) : c;
    if (locale.turkic && c == u'i')
        return 0x0130;
    if (locale.turkic && c == 0x0131)
        return u'I';
    WCHAR mapped;
    MapCase(std::u16string_view(&c, 1), &mapped, true);
    return mapped;
}

// Works in place unit by unit, so the length stays the same. The text must be writable and
// zero-terminated.
WCHAR* wcslwr16(WCHAR* text)
{
    for (WCHAR* p = text; *p; ++p)
        *p = towlower16(*p);
    return text;
}

WCHAR* wcsupr16(WCHAR* text)
{
    for (WCHAR* p = text; *p; ++p)
        *p = towupper16(*p);
    return text;
}

int wcsicmp16(const WCHAR* a, const WCHAR* b)
{
    // The largest size_t serves as no limit; the terminators end the loop.
    return wcsnicmp16(a, b, static_cast<size_t>(-1));
}

int wcsnicmp16(const WCHAR* a, const WCHAR* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const WCHAR ca = towlower16(a[i]);
        const WCHAR cb = towlower16(b[i]);
        // If one string ends first, its 0 differs from the other's unit and makes it the smaller.
        // Equal zeros mean both ended together and give 0.
        if (ca != cb || ca == 0)
            return Difference(ca, cb);
    }
    return 0;
}

int wcscoll16(const WCHAR* a, const WCHAR* b)
{
    // The C locale has no ICU name to collate with, so it orders by unit value. The loop stops at
    // the first difference or at a's terminator.
    if (Current().isC) {
        size_t i = 0;
        while (a[i] && a[i] == b[i])
            ++i;
        return Difference(a[i], b[i]);
    }
    return CollateWide(a, b, false);
}

int wcsicoll16(const WCHAR* a, const WCHAR* b)
{
    return Current().isC ? wcsicmp16(a, b) : CollateWide(a, b, true);
}

// Two settings are involved: values below 0x100 use the table of the runtime locale, larger ones
// the multibyte code page from getmbcp8. A larger value holds the lead byte in its high half, so
// 0x8140 is read as the bytes 0x81 0x40, which is the ideographic space in code page 932.
int ismbcspace16(unsigned int c)
{
    if (c < 0x100)
        return Current().space[c] ? 1 : 0;
    const wincp::CodePageRow* row = wincp::FindCodePage(static_cast<UINT>(getmbcp8()));
    // The range test comes first, so that c >> 8 fits in a byte when it reaches IsLeadByte.
    if (c > 0xFFFF || !row || row->lead[0].first == 0 || !wincp::IsLeadByte(*row, c >> 8))
        return 0;
    const char bytes[2] = {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    char16_t unit;
    wincp::WideOut out(&unit, 1);
    wincp::DecodeOptions strict;
    strict.failOnInvalid = true;
    if (wincp::Decode(*row, std::string_view(bytes, 2), out, strict).status != wincp::Status::Done ||
        out.Count() != 1)
        return 0;
    return (CharType1(unit) & C1_SPACE) ? 1 : 0;
}

int tolower8(int c)
{
    // Values outside 0 to 255, EOF among them, come back unchanged instead of indexing outside the
    // table.
    return c >= 0 && c < 256 ? Current().lower[c] : c;
}

int toupper8(int c)
{
    return c >= 0 && c < 256 ? Current().upper[c] : c;
}

char* strlwr8(char* text)
{
    return MapBytes(text, Current().lower);
}

char* strupr8(char* text)
{
    return MapBytes(text, Current().upper);
}

int stricmp8(const char* a, const char* b)
{
    return strnicmp8(a, b, static_cast<size_t>(-1));
}

int strnicmp8(const char* a, const char* b, size_t count)
{
    const unsigned char* lower = Current().lower;
    for (size_t i = 0; i < count; ++i) {
        // The cast matters where char is signed: a byte such as 0xE4 would otherwise become a
        // negative index.
        const unsigned int ca = lower[static_cast<unsigned char>(a[i])];
        const unsigned int cb = lower[static_cast<unsigned char>(b[i])];
        if (ca != cb || ca == 0)
            return Difference(ca, cb);
    }
    return 0;
}

int strcoll8(const char* a, const char* b)
{
    return Current().isC ? std::strcmp(a, b) : CollateBytes(a, b, false);
}

int stricoll8(const char* a, const char* b)
{
    return Current().isC ? stricmp8(a, b) : CollateBytes(a, b, true);
}
