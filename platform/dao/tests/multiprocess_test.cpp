// Two processes on one file: an exclusive open keeps the other out, a lock
// held as an index in the file keeps the other's lock out, and a write that
// meets another user's lock fails after a short wait instead of hanging.
#include "dao_test_support.h"

#include <chrono>
#include <functional>
#include <future>
#include <sqlite3.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

#include "dao/engine.h"
#include "lock_wait_settings.h"
#include "other_program_writing.h"
#include "slow_flush.h"

using namespace dao_test;

namespace {

// A forked process running a body that talks to the test through two pipes.
// The child ends with _exit, never returning into the test framework.
class Child {
public:
    explicit Child(const std::function<int(Child&)>& body)
    {
        int toChild[2], toParent[2];
        if (pipe(toChild) != 0 || pipe(toParent) != 0)
            ADD_FAILURE() << "no pipes";
        m_pid = fork();
        if (m_pid == 0) {
            close(toChild[1]);
            close(toParent[0]);
            m_in = toChild[0];
            m_out = toParent[1];
            int code = 0;
            try {
                code = body(*this);
            } catch (CDaoException* e) {
                code = 100;
                e->Delete();
            } catch (...) {
                code = 101;
            }
            _exit(code);
        }
        close(toChild[0]);
        close(toParent[1]);
        m_in = toParent[0];
        m_out = toChild[1];
    }

    ~Child()
    {
        if (m_pid > 0)
            Wait();
        close(m_in);
        close(m_out);
    }

    void Send(char c) { ASSERT_EQ(write(m_out, &c, 1), 1); }
    char Receive()
    {
        char c = 0;
        return read(m_in, &c, 1) == 1 ? c : '\0';
    }

    // The child's exit code.
    int Wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
};

class TwoProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The file is made and closed before any fork: a child must not
        // inherit an open database.
        m_path = FreshPath("shared.mdb");
        CDaoDatabase db;
        db.Create(m_path.c_str());
        AddTable(db, "TMSystem", {"Version:Double"});
        db.Execute("INSERT INTO TMSystem (Version) VALUES (1.09)");
    }

    static CDaoIndexInfo* UpdateControl()
    {
        static CDaoIndexFieldInfo field;
        field.m_strName = "Version";
        static CDaoIndexInfo lock;
        lock.m_strName = "UpdateControl";
        lock.m_pFieldInfos = &field;
        lock.m_nFields = 1;
        return &lock;
    }

    std::string m_path;
};

TEST_F(TwoProcessTest, ExclusiveOpenKeepsTheOtherProcessOut)
{
    Child child([&](Child& self) {
        CDaoDatabase db;
        db.Open(m_path.c_str(), TRUE);
        self.Send('o');
        self.Receive();
        return 0;
    });
    ASSERT_EQ(child.Receive(), 'o');
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(m_path.c_str()); }), daoErrFileInUse);
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(m_path.c_str(), FALSE, TRUE); }), daoErrFileInUse);
    child.Send('c');
    EXPECT_EQ(child.Wait(), 0);
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(m_path.c_str(), TRUE); }), 0);
}

TEST_F(TwoProcessTest, SharedOpenElsewhereRefusesExclusiveOpenAndCompaction)
{
    Child child([&](Child& self) {
        CDaoDatabase db;
        db.Open(m_path.c_str());
        self.Send('o');
        self.Receive();
        return 0;
    });
    ASSERT_EQ(child.Receive(), 'o');
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(m_path.c_str()); }), 0);
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(m_path.c_str(), TRUE); }), daoErrFileInUse);
    EXPECT_EQ(ErrorOf([&] { CDaoWorkspace::CompactDatabase(m_path.c_str(), (m_path + ".new").c_str()); }),
              daoErrFileInUse);
    child.Send('c');
    EXPECT_EQ(child.Wait(), 0);
}

TEST_F(TwoProcessTest, LockIndexKeepsTheSecondHolderOut)
{
    // The parent's connection has read the schema before the child changes
    // it: each lock attempt must see the file as it is now.
    Child child([&](Child& self) {
        CDaoDatabase db;
        db.Open(m_path.c_str());
        self.Receive();
        CDaoTableDef system(&db);
        system.Open("TMSystem");
        system.CreateIndex(*UpdateControl());
        self.Send('l');
        self.Receive();
        system.DeleteIndex("UpdateControl");
        self.Send('u');
        self.Receive();
        return 0;
    });
    CDaoDatabase db;
    db.Open(m_path.c_str());
    CDaoTableDef system(&db);
    system.Open("TMSystem");
    EXPECT_EQ(system.GetIndexCount(), 0);
    child.Send('g');

    ASSERT_EQ(child.Receive(), 'l');
    EXPECT_EQ(ErrorOf([&] { system.CreateIndex(*UpdateControl()); }), daoErrIndexExists);
    CDaoIndexInfo held;
    EXPECT_EQ(ErrorOf([&] { system.GetIndexInfo("UpdateControl", held); }), 0);
    child.Send('n');

    ASSERT_EQ(child.Receive(), 'u');
    EXPECT_EQ(ErrorOf([&] { system.GetIndexInfo("UpdateControl", held); }), daoErrItemNotFound);
    EXPECT_EQ(ErrorOf([&] { system.CreateIndex(*UpdateControl()); }), 0);
    child.Send('e');
    EXPECT_EQ(child.Wait(), 0);
}

