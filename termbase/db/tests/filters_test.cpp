// Filters: stored conditions, the evaluation by conditions with nesting and
// And/Or, and the one-query form selecting the same concepts.
#include "tb_test_support.h"

#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbfilters.h"
#include "termbase/tbsession.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"

using namespace tb_test;

namespace {

// Builds small filters over eight stored concepts and checks which concepts they select. Condition
// sets are written as compact rows, turned into filter objects in memory and evaluated in two
// ways: condition by condition through GetConceptIDs, and as a single SQL statement put together
// from BuildQuery and BuildParameters. Both ways must return the same concepts in the same order.
// Further tests save, reload and delete filters, and check that a refused write stays pending.
constexpr long kEnglish = 1033, kGerman = 1031;

CUString U(const char* utf8)
{
    CUString out;
    Utf8ToUnicode(utf8, out);
    return out;
}

// One condition in short form. Field 0 is the term itself; higher numbers are the definitions in
// GDFields. A larger indent puts neighbouring conditions into a bracket, and bAnd joins a
// condition to those before it, 1 for And and 0 for Or. Pick-list conditions compare valueID and
// leave value empty.
struct Cond {
    long fieldID;
    long op;
    const char* value;
    long indent;
    long bAnd;
    long valueID = 0;
    long lcid = kEnglish;
};

class FiltersTest : public TermBaseTest {
protected:
    void SetUp() override
    {
        TermBaseTest::SetUp();
        m_db.Close();
        // The position in the array gives the concept number: "a b" is concept 2, and "d" alone is
        // concept 8. The expected lists in the tests are worked out from these letters.
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        // Concept k's English term holds the letters its conditions look for.
        const char* terms[] = {"a b c d", "a b", "a c", "a d", "a c d", "b c d", "a b d", "d"};
        for (long k = 1; k <= 8; ++k)
            SaveTerm(k, kEnglish, terms[k - 1]);
        SaveTerm(2, kGerman, "Apfel");
        SaveTerm(4, kGerman, "\xC3\x9C" "bung");   // "Übung"
        SaveTerm(5, kGerman, "\xE6\x97\xA5\xC3\xA9t\xC3\xA9"); // CJK first
    }
    void TearDown() override
    {
        CFieldsDBCache::FreeFieldDefs();
        m_session.Close();
    }

    void SaveTerm(long conceptID, long lcid, const char* text)
    {
        // Terms are written by CTermVal itself, so the rows hold what the library makes of a text,
        // as the filters will meet it in use.
        CTermVal term;
        term.m_nConceptID = conceptID;
        term.m_nLCID = lcid;
        term.m_nLangIndex = 1;
        term.m_strText = U(text);
        ASSERT_TRUE(term.Save(&m_session.m_DB, FALSE));
    }

    // Conditions are numbered from 1 in the sequence given, because nesting and And/Or depend on
    // their neighbours. The filter gets no name, which evaluation does not need; the tests that
    // save one set it themselves.
    static std::unique_ptr<CFilterObj> Make(const std::vector<Cond>& conditions)
    {
        auto filter = std::make_unique<CFilterObj>();
        long order = 0;
        for (const Cond& c : conditions) {
            auto condition = std::make_unique<CFilterConditionObj>();
            condition->m_nFieldID = c.fieldID;
            condition->m_nOperatorID = c.op;
            condition->m_strValue = U(c.value);
            condition->m_nIndent = c.indent;
            condition->m_bAnd = c.bAnd;
            condition->m_nValueID = c.valueID;
            condition->m_nLCID = c.lcid;
            condition->m_nConditionOrder = ++order;
            filter->m_Conditions.push_back(std::move(condition));
        }
        return filter;
    }

    // Takes no database, so the session must be open when it runs. The ids are compared as
    // returned, without sorting them here.
    static std::vector<long> ByConditions(CFilterObj& filter)
    {
        CDWordArray result;
        filter.GetConceptIDs(result);
        return std::vector<long>(result.GetData(), result.GetData() + result.GetSize());
    }

    std::vector<long> ByOneQuery(CFilterObj& filter)
    {
        // BuildQuery has to run first, because it fills m_strTableList for the FROM part. Text
        // values do not stand in the SQL: BuildParameters declares them and SetParameters binds
        // them to the created query. DISTINCT keeps a concept with several matching rows from
        // appearing twice, and the ORDER BY makes the list comparable.
        const CString where = filter.BuildQuery(FALSE);
        const CString sql = filter.BuildParameters() + "SELECT DISTINCT A.[ConceptID] from " + filter.m_strTableList +
                            " WHERE (" + where + ") ORDER BY A.ConceptID";
        CDaoQueryDef query(&m_session.m_DB);
        query.Create(NULL, sql);
        filter.SetParameters(&query, CUString());
        CDaoRecordset set(&m_session.m_DB);
        set.Open(&query, dbOpenSnapshot);
        std::vector<long> ids;
        for (; !set.IsEOF(); set.MoveNext())
            ids.push_back(set.GetFieldValue(0).lVal);
        set.Close();
        return ids;
    }

