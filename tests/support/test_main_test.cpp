// The test entry point's promises: the tests, and the programs they start,
// find their settings, caches and runtime files in the run's own folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

} // namespace