TEST_F(TwoProcessTest, WriteAgainstAnotherUsersLockFailsAfterAShortWait)
{
    Child child([&](Child& self) {
        CDaoDatabase db;
        db.Open(m_path.c_str());
        db.m_pWorkspace->BeginTrans();
        db.Execute("UPDATE TMSystem SET Version = 2");
        self.Send('w');
        self.Receive();
        db.m_pWorkspace->Rollback();
        return 0;
    });
    ASSERT_EQ(child.Receive(), 'w');
    CDaoDatabase db;
    db.Open(m_path.c_str());
    const int saved = DaoGetLockTimeout();
    DaoSetLockTimeout(200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorOf([&] { db.Execute("UPDATE TMSystem SET Version = 3"); }), daoErrLocked);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    DaoSetLockTimeout(saved);
    child.Send('r');
    EXPECT_EQ(child.Wait(), 0);
    db.Execute("UPDATE TMSystem SET Version = 3"); // free again
    EXPECT_EQ(RawQuery(m_path, "SELECT Version FROM TMSystem"), (Rows{{"3.0"}}));
}

// Another program that takes no turns. One that keeps committing holds the
// lock longer than the lock wait, and longer than the wait limit, but it
// gets on: each commit ends its turn, the wait lasts while the file changes
// and ends when it is free.
// Fault: one that kept one transaction and kept writing held a waiter for
// as long as it went on, for ever if it never ended.
TEST_F(TwoProcessTest, WriteWaitsForAnotherProgramsTurnsButNotForOneTurnPastTheWaitLimit)
{
    struct Case {
        const char* what;
        int nUnits;
        std::chrono::milliseconds unitLength;
        int timeoutMs;
        int limitMs;
        LONG error;
    };
    using std::chrono::milliseconds;
    for (const Case& c : {Case{"ten turns, together past the limit", 10, milliseconds(60), 300, 300, 0},
                          Case{"one turn past the limit", 1, milliseconds(20000), 2000, 400, daoErrLocked}}) {
        SCOPED_TRACE(c.what);
        const LockWaitSettings settings(c.timeoutMs, c.limitMs);
        CDaoDatabase db;
        db.Open(m_path.c_str());
        OtherProgramWriting other(m_path, c.nUnits, c.unitLength);
        EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO TMSystem (Version) VALUES (3)"); }), c.error);
        if (c.error != 0)
            EXPECT_TRUE(other.Holding()) << "the wait ended only with the other's turn";
        other.Release();
    }
    EXPECT_EQ(RawQuery(m_path, "SELECT COUNT(*) FROM TMSystem"), (Rows{{"2"}}));
}

// Fault: a commit flushing to a slow disk changes nothing a waiter can see,
// and the waiter gave up on the holder inside it after the lock timeout.
// A commit is work, but no longer than the wait limit either.
TEST_F(TwoProcessTest, WriteWaitsForAHoldersLongFlushWithinTheWaitLimit)
{
    constexpr int kTimeoutMs = 100;
    struct Case {
        const char* what;
        int limitMs;
        LONG error;
    };
    for (const Case& c : {Case{"a commit's long flushes are work", 10000, 0},
                          Case{"a commit longer than the limit", kTimeoutMs * 3, daoErrLocked}}) {
        SCOPED_TRACE(c.what);
        RawQuery(m_path, "DELETE FROM TMSystem");
        Child holder([&](Child& self) {
            CDaoDatabase db;
            db.Open(m_path.c_str());
            db.m_pWorkspace->BeginWriteTrans(&db);
            db.Execute("INSERT INTO TMSystem (Version) VALUES (2)");
            self.Send('w');
            self.Receive();
            slowflush::SetFlushDelay(kTimeoutMs * 4, [&self] { self.Send('f'); });
            db.m_pWorkspace->CommitTrans();
            return 0;
        });
        ASSERT_EQ(holder.Receive(), 'w');
        const LockWaitSettings settings(kTimeoutMs, c.limitMs);
        CDaoDatabase db;
        db.Open(m_path.c_str());
        holder.Send('c');
        ASSERT_EQ(holder.Receive(), 'f') << "the holder's flushes were not made slow";
        EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO TMSystem (Version) VALUES (3)"); }), c.error);
        EXPECT_EQ(holder.Wait(), 0);
        EXPECT_EQ(RawQuery(m_path, "SELECT COUNT(*) FROM TMSystem"), (Rows{{c.error == 0 ? "2" : "1"}}));
    }
}

// A writer that ends a unit and begins the next at once would take the lock
// again before a waiting writer noticed it free, unit after unit: it lets
// the waiter go first instead.
TEST_F(TwoProcessTest, WriterWaitingForABusyWriterGetsTheNextTurn)
{
    const int saved = DaoGetLockTimeout();
    DaoSetLockTimeout(1000);
    // Without turns the waiter still slips in between two units now and
    // then: few units keep that chance small, long ones leave the waiter
    // time to begin waiting on a loaded machine.
    constexpr int kUnits = 10;
    Child child([&](Child& self) {
        CDaoDatabase db;
        db.Open(m_path.c_str());
        self.Receive();
        for (int unit = 0; unit < kUnits; ++unit) {
            db.m_pWorkspace->BeginWriteTrans(&db);
            if (RawQuery(m_path, "SELECT COUNT(*) FROM TMSystem WHERE Version = 3") == Rows{{"1"}}) {
                db.m_pWorkspace->Rollback();
                return 0;
            }
            db.Execute("INSERT INTO TMSystem (Version) VALUES (2)");
            if (unit == 0)
                self.Send('w');
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the unit's work
            db.m_pWorkspace->CommitTrans();
        }
        return 1;
    });
    CDaoDatabase db;
    db.Open(m_path.c_str());
    child.Send('g');
    ASSERT_EQ(child.Receive(), 'w');
    EXPECT_EQ(ErrorOf([&] { db.Execute("INSERT INTO TMSystem (Version) VALUES (3)"); }), 0);
    EXPECT_EQ(child.Wait(), 0) << "the waiting writer had no turn while the other wrote";
    DaoSetLockTimeout(saved);
}

} // namespace
