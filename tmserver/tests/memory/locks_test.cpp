// Locks between users of one memory file, kept in the file: the update lock
// that SetOptions takes and drops, the index locks, and what the object
// reports about them. Two objects stand for two users.
#include "memory_fixture.h"

#include <sqlite3.h>

#include <chrono>
#include <functional>
#include <thread>

#include "dao/engine.h"
#include "lock_wait_settings.h"
#include "other_program_writing.h"
#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

class LocksTest : public MemoryTest {
protected:
    void SetUp() override
    {
        MemoryTest::SetUp();
        m_path = CreateOpenMemory();
        m_other = NewObject();
        ASSERT_EQ(Open(m_other, m_path), 0);
    }

    // How long a call takes, in milliseconds.
    template <class Call>
    static long long Timed(Call call)
    {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    }

    std::string m_path;
    CTMDaoEngine* m_other = NULL;
};

TEST_F(LocksTest, UpdateLockIsTakenAndDroppedThroughTheOptionWord)
{
    m_tm->SetOptions(TMOPT_UPDATE_LOCK);
    EXPECT_EQ(Options(m_tm), TMOPT_UPDATE_LOCK);
    EXPECT_EQ(m_other->IsUpdateLocked(), 1);

    // While it is held, the other user tries ten times and is refused.
    const long long refusedAfter = Timed([&] { m_other->SetOptions(TMOPT_UPDATE_LOCK); });
    EXPECT_EQ(Options(m_other), 0);
    EXPECT_GE(refusedAfter, 9000);

    m_tm->SetOptions(0);
    EXPECT_EQ(Options(m_tm), 0);
    EXPECT_EQ(m_other->IsUpdateLocked(), 0);

    // Once dropped, the other user gets it at once: in far fewer tries than
    // the refusal's, however long its own commit takes on a busy disk.
    const long long takenAfter = Timed([&] { m_other->SetOptions(TMOPT_UPDATE_LOCK); });
    EXPECT_EQ(Options(m_other), TMOPT_UPDATE_LOCK);
    EXPECT_LT(takenAfter, refusedAfter / 2);
}

TEST_F(LocksTest, ResetDropsTheUpdateLock)
{
    for (LONG reset : {LONG(TMOPT_RESET), LONG(TMOPT_RESET | TMOPT_UPDATE_LOCK)}) {
        m_tm->SetOptions(TMOPT_UPDATE_LOCK);
        m_tm->SetOptions(reset);
        EXPECT_EQ(Options(m_tm), 0) << reset;
        EXPECT_EQ(m_other->IsUpdateLocked(), 0) << reset;
    }
}

// Fault: with no memory open the bit was stored and read back as a lock
// that nobody holds.
TEST(UpdateLockWithoutMemory, IsNeverReported)
{
    struct Case {
        LONG set;
        LONG stored;
    };
    const Case cases[] = {
        {TMOPT_UPDATE_LOCK, 0},
        {TMOPT_UPDATE_LOCK | TMOPT_NO_MESSAGES, TMOPT_NO_MESSAGES},
        {TMOPT_UPDATE_LOCK | TMOPT_RESET | TMOPT_EXCLUSIVE, TMOPT_EXCLUSIVE},
        {TMOPT_RESET | TMOPT_NO_MESSAGES, TMOPT_NO_MESSAGES},
    };
    for (const Case& c : cases) {
        CTMDaoEngine* tm = new CTMDaoEngine;
        tm->SetOptions(c.set);
        LONG stored = -1;
        tm->GetOptions(&stored);
        EXPECT_EQ(stored, c.stored) << c.set;
        tm->Release();
    }
}

// Fault: a drop that failed cleared the bit although the lock was still in
// the file. Now the bit goes only with the lock.
TEST_F(LocksTest, FailedDropKeepsTheBitWhileTheLockStands)
{
    m_tm->SetOptions(TMOPT_UPDATE_LOCK);

    // Another program keeps the file locked: the drop cannot happen.
    sqlite3* blocker = NULL;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN EXCLUSIVE", NULL, NULL, NULL), SQLITE_OK);
    DaoSetLockTimeout(50);
    m_tm->SetOptions(0);
    EXPECT_EQ(Options(m_tm), TMOPT_UPDATE_LOCK);
    sqlite3_exec(blocker, "ROLLBACK", NULL, NULL, NULL);
    sqlite3_close(blocker);
    DaoSetLockTimeout(2000);

    EXPECT_EQ(m_other->IsUpdateLocked(), 1);
    m_tm->SetOptions(0);
    EXPECT_EQ(Options(m_tm), 0);
    EXPECT_EQ(m_other->IsUpdateLocked(), 0);
}

TEST_F(LocksTest, ForcedReleaseFreesTheLockOfAnotherUser)
{
    m_tm->SetOptions(TMOPT_UPDATE_LOCK);
    ASSERT_EQ(m_tm->LockIndex("EN-US", FALSE), 1);

    Bstr code("EN-US");
    m_other->ReleaseUpdateControl(&code);
    EXPECT_EQ(m_other->IsUpdateLocked(), 0);
    EXPECT_EQ(m_other->IsIndexLocked("EN-US"), 0);

    // The former holder finds its lock gone and no longer reports it.
    m_tm->SetOptions(0);
    EXPECT_EQ(Options(m_tm), 0);
}

TEST_F(LocksTest, ReleaseWithoutMemoryDoesNothing)
{
    CTMDaoEngine* closed = NewObject();
    m_tm->SetOptions(TMOPT_UPDATE_LOCK);
    Bstr code("EN-US");
    closed->ReleaseUpdateControl(&code);
    EXPECT_EQ(m_other->IsUpdateLocked(), 1);
}

