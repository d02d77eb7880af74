// Look-ups in the code-page catalogue, over the static rows alone (a cache
// of today that lists nothing).
#include "textcore/cpcatalogue.h"

#include "cache_file.h"

#include <gtest/gtest.h>

namespace {

// Runs the catalogue look-ups against one global table, g_CodePageTable, which the suite set-up
// builds from an empty cache file. The tests only read the table, so they can run in any order.
// They cover its sorting and its end marker, the search by language and mask, the search by
// charset name, and the way back from a code page to its encoding and description.
class StaticCatalogue : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A table that already exists is kept, so the expected row count holds only if that table
        // was also built without cache records.
        if (g_CodePageTable != NULL)
            return;
        const std::string path = TestFolder() + "/static-mlang.tmp";
        // The file consists of the two zero bytes of the count, stamped with the current time.
        WriteCacheFile(path, CacheBytes({}, 0), time(NULL));
        g_CodePageTable = BuildCodePageTable(path.c_str());
    }
};

TEST_F(StaticCatalogue, HoldsTheStaticRowsInCodePageOrder)
{
    int count = 0;
    // A null description marks the end of the table. The strict comparison with the previous row
    // also rules out duplicate code pages.
    for (const CodePageEntry* e = g_CodePageTable; e->lpszDescription != NULL; ++e, ++count) {
        if (count > 0) {
            EXPECT_LT(e[-1].uiCodePage, e->uiCodePage);
        }
    }
    EXPECT_EQ(83, count);
    EXPECT_EQ(37u, g_CodePageTable[0].uiCodePage);
    EXPECT_EQ(65001u, g_CodePageTable[count - 1].uiCodePage);
}

TEST_F(StaticCatalogue, FindLangCP)
{
    struct Case {
        const char* language;
        // The mask is a set of bits: in these cases 1 finds Windows pages, 2 DOS pages and 4 ISO
        // pages. Mask 3 accepts either of the first two, and 0 matches nothing.
        BYTE mask;
        int codePage;
        const char* description;
    } cases[] = {
        {"DE", 1, 1252, "Latin 1 - Windows"},   // the Windows fallback
        {"DE", 2, 850, "Multilingual (Latin I) - DOS"},
        {"EN-GB", 2, 850, "Multilingual (Latin I) - DOS"},
        {"EN-US", 2, 437, "United States - DOS"},
        {"ZH-TW", 1, 950, "Chinese (traditional) - Windows, DOS"},
        {"ZH", 1, 1252, "Latin 1 - Windows"},   // the lists hold ZH only with a country
        {"ZH-CN", 1, 936, "Chinese (simplified) - Windows, DOS"}, // not 54936
        {"AR-SA", 1, 1256, "Arabic - Windows"}, // through the prefix AR
        {"RU", 4, 28595, "ISO 8859-5 Cyrillic"},
        {"JA", 3, 932, "Japanese - Windows, DOS"},
        {"DE", 4, 0, ""},                       // no ISO fallback
        {"RU", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // Starting from "stale" shows that a failed search empties the description as well as
        // returning 0.
        CString description = "stale";
        EXPECT_EQ(c.codePage, FindLangCP(c.language, c.mask, description)) << c.language << " " << int(c.mask);
        EXPECT_STREQ(c.description, description) << c.language << " " << int(c.mask);
    }
}

TEST_F(StaticCatalogue, GetCodePage)
{
    // Several names may lead to one page, as windows-1252 and LATIN1 do. SHIFT_JIS finds 932
    // although GetCPEncoding spells that name in lower case. An unknown or empty name gives 0.
    struct Case {
        const char* name;
        UINT codePage;
    } cases[] = {
        {"SHIFT_JIS", 932},   {"windows-1252", 1252}, {"LATIN1", 1252}, {"csIBM037", 37},
        {"IBM423", 875},      {"latin5", 28595},      {"ASMO-708", 708}, {"utf-8", 65001},
        {"", 0},              {"no-such-charset", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.codePage, GetCodePage(c.name)) << c.name;
}

TEST_F(StaticCatalogue, GetCPEncodingAndDescription)
{
    // Unknown pages give empty strings, never null. Page 1361 has a description but no encoding,
    // so an empty encoding does not mean that the page is unknown.
    struct Case {
        long codePage;
        const char* encoding;
        const char* description;
    } cases[] = {
        {1252, "windows-1252", "Latin 1 - Windows"},
        {932, "shift_jis", "Japanese - Windows, DOS"},
        {28592, "ISO-8859-2", "ISO 8859-2 Eastern Europe"},
        {1361, "", "Korean - Johab"}, // no charset names
        {12345, "", ""},
        {0, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.encoding, GetCPEncoding(c.codePage)) << c.codePage;
        EXPECT_STREQ(c.description, GetCPDescription(c.codePage)) << c.codePage;
    }
}

} // namespace
