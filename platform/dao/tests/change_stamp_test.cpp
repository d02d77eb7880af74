// The change stamp a cache of rows is kept with: it stays while nothing
// changes and moves on with every kind of change, its own or another user's.
#include "dao_test_support.h"

namespace {

using namespace dao_test;

// Checks the change stamp on a table with one row, which SetUp makes anew for each test. One test
// takes the stamp before and after a read and a series of changes; the other compares two database
// objects open on one file.
class ChangeStampTest : public DaoFileTest {
protected:
    void SetUp() override
    {
        DaoFileTest::SetUp();
        AddTable(m_db, "Words", {"ID:Long", "Word:Text:50"});
        m_db.Execute("INSERT INTO Words (ID, Word) VALUES (1, \"one\")");
    }
};

TEST_F(ChangeStampTest, StaysWhileNothingChangesAndMovesOnWithEveryKindOfChange)
{
    const ULONGLONG first = m_db.GetChangeStamp();
    EXPECT_EQ(m_db.GetChangeStamp(), first);
    CDaoRecordset reader(&m_db);
    reader.Open(dbOpenSnapshot, "SELECT * FROM Words");
    reader.Close();
    EXPECT_EQ(m_db.GetChangeStamp(), first) << "reading";

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The order matters: the second change needs the row with ID 2 that the first adds, and the
    // third deletes both.
    const std::vector<Change> changes = {
        {"a row added", [&] { m_db.Execute("INSERT INTO Words (ID, Word) VALUES (2, \"two\")"); }},
        {"a row changed", [&] { m_db.Execute("UPDATE Words SET Word = \"zwei\" WHERE ID = 2"); }},
        {"every row deleted", [&] { m_db.Execute("DELETE FROM Words"); }},
        {"another user's commit", [&] { RawQuery(m_path, "INSERT INTO Words (ID, Word) VALUES (3, 'three')"); }},
        {"a table added", [&] { AddTable(m_db, "More", {"ID:Long"}); }},
        {"a transaction rolled back",
         [&] {
             m_db.m_pWorkspace->BeginTrans();
             m_db.Execute("INSERT INTO Words (ID, Word) VALUES (4, \"four\")");
             // The stamp taken inside the transaction must not come back after the rollback, or
             // rows cached inside it would still pass as current.
             const ULONGLONG inside = m_db.GetChangeStamp();
             m_db.m_pWorkspace->Rollback();
             EXPECT_NE(m_db.GetChangeStamp(), inside) << "the row written inside is gone";
         }},
    };
    ULONGLONG before = m_db.GetChangeStamp();
    for (const Change& change : changes) {
        change.make();
        const ULONGLONG after = m_db.GetChangeStamp();
        // Greater, not just different: the stamp may not return to an earlier value.
        EXPECT_GT(after, before) << change.name;
        // Asking again gives the same stamp, so reading it is no change in itself.
        EXPECT_EQ(m_db.GetChangeStamp(), after) << change.name;
        before = after;
    }
}

TEST_F(ChangeStampTest, NoOtherDatabaseGivesTheSameStamp)
{
    CDaoDatabase other;
    other.Open(m_path.c_str());
    // Both objects have the same file open, so the stamp belongs to the object, and stamps of two
    // objects can't be compared to find out which is newer.
    EXPECT_NE(other.GetChangeStamp(), m_db.GetChangeStamp());
}

} // namespace
