// Test entry point shared by every test program: each run gets a private
// folder, removed at its end, that is its TMPDIR and holds its registry
// file, its HOME and its runtime folder, so neither the tests nor the
// programs they start read or leave the user's own files. Listing the
// tests makes none. A run killed at its time bound leaves its folder; the
// next run removes it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ended_runs.h"

namespace {

std::string MakePrivateFolder()
{
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    testrun::ClearFoldersOfEndedRuns(parent);
    std::string templ = (parent / "k63test-XXXXXX").string();
    if (!mkdtemp(templ.data()))
        return {};
    if (!testrun::NoteOwner(templ)) {
        std::error_code ec;
        std::filesystem::remove_all(templ, ec);
        return {};
    }
    return templ;
}

// A folder only its owner may enter, as a runtime folder must be.
std::string MakeOwnFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0 ? path : std::string();
}

// The private folder goes on every way out of main: its return, and an
// exit() from the test library or a test. A run that selects no test
// (--help, a filter that matches none) never tears a test environment
// down, so no environment owns it. A child a test forked that ends with
// exit() leaves it to its parent.
class PrivateFolder {
public:
    explicit PrivateFolder(std::string path) : m_path(std::move(path)), m_owner(getpid()) {}
    ~PrivateFolder()
    {
        if (getpid() != m_owner)
            return;
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

private:
    std::string m_path;
    pid_t m_owner;
};

// The folders a program finds its settings, caches and runtime files in
// follow HOME and the runtime folder, not the user's own choices.
void UsePrivateHome(const std::string& home, const std::string& runtime)
{
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        unsetenv(name);
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    const std::string folder = MakePrivateFolder();
    if (folder.empty())
        return RUN_ALL_TESTS();
    // Static, so that exit() removes it as a return from main does.
    static const PrivateFolder owner(folder);
    setenv("K63_REGISTRY_FILE", (folder + "/registry.reg").c_str(), 1);
    setenv("K63_TEST_DIR", folder.c_str(), 1);
    setenv("TMPDIR", folder.c_str(), 1);
    const std::string home = MakeOwnFolder(folder + "/home");
    const std::string runtime = MakeOwnFolder(folder + "/runtime");
    if (home.empty() || runtime.empty()) {
        std::fprintf(stderr, "no private HOME or runtime folder in %s\n", folder.c_str());
        return 1;
    }
    UsePrivateHome(home, runtime);
    return RUN_ALL_TESTS();
}
