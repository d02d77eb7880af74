// WHERE bodies of condition lists: the three kinds of condition, the
// connectors and the parentheses of nested items, and the lists that are
// refused because they would let a client write SQL of its own.
#include "condition_text.h"

#include <gtest/gtest.h>

#include <string>

#include "conditions/conditions.h"

using condition_test::Record;

namespace {

// The name only labels a failing case and may hold blanks; list is the input and where the
// complete body expected for it.
struct WhereCase {
    const char* name;
    std::string list;
    std::string where;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of WhereCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const WhereCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConditionWhereTest : public testing::TestWithParam<WhereCase> {};

TEST_P(ConditionWhereTest, BuildsTheBody)
{
    // Both outputs start filled, so the cases that expect an empty body, and the empty error after
    // each success, prove that BuildConditionWhere clears them itself.
    CString where("stale"), error("stale");
    EXPECT_TRUE(CTMConditionList::BuildConditionWhere(GetParam().list.c_str(), where, error));
    EXPECT_STREQ(where, GetParam().where.c_str());
    EXPECT_STREQ(error, "");
}

// Short names for the items of the nesting cases.
std::string A(int indent, int isAnd = 1)
{
    // The four items differ in field and value, so a misplaced connector or parenthesis shows in
    // the body. Only the indent and the connector vary from case to case.
    return Record(indent, 0, isAnd, "NoUsed", ">", "1");
}
std::string B(int indent, int isAnd = 1)
{
    // ProjectID takes its value as text: the 2 comes out quoted in kB, whereas the use count in kA
    // stays a bare number.
    return Record(indent, 0, isAnd, "ProjectID", "=", "2");
}
std::string C(int indent, int isAnd = 1)
{
    return Record(indent, 0, isAnd, "SourceID", "<>", "3");
}
std::string D(int indent, int isAnd = 1)
{
    return Record(indent, 0, isAnd, "CreatedUserID", "LIKE", "d*");
}
// DATA_TABLE and AUX_TABLE stay in the body as placeholders, which the callers replace with real
// table names. NoUsed belongs to the first, the other columns here to the second.
const std::string kA = "(DATA_TABLE.NoUsed > 1)";
const std::string kB = "(AUX_TABLE.ProjectID = \"2\")";
const std::string kC = "(AUX_TABLE.SourceID <> \"3\")";
const std::string kD = "(AUX_TABLE.CreatedUserID LIKE \"d*\")";

// ((A) AND (B) AND (C)) OR (D), and (((A) AND (B))) AND (C).
const std::string kNested = "(" + kA + " AND " + kB + " AND " + kC + ") OR " + kD;
// The indent goes from 0 at A to 2 at B, so two parentheses open, and they open before A because a
// group includes the item ahead of the rise. Back at indent 0, both close before the connector of
// C.
const std::string kRiseByTwo = "((" + kA + " AND " + kB + ")) AND " + kC;

// A date value is cut to its whole day, so "=" on 40000.9 becomes the open range from 40000 to
// 40001, while "<=" on 366.5 compares with 366 alone. Field names are written in the spelling of
// the column and operations in capitals with single blanks, whatever the list holds.
INSTANTIATE_TEST_SUITE_P(
    Lists, ConditionWhereTest,
    testing::Values(
        WhereCase{"empty", "", ""},
        WhereCase{"no record end", "0\t0\t1\tNoUsed\t>=\t5\t", ""},
        WhereCase{"use count and whole day",
                  Record(0, 0, 1, "NoUsed", ">=", "5") + Record(0, 1, 1, "Created", "=", "366"),
                  "(DATA_TABLE.NoUsed >= 5) AND (AUX_TABLE.Created > 366.000000 AND AUX_TABLE.Created < "
                  "367.000000)"},
        WhereCase{"nested group closed before OR", A(0) + B(1) + C(1) + D(0, 0), kNested},
        WhereCase{"rise by two", A(0) + B(2) + C(0), kRiseByTwo},
        WhereCase{"first connector ignored, OR joins", A(0, 0) + B(0, 0), kA + " OR " + kB},
        WhereCase{"use count value without its TAB", "0\t0\t1\tNoUsed\t>=\t5}@{", "(DATA_TABLE.NoUsed >= 0)"},
        WhereCase{"use count reads a number", Record(0, 0, 1, "NoUsed", "<", " -12abc"), "(DATA_TABLE.NoUsed < -12)"},
        WhereCase{"use count text gives 0", Record(0, 0, 1, "NoUsed", "=", "x OR 1=1"), "(DATA_TABLE.NoUsed = 0)"},
        WhereCase{"use count wins over the date flag", Record(0, 1, 1, "NoUsed", "=", "3"),
                  "(DATA_TABLE.NoUsed = 3)"},
        WhereCase{"fractional day", Record(0, 1, 1, "LastUsed", "=", "40000.9"),
                  "(AUX_TABLE.LastUsed > 40000.000000 AND AUX_TABLE.LastUsed < 40001.000000)"},
        WhereCase{"date compared with its day's start", Record(0, 1, 1, "LastModified", "<=", "366.5"),
                  "(AUX_TABLE.LastModified <= 366.000000)"},
        WhereCase{"date text gives day 0", Record(0, 1, 1, "Created", ">", "#1/1/2000#"),
                  "(AUX_TABLE.Created > 0.000000)"},
        WhereCase{"percent sign stays", Record(0, 0, 1, "CreatedUserID", "LIKE", "50% off*"),
                  "(AUX_TABLE.CreatedUserID LIKE \"50% off*\")"},
        WhereCase{"operation and field spelled freely",
                  Record(0, 1, 1, "created", " = ", "2") + Record(0, 0, 1, "MODIFIEDUSERID", " not   Like ", "x"),
                  "(AUX_TABLE.Created > 2.000000 AND AUX_TABLE.Created < 3.000000) AND "
                  "(AUX_TABLE.ModifiedUserID NOT LIKE \"x\")"}));

TEST(ConditionWhereValues, TextValuesStandForThemselves)
{
    // A quote is doubled; a value holding a text that the callers replace
    // in finished statements is joined from pieces that hold none of it.
    struct Case {
        const char* value;
        // The cut falls inside the placeholder: "%s" becomes "%" & "s", which the database joins
        // again when it runs the statement. Placeholders are found in either case, so
        // "aux_table%S" is cut twice, into three pieces.
        const char* literal;
    } const cases[] = {
        {"a\"b", "\"a\"\"b\""},
        {"x\") OR (1=1", "\"x\"\") OR (1=1\""},
        {"\"", "\"\"\"\""},
        {"' OR ''='", "\"' OR ''='\""},
        {"1; DROP TABLE TMFilters", "\"1; DROP TABLE TMFilters\""},
        {"", "\"\""},
        {"%s", "(\"%\" & \"s\")"},
        {"a%s1b", "(\"a%\" & \"s1b\")"},
        {"DATA_TABLE.NoUsed", "(\"DATA_\" & \"TABLE.NoUsed\")"},
        {"aux_table%S", "(\"aux_\" & \"table%\" & \"S\")"},
    };
    for (const Case& c : cases) {
        CString where, error;
        ASSERT_TRUE(CTMConditionList::BuildConditionWhere(Record(0, 0, 1, "CreatedUserID", "=", c.value).c_str(),
                                                          where, error))
            << c.value;
        // The literal is compared inside the whole body, so a quote that ended the value too early
        // would show up as extra text.
        EXPECT_STREQ(where, ("(AUX_TABLE.CreatedUserID = " + std::string(c.literal) + ")").c_str());
    }
}

TEST(ConditionWhereRefused, NamesOutsideTheMemorysColumnsAndOperators)
{
    // The use count has to be spelled exactly "NoUsed", although other fields are accepted in any
    // case. The number in a message counts records from 1, so the empty record after A is
    // condition 2.
    struct Case {
        const char* name;
        std::string list;
        // A part of the expected message, searched for anywhere in the error, so that a case can
        // name only what matters to it.
        const char* message;
    } const cases[] = {
        {"unknown field", Record(0, 0, 1, "Password", "=", "1"), "condition 1: unknown field \"Password\""},
        {"data column other than the use count", Record(0, 0, 1, "TextString", "LIKE", "*a*"),
         "unknown field \"TextString\""},
        {"use count in another case", Record(0, 0, 1, "noUsed", ">", "1"), "unknown field \"noUsed\""},
        {"field with a blank", Record(0, 0, 1, "Created OR 1=1 OR Created", "=", "1"), "unknown field"},
        {"field with a parenthesis", Record(0, 0, 1, "Created)", "=", "1"), "unknown field \"Created)\""},
        {"field with surrounding blanks", Record(0, 0, 1, " Created", "=", "1"), "unknown field"},
        {"record without TAB", "just text}@{", "unknown field \"\""},
        {"empty record", A(0) + "}@{", "condition 2: unknown field \"\""},
        {"unknown operation", Record(0, 0, 1, "SourceID", "!=", "1"), "unknown operation \"!=\""},
        {"operation that carries SQL", Record(0, 0, 1, "SourceID", "= 1 OR SourceID =", "1"),
         "unknown operation"},
        {"operation glued together", Record(0, 0, 1, "SourceID", "NOTLIKE", "1"), "unknown operation"},
        {"date flag on a text column", Record(0, 1, 1, "CreatedUserID", "=", "1"),
         "\"CreatedUserID\" is not a date field"},
        {"first item nested", A(1) + B(1), "condition 1: the first condition must have indent 0, not 1"},
        {"negative indent", A(0) + B(-1) + C(0), "condition 2: indent -1 is outside 0 to 64"},
        {"indent beyond any nesting", A(0) + B(2000000000), "condition 2: indent 2000000000"},
    };
    for (const Case& c : cases) {
        // In some lists the first condition is valid and a later one is refused. The body must
        // still come back empty, so that no caller runs half of a list.
        CString where("stale"), error;
        EXPECT_FALSE(CTMConditionList::BuildConditionWhere(c.list.c_str(), where, error)) << c.name;
        EXPECT_STREQ(where, "") << c.name;
        EXPECT_NE(std::string(error).find(c.message), std::string::npos) << c.name << ": " << error;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with these words.
        EXPECT_EQ(std::string(error).rfind("Invalid condition ", 0), 0u) << c.name << ": " << error;
    }
}

} // namespace
