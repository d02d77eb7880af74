/*
 * Keeps the fixed table of code pages that the conversion calls work from, and the lookups over
 * it. Each row tells how a code page is converted, which iconv names serve it, which bytes can
 * start a two-byte character and whether the system calls may use it. A number from a caller goes
 * through ResolveCodePage first, which replaces the special values, and then through FindCodePage,
 * which searches the table by halves. The search relies on the rows' ascending order, which is
 * checked at compile time. The table is constant, so rows can be shared by pointer between threads
 * without locks.
 */
#include "codepage_catalog.h"

#include "win/codepage.h"

#include <algorithm>
#include <bit>

namespace wincp {

namespace {

// Three blank ranges for the code pages that have no lead bytes.
constexpr LeadRange kNoLead[3] = {};

// Shorthands that keep the table one row per line.
constexpr CodePageRow Sbcs(UINT cp, const char* iconvName, BYTE gdi, const char16_t* description,
                           const char16_t* web, bool fillC1 = false)
{
    // One iconv name serves both directions, and the row is open to the system calls. Only the
    // Windows pages 874 and 1250 to 1258 set fillC1.
    return {cp, Road::SingleByte, Shift::None, true, fillC1, iconvName, iconvName, 1,
            {kNoLead[0], kNoLead[1], kNoLead[2]}, gdi, description, web};
}

// For code pages whose lead bytes can be listed as ranges. The defaults suit the plain two-byte
// pages; 51932 and 54936 override both, with 3 and 4 bytes at most and no use by the system calls.
constexpr CodePageRow Dbcs(UINT cp, const char* iconvName, LeadRange a, LeadRange b, LeadRange c,
                           BYTE gdi, const char16_t* description, const char16_t* web,
                           bool system = true, uint8_t maxCharSize = 2)
{
    return {cp, Road::Iconv, Shift::None, system, false, iconvName, iconvName, maxCharSize,
            {a, b, c}, gdi, description, web};
}

// Takes separate names for reading and writing, which the ISO-2022-JP rows need. It leaves the
// lead ranges blank, so IsLeadByte is false for every byte of these pages, even where a character
// takes several bytes. There is no default for system, so each row has to state it.
constexpr CodePageRow Multi(UINT cp, const char* decoder, const char* encoder, uint8_t maxCharSize,
                            BYTE gdi, const char16_t* description, const char16_t* web,
                            bool system, Shift shift = Shift::None)
{
    return {cp, Road::Iconv, shift, system, false, decoder, encoder, maxCharSize,
            {kNoLead[0], kNoLead[1], kNoLead[2]}, gdi, description, web};
}

// Fills the unused range slots of a row. It must come after the real ranges, because readers stop
// at the first range that starts with 0. The rows for 42, 52936 and 65001 are written out in full,
// since the helpers above only make SingleByte and Iconv rows. Of these, 42 and 65001 have null
// iconv names, so the road has to be checked before a name is used.
constexpr LeadRange None{0, 0};

// Descriptions are the catalogue's own texts where it has the code page.
// ISO-2022-JP is read with iconv's ISO-2022-JP-2, which also takes the
// one-byte katakana designation, and written as plain ISO-2022-JP.
constexpr CodePageRow kRows[] = {
    Sbcs(37, "IBM037", 0, u"IBM EBCDIC U.S./Canada", u"IBM037"),
    {42, Road::Symbol, Shift::None, true, false, nullptr, nullptr, 1, {None, None, None}, 2,
     u"Symbol", u"x-symbol"},
    Sbcs(437, "IBM437", 0, u"United States - DOS", u"IBM437"),
    Sbcs(500, "IBM500", 0, u"IBM EBCDIC International", u"IBM500"),
    Sbcs(708, "ASMO-708", 178, u"Arabic - ASMO", u"ASMO-708"),
    Sbcs(737, "CP737", 161, u"Greek (aka 437G) - DOS", u"ibm737"),
    Sbcs(775, "CP775", 186, u"Baltic - DOS", u"ibm775"),
    Sbcs(850, "IBM850", 0, u"Multilingual (Latin I) - DOS", u"ibm850"),
    Sbcs(852, "IBM852", 238, u"Slovak (Latin II) - DOS", u"ibm852"),
    Sbcs(855, "IBM855", 204, u"Cyrillic - DOS", u"IBM855"),
    Sbcs(857, "IBM857", 162, u"Turkish - DOS", u"ibm857"),
    Sbcs(858, "IBM858", 0, u"Multilingual (Latin I with euro) - DOS", u"IBM00858"),
    Sbcs(860, "IBM860", 0, u"Portuguese - DOS", u"IBM860"),
    Sbcs(861, "IBM861", 0, u"Icelandic - DOS", u"ibm861"),
    Sbcs(862, "IBM862", 177, u"Hebrew - DOS", u"DOS-862"),
    Sbcs(863, "IBM863", 0, u"Canadian French - DOS", u"IBM863"),
    Sbcs(864, "IBM864", 178, u"Arabic - DOS", u"IBM864"),
    Sbcs(865, "IBM865", 0, u"Nordic - DOS", u"IBM865"),
    Sbcs(866, "IBM866", 204, u"Russian - DOS", u"cp866"),
    Sbcs(869, "IBM869", 161, u"Modern Greek - DOS", u"ibm869"),
    Sbcs(870, "IBM870", 238, u"IBM EBCDIC Latin-2 Multilingual/ROECE", u"IBM870"),
    Sbcs(874, "CP874", 222, u"Thai - Windows, DOS", u"windows-874", true),
    Sbcs(875, "CP875", 161, u"IBM EBCDIC Greece", u"cp875"),
    Dbcs(932, "CP932", {0x81, 0x9F}, {0xE0, 0xFC}, None, 128, u"Japanese - Windows, DOS",
         u"shift_jis"),
    Dbcs(936, "CP936", {0x81, 0xFE}, None, None, 134, u"Chinese (simplified) - Windows, DOS",
         u"gb2312"),
    Dbcs(949, "CP949", {0x81, 0xFE}, None, None, 129, u"Korean Extended Wansung - Windows, DOS",
         u"ks_c_5601-1987"),
    Dbcs(950, "CP950", {0x81, 0xFE}, None, None, 136, u"Chinese (traditional) - Windows, DOS",
         u"big5"),
    Sbcs(1026, "IBM1026", 162, u"IBM EBCDIC Latin-5 Turkey", u"IBM1026"),
    Sbcs(1047, "IBM1047", 0, u"IBM EBCDIC Latin-1/Open System", u"IBM01047"),
    Sbcs(1140, "IBM1140", 0, u"IBM EBCDIC U.S./Canada with euro", u"IBM01140"),
    Sbcs(1141, "IBM1141", 0, u"IBM EBCDIC Germany with euro", u"IBM01141"),
    Sbcs(1142, "IBM1142", 0, u"IBM EBCDIC Denmark/Norway with euro", u"IBM01142"),
    Sbcs(1143, "IBM1143", 0, u"IBM EBCDIC Finland/Sweden with euro", u"IBM01143"),
    Sbcs(1144, "IBM1144", 0, u"IBM EBCDIC Italy with euro", u"IBM01144"),
    Sbcs(1145, "IBM1145", 0, u"IBM EBCDIC Latin America/Spain with euro", u"IBM01145"),
    Sbcs(1146, "IBM1146", 0, u"IBM EBCDIC United Kingdom with euro", u"IBM01146"),
    Sbcs(1147, "IBM1147", 0, u"IBM EBCDIC France with euro", u"IBM01147"),
    Sbcs(1148, "IBM1148", 0, u"IBM EBCDIC International with euro", u"IBM01148"),
    Sbcs(1149, "IBM1149", 0, u"IBM EBCDIC Icelandic with euro", u"IBM01149"),
    Sbcs(1250, "CP1250", 238, u"Eastern European - Windows", u"windows-1250", true),
    Sbcs(1251, "CP1251", 204, u"Cyrillic - Windows", u"windows-1251", true),
    Sbcs(1252, "CP1252", 0, u"Latin 1 - Windows", u"windows-1252", true),
    Sbcs(1253, "CP1253", 161, u"Greek - Windows", u"windows-1253", true),
    Sbcs(1254, "CP1254", 162, u"Turkish - Windows", u"windows-1254", true),
    Sbcs(1255, "CP1255", 177, u"Hebrew - Windows", u"windows-1255", true),
    Sbcs(1256, "CP1256", 178, u"Arabic - Windows", u"windows-1256", true),
    Sbcs(1257, "CP1257", 186, u"Baltic - Windows", u"windows-1257", true),
    Sbcs(1258, "CP1258", 163, u"Vietnamese - Windows, DOS", u"windows-1258", true),
    Dbcs(1361, "JOHAB", {0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}, 129, u"Korean - Johab",
         u"Johab"),
    Sbcs(10000, "MACINTOSH", 0, u"Roman - MAC", u"macintosh"),
    Sbcs(10007, "CP10007", 204, u"Cyrillic - MAC", u"x-mac-cyrillic"),
    Sbcs(10017, "MACUKRAINIAN", 204, u"Ukraine - MAC", u"x-mac-ukrainian"),
    Sbcs(10029, "MAC-CENTRALEUROPE", 238, u"Latin II - MAC", u"x-mac-ce"),
    Sbcs(10079, "MAC-IS", 1, u"Icelandic - MAC", u"x-mac-icelandic"),
    Sbcs(20127, "ASCII", 0, u"US-ASCII", u"us-ascii"),
    Multi(20261, "T.61-8BIT", "T.61-8BIT", 2, 1, u"T.61", u"x-cp20261", true),
    Multi(20269, "ISO_6937", "ISO_6937", 2, 1, u"ISO-6937", u"x-cp20269", true),
    Sbcs(20273, "IBM273", 0, u"IBM EBCDIC Germany", u"IBM273"),
    Sbcs(20277, "IBM277", 0, u"IBM EBCDIC Denmark/Norway", u"IBM277"),
    Sbcs(20278, "IBM278", 0, u"IBM EBCDIC Finland/Sweden", u"IBM278"),
    Sbcs(20280, "IBM280", 0, u"IBM EBCDIC Italy", u"IBM280"),
    Sbcs(20284, "IBM284", 0, u"IBM EBCDIC Latin America/Spain", u"IBM284"),
    Sbcs(20285, "IBM285", 0, u"IBM EBCDIC United Kingdom", u"IBM285"),
    Sbcs(20290, "IBM290", 128, u"IBM EBCDIC Japanese Katakana Extended", u"IBM290"),
    Sbcs(20297, "IBM297", 0, u"IBM EBCDIC France", u"IBM297"),
    Sbcs(20420, "IBM420", 178, u"IBM EBCDIC Arabic", u"IBM420"),
    Sbcs(20423, "IBM423", 161, u"IBM EBCDIC Greek", u"IBM423"),
    Sbcs(20424, "IBM424", 177, u"IBM EBCDIC Hebrew", u"IBM424"),
    Sbcs(20866, "KOI8-R", 204, u"Russian - KOI8", u"koi8-r"),
    Sbcs(20871, "IBM871", 1, u"IBM EBCDIC Icelandic", u"IBM871"),
    Sbcs(20880, "IBM880", 204, u"IBM EBCDIC Cyrillic", u"IBM880"),
    Sbcs(20905, "IBM905", 162, u"IBM EBCDIC Turkish", u"IBM905"),
    Dbcs(20932, "EUC-JP", {0x8E, 0x8E}, {0xA1, 0xFE}, None, 128,
         u"Japanese (JIS X 0208 and JIS X 0212)", u"EUC-JP"),
    Dbcs(20936, "GB2312", {0xA1, 0xFE}, None, None, 134, u"Chinese Simplified (GB2312-80)",
         u"x-cp20936"),
    Dbcs(20949, "EUC-KR", {0xA1, 0xFE}, None, None, 129, u"Korean Wansung", u"x-cp20949"),
    Sbcs(21025, "IBM1025", 204, u"IBM EBCDIC Cyrillic (Serbian, Bulgarian)", u"cp1025"),
    Sbcs(21866, "KOI8-U", 204, u"Ukrainian - KOI8-U", u"koi8-u"),
    Sbcs(28591, "ISO-8859-1", 0, u"ISO 8859-1 Latin 1", u"iso-8859-1"),
    Sbcs(28592, "ISO-8859-2", 238, u"ISO 8859-2 Eastern Europe", u"iso-8859-2"),
    Sbcs(28593, "ISO-8859-3", 162, u"ISO 8859-3 Turkish", u"iso-8859-3"),
    Sbcs(28594, "ISO-8859-4", 238, u"ISO 8859-4 Baltic", u"iso-8859-4"),
    Sbcs(28595, "ISO-8859-5", 204, u"ISO 8859-5 Cyrillic", u"iso-8859-5"),
    Sbcs(28596, "ISO-8859-6", 178, u"ISO 8859-6 Arabic", u"iso-8859-6"),
    Sbcs(28597, "ISO-8859-7", 161, u"ISO 8859-7 Greek", u"iso-8859-7"),
    Sbcs(28598, "ISO-8859-8", 177, u"ISO 8859-8 Hebrew", u"iso-8859-8"),
    Sbcs(28599, "ISO-8859-9", 1, u"ISO 8859-9", u"iso-8859-9"),
    Sbcs(28603, "ISO-8859-13", 186, u"ISO 8859-13 Estonian", u"iso-8859-13"),
    Sbcs(28605, "ISO-8859-15", 0, u"ISO 8859-15 Latin 9", u"iso-8859-15"),
    Sbcs(38598, "ISO-8859-8", 177, u"ISO 8859-8 Hebrew (logical order)", u"iso-8859-8-i"),
    // Code pages only the multi-language component converts.
    Multi(50220, "ISO-2022-JP-2", "ISO-2022-JP", 5, 128, u"Japanese (ISO-2022-JP)",
          u"iso-2022-jp", false, Shift::Iso2022Jp),
    Multi(50221, "ISO-2022-JP-2", "ISO-2022-JP", 5, 128,
          u"Japanese (ISO-2022-JP with one-byte kana)", u"csISO2022JP", false, Shift::Iso2022Jp),
    Multi(50222, "ISO-2022-JP-2", "ISO-2022-JP", 5, 128,
          u"Japanese (ISO-2022-JP with one-byte kana, SO/SI)", u"iso-2022-jp", false,
          Shift::Iso2022Jp),
    Multi(50225, "ISO-2022-KR", "ISO-2022-KR", 5, 129, u"Korean (ISO-2022-KR)", u"iso-2022-kr",
          false, Shift::Iso2022Kr),
    Dbcs(51932, "EUC-JP", {0x8E, 0x8E}, {0xA1, 0xFE}, None, 128, u"Japanese (EUC)", u"euc-jp",
         false, 3),
    Dbcs(51936, "GB2312", {0xA1, 0xFE}, None, None, 134, u"Chinese Simplified (EUC)", u"EUC-CN",
         false),
    Dbcs(51949, "EUC-KR", {0xA1, 0xFE}, None, None, 129, u"Korean (EUC)", u"euc-kr", false),
    {52936, Road::Hz, Shift::Hz, false, false, "GB2312", "GB2312", 5, {None, None, None}, 134,
     u"Chinese Simplified (HZ)", u"hz-gb-2312"},
    Dbcs(54936, "GB18030", {0x81, 0xFE}, None, None, 134, u"Chinese (GB18030)", u"GB18030", false,
         4),
    Multi(65000, "UTF-7", "UTF-7", 5, 1, u"Unicode (UTF-7)", u"utf-7", true),
    {65001, Road::Utf8, Shift::None, true, false, nullptr, nullptr, 4, {None, None, None}, 1,
     u"Unicode (UTF-8)", u"utf-8"},
};

// Runs at compile time only, through the assertion below.
constexpr bool SortedByCodePage()
{
    // Starts at 1 because each row is compared with the one before it. Equal numbers fail as well,
    // so a code page cannot be listed twice.
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].codePage >= kRows[i].codePage)
            return false;
    return true;
}
// Without this order FindCodePage would miss rows that are in the table. A new row goes in by its
// number: 1200, for instance, would belong between 1149 and 1250.
static_assert(SortedByCodePage(), "code-page rows must stay in ascending order");

} // namespace

