// The language rows and the code page and character set of a language.
#include <gtest/gtest.h>

#include "termbase/tblanguages.h"
#include "termbase/tbtext.h"

// Checks the lookups from a language number to its code page, character set, names and codes, and
// back from a code or name to the number. No database is needed: the tests call free functions
// with fixed inputs and compare the results, including the answers for numbers and codes that have
// no match.
TEST(Catalogue, CodePagesOfLanguages)
{
    // The kind selects which code page of a language is meant: for 1031 it is 1252 with kind 1,
    // 850 with kind 2 and 0 with kind 4.
    struct Case {
        long lcid;
        BYTE kind;
        UINT codePage;
    } cases[] = {{1033, 1, 1252}, {1049, 1, 1251}, {1041, 1, 932}, {1037, 1, 1255}, {1066, 1, 1258},
                 {3098, 1, 1250}, {1031, 1, 1252}, {99999, 1, 1252}, {1031, 4, 0},   {1049, 4, 28595},
                 {1033, 2, 437},  {1031, 2, 850}};
    for (const Case& c : cases)
        EXPECT_EQ(GetCodePageForLCID(c.lcid, c.kind), c.codePage) << c.lcid << "/" << int(c.kind);
    EXPECT_EQ(GetCharsetForLCID(1049, 1), 204);
    EXPECT_EQ(GetCharsetForLCID(1033, 1), 0);
    EXPECT_EQ(GetCharsetForLCID(1031, 4), 1);
    EXPECT_EQ(TextCodePageForLCID(0), 1252u);
}

TEST(Catalogue, LanguageNamesAndCodes)
{
    int rows = 0;
    // A row with a null code ends the table and is not counted.
    for (const TermBaseLanguage* row = TermBaseLanguages; row->lpszCode != nullptr; ++row)
        ++rows;
    EXPECT_EQ(rows, 149);
    EXPECT_EQ(GetLanguageName(1031), CString("German (Germany)"));
    EXPECT_TRUE(GetLanguageName(1095).IsEmpty());
    EXPECT_EQ(GetShortLanguageName(1033), CString("English (U.S.)"));
    EXPECT_EQ(GetISOCodeFromLCID(2052), CString("ZH-CN"));
    EXPECT_EQ(GetLCID("gu", TRUE), 1031);
    EXPECT_EQ(GetLCID("EN", FALSE), 1033);
    EXPECT_EQ(GetLCID("XX", TRUE), -1);
    // Upper case and a blank on either side must not prevent the match.
    for (const char* name : {"ENGLISH", "ENGLISH ", " ENGLISH"})
        EXPECT_EQ(GetLCIDFromLanguageName(name, FALSE), 1033) << name;
    EXPECT_EQ(GetLCIDFromLanguageName("german (germany)", TRUE), 1031);
    EXPECT_EQ(GetRuntimeLocaleName(1033), CString("english-american_united-states.1252"));
    EXPECT_EQ(GetRuntimeLocaleName(1031), CString("german"));
}
