// Two users in two processes on one memory file: the update lock of the
// first keeps the second out (after about ten seconds of trying), and a
// forced release frees a lock that a crashed holder left behind.
#include "server_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "tmserver/tmoptions.h"

namespace {

using namespace servertest;

using TwoProcessTest = ServerTest;

long long MillisecondsOf(const std::function<void()>& call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(TwoProcessTest, UpdateLockKeepsTheSecondUserOutUntilReleasedByForce)
{
    const std::string path = FreshPath("shared");
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The first user: makes the memory, takes the lock, and dies
        // holding it when told to.
        const Arg name = Arg::Text(path);
        const Arg lock = Arg::Long(TMOPT_UPDATE_LOCK | TMOPT_NO_MESSAGES);
        IDispatch* tm = CreateObject();
        LONG created = -1;
        LONG options = 0;
        if (tm == NULL || Call(tm, DISPID_TM_CREATE, {&name}, &created) != S_OK || created != 0)
            _exit(2);
        Call(tm, DISPID_TM_SETOPTIONS, {&lock});
        Call(tm, DISPID_TM_GETOPTIONS, {}, &options);
        const char ready = (options & TMOPT_UPDATE_LOCK) ? 'L' : 'x';
        if (write(toParent[1], &ready, 1) != 1)
            _exit(3);
        char order = 0;
        if (read(toChild[0], &order, 1) != 1)
            _exit(4);
        _exit(0);
    }

    char ready = 0;
    ASSERT_EQ(read(toParent[0], &ready, 1), 1);
    ASSERT_EQ(ready, 'L') << "the first user holds the lock";

    IDispatch* tm = CreateObject();
    ASSERT_NE(tm, nullptr);
    const Arg name = Arg::Text(path);
    const Arg lock = Arg::Long(TMOPT_UPDATE_LOCK | TMOPT_NO_MESSAGES);
    LONG value = -1;
    ASSERT_EQ(Call(tm, DISPID_TM_OPEN, {&name}, &value), S_OK);
    ASSERT_EQ(value, 0);

    const long long refusedAfter = MillisecondsOf([&] { Call(tm, DISPID_TM_SETOPTIONS, {&lock}); });
    Call(tm, DISPID_TM_GETOPTIONS, {}, &value);
    EXPECT_EQ(value, TMOPT_NO_MESSAGES) << "refused: the bit comes back cleared";
    EXPECT_GE(refusedAfter, 9000);

    // The holder crashes; its lock stays in the file until removed by force.
    const char order = 'q';
    ASSERT_EQ(write(toChild[1], &order, 1), 1);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const Arg lang = Arg::Text("EN-US");
    EXPECT_EQ(Call(tm, DISPID_TM_RELEASEUPDATECONTROL, {&lang}), S_OK);
    const long long takenAfter = MillisecondsOf([&] { Call(tm, DISPID_TM_SETOPTIONS, {&lock}); });
    Call(tm, DISPID_TM_GETOPTIONS, {}, &value);
    EXPECT_EQ(value, TMOPT_UPDATE_LOCK | TMOPT_NO_MESSAGES);
    // Taken in far fewer tries than the refusal's ten: the take's own
    // commit may be slow on a busy disk, but it does not wait a try's turn.
    EXPECT_LT(takenAfter, refusedAfter / 2);

    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
        close(fd);
}

} // namespace