// Finds rows by exact number, including those closed to the system calls, so callers that care
// must test the row's system field. The special values have no rows and give null unless they are
// resolved first. The pointer stays valid for the life of the program.
const CodePageRow* FindCodePage(UINT codePage)
{
    // Gives the first row whose number is not below the one asked for, which need not be a match:
    // 1000 lands on the row for 1026.
    auto it = std::lower_bound(std::begin(kRows), std::end(kRows), codePage,
                               [](const CodePageRow& row, UINT cp) { return row.codePage < cp; });
    // The end test has to come first, as there is no row to read there: 70000 is above the last
    // number, 65001, and ends up at the end.
    if (it == std::end(kRows) || it->codePage != codePage)
        return nullptr;
    return &*it;
}

// The rows come in ascending order and include those with system false, so a caller listing only
// the system's code pages has to filter them.
std::span<const CodePageRow> AllCodePages()
{
    return kRows;
}

// The position comes from the row's address, so the argument must be a row of the table itself, as
// FindCodePage or AllCodePages gives it, and never a copy. Code page 37 has index 0, 42 has 1 and
// 437 has 2. Adding a row shifts the indexes after it, so they should not be stored beyond a run.
size_t RowIndex(const CodePageRow& row)
{
    return static_cast<size_t>(&row - kRows);
}

