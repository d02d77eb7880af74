/*
 * Exercises the columns of one import language: how they are created from names, filled with
 * escaped values, extended by continuation lines, cloned and freed. Every test adds columns by
 * name, so the fixture fills the sample termbase and loads its field definitions first. The tests
 * keep raw column pointers into the language, which stay usable until DeleteColumns is called at
 * the end.
 */
#include <gtest/gtest.h>

#include "tbx_fixture.h"
#include "termbase/exchange/importrow.h"
#include "termbase/tbfieldcache.h"

using namespace tbx_test;

namespace {

class ImportRowTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        FillSample();
        // AddColumn takes no database, so the definitions must be loaded before a test names a
        // field.
        CFieldsDBCache cache(&Db());
        cache.LoadFieldDefs(TRUE, &Db());
    }
};

} // namespace

TEST_F(ImportRowTest, ColumnsAreMadeForTheTermAndKnownFieldsOnly)
{
    CImportLanguage language(1033);
    ASSERT_NE(nullptr, language.AddColumn("TERM"));
    // Field ID 0 marks the term itself; "Domain" has ID 1 in the sample, and its column takes over
    // the LCID of the language.
    EXPECT_EQ(0, language.FindColumn(0)->m_nFieldID);
    ASSERT_NE(nullptr, language.AddColumn("Domain"));
    EXPECT_EQ(1033, language.FindColumn(1)->m_nLCID);
    // Refused names add nothing, which is why the list still holds two columns below.
    EXPECT_EQ(nullptr, language.AddColumn("domain"));
    EXPECT_EQ(nullptr, language.SetColumnValue("Missing", "x", FALSE));
    EXPECT_EQ(2u, language.m_Columns.size());
    language.DeleteColumns();
}

TEST_F(ImportRowTest, ValuesAreEscapedRuledAndCollected)
{
    CImportLanguage language(1033);
    CImportColumn* pTerm = language.AddColumn("TERM");
    CImportColumn* pDomain = language.AddColumn("Domain");
    CImportColumn* pNote = language.AddColumn("Note");
    // Quotes and the tab are dropped and angle brackets become entities, so the stored text
    // differs from the input in length as well.
    language.SetColumnValue("TERM", "a \"<b>\"\tc", TRUE);
    EXPECT_EQ(0, pTerm->m_strValue.Compare(u"a &lt;b&gt;c"));

    pNote->m_nRuleKind = IMPORT_RULE_WHEN_EMPTY;
    pNote->m_strReplacement = CUString("none");
    language.SetColumnValue("Note", "", FALSE);
    EXPECT_EQ(0, pNote->m_strValue.Compare(u"none"));
    // A plain value is overwritten by the next one, unlike the pick values further down, which
    // collect.
    language.SetColumnValue("Note", "one", FALSE);
    language.SetColumnValue("Note", "two", FALSE);
    EXPECT_EQ(0, pNote->m_strValue.Compare(u"two"));

    // The compare text meets the escaped value: an ampersand never matches.
    pDomain->m_nRuleKind = IMPORT_RULE_WHEN_EQUAL;
    pDomain->m_strCompare = CUString("R&D");
    pDomain->m_strReplacement = CUString("Research");
    language.SetColumnValue("Domain", "R&D", FALSE);
    // "Law" equals the compare text and is collected as "Research", while the earlier "R&D" stayed
    // itself in escaped form.
    pDomain->m_strCompare = CUString("Law");
    language.SetColumnValue("Domain", "Law", FALSE);
    ASSERT_EQ(2u, pDomain->m_PickValues.size());
    EXPECT_EQ(0, pDomain->m_PickValues[0].Compare(u"R&amp;D"));
    EXPECT_EQ(0, pDomain->m_PickValues[1].Compare(u"Research"));
    EXPECT_TRUE(pTerm->m_PickValues.empty());
    language.DeleteColumns();
}

TEST_F(ImportRowTest, ContinuationsJoinWithALineFeedAndClonesOwnTheirColumns)
{
    CImportLanguage language(1033);
    CImportColumn* pNote = language.AddColumn("Note");
    // The first append meets an empty value and adds no line feed; the second puts one in front of
    // its text.
    pNote->AppendValue("first");
    EXPECT_EQ(0, pNote->m_strValue.Compare(u"first"));
    pNote->AppendValue("a&b");
    EXPECT_EQ(0, pNote->m_strValue.Compare(u"first\na&amp;b"));

    pNote->m_nRuleKind = IMPORT_RULE_WHEN_EMPTY;
    // The source column still holds text here, yet the clone takes over only the setup, such as
    // the rule, and starts without a value.
    std::unique_ptr<CImportLanguage> clone = language.Clone();
    ASSERT_EQ(1u, clone->m_Columns.size());
    EXPECT_NE(pNote, clone->m_Columns[0]);
    EXPECT_EQ(IMPORT_RULE_WHEN_EMPTY, clone->m_Columns[0]->m_nRuleKind);
    EXPECT_TRUE(clone->m_Columns[0]->m_strValue.IsEmpty());
    clone->DeleteColumns();
    pNote->Reset();
    EXPECT_TRUE(pNote->m_strValue.IsEmpty());
    language.DeleteColumns();
}
