// The test entry point's promises: the tests, and the programs they start,
// find their settings, caches and runtime files in the run's own folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ended_runs.h"

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What a shell the test starts prints.
std::string OutputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

bool IsPrivateFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 0777) == 0700 &&
           info.st_uid == getuid();
}

TEST(TestMain, HomeAndRuntimeFolderAreTheRunsOwn)
{
    const std::string folder = Variable("K63_TEST_DIR");
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(Variable("TMPDIR"), folder);
    EXPECT_EQ(Variable("K63_REGISTRY_FILE"), folder + "/registry.reg");
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR"}) {
        const std::string path = Variable(name);
        EXPECT_EQ(path.rfind(folder + "/", 0), 0u) << name << "=" << path;
        EXPECT_TRUE(IsPrivateFolder(path)) << name << "=" << path;
    }
    // The user's own choices of these would lead back into the user's files.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        EXPECT_EQ(std::getenv(name), nullptr) << name << "=" << Variable(name);
}

TEST(TestMain, ProgramsTheTestsStartGetTheSameFolders)
{
    const std::string folder = Variable("K63_TEST_DIR");
    ASSERT_FALSE(folder.empty());
    const std::string seen = OutputOf("printf '%s|%s|%s' \"$HOME\" \"$XDG_RUNTIME_DIR\" \"$TMPDIR\"");
    EXPECT_EQ(seen, folder + "/home|" + folder + "/runtime|" + folder);
}

// The private folder goes however a run of the program ends: one that
// selects no test, asks for the help, or ends in exit().
TEST(TestMain, TheRunsFolderGoesOnEveryWayOut)
{
    // The run this test starts to end in exit().
    if (std::getenv("K63_END_BY_EXIT") != nullptr)
        std::exit(0);
    const std::string folder = Variable("K63_TEST_DIR");
    ASSERT_FALSE(folder.empty());
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const struct {
        const char* how;
        const char* arguments;
    } runs[] = {
        {"a filter that selects no test", "--gtest_filter=NoSuch"},
        {"the help", "--help"},
        {"exit() in a test", "--gtest_filter=TestMain.TheRunsFolderGoesOnEveryWayOut"},
    };
    for (const auto& run : runs) {
        const std::filesystem::path tmp = folder + "/run-tmp";
        std::filesystem::create_directory(tmp);
        const std::string command = "TMPDIR='" + tmp.string() + "' K63_END_BY_EXIT=1 '" + program + "' " +
                                    run.arguments + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << run.how;
        std::string left;
        for (const auto& entry : std::filesystem::directory_iterator(tmp))
            left += entry.path().filename().string() + " ";
        EXPECT_EQ(left, "") << "a run ended by " << run.how << " left these in its TMPDIR";
        std::filesystem::remove_all(tmp);
    }
}

// A run of this program's test `test`, held until its input ends: the
// test's held branch first names what it made on descriptor 3 (one line).
// The run leads a process group of its own, as a test program does under
// CTest; launcher (a command and its arguments) starts it where given.
// Killed and waited for at the end of scope if still running.
class HeldRun {
public:
    HeldRun(const std::string& program, const std::string& tmpdir, const char* test,
            std::vector<std::string> launcher = {})
    {
        int input[2];
        int named[2];
        if (pipe(input) != 0)
            return;
        if (pipe(named) != 0) {
            close(input[0]);
            close(input[1]);
            return;
        }
        const std::string filter = std::string("--gtest_filter=") + test;
        launcher.push_back(program);
        launcher.push_back(filter);
        std::vector<char*> arguments;
        for (std::string& argument : launcher)
            arguments.push_back(argument.data());
        arguments.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            setpgid(0, 0);
            dup2(input[0], 0);
            dup2(named[1], 3);
            for (int fd : {input[0], input[1], named[0], named[1]}) {
                if (fd != 0 && fd != 3)
                    close(fd);
            }
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            setenv("TMPDIR", tmpdir.c_str(), 1);
            setenv("K63_HOLD_RUN", "1", 1);
            execvp(arguments[0], arguments.data());
            _exit(127);
        }
        close(input[0]);
        close(named[1]);
        m_input = input[1];
        // Until the run names what it made, or ends without naming it.
        char c = 0;
        while (read(named[0], &c, 1) == 1 && c != '\n')
            m_named += c;
        close(named[0]);
    }
    ~HeldRun()
    {
        Kill();
        End();
    }
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    // What the run named: its folder, and what else its test names.
    const std::string& Named() const { return m_named; }
    // As a time bound ends a run: its whole tree at once, and nothing of it
    // runs on to clean up. False when some of it still ran after 30 s.
    bool Kill()
    {
        if (m_pid <= 0)
            return true;
        kill(-m_pid, SIGKILL);
        const pid_t group = m_pid;
        End();
        for (int tries = 0; tries < 600; ++tries) {
            if (kill(-group, 0) != 0)
                return true;
            usleep(50 * 1000);
        }
        return false;
    }
    // Its input ends, and the run with it.
    void End()
    {
        if (m_input >= 0)
            close(m_input);
        m_input = -1;
        if (m_pid > 0)
            waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_input = -1;
    std::string m_named;
};