// One step is enough, because GetACP and GetOEMCP return real code pages, never another special
// value. Nor can the first GetACP call loop back here: it checks the environment's value with
// IsValidCodePage, which goes straight to FindCodePage.
UINT ResolveCodePage(UINT codePage)
{
    switch (codePage) {
    case CP_ACP:
    // There is no setting per thread, so the thread's code page is the process one.
    case CP_THREAD_ACP:
        return GetACP();
    case CP_OEMCP:
        return GetOEMCP();
    case CP_MACCP:
        return 10000;
    default:
        // Unknown numbers pass through unchanged; it is FindCodePage that turns them down.
        return codePage;
    }
}

// Both ends of a range belong to it: for code page 932, 0x9F is a lead byte, 0xA0 is not and 0xE0
// is again.
bool IsLeadByte(const CodePageRow& row, uint8_t byte)
{
    for (const LeadRange& range : row.lead) {
        // Besides ending the scan early, this keeps a blank range from matching: byte 0 lies
        // within 0 to 0 and would pass as a lead byte.
        if (range.first == 0)
            break;
        if (byte >= range.first && byte <= range.last)
            return true;
    }
    return false;
}

// The byte order is named because plain "UTF-16" lets iconv write or expect a byte order mark.
// With the machine's own order, char16_t text can be handed over as it lies in memory.
const char* Utf16Name()
{
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

} // namespace wincp
