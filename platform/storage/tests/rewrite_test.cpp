// Rewriting one stream keeps every other element of the file, also when the
// stream moves between the mini stream and regular sectors.
#include <gtest/gtest.h>

#include "storage_test_support.h"

using namespace storage_test;

namespace {

// One element that the rewrite must not touch. Each has its own seed, so bytes swapped between two
// neighbours would show as well as lost ones.
struct Neighbour {
    const char16_t* storage; // nullptr: the root
    const char16_t* name;
    size_t size;
    uint32_t seed;
};

// The stream under test is Doc/Contents; these lie around it.
const Neighbour kNeighbours[] = {
    {u"Doc", u"skl", 3000, 11},        {u"Doc", u"sklu", 20000, 12},   {u"Other", u"Contents", 5000, 13},
    {u"Other", u"skl", 64, 14},        {nullptr, u"Notes", 100, 15},   {nullptr, u"Big", 9000, 16},
};

// InPlace opens the existing stream, sets its size and writes over it. Recreate goes through
// PutStream, which replaces the stream by one of the same name.
enum class Rewrite { InPlace, Recreate };

struct RewriteCase {
    const char* label;
    size_t before;
    size_t after;
    Rewrite how;
};

// Streams below 4096 bytes live in the mini stream and those from 4096 up in regular sectors, so
// going from 4095 to 4096 adds one byte and still moves the whole stream.
const RewriteCase kCases[] = {
    {"mini stream grows into sectors", 1000, 50000, Rewrite::InPlace},
    {"sectors shrink into the mini stream", 50000, 100, Rewrite::InPlace},
    {"sectors grow", 10000, 400000, Rewrite::InPlace},
    {"mini stream grows within it", 100, 3000, Rewrite::InPlace},
    {"just below to the cutoff", 4095, 4096, Rewrite::InPlace},
    {"recreated empty", 20000, 0, Rewrite::Recreate},
    {"recreated larger", 300, 70000, Rewrite::Recreate},
};

// A null name yields the root itself and leaves the holder alone. Otherwise the holder owns the
// storage and must outlive the returned raw pointer. Only "not found" leads to creation; another
// failure gives nullptr.
IStorage* StorageOf(IStorage* root, const char16_t* name, Ref<IStorage>& holder, bool create)
{
    if (!name)
        return root;
    const DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    HRESULT hr = root->OpenStorage(name, nullptr, mode, nullptr, 0, &holder);
    if (hr == STG_E_FILENOTFOUND && create)
        hr = root->CreateStorage(name, mode | STGM_CREATE, 0, 0, &holder);
    return SUCCEEDED(hr) ? holder.get() : nullptr;
}

// The root is opened without STGM_TRANSACTED and never committed here, so its release at the end
// of the function completes the file.
void CreateFile(const std::string& path, size_t contentsSize)
{
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile(Wide(path).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
    Ref<IStorage> doc;
    ASSERT_NE(nullptr, StorageOf(root.get(), u"Doc", doc, true));
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(contentsSize, 1)));
    // The loop opens Doc again for its neighbours with exclusive sharing, so this reference has to
    // go first.
    doc.Reset();
    for (const Neighbour& n : kNeighbours) {
        Ref<IStorage> holder;
        IStorage* storage = StorageOf(root.get(), n.storage, holder, true);
        ASSERT_NE(nullptr, storage);
        ASSERT_EQ(S_OK, PutStream(storage, n.name, Pattern(n.size, n.seed)));
    }
}

