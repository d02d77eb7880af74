// GetFirstLanguage, GetNextLanguage and DoRecordsExist.
#include "browse_memory.h"

using browsetest::BrowseTest;
using tmtest::Bstr;
using tmtest::Take;

namespace {

// The numbers start at -1, so an output the engine never wrote is not mistaken for 0.
struct LanguageCall {
    int retval = -1;
    std::string lang;
    std::string description;
    LONG bIndexed = -1;
};

LanguageCall First(CTMDaoEngine* tm)
{
    LanguageCall call;
    BSTR lang = NULL, description = NULL;
    tm->GetFirstLanguage(&lang, &description, &call.bIndexed, &call.retval);
    call.lang = Take(lang);
    call.description = Take(description);
    return call;
}

// Takes no position: the engine continues from the cursor that GetFirstLanguage left, so First has
// to come before it.
LanguageCall Next(CTMDaoEngine* tm)
{
    LanguageCall call;
    BSTR lang = NULL, description = NULL;
    tm->GetNextLanguage(&lang, &description, &call.bIndexed, &call.retval);
    call.lang = Take(lang);
    call.description = Take(description);
    return call;
}

LONG RecordsExist(CTMDaoEngine* tm, const char* pszLang)
{
    Bstr lang(pszLang);
    LONG retval = -1;
    tm->DoRecordsExist(&lang, &retval);
    return retval;
}

// CS-CZ is added last but must come first, which shows that the order follows the code and not the
// insertion. The first call returns the number of languages, 3, while later calls return 1 for a
// row and 0 at the end.
TEST_F(BrowseTest, ListsTheLanguagesInCodeOrder)
{
    AddLanguage("CS-CZ", "Czech", false);
    const LanguageCall first = First(m_tm);
    EXPECT_EQ(first.retval, 3);
    EXPECT_EQ(first.lang, "CS-CZ");
    EXPECT_EQ(first.description, "Czech");
    EXPECT_EQ(first.bIndexed, 0);

    const LanguageCall second = Next(m_tm);
    EXPECT_EQ(second.retval, 1);
    EXPECT_EQ(second.lang, "DE-CH");
    EXPECT_EQ(second.bIndexed, 1);
    EXPECT_EQ(Next(m_tm).lang, "EN-US");

    const LanguageCall end = Next(m_tm);
    EXPECT_EQ(end.retval, 0);
    EXPECT_EQ(end.lang, "<null>");
    // The cursor is gone: without a memory there is still no message.
    m_tm->SetOptions(0x1);
    m_tm->Close();
    EXPECT_EQ(Next(m_tm).retval, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
}

// With no row there is nothing for Next to continue from; both calls return 0, and neither counts
// as an error.
TEST_F(BrowseTest, AnEmptyLanguageTableGivesNoFirstLanguage)
{
    Exec("DELETE FROM TMLanguages");
    EXPECT_EQ(First(m_tm).retval, 0);
    EXPECT_EQ(Next(m_tm).retval, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
}

// If the quoted code were pasted into the query, its OR part would hold for any row and the answer
// would be 1 instead of 0.
TEST_F(BrowseTest, TellsWhetherALanguageIsThere)
{
    EXPECT_EQ(RecordsExist(m_tm, "EN-US"), 1);
    EXPECT_EQ(RecordsExist(m_tm, "FR-FR"), 0);
    // A code is a value, never SQL.
    EXPECT_EQ(RecordsExist(m_tm, "x\" OR \"1\"=\"1"), 0);
    EXPECT_EQ(RecordsExist(m_tm, ""), 0);
}

TEST_F(BrowseTest, WithoutAMemoryOnlyAnEmptyCodeIsSilent)
{
    m_tm->SetOptions(0x1);
    m_tm->Close();
    // The silent calls come first, while no error has been recorded; after the EN-US call below,
    // "<null>" could no longer be expected.
    EXPECT_EQ(RecordsExist(m_tm, ""), 0);
    EXPECT_EQ(Next(m_tm).retval, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_EQ(RecordsExist(m_tm, "EN-US"), 0);
    EXPECT_EQ(LastError(m_tm), "Unable to access translation memory");
    EXPECT_EQ(First(m_tm).retval, 0);
    EXPECT_EQ(LastError(m_tm), "Search Failed : Unable to access translation memory");
}

} // namespace
