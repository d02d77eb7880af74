// SelectTranslations and GetSelectedTranslation: the units of a pair by
// text and conditions, and the walk over them.
#include "browse_memory.h"

using browsetest::BrowseTest;
using browsetest::Record;
using tmtest::Take;

namespace {

using Ids = std::vector<LONG>;

// The use count of 5 comes from the German row, as the source row has 0. The modification date is
// the creation date plus one day: 40000.25 gives 40001.25.
TEST_F(BrowseTest, SelectsEveryUnitOfThePairAndHandsOutItsDetails)
{
    ASSERT_EQ(Select(NULL, NULL, NULL), 3) << LastError(m_tm);

    LONG nTID = 0, nSCodePage = 0, nTCodePage = 0, nNoUsed = 0, retval = 0;
    BSTR source = NULL, translation = NULL, created = NULL, modified = NULL, sourceName = NULL;
    double dCreated = 0, dLastUsed = 0, dLastModified = 0;
    // The first row, not the sixth: the move is not used with 0x1000.
    m_tm->GetSelectedTranslation(0x1000, 5, &nTID, &nSCodePage, &source, &nTCodePage, &translation, &nNoUsed,
                                 &dCreated, &created, &dLastUsed, &dLastModified, &modified, &sourceName, &retval);
    ASSERT_EQ(retval, 1);
    EXPECT_EQ(nTID, 1);
    EXPECT_EQ(nSCodePage, 65001);
    EXPECT_EQ(Take(source), "the red house");
    EXPECT_EQ(nTCodePage, 65001);
    EXPECT_EQ(Take(translation), "das rote Haus");
    EXPECT_EQ(nNoUsed, 5);
    EXPECT_DOUBLE_EQ(dCreated, 40000.25);
    EXPECT_EQ(Take(created), "maker");
    EXPECT_DOUBLE_EQ(dLastModified, 40001.25);
    EXPECT_EQ(Take(modified), "editor");
    EXPECT_EQ(Take(sourceName), "a.doc");
}

// A query that required a matching name row would drop unit 3 and return 2. The unit must stay,
// with a NULL source name.
TEST_F(BrowseTest, UnitsWithoutSourceOrProjectNameRowsAreNotHidden)
{
    // Unit 3 names source 99 and project 42, neither of which has a row.
    ASSERT_EQ(Select(NULL, NULL, NULL), 3);
    EXPECT_EQ(Walk(), (Ids{1, 2, 3}));

    LONG nTID = 0, nSCodePage = 0, nTCodePage = 0, nNoUsed = 0, retval = 0;
    BSTR source = NULL, translation = NULL, created = NULL, modified = NULL, sourceName = NULL;
    double dCreated = 0, dLastUsed = 0, dLastModified = 0;
    // 0x8000 goes to the last row whatever the position, here unit 3 after the walk has run off
    // the end.
    m_tm->GetSelectedTranslation(0x8000, 0, &nTID, &nSCodePage, &source, &nTCodePage, &translation, &nNoUsed,
                                 &dCreated, &created, &dLastUsed, &dLastModified, &modified, &sourceName, &retval);
    EXPECT_EQ(retval, 1);
    EXPECT_EQ(nTID, 3);
    EXPECT_EQ(Take(translation), "ein blaues Haus");
    EXPECT_EQ(Take(sourceName), "<null>");
    // The two strings checked above went through Take; these three are not looked at and are freed
    // here.
    for (BSTR text : {source, created, modified})
        SysFreeString(text);
}

TEST_F(BrowseTest, WalksBothWaysAndStopsAtTheEnds)
{
    ASSERT_EQ(Select(NULL, NULL, NULL), 3);
    EXPECT_EQ(Walk(0x1000), (Ids{1, 2, 3}));
    // Past the end: a step back returns the last unit; a step on returns nothing.
    EXPECT_EQ(Walk(0), Ids{});
    LONG nTID = 0, n = 0, retval = 0;
    BSTR texts[5] = {};
    double d[3] = {};
    // One variable serves for both code pages and the use count, since only the id and the result
    // matter here.
    m_tm->GetSelectedTranslation(0, -1, &nTID, &n, &texts[0], &n, &texts[1], &n, &d[0], &texts[2], &d[1], &d[2],
                                 &texts[3], &texts[4], &retval);
    EXPECT_EQ(retval, 1);
    EXPECT_EQ(nTID, 3);
    for (BSTR text : texts)
        SysFreeString(text);
}

// Unit 4 is written after the selection was made. Restarting with 0x1000 alone still walks the old
// three rows; adding 0x2 runs the query again and finds it.
TEST_F(BrowseTest, ReRunsTheQueryOnlyWhenAsked)
{
    ASSERT_EQ(Select(NULL, NULL, NULL), 3);
    AddUnit({4, "the green door", "die grüne Tür", 0, 40003.0, 1});
    EXPECT_EQ(Walk(0x1000), (Ids{1, 2, 3}));
    EXPECT_EQ(Walk(0x1000 | 0x2), (Ids{1, 2, 3, 4}));
}

struct ConditionCase {
    const char* pszName;
    std::string conditions;
    Ids expected;
};

// In the nesting case unit 1 passes the AND group, as its 5 uses lie between 1 and 7, and unit 2
// enters through the OR with its single use; unit 3 fails, since 7 is not below 7. The value
// 40001.9 is cut to its day, so unit 2 at 40001.5 matches.
TEST_F(BrowseTest, SelectsTheUnitsTheConditionsAdmit)
{
    // Target rows: unit 1 used 5 times, created in day 40000; unit 2 used
    // once, day 40001; unit 3 used 7 times, created at the very start of
    // day 40002 (a whole-day condition leaves both bounds out).
    const ConditionCase cases[] = {
        {"use count", Record(0, 0, 1, "NoUsed", ">=", "5"), {1, 3}},
        {"whole day", Record(0, 1, 1, "Created", "=", "40001.9"), {2}},
        {"whole day without its start", Record(0, 1, 1, "Created", "=", "40002"), {}},
        {"before a day", Record(0, 1, 1, "Created", "<", "40001"), {1}},
        {"use count and day", Record(0, 0, 1, "NoUsed", ">=", "5") + Record(0, 1, 1, "Created", "=", "40000"), {1}},
        // ((A) AND (B) AND (C)) OR (D)
        {"nesting",
         Record(0, 0, 1, "NoUsed", ">", "1") + Record(1, 0, 1, "NoUsed", "<", "7") +
             Record(1, 0, 1, "CreatedUserID", "=", "maker") + Record(0, 0, 0, "NoUsed", "=", "1"),
         {1, 2}},
        {"text pattern", Record(0, 0, 1, "ModifiedUserID", "LIKE", "ed*"), {1, 2, 3}},
        {"quote in a value stays a value", Record(0, 0, 1, "CreatedUserID", "=", "x\" OR \"1\"=\"1"), {}},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(Select(NULL, NULL, c.conditions.c_str()), static_cast<LONG>(c.expected.size())) << LastError(m_tm);
        // An empty result is checked by its count only, because a select that finds nothing can
        // leave an earlier selection in place for Walk.
        if (!c.expected.empty()) {
            EXPECT_EQ(Walk(), c.expected);
        }
    }
}

TEST_F(BrowseTest, TheConditionBodyComesInParentheses)
{
    CString where;
    // The date 366 becomes an open range from 366 to 367, while the use count is compared
    // directly.
    const std::string list = Record(0, 0, 1, "NoUsed", ">=", "5") + Record(0, 1, 1, "Created", "=", "366");
    ASSERT_TRUE(m_tm->BuildConditionWhere(list.c_str(), where));
    EXPECT_STREQ(where,
                 "((DATA_TABLE.NoUsed >= 5) AND (AUX_TABLE.Created > 366.000000 AND AUX_TABLE.Created < 367.000000))");
    // Without the end mark "}@{" there is no record: the call still succeeds and leaves the body
    // empty.
    ASSERT_TRUE(m_tm->BuildConditionWhere("no record end", where));
    EXPECT_STREQ(where, "");
}

// The conditions alone admit units 2 and 3, and "red" admits 1 and 2, so only unit 2 is left.
// Without parentheses around the conditions, AND would bind tighter than OR and unit 3 would come
// in as well.
TEST_F(BrowseTest, AnOrInTheConditionsCannotEscapeTheTextMatch)
{
    // "red" finds units 1 and 2; unit 3 is used 7 times but holds no "red".
    const std::string either = Record(0, 0, 1, "NoUsed", "=", "1") + Record(0, 0, 0, "NoUsed", "=", "7");
    EXPECT_EQ(Select("red", NULL, either.c_str()), 1) << LastError(m_tm);
    EXPECT_EQ(Walk(), Ids{2});
}

// The lists try a real column that conditions may not use, an operator with more text behind it
// and a field name with a statement attached. They are refused before the selection changes, so
// the walk still gives unit 2.
TEST_F(BrowseTest, RejectsConditionsOutsideTheFixedSetAndKeepsTheSelection)
{
    ASSERT_EQ(Select(NULL, NULL, Record(0, 0, 1, "NoUsed", "=", "1").c_str()), 1);
    m_tm->SetOptions(0x1);
    const std::string cases[] = {Record(0, 0, 1, "TextString", "=", "x"),
                                 Record(0, 0, 1, "NoUsed", "= 1 OR 1 =", "1"),
                                 Record(0, 0, 1, "NoUsed; DROP TABLE TMSource", "=", "1")};
    for (const std::string& conditions : cases) {
        EXPECT_EQ(Select(NULL, NULL, conditions.c_str()), 0) << conditions;
        EXPECT_NE(LastError(m_tm).find("Invalid condition 1"), std::string::npos) << conditions;
        EXPECT_EQ(Walk(), Ids{2}) << conditions;
    }
}

// Neither select succeeds, and no earlier one was made in this test, so the walk has nothing to
// return.
TEST_F(BrowseTest, DatabaseErrorsAreReported)
{
    m_tm->SetOptions(0x1);
    // A list without a complete record leaves " WHERE " with nothing after it.
    EXPECT_EQ(Select(NULL, NULL, "0\t0\t1\tNoUsed\t=\t1\t"), 0);
    EXPECT_NE(LastError(m_tm), "<null>");
    // A code of ten characters does not fit and names no tables.
    EXPECT_EQ(Select(NULL, NULL, NULL, "EN-US", "TOOLONGCODE"), 0);
    EXPECT_NE(LastError(m_tm), "<null>");
    EXPECT_EQ(Walk(), Ids{});
}

// A NULL text sets no limit on that side; Select passes it on as an empty string.
struct TextCase {
    const char* pszSource;
    const char* pszTarget;
    Ids expected;
};

// Case does not matter: "Haus" finds the index row "haus". Word order does: "red house" finds unit
// 1, "house red" nothing, though unit 1 holds both words. With two texts a unit must match both
// sides; "car" is in unit 2 and "blaues" in unit 3, so none is left.
TEST_F(BrowseTest, SelectsTheUnitsHoldingTheTexts)
{
    const TextCase cases[] = {
        {"Red", NULL, {1, 2}},       {NULL, "Haus", {1, 3}},     {"red", "Haus", {1}},
        {"red house", NULL, {1}},    {"house red", NULL, {}},    {"car", "blaues", {}},
        {"green", NULL, {}},
    };
    for (const TextCase& c : cases) {
        // The dash stands in for NULL, from which a std::string must not be built.
        SCOPED_TRACE(std::string(c.pszSource ? c.pszSource : "-") + " / " + (c.pszTarget ? c.pszTarget : "-"));
        EXPECT_EQ(Select(c.pszSource, c.pszTarget, NULL), static_cast<LONG>(c.expected.size())) << LastError(m_tm);
        if (!c.expected.empty()) {
            EXPECT_EQ(Walk(), c.expected);
        }
    }
}

// Finding nothing is not an error: the count is 0, no message is set, and the walk still gives
// unit 2 from the first select.
TEST_F(BrowseTest, ATextWithoutMatchesKeepsThePreviousSelection)
{
    ASSERT_EQ(Select("car", NULL, NULL), 1);
    EXPECT_EQ(Select("car", "blaues", NULL), 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_EQ(Walk(), Ids{2});
}

TEST_F(BrowseTest, WithoutAMemoryNothingIsSelected)
{
    m_tm->SetOptions(0x1);
    m_tm->Close();
    EXPECT_EQ(Select(NULL, NULL, NULL), 0);
    EXPECT_EQ(LastError(m_tm), "Search Failed : Unable to access translation memory");
    EXPECT_EQ(Walk(), Ids{});
}

} // namespace
