// When changes reach the file: transacted roots on Commit only, direct roots
// on Commit and on their last Release; Revert and closing revert open elements.
#include <gtest/gtest.h>

#include "cfb_inspect.h"
#include "storage_test_support.h"

using namespace storage_test;

namespace {

constexpr DWORD kDocumentMode = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE; // 0x10022
constexpr DWORD kElementMode = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;                     // 0x12

// Starts each test from a committed file with one storage, Doc, holding Contents of 500 bytes with
// seed 1. Tests write with other seeds, so a comparison tells which version they got.
class StorageTransaction : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = TestPath("transaction.ttd");
        m_wide = Wide(m_path);
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(m_wide.c_str(), STGM_CREATE | kDocumentMode, 0, &root));
        Ref<IStorage> doc;
        ASSERT_EQ(S_OK, root->CreateStorage(u"Doc", STGM_CREATE | kElementMode, 0, 0, &doc));
        ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(500, 1)));
        doc.Reset();
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }

    // The sub-storage and stream of a document opened as the document code does.
    void OpenDocument(DWORD rootMode, Ref<IStorage>& root, Ref<IStorage>& doc)
    {
        // The results go to the caller's references, root before doc, since Doc is opened through
        // the root.
        ASSERT_EQ(S_OK, StgOpenStorage(m_wide.c_str(), nullptr, rootMode, nullptr, 0, &root));
        ASSERT_EQ(S_OK, root->OpenStorage(u"Doc", nullptr, kElementMode, nullptr, 0, &doc));
    }

    // Opens the file a second time, on its own root, so it sees what was saved and not what an
    // open transaction holds. If Doc can't be opened the result is empty and the caller's
    // comparison fails.
    std::vector<uint8_t> ContentsOnDisk()
    {
        Ref<IStorage> root;
        Ref<IStorage> doc;
        std::vector<uint8_t> bytes;
        // Sharing must deny nothing because the tests call this while their own root is still open
        // for writing.
        EXPECT_EQ(S_OK, StgOpenStorage(m_wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &root));
        if (root && SUCCEEDED(root->OpenStorage(u"Doc", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &doc))) {
            EXPECT_EQ(S_OK, GetStream(doc.get(), u"Contents", bytes));
        }
        return bytes;
    }

    std::string m_path;
    std::u16string m_wide;
};

} // namespace

TEST_F(StorageTransaction, TransactedRootWritesOnlyOnCommit)
{
    Ref<IStorage> root, doc;
    OpenDocument(kDocumentMode, root, doc);
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(9000, 2)));
    ASSERT_EQ(S_OK, doc->Commit(STGC_DEFAULT)); // into the root's transaction, not the file
    // The root is still open here and holds the 9000 new bytes, while the file has the old 500.
    EXPECT_TRUE(ContentsOnDisk() == Pattern(500, 1));
    doc.Reset();
    root.Reset(); // released without Commit: dropped
    EXPECT_TRUE(ContentsOnDisk() == Pattern(500, 1));

    // The same change again, now with a Commit of the root. Doc isn't committed this time: it was
    // opened without STGM_TRANSACTED, so its changes are already part of the root's transaction.
    OpenDocument(kDocumentMode, root, doc);
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(9000, 2)));
    doc.Reset();
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    EXPECT_TRUE(ContentsOnDisk() == Pattern(9000, 2));
}