// A run of this program with TMPDIR tmpdir, through launcher where given;
// it passes.
bool NextRunPasses(const std::string& program, const std::string& tmpdir, const std::string& launcher = "")
{
    const std::string next = "TMPDIR='" + tmpdir + "' " + launcher + " '" + program +
                             "' --gtest_filter=TestMain.HomeAndRuntimeFolderAreTheRunsOwn >/dev/null 2>&1";
    return std::system(next.c_str()) == 0;
}

// A folder as a run leaves it, naming its owner.
std::string FolderNaming(const std::filesystem::path& parent, const char* name, const std::string& owner)
{
    const std::filesystem::path folder = parent / name;
    std::filesystem::create_directory(folder);
    if (!owner.empty())
        std::ofstream(folder / testrun::kOwnerFile) << owner << '\n';
    return folder.string();
}

// Fault: a run killed at its time bound left its folder, and no later run
// removed it. Now the next run removes the folders of runs that have ended,
// and only those: a live run's stays, and so does a reused process number's.
TEST(TestMain, AKilledRunsFolderGoesWithTheNextRun)
{
    // A held run of this test, started below.
    if (std::getenv("K63_HOLD_RUN") != nullptr) {
        const std::string named = Variable("K63_TEST_DIR") + "\n";
        ASSERT_EQ(write(3, named.data(), named.size()), static_cast<ssize_t>(named.size()));
        char c = 0;
        while (read(0, &c, 1) > 0) {
        }
        return;
    }
    const std::string folder = Variable("K63_TEST_DIR");
    ASSERT_FALSE(folder.empty());
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path runs = folder + "/runs";
    std::filesystem::create_directory(runs);

    const char* held = "TestMain.AKilledRunsFolderGoesWithTheNextRun";
    HeldRun killed(program, runs.string(), held);
    HeldRun live(program, runs.string(), held);
    ASSERT_FALSE(killed.Named().empty()) << "the run to kill did not start";
    ASSERT_FALSE(live.Named().empty()) << "the live run did not start";
    ASSERT_TRUE(killed.Kill()) << "the killed run did not end";
    ASSERT_TRUE(std::filesystem::exists(killed.Named())) << "the killed run removed its folder itself";

    const std::string self = std::to_string(getpid());
    const struct {
        const char* whose;
        std::string folder;
        bool stays;
    } cases[] = {
        {"a run killed", killed.Named(), false},
        {"a run still running", live.Named(), true},
        {"an ended run whose number a live process has now",
         FolderNaming(runs, "k63test-reused", self + " " + std::to_string(testrun::StartOf(getpid()) + 1)), false},
        {"a run that has not named itself yet", FolderNaming(runs, "k63test-starting", ""), true},
    };
    EXPECT_TRUE(NextRunPasses(program, runs.string()));
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(c.folder), c.stays) << "the folder of " << c.whose;
    live.End();
    std::filesystem::remove_all(runs);
}

