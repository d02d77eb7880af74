// Writers of one memory file in other processes or programs: a write that
// meets another writer's lock waits for it instead of failing.
#include "memory_fixture.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dao/engine.h"
#include "lock_wait_settings.h"
#include "other_program_writing.h"
#include "slow_flush.h"
#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

using WritersTest = MemoryTest;

// Fault: the next translation id was not asked for again when the database
// refused it (another program held the file longer than the lock wait).
TEST_F(WritersTest, NextTransIDIsRetriedWhileTheDatabaseRefusesIt)
{
    const std::string path = CreateOpenMemory("refused");
    const LONG first = m_tm->TakeNextTransID(FALSE);
    ASSERT_GT(first, 0);

    sqlite3* blocker = NULL;
    ASSERT_EQ(sqlite3_open(path.c_str(), &blocker), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", NULL, NULL, NULL), SQLITE_OK);
    const int wait = DaoGetLockTimeout();
    DaoSetLockTimeout(50);
    std::thread release([blocker] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(blocker, "COMMIT", NULL, NULL, NULL);
    });
    const LONG next = m_tm->TakeNextTransID(FALSE);
    release.join();
    sqlite3_close(blocker);
    DaoSetLockTimeout(wait);

    EXPECT_EQ(next, first + 1);
    EXPECT_EQ(RawQuery(path, "SELECT NextTransID FROM TMTransID"), (Rows{{std::to_string(first + 2)}}));
}

// Stores units into the memory in a process of its own, on a disk whose
// flushes take flushDelayMs longer; the exit code is the number of units
// refused.
pid_t StoreInChild(const std::string& path, int nWriter, int nUnits, int flushDelayMs, int readyFd, int goFd)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    CTMDaoEngine* tm = new CTMDaoEngine;
    tm->SetOptions(TMOPT_NO_MESSAGES);
    Bstr name(path.c_str()), src("EN-US"), trn("DE"), file("f"), project("p");
    LONG result = -1;
    tm->Open(&name, &result);
    if (result != 0)
        _exit(255);
    char c = 'r';
    if (write(readyFd, &c, 1) != 1 || read(goFd, &c, 1) != 1)
        _exit(254);
    slowflush::SetFlushDelay(flushDelayMs);
    int refused = 0;
    for (int i = 0; i < nUnits; ++i) {
        const std::string text = "writer " + std::to_string(nWriter) + " unit " + std::to_string(i);
        Bstr s(text.c_str()), t(("Einheit " + std::to_string(i)).c_str());
        LONG stored = 0;
        tm->Update(&s, &src, &t, &trn, &file, &project, 0, 0, &stored);
        if (stored != 1) {
            BSTR error = NULL;
            LONG code = 0;
            tm->GetLastError(&error, &code);
            fprintf(stderr, "writer %d unit %d: %s\n", nWriter, i, Take(error).c_str());
        }
        refused += stored == 1 ? 0 : 1;
    }
    tm->Release();
    _exit(refused > 250 ? 250 : refused);
}

// Stores nUnits from each of nWriters processes, all starting together, and
// checks that none was refused and all are in the memory.
void StoreFromProcessesAtOnce(const std::string& path, int nWriters, int nUnits, int flushDelayMs = 0)
{
    int ready[2], go[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> writers;
    for (int n = 1; n <= nWriters; ++n)
        writers.push_back(StoreInChild(path, n, nUnits, flushDelayMs, ready[1], go[0]));
    char c = 0;
    for (int n = 0; n < nWriters; ++n)
        ASSERT_EQ(read(ready[0], &c, 1), 1);
    const std::string all(nWriters, 'g');
    ASSERT_EQ(write(go[1], all.data(), all.size()), static_cast<ssize_t>(all.size()));
    for (pid_t child : writers) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "units refused";
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]})
        close(fd);
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM TMData_EN_US"), (Rows{{std::to_string(nWriters * nUnits)}}));
}

// Fault: with two processes storing into one memory, a writer was refused
// ("currently locked") after about 120 ms although the lock wait is 2 s:
// both read first and then wanted to write. Writers now queue. And on a
// loaded machine a writer that committed took the lock again at once, unit
// after unit, while the other waited out the lock wait: they take turns.
TEST_F(WritersTest, TwoProcessesStoringIntoOneMemoryWaitForEachOther)
{
    const std::string path = CreateOpenMemory("writers");
    m_tm->Close();
    StoreFromProcessesAtOnce(path, 2, 300);
}

TEST_F(WritersTest, ThreeProcessesStoringIntoOneMemoryAllTakeTurns)
{
    const std::string path = CreateOpenMemory("three");
    m_tm->Close();
    StoreFromProcessesAtOnce(path, 3, 100);
}

// Fault: on a slow disk a commit's flushes outlasted the lock timeout, and
// writers waiting behind it were refused although it was at work. Each
// waits while the writers ahead take their turns, longer than a turn.
TEST_F(WritersTest, SixProcessesStoringOnASlowDiskStoreEveryUnit)
{
    // The address checker makes a writer's own work between its flushes
    // a few times slower: the timeout and the flushes grow alike.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kSlowdown = 4;
#else
    constexpr int kSlowdown = 1;
#endif
    const std::string path = CreateOpenMemory("slow");
    m_tm->Close();
    const LockWaitSettings settings(200 * kSlowdown, 10000);
    StoreFromProcessesAtOnce(path, 6, 1, 300 * kSlowdown);
}

// A store or a look-up that meets another program's unit of work held past
// the wait limit is refused and reported, not frozen; the unit refused is
// stored once the file is free, and nothing else is lost.
TEST_F(WritersTest, AStoreOrLookUpMetByARunawayWriterIsReportedAndLosesNothing)
{
    const std::string path = CreateOpenMemory("runaway");
    Bstr src("EN-US"), trn("DE"), file("f"), project("p");
    const auto store = [&](const char* text) {
        Bstr s(text), t("Einheit");
        LONG stored = 0;
        m_tm->Update(&s, &src, &t, &trn, &file, &project, 0, 0, &stored);
        return stored;
    };
    const auto lookUp = [&] {
        Bstr q("alpha beta gamma delta");
        LONG tid = 0, words = 0;
        BSTR text = NULL;
        m_tm->GetFirstIndexMatch(&q, &src, &trn, 50, &tid, &words, &text);
        Take(text);
        return tid;
    };
    ASSERT_EQ(store("alpha beta gamma delta"), 1);
    {
        const LockWaitSettings settings(2000, 300);
        OtherProgramWriting runaway(path, 1, std::chrono::seconds(20));
        struct Call {
            const char* what;
            std::function<LONG()> call;
        };
        for (const Call& c : {Call{"store", [&] { return store("alpha beta gamma epsilon"); }}, Call{"look-up", lookUp}}) {
            EXPECT_EQ(c.call(), 0) << c.what;
            EXPECT_NE(LastError(m_tm).find("currently locked"), std::string::npos) << c.what << ": " << LastError(m_tm);
            EXPECT_TRUE(runaway.Holding()) << c.what << " waited for the other's turn to end";
        }
    }
    EXPECT_EQ(store("alpha beta gamma epsilon"), 1);
    EXPECT_EQ(lookUp(), 1);
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM TMData_EN_US"), (Rows{{"2"}}));
}

} // namespace
