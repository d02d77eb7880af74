// The text form of condition lists: where a list is cut into records, how a
// record that ends early is read, and that the writer's records read back.
#include "condition_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conditions/conditions.h"

using condition_test::Record;

namespace {

// Copies the records into a vector of strings, so that one comparison covers the count, the order
// and the texts, and a failed case prints both lists.
std::vector<std::string> SplitList(const char* list)
{
    CStringArray records;
    CTMConditionList::Split(list, records);
    std::vector<std::string> texts;
    for (int i = 0; i < records.GetSize(); ++i)
        texts.push_back(static_cast<LPCSTR>(records[i]));
    return texts;
}

TEST(ConditionListSplit, RecordsEndAtEachRecordEnd)
{
    // An end is the three characters "}@{" together. In "a}@}@{" the first "}@" is followed by "}"
    // and so ends nothing; the real end starts at the fourth character, which leaves "a}@" as the
    // only record.
    struct Case {
        const char* list;
        std::vector<std::string> records;
    } const cases[] = {
        {"", {}},
        {"0\t0\t1\tNoUsed\t>=\t5\t", {}}, // no record end: no record
        {"a}@{b}@{", {"a", "b"}},
        {"a}@{trailing", {"a"}},
        {"}@{}@{x}@{", {"", "", "x"}}, // record ends in a row give empty records
        {"a}@}@{", {"a}@"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitList(c.list), c.records) << "list: " << c.list;
}

// The first call leaves two records, so a size of 1 after the second shows that Split replaces the
// contents of the array and does not append to them.
TEST(ConditionListSplit, RunsAgainOnAFilledArray)
{
    CStringArray records;
    CTMConditionList::Split("a}@{b}@{", records);
    CTMConditionList::Split("c}@{", records);
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_STREQ(records[0], "c");
}

TEST(ParseCondition, FieldsCountOnlyWhenATabFollows)
{
    // A field that no TAB closes keeps its default: indent 0, not a date, joined by AND, empty
    // texts. In "3\t1" the 3 is closed and becomes the indent, while the 1 is not, so isDate stays
    // FALSE.
    struct Case {
        const char* record;
        int indent;
        BOOL isDate;
        BOOL isAnd;
        const char* field;
        const char* op;
        const char* value;
    } const cases[] = {
        {"2\t1\t0\tCreated\t=\t366\t", 2, TRUE, FALSE, "Created", "=", "366"},
        {"", 0, FALSE, TRUE, "", "", ""},
        {"no tab at all", 0, FALSE, TRUE, "", "", ""},
        {"3", 0, FALSE, TRUE, "", "", ""},                   // Indent without its TAB
        {"3\t1", 3, FALSE, TRUE, "", "", ""},                // ends early: IsAnd stays true
        {"0\t0\t1\tNoUsed\t>=\t5", 0, FALSE, TRUE, "NoUsed", ">=", ""}, // Value without its TAB
        {"0\t0\t0\tNoUsed\t", 0, FALSE, FALSE, "NoUsed", "", ""},
        {"  -4x\t7\t-1\tF\tO\tV\textra", -4, TRUE, TRUE, "F", "O", "V"}, // numbers as atol reads them
        {"+5\tyes\tno\t\t\t\t", 5, FALSE, FALSE, "", "", ""},            // no digits give 0
        {"99999999999\t0\t1\tF\tO\tV\t", 2147483647, FALSE, TRUE, "F", "O", "V"},
    };
    for (const Case& c : cases) {
        // Each output starts with a value that no case expects, so an output that ParseCondition
        // leaves unset fails the comparison instead of passing by chance.
        int indent = -99;
        BOOL isDate = 99;
        BOOL isAnd = 99;
        CString field("old"), op("old"), value("old");
        CTMConditionList::ParseCondition(c.record, indent, isDate, isAnd, field, op, value);
        SCOPED_TRACE(std::string("record: ") + c.record);
        EXPECT_EQ(indent, c.indent);
        EXPECT_EQ(isDate, c.isDate);
        EXPECT_EQ(isAnd, c.isAnd);
        EXPECT_STREQ(field, c.field);
        EXPECT_STREQ(op, c.op);
        EXPECT_STREQ(value, c.value);
    }
}

TEST(ConditionRecordWriter, WritesTheTextFormAndReadsBack)
{
    // IsDate before IsAnd, booleans as 1 and 0 whatever true value came in.
    EXPECT_STREQ(CTMConditionList::FormatRecord(0, TRUE, -1, "Created", "=", "366"),
                 Record(0, 1, 1, "Created", "=", "366").c_str());

    // The items cover a negative indent, empty texts, and a value with percent signs and quotes,
    // which must come back as plain text and not be taken as a format.
    const TMConditionItem items[] = {
        {0, FALSE, TRUE, "NoUsed", ">=", "5"},
        {2, TRUE, FALSE, "LastUsed", "<", "40000"},
        {-1, FALSE, TRUE, "", "", ""},
        {1, FALSE, FALSE, "CreatedUserID", "LIKE", "50% of \"%s\" (x)"},
    };
    CString list;
    for (const TMConditionItem& item : items)
        list += CTMConditionList::FormatRecord(item);

    CStringArray records;
    CTMConditionList::Split(list, records);
    // The loop below uses the record number as an index into items, so a wrong count has to stop
    // the test here.
    ASSERT_EQ(records.GetSize(), static_cast<int>(std::size(items)));
    for (int i = 0; i < records.GetSize(); ++i) {
        TMConditionItem read;
        CTMConditionList::ParseCondition(records[i], read);
        const TMConditionItem& item = items[i];
        EXPECT_EQ(read.nIndent, item.nIndent);
        EXPECT_EQ(read.bIsDate, item.bIsDate);
        EXPECT_EQ(read.bIsAnd, item.bIsAnd);
        EXPECT_STREQ(read.strField, item.strField);
        EXPECT_STREQ(read.strOperation, item.strOperation);
        EXPECT_STREQ(read.strValue, item.strValue);
    }
}

} // namespace