// Fault: a run's number names no process, or another one, in another PID
// namespace, so a run outside took the live folder of a run inside for a
// killed run's and removed it, and the other way round. Now a run is gone
// only once nothing holds the lock it keeps on its note for its life.
TEST(TestMain, ALiveRunsFolderStaysForARunInAnotherPidNamespace)
{
    const std::vector<std::string> ownNamespace = {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child"};
    if (std::system("unshare --pid --fork --mount-proc true >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no PID namespace of its own here (unshare needs the right to make one)";
    const std::string folder = Variable("K63_TEST_DIR");
    ASSERT_FALSE(folder.empty());
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path runs = folder + "/runs";
    const struct {
        const char* where;
        bool liveRunInside;
    } cases[] = {
        {"the live run in a PID namespace of its own, the next run outside", true},
        {"the live run outside, the next run in a PID namespace of its own", false},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directory(runs);
        HeldRun live(program, runs.string(), "TestMain.AKilledRunsFolderGoesWithTheNextRun",
                     c.liveRunInside ? ownNamespace : std::vector<std::string>{});
        ASSERT_FALSE(live.Named().empty()) << c.where << ": the live run did not start";
        EXPECT_TRUE(NextRunPasses(program, runs.string(), c.liveRunInside ? "" : "unshare --pid --fork --mount-proc"))
            << c.where;
        EXPECT_TRUE(std::filesystem::exists(live.Named())) << c.where << ": the live run's folder went";
        live.End();
        std::filesystem::remove_all(runs);
    }
}

// The identity of a display's socket as on_display.sh notes it ("none"
// when there is none): a later server of that number makes a new one.
std::string SocketIdentity(const std::string& socket)
{
    std::string identity = OutputOf("stat -c %i:%.9Z '" + socket + "' 2>/dev/null || echo none");
    while (!identity.empty() && identity.back() == '\n')
        identity.pop_back();
    return identity;
}

std::string ServerNamedIn(const std::string& lock)
{
    std::string server;
    std::ifstream(lock) >> server;
    return server;
}

// Fault: a test program killed with its tree while it showed a display
// left the display's socket and lock file in /tmp: the next run removed
// the program's folder, the display run's within it, but not the files
// that only the display run's clean-up removes. Now they go with it.
TEST(TestMain, AKilledRunsDisplayGoesWithTheNextRun)
{
    // The held run shows a display, names its folder and the display's
    // number, and holds it until its input ends.
    if (std::getenv("K63_HOLD_RUN") != nullptr) {
        std::system("bash '" K63_ON_DISPLAY "' sh -c 'echo \"$K63_TEST_DIR ${DISPLAY#:}\" >&3; exec cat >/dev/null'");
        return;
    }
    const std::string folder = Variable("K63_TEST_DIR");
    ASSERT_FALSE(folder.empty());
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::filesystem::path runs = folder + "/runs";
    std::filesystem::create_directory(runs);

    HeldRun killed(program, runs.string(), "TestMain.AKilledRunsDisplayGoesWithTheNextRun");
    std::istringstream named(killed.Named());
    std::string killedFolder;
    std::string number;
    ASSERT_TRUE(named >> killedFolder >> number) << "the run to kill showed no display";
    const std::string socket = "/tmp/.X11-unix/X" + number;
    const std::string lock = "/tmp/.X" + number + "-lock";
    const std::string made = SocketIdentity(socket);
    ASSERT_NE(made, "none") << "the run to kill showed display " << number << " without its socket";
    const std::string server = ServerNamedIn(lock);
    ASSERT_TRUE(killed.Kill()) << "the killed run's processes did not end within 30 s";
    ASSERT_TRUE(std::filesystem::exists(killedFolder)) << "the killed run removed its folder itself";

    EXPECT_TRUE(NextRunPasses(program, runs.string()));
    EXPECT_FALSE(std::filesystem::exists(killedFolder)) << "the next run left the killed run's folder";
    // (A server started meanwhile may have taken the number, and made the
    // files its own.)
    if (SocketIdentity(socket) == made) {
        ADD_FAILURE() << "the next run left the killed server's socket " << socket;
        std::filesystem::remove(socket);
    }
    if (!server.empty() && ServerNamedIn(lock) == server) {
        ADD_FAILURE() << "the next run left the killed server's lock file " << lock;
        std::filesystem::remove(lock);
    }
    std::filesystem::remove_all(runs);
}

} // namespace
