// A document's close while its memory waits for another user's lock: the
// close stores its settings before the memory goes, and the user's other
// programs read theirs meanwhile.
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "../../document/applytm/tests/memory_fixture.h"
#include "editor_fixture.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"

using editortest::Path;

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Another program of the same user, reading a setting again and again from
// its start until told to stop (at most a minute).
class SettingReader {
public:
    SettingReader()
    {
        if (pipe(m_stop) != 0 || pipe(m_answer) != 0)
            ADD_FAILURE() << "no pipes";
        m_pid = fork();
        if (m_pid == 0)
            _exit(Read());
        close(m_stop[0]);
        close(m_answer[1]);
    }
    ~SettingReader()
    {
        if (m_pid > 0)
            LongestRead();
        close(m_stop[1]);
        close(m_answer[0]);
    }
    SettingReader(const SettingReader&) = delete;
    SettingReader& operator=(const SettingReader&) = delete;

    // Stops it; its longest read in milliseconds, -1 when it failed.
    long long LongestRead()
    {
        long long longest = -1;
        if (write(m_stop[1], "s", 1) != 1 || read(m_answer[0], &longest, sizeof longest) != sizeof longest)
            longest = -1;
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
        return longest;
    }

private:
    int m_stop[2] = {-1, -1};
    int m_answer[2] = {-1, -1};
    pid_t m_pid = -1;

    int Read()
    {
        close(m_stop[1]);
        close(m_answer[0]);
        long long longest = 0;
        const auto end = Clock::now() + std::chrono::minutes(1);
        pollfd stop = {m_stop[0], POLLIN, 0};
        while (poll(&stop, 1, 0) == 0 && Clock::now() < end) {
            const auto start = Clock::now();
            GetCmnSettingsInt("MTPenalty", 25);
            longest = std::max(longest, MillisecondsSince(start));
        }
        return write(m_answer[1], &longest, sizeof longest) == sizeof longest ? 0 : 1;
    }
};

class DocumentClose : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(0, RegisterMemoryServer());
        m_com = CoInitialize(NULL);
    }
    void TearDown() override
    {
        if (SUCCEEDED(m_com))
            CoUninitialize();
        EditorTest::TearDown();
    }

    HRESULT m_com = E_FAIL;
};

// Fault: the close stored its settings in one batch that lasted until the
// document had gone, the memory's close with it; the batch keeps the
// settings file locked, so while the memory waited for another user's lock
// every other program of the user waited on any setting it read (and a
// crash there lost the close's settings).
TEST_F(DocumentClose, AnotherProgramsSettingReadReturnsAtOnceWhileTheMemoryWaitsForAnotherUser)
{
    CSubstDoc* doc = new CSubstDoc; // goes with its close
    ASSERT_NE(doc->m_pTMObj, nullptr);
    const std::string memory = Path("close.mdb");
    CreateMemoryWith(*doc->m_pTMObj, memory, {});
    // The lock a memory gives back as it closes.
    doc->m_pTMObj->SetOptions(doc->m_pTMObj->GetOptions() | TMOPTION_UPDATE_LOCK);
    ASSERT_NE(doc->m_pTMObj->GetOptions() & TMOPTION_UPDATE_LOCK, 0);

    // Another user's unit holds the memory file: the memory's close waits
    // for it until it gives up on a holder that shows no progress.
    sqlite3* otherUser = nullptr;
    ASSERT_EQ(sqlite3_open(memory.c_str(), &otherUser), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otherUser, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    SettingReader reader;
    const auto start = Clock::now();
    doc->OnCloseDocument();
    const long long closedAfter = MillisecondsSince(start);
    const long long longestRead = reader.LongestRead();
    sqlite3_exec(otherUser, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otherUser);

    ASSERT_GE(closedAfter, 1000) << "the memory's close did not wait for the other user";
    EXPECT_GE(longestRead, 0) << "the other program could not read";
    EXPECT_LT(longestRead, closedAfter / 2) << "the other program waited for the close";
}

} // namespace
