// A save that runs out of space is reported, and the file keeps what it had.
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "storage_test_support.h"

using namespace storage_test;

// Saves a larger document in a child process whose files may not grow past the size of the
// existing one, and expects Commit to report a full medium. The parent, which has no such limit,
// then checks that the file is unchanged and still opens.
TEST(StorageDiskFull, FailedCommitIsReportedAndLeavesTheOldFile)
{
    const std::string path = TestPath("full.ttd");
    const std::u16string wide = Wide(path);
    {
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(wide.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
        ASSERT_EQ(S_OK, PutStream(root.get(), u"Contents", Pattern(2000, 1)));
        ASSERT_EQ(S_OK, PutStream(root.get(), u"skl", Pattern(9000, 2)));
    }
    const std::vector<uint8_t> before = ReadFileBytes(path);

    // The child may not grow any file past its present size.
    const ChildResult result = RunInChild(
        [&]() -> std::string {
            // By default this signal ends the process. Once ignored, the write beyond the limit
            // fails with an error that Commit can report.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{before.size(), before.size()};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return "setrlimit";
            Ref<IStorage> root;
            if (StgOpenStorage(wide.c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE, nullptr, 0,
                               &root) != S_OK)
                return "open";
            // This must still succeed, so that the failure comes from Commit and not from filling
            // the transaction.
            if (PutStream(root.get(), u"Contents", Pattern(300000, 3)) != S_OK)
                return "write into the transaction";
            // 300000 bytes cannot fit under a limit taken from a file holding about 11000 bytes of
            // streams.
            const HRESULT hr = root->Commit(STGC_DEFAULT);
            if (hr != STG_E_MEDIUMFULL)
                return "Commit gave " + std::to_string(hr);
            return "";
        },
        false);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ("", result.failure);

    EXPECT_TRUE(ReadFileBytes(path) == before);
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(S_OK, GetStream(root.get(), u"skl", bytes));
    EXPECT_TRUE(bytes == Pattern(9000, 2));
}