TEST_F(StorageTransaction, ReaderOpenedForWritingLeavesTheFileAlone)
{
    // Compares the raw file, so even a rewrite with equal contents but another layout or header
    // would be noticed.
    const std::vector<uint8_t> before = ReadFileBytes(m_path);
    {
        Ref<IStorage> root, doc;
        OpenDocument(kDocumentMode, root, doc);
        Ref<IStream> stream;
        ASSERT_EQ(S_OK, doc->OpenStream(u"Contents", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
        std::vector<uint8_t> bytes;
        ASSERT_EQ(S_OK, ReadRest(stream.get(), bytes));
    }
    EXPECT_TRUE(ReadFileBytes(m_path) == before);
}

TEST_F(StorageTransaction, RevertDropsChangesAndRevertsOpenElements)
{
    Ref<IStorage> root, doc;
    OpenDocument(kDocumentMode, root, doc);
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, doc->OpenStream(u"Contents", nullptr, kElementMode, 0, &stream));
    // Overwrites the first 100 of 500 bytes through an open stream, while the next line adds a new
    // element: Revert has to undo both kinds of change.
    ASSERT_EQ(S_OK, WriteAll(stream.get(), Pattern(100, 3)));
    ASSERT_EQ(S_OK, PutStream(root.get(), u"Added", Pattern(10, 4)));

    ASSERT_EQ(S_OK, root->Revert());
    char byte;
    ULONG got = 0;
    // Objects opened below the root before Revert are dead and answer STG_E_REVERTED, but the root
    // itself remains usable, as the listing and the reopening below show.
    EXPECT_EQ(STG_E_REVERTED, stream->Read(&byte, 1, &got));
    EXPECT_EQ(STG_E_REVERTED, doc->Commit(STGC_DEFAULT));
    EXPECT_EQ(std::vector<std::u16string>{u"Doc"}, ElementNames(root.get()));
    // The dead objects are released before Doc is opened anew through the same root.
    stream.Reset();
    doc.Reset();
    ASSERT_EQ(S_OK, root->OpenStorage(u"Doc", nullptr, kElementMode, nullptr, 0, &doc));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(S_OK, GetStream(doc.get(), u"Contents", bytes));
    EXPECT_TRUE(bytes == Pattern(500, 1));
}

// Takes the two ways to the file in turn: skl by a Commit while everything is still open, then
// sklu by release alone.
TEST_F(StorageTransaction, DirectRootWritesOnCommitAndOnRelease)
{
    Ref<IStorage> root, doc;
    OpenDocument(STGM_SHARE_EXCLUSIVE | STGM_READWRITE, root, doc);
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, doc->CreateStream(u"skl", STGM_CREATE | kElementMode, 0, 0, &stream));
    ASSERT_EQ(S_OK, WriteAll(stream.get(), Pattern(6000, 5)));
    ASSERT_EQ(S_OK, stream->Commit(STGC_DEFAULT));
    {
        // Reads the raw file with the root still open, so a found entry can't be owed to a
        // release.
        const CfbView view = Inspect(ReadFileBytes(m_path));
        const DirEntry* skl = view.Find(u"skl");
        ASSERT_NE(nullptr, skl) << "a direct Commit reaches the file";
        EXPECT_EQ(6000u, skl->size);
    }
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"sklu", Pattern(70, 6)));
    // The root goes last, after its elements, because elements that outlive it are reverted.
    stream.Reset();
    doc.Reset();
    root.Reset();
    EXPECT_NE(nullptr, Inspect(ReadFileBytes(m_path)).Find(u"sklu")) << "the last Release writes";
}

TEST_F(StorageTransaction, TransactedSubStorageCommitsIntoItsParent)
{
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(m_wide.c_str(), nullptr, kDocumentMode, nullptr, 0, &root));
    // The released pass comes first and must leave the 500 original bytes. Its seed is 7 and that
    // of the committed pass 8, so a change that leaked from the first can't be mistaken for the
    // second.
    for (bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "released");
        Ref<IStorage> doc;
        ASSERT_EQ(S_OK, root->OpenStorage(u"Doc", nullptr, STGM_TRANSACTED | kElementMode, nullptr, 0, &doc));
        ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(800, commit ? 8 : 7)));
        if (commit) {
            ASSERT_EQ(S_OK, doc->Commit(STGC_DEFAULT));
        }
        doc.Reset();
        // Reopened through the same root, Doc shows what has reached the parent's transaction; the
        // file is not involved until the root commits below.
        ASSERT_EQ(S_OK, root->OpenStorage(u"Doc", nullptr, kElementMode, nullptr, 0, &doc));
        std::vector<uint8_t> bytes;
        ASSERT_EQ(S_OK, GetStream(doc.get(), u"Contents", bytes));
        EXPECT_TRUE(bytes == (commit ? Pattern(800, 8) : Pattern(500, 1)));
    }
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    root.Reset();
    EXPECT_TRUE(ContentsOnDisk() == Pattern(800, 8));
}

TEST_F(StorageTransaction, ElementsOutlivingTheirRootAreReverted)
{
    Ref<IStorage> root, doc;
    OpenDocument(kDocumentMode, root, doc);
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, doc->OpenStream(u"Contents", nullptr, kElementMode, 0, &stream));
    // Releases the root while doc and stream are still held, without a Commit.
    root.Reset();
    ULONG done = 0;
    EXPECT_EQ(STG_E_REVERTED, stream->Write("x", 1, &done));
    EXPECT_EQ(STG_E_REVERTED, doc->CreateStream(u"x", STGM_CREATE | kElementMode, 0, 0, &stream));
    // The file is free again.
    Ref<IStorage> again;
    // This open asks for write access and denies it to others, so it succeeds only if the first
    // root has given up the file, although doc and stream still exist.
    EXPECT_EQ(S_OK, StgOpenStorage(m_wide.c_str(), nullptr, kDocumentMode, nullptr, 0, &again));
}
