// Language tables and their look-ups.
#include "textcore/languages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

// Checks the three language tables, the look-ups over them and the conversions between wide and
// code-page text. CountRows relies on the null code that ends each table, so the same template
// serves all three row types. The look-ups differ in how they treat letter case and in what they
// return for an unknown code: the code itself, zero, or a name made from the code page. The
// conversion tests also pin down what happens when the code page does not exist.
template <typename Row>
int CountRows(const Row* table)
{
    int n = 0;
    while (table[n].lpszCode != NULL)
        ++n;
    return n;
}

TEST(LanguageTables, HaveTheirRowsAndShareTheirCodes)
{
    EXPECT_EQ(148, CountRows(LanguageTable));
    EXPECT_EQ(148, CountRows(LcidTable));
    EXPECT_EQ(67, CountRows(LocaleNameTable));

    // A set drops duplicates, so 148 entries from 148 rows mean that no code repeats. Comparing
    // the sets ignores the order of the rows.
    std::set<std::string> languageCodes;
    for (const LanguageTableEntry* row = LanguageTable; row->lpszCode; ++row)
        languageCodes.insert(row->lpszCode);
    std::set<std::string> lcidCodes;
    for (const LcidTableEntry* row = LcidTable; row->lpszCode; ++row)
        lcidCodes.insert(row->lpszCode);
    EXPECT_EQ(148u, languageCodes.size());
    EXPECT_EQ(languageCodes, lcidCodes);

    int withoutCountry = 0;
    for (const LocaleNameTableEntry* row = LocaleNameTable; row->lpszCode; ++row) {
        // A row without a country holds an empty string, not null; the assertion must come first
        // because the next line reads the first character.
        ASSERT_NE(nullptr, row->lpszCountry);
        withoutCountry += row->lpszCountry[0] == '\0';
    }
    EXPECT_EQ(32, withoutCountry);
}

TEST(LanguageTables, GetLangDescription)
{
    // A code that is not found comes back unchanged as its own description.
    struct Case {
        const char* code;
        const char* description;
    } cases[] = {
        {"FR-CA", "French (Canada)"},
        {"AF", "Afrikaans"},
        {"CY", "Welsh"},
        {"ES-XL", "Spanish --Latin America--"},
        {"NO-NO", "Norwegian (Bokm\xe5l)"}, // code page 1252
        {"fr-ca", "fr-ca"},                 // case counts
        {"XX", "XX"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.description, GetLangDescription(c.code)) << c.code;
}

TEST(LanguageTables, GetLCID)
{
    // The low ten bits hold the language and the bits above them the sublanguage: 0x0C07 is
    // language 7 with sublanguage 3. Unlike GetLangDescription, this search ignores case. EN gives
    // 0 because there is no fallback from a bare language to one of its countries.
    struct Case {
        const char* code;
        DWORD lcid;
    } cases[] = {
        {"EN-US", 0x0409}, {"en-us", 0x0409}, {"De-At", 0x0C07}, {"ZH-XM", 0x0404},
        {"CY", 0x0809},    {"GU", 0x0400},    {"PT", 0x0816},    {"HI", 0x0400},
        {"XX", 0},         {"", 0},           {"EN", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.lcid, GetLCID(c.code)) << c.code;
}

TEST(LanguageTables, GetLocaleString)
{
    // An exact code wins; next comes the last row of the same language that has no country;
    // failing both, the name is a dot and the code page. The page does not show in the name when a
    // row is found: AR-SA with 1256 gives plain "arabic".
    struct Case {
        const char* code;
        long codePage;
        const char* name;
    } cases[] = {
        {"EN-US", 1252, "english-american_united-states"},
        {"EN-IE", 1252, "english_ireland"},
        {"DE", 1252, "german"},
        {"DE-LU", 1252, "german"},
        {"DE-CH", 1252, "german-swiss_switzerland"},
        {"AR-SA", 1256, "arabic"},          // through the row AR
        {"FR-XX", 1252, "french"},          // FR, FR-CA, FR-LU: the last wins
        {"ES-XX", 1252, "spanish-modern"},  // the last Spanish row without a country
        {"ES-MX", 1252, "spanish_mexico"},  // an exact match beats the prefix rows
        {"ZH-XM", 950, ".950"},             // all Chinese rows have a country
        {"XX", 1252, ".1252"},
        {"de", 1252, ".1252"},              // case counts
        {"", 65001, ".65001"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, GetLocaleString(c.code, c.codePage)) << c.code;
}

TEST(LanguageConversions, WideTextToCodePage)
{
    // The accented letter is the single byte E9 in 1252 but C3 A9 in UTF-8, and the euro sign is
    // 80 against E2 82 AC, so the two results cannot be confused.
    const WCHAR text[] = u"caf\u00e9 \u20ac";
    CString out;
    ConvertWideCharToMultiByte(text, out, 0); // 0 is 1252, not the ANSI code page
    EXPECT_STREQ("caf\xe9 \x80", out);

    ConvertWideCharToMultiByte(text, out, 65001);
    EXPECT_STREQ("caf\xc3\xa9 \xe2\x82\xac", out);

    // A refused code page must leave the previous content of the output alone.
    out = "kept";
    ConvertWideCharToMultiByte(text, out, 47); // no such code page
    EXPECT_STREQ("kept", out);
}

TEST(LanguageConversions, CodePageTextToBstr)
{
    CString text = "caf\xe9";
    // The caller owns the returned BSTR and must free it with SysFreeString.
    BSTR wide = ConvertMultibyteToWideChar(text, 1252);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(4u, SysStringLen(wide));
    EXPECT_EQ(std::u16string(u"caf\u00e9"), std::u16string(wide));
    SysFreeString(wide);

    // Failure gives null, so here there is nothing to free.
    EXPECT_EQ(nullptr, ConvertMultibyteToWideChar(text, 47));
}

} // namespace
