// A writer killed at any moment of a save leaves the file as it was before
// that save or as it is after it: never a mix of the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "storage_test_support.h"

// After the storage headers: <fcntl.h> defines LOCK_WRITE and its kin as macros.
#include <fcntl.h>
#include <sys/stat.h>

#include "win/share_locks.h"

using namespace storage_test;

namespace {

constexpr size_t kContentSize = 4u << 20;

// Commits "Contents" again and again, alternating two patterns; says on
// the pipe when the first commit is done. Never returns.
[[noreturn]] void SaveForever(const std::u16string& path, int readyFd)
{
    Ref<IStorage> root;
    if (StgOpenStorage(path.c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE, nullptr, 0,
                       &root) != S_OK)
        _exit(2);
    for (uint32_t round = 0;; ++round) {
        if (PutStream(root.get(), u"Contents", Pattern(kContentSize, 1 + round % 2)) != S_OK ||
            root->Commit(STGC_DEFAULT) != S_OK)
            _exit(3);
        if (round == 0 && write(readyFd, "r", 1) != 1)
            _exit(4);
    }
}

// The files in the test folder whose names begin with prefix.
std::vector<std::string> FilesStartingWith(const std::string& prefix)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TestPath(prefix)).parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(StorageCrashSafety, WriterKilledDuringCommitsLeavesAWholeFile)
{
    const std::string path = TestPath("killed.ttd");
    const std::u16string wide = Wide(path);
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
        ASSERT_EQ(S_OK, PutStream(root.get(), u"Contents", Pattern(kContentSize, 1)));
        ASSERT_EQ(S_OK, PutStream(root.get(), u"skl", Pattern(5000, 9)));
    }
    const std::vector<uint8_t> first = Pattern(kContentSize, 1);
    const std::vector<uint8_t> second = Pattern(kContentSize, 2);
    std::mt19937 rng(20261214);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        const pid_t writer = fork();
        if (writer == 0) {
            close(ready[0]);
            SaveForever(wide, ready[1]);
        }
        close(ready[1]);
        char signal = 0;
        ASSERT_EQ(1, read(ready[0], &signal, 1)) << "the writer could not start";
        close(ready[0]);
        usleep(std::uniform_int_distribution<useconds_t>(0, 40000)(rng));
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(writer, waitpid(writer, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << WEXITSTATUS(status);

        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
        std::vector<uint8_t> bytes;
        ASSERT_EQ(S_OK, GetStream(root.get(), u"Contents", bytes));
        EXPECT_TRUE(bytes == first || bytes == second);
        ASSERT_EQ(S_OK, GetStream(root.get(), u"skl", bytes));
        EXPECT_TRUE(bytes == Pattern(5000, 9));
        // What the killed save was writing is gone with the next open.
        EXPECT_TRUE(FilesStartingWith(".~killed.ttd.").empty());
    }
}

// A save killed half-way leaves its new file beside the old one; the next
// open or save of that file removes it, but not what a save under way
// holds, nor the files of other compound files.
TEST(StorageCrashSafety, LeftoversOfKilledSavesGoWithTheNextOpenOrSave)
{
    const std::string path = TestPath("job.ttd");
    const std::u16string wide = Wide(path);
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
        ASSERT_EQ(S_OK, PutStream(root.get(), u"Contents", Pattern(3000, 1)));
    }
    const std::vector<uint8_t> half = Pattern(20000, 7);
    auto leaveBehind = [&](const std::vector<std::string>& names) {
        for (const std::string& name : names)
            WriteFileBytes(TestPath(name), half);
    };
    const std::vector<std::string> others = {".~job.ttd2.Ab12Cd", ".~other.ttd.Ab12Cd", ".~job.ttd.toolong1", "job.ttd.bak"};
    leaveBehind(others);
    // A save under way in another process holds its new file.
    const std::string live = TestPath(".~job.ttd.LiVe00");
    WriteFileBytes(live, half);
    const int holder = open(live.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(0u, winshare::AcquireShare(holder, winshare::ShareRequest{true, true, false, true}));

    const std::vector<std::string> kept = {".~job.ttd.LiVe00", ".~job.ttd.toolong1"};
    leaveBehind({".~job.ttd.a1B2c3", ".~job.ttd.ZZZZZZ"});
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
        EXPECT_EQ(kept, FilesStartingWith(".~job.ttd."));

        // An open that lets others write cannot know that no save is under way.
        leaveBehind({".~job.ttd.q9w8e7"});
        Ref<IStorage> shared;
        ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &shared));
        EXPECT_EQ(3u, FilesStartingWith(".~job.ttd.").size());
    }
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE,
                                       nullptr, 0, &root));
        leaveBehind({".~job.ttd.Sv0001"});
        ASSERT_EQ(S_OK, PutStream(root.get(), u"Contents", Pattern(3000, 2)));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
        EXPECT_EQ(kept, FilesStartingWith(".~job.ttd."));
    }
    close(holder);
    for (const std::string& name : others) {
        EXPECT_TRUE(std::filesystem::exists(TestPath(name))) << name;
        std::filesystem::remove(TestPath(name));
    }
    std::filesystem::remove(live);
}

// The new image goes to a file of its own: whoever still holds the old file
// (a reader, a crash half-way through) sees its old bytes whole.
TEST(StorageCrashSafety, SavesNeverWriteIntoTheOldFile)
{
    const std::string path = TestPath("replaced.ttd");
    const std::u16string wide = Wide(path);
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE,
                                     0, &root));
    ASSERT_EQ(S_OK, PutStream(root.get(), u"Contents", Pattern(3000, 1)));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    const std::vector<uint8_t> before = ReadFileBytes(path);
    const int oldFile = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(oldFile, 0);
    struct stat oldInfo{};
    ASSERT_EQ(0, fstat(oldFile, &oldInfo));

    ASSERT_EQ(S_OK, PutStream(root.get(), u"Contents", Pattern(70000, 2)));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));

    std::vector<uint8_t> held(before.size() + 1);
    const ssize_t got = pread(oldFile, held.data(), held.size(), 0);
    close(oldFile);
    held.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_TRUE(held == before);
    struct stat newInfo{};
    ASSERT_EQ(0, stat(path.c_str(), &newInfo));
    EXPECT_EQ(oldInfo.st_mode, newInfo.st_mode) << "the new file keeps the old one's permissions";
    // The storage reads and writes on through the new file.
    ASSERT_EQ(S_OK, PutStream(root.get(), u"Contents", Pattern(100, 3)));
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root.Reset();
    ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(S_OK, GetStream(root.get(), u"Contents", bytes));
    EXPECT_TRUE(bytes == Pattern(100, 3));
}
