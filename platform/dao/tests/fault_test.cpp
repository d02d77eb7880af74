// A disk that dies at the kth write, for every k that a unit of work makes:
// afterwards the file is whole and holds the unit entirely or not at all.
#include "dao_test_support.h"

#include <filesystem>

#include "dao/engine.h"

using namespace dao_test;

namespace {

class WriteFaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_base = FreshPath("base.mdb");
        CDaoDatabase db;
        db.Create(m_base.c_str());
        AddTable(db, "Units", {"ID:Long", "Text:Memo", "Used:Long"}, {"PrimaryKey:ID:PU"});
        // Enough rows to span many pages, so one unit writes many times.
        db.m_pWorkspace->BeginTrans();
        for (int i = 1; i <= 400; ++i) {
            CString sql;
            sql.Format("INSERT INTO Units VALUES (%d, '%s', 0)", i, std::string(200, static_cast<char>('a' + i % 26)).c_str());
            db.Execute(sql);
        }
        db.m_pWorkspace->CommitTrans();
    }

    void TearDown() override { DaoSetWriteFault(0); }

    // Runs the unit of work on a fresh copy of the file with the kth write
    // failing (and every write after it, as a dead disk does), closes the
    // file while the disk is still dead, then checks the copy with the disk
    // back. Returns whether the unit finished before the fault.
    bool RunWithFaultAt(int k, const std::function<void(CDaoDatabase&)>& unit,
                        const std::function<void(const std::string&)>& checkWhole)
    {
        const std::string path = FreshPath("copy.mdb");
        std::filesystem::copy_file(m_base, path);
        bool finished = false;
        {
            CDaoDatabase db;
            db.Open(path.c_str());
            DaoSetWriteFault(k);
            const LONG error = ErrorOf([&] { unit(db); });
            finished = error == 0 && DaoGetWriteCount() < k;
            if (error != 0) {
                EXPECT_EQ(error, daoErrDiskError) << "write " << k;
            }
            db.Close();
            DaoSetWriteFault(0);
        }
        // The next user opens the file as any tool does, which rolls back
        // what the dead disk left half done.
        EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), (Rows{{"ok"}})) << "write " << k;
        checkWhole(path);
        return finished;
    }

    // Every k from the first write on, until the unit runs through.
    void ForEveryWrite(const std::function<void(CDaoDatabase&)>& unit,
                       const std::function<void(const std::string&)>& checkWhole)
    {
        int k = 1;
        while (!RunWithFaultAt(k, unit, checkWhole) && k < 2000)
            ++k;
        EXPECT_GT(k, 3) << "the unit should write more than a few times";
    }

    std::string m_base;
};

TEST_F(WriteFaultTest, StatementChangesAllRowsOrNone)
{
    ForEveryWrite([](CDaoDatabase& db) { db.Execute("UPDATE Units SET Used = Used + 1, Text = Text & 'x'"); },
                  [](const std::string& path) {
                      const Rows counts = RawQuery(path, "SELECT count(*), sum(Used) FROM Units");
                      ASSERT_EQ(counts.size(), 1u);
                      EXPECT_EQ(counts[0][0], "400");
                      EXPECT_TRUE(counts[0][1] == "0" || counts[0][1] == "400") << counts[0][1];
                  });
}

TEST_F(WriteFaultTest, NewTableComesWithAllItsIndexesOrNotAtAll)
{
    ForEveryWrite(
        [](CDaoDatabase& db) {
            AddTable(db, "TMData_EN_US",
                     {"TranslationID:Long", "CodePage:Long", "TextString:Memo", "IndexString:Text:255"},
                     {"DataIndex:TranslationID:PU", "IndexString:IndexString"});
        },
        [](const std::string& path) {
            const Rows objects = RawQuery(path, "SELECT count(*) FROM sqlite_schema WHERE tbl_name = 'TMData_EN_US'");
            const Rows described = RawQuery(path, "SELECT count(*) FROM MSysFields WHERE TableName = 'TMData_EN_US'");
            ASSERT_EQ(objects.size(), 1u);
            // The table, its two indexes and its four descriptions, or nothing.
            if (objects[0][0] == "0")
                EXPECT_EQ(described, (Rows{{"0"}}));
            else
                EXPECT_TRUE(objects[0][0] == "3" && described == (Rows{{"4"}})) << objects[0][0];
        });
}