// Writes with seed 2 where CreateFile used seed 1, so old bytes left in place can't pass for new
// ones.
void RewriteContents(const std::string& path, DWORD rootMode, const RewriteCase& c)
{
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(Wide(path).c_str(), nullptr, rootMode, nullptr, 0, &root));
    Ref<IStorage> doc;
    ASSERT_NE(nullptr, StorageOf(root.get(), u"Doc", doc, false));
    const std::vector<uint8_t> bytes = Pattern(c.after, 2);
    if (c.how == Rewrite::Recreate) {
        ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", bytes));
    } else {
        Ref<IStream> stream;
        ASSERT_EQ(S_OK, doc->OpenStream(u"Contents", nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &stream));
        ULARGE_INTEGER size;
        size.QuadPart = c.after;
        // Write alone never shortens a stream: going from 50000 to 100 bytes would leave 49900 old
        // ones behind. When growing, the size is set before the bytes arrive.
        ASSERT_EQ(S_OK, stream->SetSize(size));
        ASSERT_EQ(S_OK, WriteAll(stream.get(), bytes));
    }
    ASSERT_EQ(S_OK, doc->Commit(STGC_DEFAULT));
    doc.Reset();
    // With a transacted root, the Commit of Doc only reaches the root's transaction, and this one
    // writes the file. The order therefore runs from the inside out.
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
}

// Opens the file afresh for reading, so that the check sees what was saved and not the state of
// the writing objects. Expects Contents to have seed 2.
void ExpectWholeFile(const std::string& path, size_t contentsSize)
{
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(Wide(path).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root));
    std::vector<uint8_t> bytes;
    Ref<IStorage> doc;
    ASSERT_EQ(S_OK, root->OpenStorage(u"Doc", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &doc));
    ASSERT_EQ(S_OK, GetStream(doc.get(), u"Contents", bytes));
    EXPECT_TRUE(bytes == Pattern(contentsSize, 2)) << "the rewritten stream";
    doc.Reset();
    for (const Neighbour& n : kNeighbours) {
        Ref<IStorage> holder;
        IStorage* storage = root.get();
        if (n.storage) {
            ASSERT_EQ(S_OK, root->OpenStorage(n.storage, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &holder));
            storage = holder.get();
        }
        ASSERT_EQ(S_OK, GetStream(storage, n.name, bytes));
        EXPECT_TRUE(bytes == Pattern(n.size, n.seed)) << "neighbour " << Narrow(n.name);
    }
    // Guards against lost or additional elements at the top level, which the byte checks above
    // wouldn't notice. Three-letter names come before five-letter ones here, as they also do
    // alphabetically.
    EXPECT_EQ((std::vector<std::u16string>{u"Big", u"Doc", u"Notes", u"Other"}), ElementNames(root.get()));
}

} // namespace

TEST(StorageRewrite, RewritingOneStreamKeepsTheOthers)
{
    const std::pair<const char*, DWORD> modes[] = {
        {"transacted", STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE},
        {"direct", STGM_SHARE_EXCLUSIVE | STGM_READWRITE},
    };
    for (const auto& [modeName, mode] : modes) {
        for (const RewriteCase& c : kCases) {
            SCOPED_TRACE(std::string(modeName) + ": " + c.label);
            // Each case uses the same path; STGM_CREATE in CreateFile replaces the file of the
            // case before.
            const std::string path = TestPath("rewrite.ttd");
            CreateFile(path, c.before);
            RewriteContents(path, mode, c);
            ExpectWholeFile(path, c.after);
        }
    }
}

// The root stays open over five saves, so each one builds on the sector allocation the previous
// save left, unlike the test above with its fresh file per case.
TEST(StorageRewrite, RepeatedSavesOfOneOpenFileKeepTheOthers)
{
    const std::string path = TestPath("repeated.ttd");
    CreateFile(path, 10);
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(Wide(path).c_str(), nullptr, STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE,
                                   nullptr, 0, &root));
    // Grow and shrink across the cutoff, committing each time.
    for (size_t size : {5000u, 10u, 300000u, 0u, 4096u}) {
        Ref<IStorage> doc;
        ASSERT_NE(nullptr, StorageOf(root.get(), u"Doc", doc, false));
        ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(size, 2)));
        doc.Reset();
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    // The check opens the file denying others write access, which would clash with a root still
    // open for writing. The last size in the loop was 4096.
    root.Reset();
    ExpectWholeFile(path, 4096);
}
