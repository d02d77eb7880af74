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
#include <string>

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

// A run of this program held in its test until its input ends; it names
// its private folder on descriptor 3 first. Killed and waited for at the
// end of scope if still running.
class HeldRun {
public:
    HeldRun(const std::string& program, const std::string& tmpdir)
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
        m_pid = fork();
        if (m_pid == 0) {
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
            execl(program.c_str(), program.c_str(), "--gtest_filter=TestMain.AKilledRunsFolderGoesWithTheNextRun",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(input[0]);
        close(named[1]);
        m_input = input[1];
        // Until the run names its folder, or ends without naming it.
        char c = 0;
        while (read(named[0], &c, 1) == 1 && c != '\n')
            m_folder += c;
        close(named[0]);
    }
    ~HeldRun()
    {
        Kill();
        End();
    }
    HeldRun(const HeldRun&) = delete;
    HeldRun& operator=(const HeldRun&) = delete;

    const std::string& Folder() const { return m_folder; }
    // As a time bound ends a run: nothing of it runs on to clean up.
    void Kill()
    {
        if (m_pid > 0)
            kill(m_pid, SIGKILL);
        End();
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
    std::string m_folder;
};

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

    HeldRun killed(program, runs.string());
    HeldRun live(program, runs.string());
    ASSERT_FALSE(killed.Folder().empty()) << "the run to kill did not start";
    ASSERT_FALSE(live.Folder().empty()) << "the live run did not start";
    killed.Kill();
    ASSERT_TRUE(std::filesystem::exists(killed.Folder())) << "the killed run removed its folder itself";

    const std::string self = std::to_string(getpid());
    const struct {
        const char* whose;
        std::string folder;
        bool stays;
    } cases[] = {
        {"a run killed", killed.Folder(), false},
        {"a run still running", live.Folder(), true},
        {"an ended run whose number a live process has now",
         FolderNaming(runs, "k63test-reused", self + " " + std::to_string(testrun::StartOf(getpid()) + 1)), false},
        {"a run that has not named itself yet", FolderNaming(runs, "k63test-starting", ""), true},
    };
    const std::string next = "TMPDIR='" + runs.string() + "' '" + program +
                             "' --gtest_filter=TestMain.HomeAndRuntimeFolderAreTheRunsOwn >/dev/null 2>&1";
    EXPECT_EQ(std::system(next.c_str()), 0);
    for (const auto& c : cases)
        EXPECT_EQ(std::filesystem::exists(c.folder), c.stays) << "the folder of " << c.whose;
    live.End();
    std::filesystem::remove_all(runs);
}

} // namespace