TEST_F(WriteFaultTest, RecordsetUpdateIsOneUnit)
{
    ForEveryWrite(
        [](CDaoDatabase& db) {
            CDaoRecordset rs(&db);
            rs.Open(dbOpenTable, "Units");
            rs.SetCurrentIndex("PrimaryKey");
            COleVariant key(200L);
            rs.Seek("=", &key);
            rs.Edit();
            rs.SetFieldValue("Text", std::string(6000, 'z').c_str()); // overflows onto further pages
            rs.SetFieldValue("Used", COleVariant(7L));
            rs.Update();
        },
        [](const std::string& path) {
            const Rows row = RawQuery(path, "SELECT length(Text), Used FROM Units WHERE ID = 200");
            EXPECT_TRUE(row == (Rows{{"200", "0"}}) || row == (Rows{{"6000", "7"}}));
        });
}

// A passing fault: only the nth write fails, the statement after it goes
// through, and the failed one left nothing behind.
TEST_F(WriteFaultTest, OnceFailsOnlyTheNthWrite)
{
    CDaoDatabase db;
    db.Open(m_base.c_str());
    DaoSetWriteFaultOnce(1);
    EXPECT_EQ(ErrorOf([&] { db.Execute("UPDATE Units SET Used = 1 WHERE ID = 1"); }), daoErrDiskError);
    EXPECT_EQ(ErrorOf([&] { db.Execute("UPDATE Units SET Used = 2 WHERE ID = 2"); }), 0);
    DaoSetWriteFault(0);
    db.Close();
    EXPECT_EQ(RawQuery(m_base, "SELECT ID, Used FROM Units WHERE Used <> 0"), (Rows{{"2", "2"}}));
}

// A write transaction holds the file's write lock from its start: another
// writer waits for it (and fails after the lock wait), while a transaction
// that only reads takes no lock.
TEST(WriteTransactionTest, TakesTheWriteLockAtTheStart)
{
    const std::string path = FreshPath("writer.mdb");
    {
        CDaoDatabase db;
        db.Create(path.c_str());
        AddTable(db, "Units", {"ID:Long"}, {});
    }
    CDaoDatabase writer;
    writer.Open(path.c_str());
    CDaoWorkspace other;
    other.Create("other", "", "");
    CDaoDatabase second(&other);
    second.Open(path.c_str());
    const int wait = DaoGetLockTimeout();
    DaoSetLockTimeout(50);

    writer.m_pWorkspace->BeginTrans();
    EXPECT_EQ(ErrorOf([&] { second.Execute("INSERT INTO Units VALUES (1)"); }), 0) << "a reader takes no lock";
    writer.m_pWorkspace->CommitTrans();

    writer.m_pWorkspace->BeginWriteTrans(&writer);
    EXPECT_EQ(ErrorOf([&] { second.Execute("INSERT INTO Units VALUES (2)"); }), daoErrLocked);
    writer.Execute("INSERT INTO Units VALUES (3)");
    writer.m_pWorkspace->Rollback();
    writer.m_pWorkspace->BeginWriteTrans(&writer);
    writer.Execute("INSERT INTO Units VALUES (4)");
    writer.m_pWorkspace->CommitTrans();
    DaoSetLockTimeout(wait);
    second.Close();
    writer.Close();
    EXPECT_EQ(RawQuery(path, "SELECT ID FROM Units ORDER BY ID"), (Rows{{"1"}, {"4"}}));
}

} // namespace

// Inside a transaction a statement is its own unit too: one that fails part
// way changes nothing, and the transaction keeps what came before and after.
TEST_F(WriteFaultTest, AFailedStatementInsideATransactionChangesNothingAndTheRestCommits)
{
    CDaoDatabase db;
    db.Open(m_base.c_str());
    db.m_pWorkspace->BeginTrans();
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO Units VALUES (401, 'before', 0)"); }), 0);
    // The keys collide only after a hundred rows have been moved (300 after 200).
    EXPECT_EQ(ErrorOf([&] { db.Execute("UPDATE Units SET ID = 1000 + (ID Mod 100), Used = 9 WHERE ID >= 200"); }),
              daoErrDuplicateKey);
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO Units VALUES (1, 'duplicate', 0)"); }), daoErrDuplicateKey);
    CDaoRecordset rs(&db);
    rs.Open(dbOpenTable, "Units");
    rs.AddNew();
    rs.SetFieldValue("ID", COleVariant(402L));
    rs.SetFieldValue("Used", COleVariant(2L));
    rs.Update();
    rs.Close();
    db.m_pWorkspace->CommitTrans();
    db.Close();
    EXPECT_EQ(RawQuery(m_base, "SELECT count(*), sum(Used), max(ID) FROM Units"), (Rows{{"402", "2", "402"}}));
    EXPECT_EQ(RawQuery(m_base, "SELECT Text FROM Units WHERE ID = 1"), (Rows{{std::string(200, 'b')}}));
}
