// Recognising compound files, opening read-only files for reading, and the
// sharing modes between opens of one file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "storage_test_support.h"

using namespace storage_test;

namespace {

// Leaves a closed file with one storage "Doc" holding one stream "Contents". Neither storage is
// opened with STGM_TRANSACTED, so there is no Commit. A failing ASSERT returns from this helper
// only, and the calling test goes on.
void MakeCompoundFile(const std::string& path, size_t contentsSize)
{
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile(Wide(path).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
    Ref<IStorage> doc;
    ASSERT_EQ(S_OK, root->CreateStorage(u"Doc", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &doc));
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(contentsSize, 7)));
}

// Makes failure texts readable: STG_E_ACCESSDENIED becomes "0x80030005". The ten characters and
// the terminator fit the buffer.
std::string Hex(HRESULT hr)
{
    char text[16];
    snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

} // namespace

TEST(StorageAccess, StgIsStorageFileTellsCompoundFilesApart)
{
    MakeCompoundFile(TestPath("doc.ttd"), 10);
    WriteFileBytes(TestPath("plain.txt"), {'h', 'e', 'l', 'l', 'o'});
    WriteFileBytes(TestPath("empty.txt"), {});
    // The signature with nothing after it must not pass, so a check of the first eight bytes alone
    // would fail this case.
    WriteFileBytes(TestPath("signature-only"), {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1});
    const struct {
        std::string path;
        HRESULT expected;
    } cases[] = {
        {TestPath("doc.ttd"), S_OK},
        {TestPath("plain.txt"), S_FALSE},
        {TestPath("empty.txt"), S_FALSE},
        {TestPath("signature-only"), S_FALSE},
        {TestPath("missing.ttd"), STG_E_FILENOTFOUND},
        {TestPath("no-such-folder/doc.ttd"), STG_E_PATHNOTFOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // S_FALSE is a success code, so the exact value is compared; SUCCEEDED would not tell the
        // two answers apart.
        EXPECT_EQ(c.expected, StgIsStorageFile(Wide(c.path).c_str()));
    }
    // A plain pointer is enough, since both opens below are expected to fail and leave nothing to
    // release.
    IStorage* root = nullptr;
    EXPECT_EQ(STG_E_FILEALREADYEXISTS,
              StgOpenStorage(Wide(TestPath("plain.txt")).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
    EXPECT_EQ(STG_E_FILENOTFOUND,
              StgOpenStorage(Wide(TestPath("missing.ttd")).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
}

// Reading must not need write access to the file or its folder.
TEST(StorageAccess, ReadOnlyFileOpensForReadingAndRefusesWriting)
{
    // In the first case the file itself refuses writing. In the second the file is writable but
    // nothing can be created beside it, so opening must not depend on a helper file in that
    // folder. fileWritable picks both the folder name and the result expected from the final open
    // for writing.
    const struct {
        const char* label;
        mode_t fileMode;
        mode_t folderMode;
        bool fileWritable;
    } cases[] = {
        {"file without write permission", 0444, 0755, false},
        {"writable file in a read-only folder", 0666, 0555, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = TestPath(std::string("ro-") + (c.fileWritable ? "folder" : "file"));
        // The folder starts out writable because the file has to be made in it; the modes under
        // test are set only afterwards.
        ASSERT_EQ(0, mkdir(folder.c_str(), 0755));
        const std::string path = folder + "/doc.ttd";
        MakeCompoundFile(path, 6000);
        const std::vector<uint8_t> before = ReadFileBytes(path);
        ASSERT_EQ(0, chmod(path.c_str(), c.fileMode));
        ASSERT_EQ(0, chmod(folder.c_str(), c.folderMode));

        // Root is not bound by permission bits, so the checks need an unprivileged user. The
        // lambda returns the name of the step that failed, or an empty string, and the test
        // compares that text at the end.
        const ChildResult result = RunInChild(
            [&]() -> std::string {
                const std::u16string wide = Wide(path);
                if (StgIsStorageFile(wide.c_str()) != S_OK)
                    return "StgIsStorageFile";
                Ref<IStorage> root;
                HRESULT hr = StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root);
                if (hr != S_OK)
                    return "open for reading: " + Hex(hr);
                Ref<IStorage> doc;
                // A sub-storage must not gain more rights than its root, which was opened with
                // STGM_READ. The same element is then opened for reading, so the refused call must
                // not leave it marked as in use.
                hr = root->OpenStorage(u"Doc", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &doc);
                if (hr != STG_E_ACCESSDENIED)
                    return "sub-storage for writing: " + Hex(hr);
                hr = root->OpenStorage(u"Doc", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &doc);
                if (hr != S_OK)
                    return "sub-storage for reading: " + Hex(hr);
                std::vector<uint8_t> bytes;
                // Size and seed must match the MakeCompoundFile call above.
                if (GetStream(doc.get(), u"Contents", bytes) != S_OK || bytes != Pattern(6000, 7))
                    return "reading the stream";
                Ref<IStream> stream;
                hr = doc->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
                ULONG written = 0;
                // The result of OpenStream is tested first, so a failed open never reaches the
                // Write through an empty stream.
                if (hr != S_OK || stream->Write("x", 1, &written) != STG_E_ACCESSDENIED || written != 0)
                    return "writing to a stream opened for reading";
                stream.Reset();
                if ((hr = doc->CreateStream(u"New", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream)) !=
                    STG_E_ACCESSDENIED)
                    return "creating in a storage opened for reading: " + Hex(hr);
                if ((hr = doc->DestroyElement(u"Contents")) != STG_E_ACCESSDENIED)
                    return "destroying in a storage opened for reading: " + Hex(hr);
                // The reader denies writing, so it has to be gone before the next open; otherwise
                // that would end in a sharing violation instead of showing what the permissions
                // allow.
                doc.Reset();
                root.Reset();
                Ref<IStorage> writer;
                hr = StgOpenStorage(wide.c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE,
                                    nullptr, 0, &writer);
                // The writer is dropped without a Commit, so the file must still equal the bytes
                // saved before, even where this open succeeds.
                if (hr != (c.fileWritable ? S_OK : STG_E_ACCESSDENIED))
                    return "open for writing: " + Hex(hr);
                return "";
            },
            true);
        // Permissions come back before the skip below, which returns from the test and would
        // otherwise leave a folder that cannot be emptied.
        chmod(folder.c_str(), 0755);
        chmod(path.c_str(), 0644);
        if (!result.ran)
            GTEST_SKIP() << "cannot run as an unprivileged user here";
        EXPECT_EQ("", result.failure);
        // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of bytes.
        EXPECT_TRUE(ReadFileBytes(path) == before) << "reading changed the file";
    }
}

TEST(StorageAccess, SharingModesKeepConflictingOpensOut)
{
    constexpr DWORD kWriterDenyWrite = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE; // the document's
    constexpr DWORD kReaderDenyWrite = STGM_READ | STGM_SHARE_DENY_WRITE;
    constexpr DWORD kReaderDenyNone = STGM_READ | STGM_SHARE_DENY_NONE;
    constexpr DWORD kWriterDenyNone = STGM_TRANSACTED | STGM_SHARE_DENY_NONE | STGM_READWRITE;
    constexpr DWORD kExclusive = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    // Sharing is checked both ways: an open fails if it asks for what the first denies, or denies
    // what the first already has. A deny-write reader after a writer fails by the second rule, a
    // writer after a deny-write reader by the first.
    const struct {
        const char* label;
        DWORD first;
        DWORD second;
        HRESULT expected;
    } cases[] = {
        {"reader beside a deny-write writer", kWriterDenyWrite, kReaderDenyNone, S_OK},
        {"two deny-write writers", kWriterDenyWrite, kWriterDenyWrite, STG_E_SHAREVIOLATION},
        {"deny-write reader beside a writer", kWriterDenyWrite, kReaderDenyWrite, STG_E_SHAREVIOLATION},
        {"two deny-write readers", kReaderDenyWrite, kReaderDenyWrite, S_OK},
        {"writer beside a deny-write reader", kReaderDenyWrite, kWriterDenyNone, STG_E_SHAREVIOLATION},
        {"reader beside an exclusive open", kExclusive, kReaderDenyNone, STG_E_SHAREVIOLATION},
        {"exclusive open beside a reader", kReaderDenyNone, kExclusive, STG_E_SHAREVIOLATION},
    };
    const std::string path = TestPath("shared.ttd");
    MakeCompoundFile(path, 10);
    const std::u16string wide = Wide(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Ref<IStorage> first;
        ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, c.first, nullptr, 0, &first));
        Ref<IStorage> second;
        EXPECT_EQ(c.expected, StgOpenStorage(wide.c_str(), nullptr, c.second, nullptr, 0, &second));
        // With both released, the second mode must open alone. This shows that an earlier refusal
        // came from the first open and not from the mode or the file.
        second.Reset();
        first.Reset();
        EXPECT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, c.second, nullptr, 0, &second))
            << "once the first is gone";
    }

    // Replacing a file that another open denies writing to leaves it whole.
    const std::vector<uint8_t> before = ReadFileBytes(path);
    // STGM_CREATE would discard the old contents, so the sharing check has to come before anything
    // is truncated.
    Ref<IStorage> reader;
    ASSERT_EQ(S_OK, StgOpenStorage(wide.c_str(), nullptr, kReaderDenyWrite, nullptr, 0, &reader));
    Ref<IStorage> created;
    EXPECT_EQ(STG_E_SHAREVIOLATION,
              StgCreateDocfile(wide.c_str(), STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE, 0, &created));
    EXPECT_TRUE(ReadFileBytes(path) == before);
}
