// Condition lists run as the browse selection runs them: the body goes into
// the selection statement, the callers' placeholders are replaced, and the
// database returns only the units that the conditions describe. A value
// that looks like SQL or like a placeholder matches only itself.
#include "condition_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dao/dao.h"
#include "dao/quote.h"
#include "conditions/conditions.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

using condition_test::Record;

namespace {

using Ids = std::vector<LONG>;

struct Unit {
    LONG nID;
    LONG nUsed;
    double dCreated;
    const char* pszUser;
};

const Unit kUnits[] = {
    {1, 0, 366.0, "anna"},     {2, 5, 366.5, "a\"b"},  {3, 7, 367.0, "x\") OR (1=1"},
    {4, 9, 365.9, "DATA_TABLE"}, {5, 2, 400.0, "%s1"}, {6, 1, 400.0, "50%"},
};

class ConditionQueryTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = std::getenv("K63_TEST_DIR");
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_db.Create((std::string(folder != NULL ? folder : ".") + "/" + test + ".mdb").c_str());
        AddTable("TMData_EN", {{"TranslationID", dbLong, 0}, {"NoUsed", dbLong, 0}});
        AddTable("TMData_DE", {{"TranslationID", dbLong, 0}, {"NoUsed", dbLong, 0}});
        AddTable("TMAux_DE", {{"TranslationID", dbLong, 0}, {"Created", dbDate, 0}, {"CreatedUserID", dbText, 45}});
        for (const Unit& unit : kUnits) {
            CString sql;
            sql.Format("INSERT INTO TMData_EN VALUES (%ld, 0)", static_cast<long>(unit.nID));
            m_db.Execute(sql);
            sql.Format("INSERT INTO TMData_DE VALUES (%ld, %ld)", static_cast<long>(unit.nID),
                       static_cast<long>(unit.nUsed));
            m_db.Execute(sql);
            sql.Format("INSERT INTO TMAux_DE VALUES (%ld, %f, %s)", static_cast<long>(unit.nID), unit.dCreated,
                       static_cast<LPCSTR>(DaoQuoteText(unit.pszUser)));
            m_db.Execute(sql);
        }
    }

    struct Column {
        const char* pszName;
        short nType;
        LONG lSize;
    };

    void AddTable(const char* pszName, const std::vector<Column>& columns)
    {
        CDaoTableDef table(&m_db);
        table.Create(pszName);
        for (const Column& column : columns)
            table.CreateField(column.pszName, column.nType, column.lSize, dbUpdatableField);
        table.Append();
    }

    // The selection of EN to DE units under the list, its statement made as
    // the browse selection makes it (every placeholder replaced everywhere).
    Ids Select(const std::string& list)
    {
        CString where, error;
        EXPECT_TRUE(CTMConditionList::BuildConditionWhere(list.c_str(), where, error)) << error;
        CString sql = TMLoadString(IDS_SQL_SELECTION_WITH_AUX);
        sql.Replace("%s5", " WHERE " + where);
        sql.Replace("%s1", "TMData_EN");
        sql.Replace("%s2", "TMData_DE");
        sql.Replace("%s3", "TMAux_DE");
        sql.Replace("DATA_TABLE", "TMData_DE");
        sql.Replace("AUX_TABLE", "TMAux_DE");
        CDaoRecordset rs(&m_db);
        rs.Open(dbOpenSnapshot, sql);
        Ids ids;
        for (; !rs.IsEOF(); rs.MoveNext())
            ids.push_back(rs.GetFieldValue("TranslationID").lVal);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    CDaoDatabase m_db;
};

std::string User(const char* op, const char* value)
{
    return Record(0, 0, 1, "CreatedUserID", op, value);
}

TEST_F(ConditionQueryTest, ValuesMatchOnlyThemselves)
{
    EXPECT_EQ(Select(User("=", "a\"b")), Ids{2});
    EXPECT_EQ(Select(User("=", "x\") OR (1=1")), Ids{3});
    EXPECT_EQ(Select(User("=", "DATA_TABLE")), Ids{4});
    EXPECT_EQ(Select(User("=", "%s1")), Ids{5});
    EXPECT_EQ(Select(User("=", "50%")), Ids{6});
    // A value that reads like an OR does not widen the selection.
    EXPECT_EQ(Select(Record(0, 0, 1, "NoUsed", ">=", "9") + User("=", "x\") OR (1=1")), Ids{});
}

TEST_F(ConditionQueryTest, PatternsStillMatch)
{
    EXPECT_EQ(Select(User("LIKE", "a*")), (Ids{1, 2}));
    EXPECT_EQ(Select(User("like", "%s*")), Ids{5});
    EXPECT_EQ(Select(User("NOT LIKE", "*n*")), (Ids{2, 3, 4, 5, 6}));
}

TEST_F(ConditionQueryTest, UseCountsDaysAndGroups)
{
    EXPECT_EQ(Select(Record(0, 0, 1, "NoUsed", ">=", "5")), (Ids{2, 3, 4}));
    // The whole day 366 leaves both of its bounds out.
    EXPECT_EQ(Select(Record(0, 1, 1, "Created", "=", "366.7")), Ids{2});
    // A group holds the item that opens it:
    // ((NoUsed > 1 AND day before 366) OR user "anna") OR NoUsed = 1.
    EXPECT_EQ(Select(Record(0, 0, 1, "NoUsed", ">", "1") + Record(1, 1, 1, "Created", "<", "366") +
                     Record(1, 0, 0, "CreatedUserID", "=", "anna") + Record(0, 0, 0, "NoUsed", "=", "1")),
              (Ids{1, 4, 6}));
}

} // namespace