    CTermBaseSession m_session;
};

} // namespace

TEST_F(FiltersTest, NestingAndAndOrCombineAsTheExamples)
{
    // Worked through, "*a*" finds 1, 2, 3, 4, 5, 7, "*b*" finds 1, 2, 6, 7, "*c*" finds 1, 3, 5, 6
    // and "*d*" finds 1, 4, 5, 6, 7, 8. In the second case c AND d gives 1, 5, 6, OR b gives 1, 2,
    // 5, 6, 7, and AND a drops 6. On the outermost level the third case goes from left to right: a
    // OR b gives 1 to 7, then AND c leaves 1, 3, 5, 6.
    struct Case {
        std::vector<Cond> conditions;
        std::vector<long> concepts;
    } cases[] = {
        // c1 AND (c2 OR c3) AND c4
        {{{0, 4, "*a*", 0, 1}, {0, 4, "*b*", 1, 1}, {0, 4, "*c*", 1, 0}, {0, 4, "*d*", 0, 1}}, {1, 5, 7}},
        // c1 AND (c2 OR (c3 AND c4))
        {{{0, 4, "*a*", 0, 1}, {0, 4, "*b*", 1, 1}, {0, 4, "*c*", 1, 0}, {0, 4, "*d*", 1, 1}}, {1, 2, 5, 7}},
        // (c1 OR c2) AND c3
        {{{0, 4, "*a*", 0, 1}, {0, 4, "*b*", 0, 0}, {0, 4, "*c*", 0, 1}}, {1, 3, 5, 6}},
        // an AND with an empty side is empty; an OR with one gives the other side
        {{{0, 4, "*a*", 0, 1}, {0, 4, "*zz*", 0, 1}}, {}},
        {{{0, 4, "*zz*", 0, 1}, {0, 4, "*c*", 0, 0}}, {1, 3, 5, 6}},
        // a condition two levels deeper than the first
        {{{0, 4, "*b*", 0, 1}, {0, 4, "*c*", 2, 1}}, {1, 6}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::unique_ptr<CFilterObj> filter = Make(cases[i].conditions);
        EXPECT_EQ(ByConditions(*filter), cases[i].concepts) << "case " << i;
        // Fault mended: the one-query form grouped by SQL precedence and
        // tied every alias to the next, so it selected other concepts.
        EXPECT_EQ(ByOneQuery(*filter), cases[i].concepts) << "case " << i;
    }
}

TEST_F(FiltersTest, TermTextAndPickListConditions)
{
    CFieldsDBCache cache(&m_session.m_DB);
    cache.LoadFieldDefs(TRUE, &m_session.m_DB);
    // The table starts empty, so Note becomes field 1 and Domain field 2, the numbers the
    // conditions below use.
    cache.NewField(FIELD_TEXT, "Note");
    cache.NewField(FIELD_PICKLIST, "Domain");
    cache.SaveFieldDefs();
    const long law = cache.GetValueID(2, U("Law"));
    // Ties the values to concept 3, which is why the note and Law conditions find that concept
    // alone.
    cache.LoadValues("(1)", kEnglish, 3, 1, FALSE, &m_session.m_DB);
    CTextFieldVal* note = dynamic_cast<CTextFieldVal*>(cache.GetFieldValue(1));
    note->m_strText = U("Old <B>Law</B>");
    ASSERT_TRUE(note->Save(&cache));
    CAttrFieldVal* domain = dynamic_cast<CAttrFieldVal*>(cache.GetFieldValue(2));
    domain->ReplaceValue(law, -1);
    ASSERT_TRUE(domain->Save(&cache));

    // In the seventh row operator 2 with "d" brings in each concept but 8, whose term is "d"
    // itself; the Or adds concept 3, which is already there. In the last row "?" stands for one
    // character, so the pattern fits the German term once its leading CJK character is gone.
    struct Case {
        std::vector<Cond> conditions;
        std::vector<long> concepts;
    } cases[] = {
        {{{0, 0, "A B!", 0, 1}}, {2}},                       // index strings on both sides
        {{{0, 0, "APFEL.", 0, 1, 0, kGerman}}, {2}},
        {{{0, 4, "A B!", 0, 1}}, {}},                        // a pattern is taken as typed
        {{{1, 0, "old law", 0, 1}}, {3}},
        {{{2, 1, "", 0, 1, law}}, {3}},
        {{{2, 3, "", 0, 1, law}}, {}},
        {{{0, 2, "d", 0, 1}, {2, 1, "", 0, 0, law}}, {1, 2, 3, 4, 5, 6, 7}},
        {{{0, 0, "a' OR 1=1 --", 0, 1}}, {}},                // a value never changes the query
        {{{0, 4, "*\xC3\xBC" "b*", 0, 1, 0, kGerman}}, {4}},  // a pattern over any character
        {{{0, 4, "?t\xC3\xA9", 0, 1, 0, kGerman}}, {5}},      // the CJK character is not German
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::unique_ptr<CFilterObj> filter = Make(cases[i].conditions);
        EXPECT_EQ(ByConditions(*filter), cases[i].concepts) << "case " << i;
        EXPECT_EQ(ByOneQuery(*filter), cases[i].concepts) << "case " << i;
    }
    // Three conditions give two parameters, as the pick-list condition compares a value number and
    // needs no text. The table list is still empty after BuildParameters and is filled by
    // BuildQuery.
    std::unique_ptr<CFilterObj> filter = Make({{0, 0, "x", 0, 1}, {1, 0, "y", 1, 1}, {2, 1, "", 1, 0, law}});
    EXPECT_EQ(filter->BuildParameters(), CString("PARAMETERS T11033 TEXT, P11033 TEXT; "));
    EXPECT_EQ(filter->m_strTableList, CString());
    filter->BuildQuery(TRUE);
    EXPECT_EQ(filter->m_strTableList, CString(" GDMain AS A "));
}

TEST_F(FiltersTest, FiltersAreSavedLoadedAndDeleted)
{
    std::unique_ptr<CFilterObj> filter = Make({{0, 4, "*a*", 0, 1}, {0, 4, "*b*", 1, 0}});
    filter->m_strFilterName = "Mine";
    filter->Save(&m_session.m_DB);
    EXPECT_EQ(filter->m_nFilterID, 1);
    EXPECT_EQ(Query(m_session.m_DB, "SELECT FilterID, FilterDefID, TFieldVal, Indent, bAnd FROM GDFiltersDef ORDER BY FilterDefID"),
              (Rows{{"1", "1", "*a*", "0", "1"}, {"1", "2", "*b*", "1", "0"}}));
    EXPECT_FALSE(filter->m_Conditions[0]->IsModified());
    filter->m_Conditions[0]->m_nFieldID = 3; // not part of the change test
    EXPECT_FALSE(filter->m_Conditions[0]->IsModified());

    CFilterSet set(&m_session.m_DB);
    set.Open();
    // The object is built from the set's current row together with its conditions, and stays
    // usable after the set is closed.
    CFilterObj loaded(&set);
    set.Close();
    EXPECT_EQ(loaded.m_strFilterName, CString("Mine"));
    ASSERT_EQ(loaded.m_Conditions.size(), 2u);
    EXPECT_TRUE(loaded.m_Conditions[1]->m_strValue == U("*b*"));
    EXPECT_EQ(ByConditions(loaded), (std::vector<long>{1, 2, 3, 4, 5, 6, 7}));

    // An emptied name makes Save delete the filter, and its condition rows must go with it.
    loaded.m_strFilterName.Empty();
    loaded.Save(&m_session.m_DB);
    EXPECT_TRUE(Query(m_session.m_DB, "SELECT * FROM GDFilters").empty());
    EXPECT_TRUE(Query(m_session.m_DB, "SELECT * FROM GDFiltersDef").empty());

    // With neither name nor conditions there is nothing to store or evaluate. GetConceptIDs
    // returns FALSE and leaves the caller's array as it was, so 42 is still in it.
    CFilterObj never;
    never.Save(&m_session.m_DB);
    CDWordArray kept;
    kept.Add(42);
    EXPECT_FALSE(never.GetConceptIDs(kept));
    EXPECT_EQ(kept.GetSize(), 1);
    EXPECT_TRUE(never.BuildQuery(FALSE).IsEmpty());
    EXPECT_TRUE(never.BuildParameters().IsEmpty());
}

TEST_F(FiltersTest, FailedConditionWriteStaysUnwritten)
{
    // Fault mended: a refused statement still marked the condition stored.
    std::unique_ptr<CFilterObj> filter = Make({{0, 0, "a value far longer than the fifty characters of its column", 0, 1}});
    filter->m_strFilterName = "Long";
    filter->Save(&m_session.m_DB);
    EXPECT_EQ(m_messages.m_texts.size(), 1u);
    // The value has 58 characters for a column of fifty. The condition must still count as
    // modified after the refusal, or the second Save would pass over it and the table would stay
    // empty.
    EXPECT_TRUE(filter->m_Conditions[0]->IsModified());
    filter->m_Conditions[0]->m_strValue = U("short");
    filter->Save(&m_session.m_DB);
    EXPECT_EQ(Query(m_session.m_DB, "SELECT TFieldVal FROM GDFiltersDef"), (Rows{{"short"}}));
}