// Fault: closing the memory or letting the object go left its locks in the
// file, where they kept every other user out until removed by force.
TEST_F(LocksTest, CloseAndDestructionGiveBackTheLocksTheObjectHolds)
{
    for (bool destroy : {false, true}) {
        CTMDaoEngine* holder = new CTMDaoEngine;
        ASSERT_EQ(Open(holder, m_path), 0);
        holder->SetOptions(TMOPT_UPDATE_LOCK | TMOPT_NO_MESSAGES);
        ASSERT_EQ(holder->LockIndex("DE", FALSE), 1);
        ASSERT_EQ(m_other->IsUpdateLocked(), 1);

        if (!destroy) {
            holder->Close();
            EXPECT_EQ(Options(holder), TMOPT_NO_MESSAGES) << "no memory, no lock";
            EXPECT_EQ(m_other->IsUpdateLocked(), 0);
        }
        holder->Release();
        EXPECT_EQ(m_other->IsUpdateLocked(), 0) << destroy;
        EXPECT_EQ(m_other->IsIndexLocked("DE"), 0) << destroy;
    }
}

TEST_F(LocksTest, IndexLocksArePerLanguage)
{
    ASSERT_EQ(m_tm->LockIndex("EN-US", FALSE), 1);
    EXPECT_EQ(m_other->IsIndexLocked("EN-US"), 1);
    EXPECT_EQ(m_other->IsIndexLocked("DE"), 0);
    EXPECT_EQ(m_other->LockIndex("DE", FALSE), 1);
    EXPECT_EQ(m_other->UnlockIndex("EN-US"), 1) << "removed whoever holds it";
    EXPECT_EQ(m_tm->IsIndexLocked("EN-US"), 0);
    EXPECT_EQ(m_tm->UnlockIndex("EN-US"), 0);
}

// Fault: while another user's index build held the whole file, a second
// user's Create Index asked for the index lock 21 times, each ask waiting
// the database's whole wait limit: minutes on the window thread. Now it
// gives up with the first refusal, and says why.
TEST_F(LocksTest, AnIndexLockAskedWhileAnotherUsersWorkHoldsTheFileIsRefusedAfterOneWait)
{
    const LockWaitSettings settings(2000, 300);
    OtherProgramWriting indexBuild(m_path, 1, std::chrono::seconds(20));
    // One refused ask, as long as the limit makes it on this machine.
    const long long oneAskRefusedAfter = Timed([&] { EXPECT_EQ(m_other->IsUpdateLocked(), -1); });
    const long long lockRefusedAfter = Timed([&] { EXPECT_EQ(m_other->LockIndex("EN-US", FALSE), 0); });
    EXPECT_TRUE(indexBuild.Holding()) << "the lock waited for the other's work to end";
    EXPECT_LT(lockRefusedAfter, 4 * oneAskRefusedAfter + 1000);
    EXPECT_NE(LastError(m_other).find("locked by another"), std::string::npos) << LastError(m_other);
}

// Fault: beside another user's work that kept the whole file, each
// statement of an action waited the whole lock wait limit again: the update
// lock asked ten times (110 s on the window's thread), an open twice. Now
// all the waits of one action end together with the limit (plus at most
// one lock timeout for writers let go first), and the user is told as
// always: the update lock's bit stays clear, the open and the index lock
// say why.
TEST_F(LocksTest, EachLockTakingActionBesideAnotherUsersLongUnitIsRefusedWithinTheWaitLimit)
{
    constexpr int kTimeoutMs = 500;
    constexpr int kLimitMs = 2000;
    struct Case {
        const char* what;
        std::function<bool()> refused;
        const char* message; // in the last error, NULL for none
    };
    const Case cases[] = {
        {"update lock",
         [this] {
             m_other->SetOptions(TMOPT_UPDATE_LOCK);
             return Options(m_other) == 0;
         },
         NULL},
        {"index lock", [this] { return m_other->LockIndex("EN-US", FALSE) == 0; }, "locked by another"},
        {"open", [this] { return Open(m_other, m_path) != 0; }, "currently locked"},
    };
    const LockWaitSettings settings(kTimeoutMs, kLimitMs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OtherProgramWriting longUnit(m_path, 1, std::chrono::seconds(20));
        bool refused = false;
        const long long refusedAfter = Timed([&] { refused = c.refused(); });
        EXPECT_TRUE(refused);
        EXPECT_TRUE(longUnit.Holding()) << "the action waited for the other's work to end";
        EXPECT_LT(refusedAfter, kLimitMs + kTimeoutMs + 1000);
        if (c.message != NULL)
            EXPECT_NE(LastError(m_other).find(c.message), std::string::npos) << LastError(m_other);
    }
}

// Fault: the index lock was refused at the first refusal of any kind, also
// where another user's unit had only shown no progress for the lock timeout
// and ended well inside the wait limit. Tried again, it is taken.
TEST_F(LocksTest, AnIndexLockAskedBesideAShortUnitWithoutVisibleProgressIsTaken)
{
    constexpr int kTimeoutMs = 300;
    const LockWaitSettings settings(kTimeoutMs, 10000);
    sqlite3* unit = NULL;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &unit), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(unit, "BEGIN EXCLUSIVE", NULL, NULL, NULL), SQLITE_OK);
    // The other user's unit: several lock timeouts without a change.
    std::thread ending([unit] {
        std::this_thread::sleep_for(std::chrono::milliseconds(kTimeoutMs * 4));
        sqlite3_exec(unit, "ROLLBACK", NULL, NULL, NULL);
    });
    EXPECT_EQ(m_other->LockIndex("EN-US", FALSE), 1) << LastError(m_other);
    ending.join();
    sqlite3_close(unit);
    EXPECT_EQ(m_tm->IsIndexLocked("EN-US"), 1);
}

} // namespace
