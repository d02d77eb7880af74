// The test entry point's promises: the tests, and the programs they start,
// find their settings, caches and runtime files in the run's own folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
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

} // namespace
