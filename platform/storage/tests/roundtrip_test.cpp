// Workflow-container layout written and read back, and the bytes on disk
// checked against the compound-file format by an independent reader.
#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>

#include "cfb_inspect.h"
#include "storage_test_support.h"

using namespace storage_test;

namespace {

// The modes the workflow document code uses.
constexpr DWORD kCreateRoot = STGM_TRANSACTED | STGM_CREATE | STGM_SHARE_DENY_WRITE | STGM_READWRITE; // 0x11022
constexpr DWORD kCreateElement = STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE;                 // 0x1012
constexpr DWORD kReadRoot = STGM_READ | STGM_SHARE_DENY_WRITE;
// Compound files want exclusive sharing for elements inside a storage, even when they are only
// read.
constexpr DWORD kReadElement = STGM_READ | STGM_SHARE_EXCLUSIVE;

// One stream of the container, by storage and name. The rows of a storage needn't be adjacent, as
// the writer looks the storage up for each row.
struct StreamCase {
    const char* storage;
    const char* name;
    size_t size;
};

// Sizes around the mini-sector, sector and cutoff boundaries, and large ones.
const StreamCase kWorkflowStreams[] = {
    {"Report.ttx", "Contents", 650000}, {"Report.ttx", "skl", 4096},   {"Report.ttx", "sklu", 4095},
    {"Letter.ttx", "Contents", 1},      {"Letter.ttx", "skl", 64},     {"Letter.ttx", "sklu", 300000},
    {"Empty.ttx", "Contents", 0},       {"Empty.ttx", "skl", 65},      {"Empty.ttx", "sklu", 4097},
    {"Manual.ttx", "Contents", 7400000}, // more FAT sectors than the header lists: DIFAT sectors
};

// Hashes "storage/name", so the three streams called skl get different contents. The hash value
// may differ between standard libraries, which is harmless because writing and checking happen in
// one process.
uint32_t SeedOf(const StreamCase& c)
{
    return static_cast<uint32_t>(std::hash<std::string>{}(std::string(c.storage) + "/" + c.name));
}

// Writes the rows from begin up to but not including end, each with its own open, write and Commit
// of the sub-storage, and commits the root once at the close.
void WriteWorkflowContainer(const std::string& path, const StreamCase* begin, const StreamCase* end)
{
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile(Wide(path).c_str(), kCreateRoot, 0, &root));
    for (const StreamCase* c = begin; c != end; ++c) {
        Ref<IStorage> sub;
        // Opening has to be tried first: kCreateElement includes STGM_CREATE, which would replace
        // the storage and lose streams already written. The second row of Report.ttx, for example,
        // must find Contents still there.
        HRESULT hr = root->OpenStorage(Wide(c->storage).c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                       nullptr, 0, &sub);
        if (hr == STG_E_FILENOTFOUND)
            hr = root->CreateStorage(Wide(c->storage).c_str(), kCreateElement, 0, 0, &sub);
        ASSERT_EQ(S_OK, hr);
        Ref<IStream> stream;
        ASSERT_EQ(S_OK, sub->CreateStream(Wide(c->name).c_str(), kCreateElement, 0, 0, &stream));
        ASSERT_EQ(S_OK, WriteAll(stream.get(), Pattern(c->size, SeedOf(*c))));
        stream.Reset();
        ASSERT_EQ(S_OK, sub->Commit(STGC_DEFAULT));
    }
    // The root is transacted, so the commits of the sub-storages inside the loop have not yet
    // changed the file.
    ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
}

} // namespace

TEST(StorageRoundTrip, WorkflowContainerReadsBackByteForByte)
{
    const std::string path = TestPath("workflow.ttd");
    WriteWorkflowContainer(path, std::begin(kWorkflowStreams), std::end(kWorkflowStreams));

    ASSERT_EQ(S_OK, StgIsStorageFile(Wide(path).c_str()));
    Ref<IStorage> root;
    ASSERT_EQ(S_OK, StgOpenStorage(Wide(path).c_str(), nullptr, kReadRoot, nullptr, 0, &root));
    for (const StreamCase& c : kWorkflowStreams) {
        SCOPED_TRACE(std::string(c.storage) + "/" + c.name);
        Ref<IStorage> sub;
        ASSERT_EQ(S_OK, root->OpenStorage(Wide(c.storage).c_str(), nullptr, kReadElement, nullptr, 0, &sub));
        Ref<IStream> stream;
        ASSERT_EQ(S_OK, sub->OpenStream(Wide(c.name).c_str(), nullptr, kReadElement, 0, &stream));
        STATSTG stat;
        ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
        // For Empty.ttx/Contents this asks for a stream that exists with size 0; ReadRest then
        // gets nothing at its first Read and returns an empty vector.
        EXPECT_EQ(c.size, stat.cbSize.QuadPart);
        EXPECT_EQ(STGTY_STREAM, stat.type);
        std::vector<uint8_t> bytes;
        ASSERT_EQ(S_OK, ReadRest(stream.get(), bytes));
        EXPECT_TRUE(bytes == Pattern(c.size, SeedOf(c)));
    }
    // Four names for ten rows: each storage must appear once. Empty.ttx comes first as the
    // shortest, the others have equal length and follow by letter.
    const std::vector<std::u16string> expected = {u"Empty.ttx", u"Letter.ttx", u"Manual.ttx", u"Report.ttx"};
    EXPECT_EQ(expected, ElementNames(root.get()));
}

namespace {

// Folds ASCII letters only and leaves other code units as they are, which also keeps the argument
// of toupper in its valid range. The names in these tests are ASCII.
std::u16string Upper(const std::u16string& name)
{
    std::u16string upper = name;
    for (char16_t& c : upper)
        c = c < 0x80 ? static_cast<char16_t>(std::toupper(c)) : c;
    return upper;
}

// The format compares lengths first and then upper-cased characters. The names at the root of the
// format test therefore sort as A, b, q, Z, Bb, cc, zz, aaa, Doc1, Mixed, mixes.
bool DirectoryOrder(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return Upper(a) < Upper(b);
}

// Walks one storage's sibling tree: collects names in order and checks the
// red-black rules. Returns the black height.
int WalkSiblings(const CfbView& view, uint32_t id, std::vector<std::u16string>& names, bool parentRed)
{
    // An absent child counts as one black node, so a red leaf has black height 1 and a black leaf
    // 2.
    if (id == kNone)
        return 1;
    const DirEntry& entry = view.entries.at(id);
    // Colour 0 is red and 1 is black.
    const bool red = entry.colour == 0;
    EXPECT_FALSE(red && parentRed) << "red node with a red parent";
    // Left subtree, own name, right subtree: this order makes the collected names come out sorted
    // if the tree is a valid search tree, which the caller then tests.
    const int left = WalkSiblings(view, entry.left, names, red);
    names.push_back(entry.name);
    const int right = WalkSiblings(view, entry.right, names, red);
    EXPECT_EQ(left, right) << "black heights differ below an entry";
    // Only black nodes add to the height. Since left and right were expected to be equal, either
    // could be returned.
    return left + (red ? 0 : 1);
}

// Each storage has a sibling tree of its own, hanging from its child link. This checks that tree
// and then calls itself for the sub-storages found in it; a storage without elements has nothing
// to check.
void CheckStorageTree(const CfbView& view, const DirEntry& storage)
{
    if (storage.child == kNone)
        return;
    EXPECT_EQ(1, view.entries.at(storage.child).colour) << "the tree's root is black";
    std::vector<std::u16string> names;
    WalkSiblings(view, storage.child, names, false);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), DirectoryOrder));
    // A second pass over the same siblings, with a stack in place of recursion, looks for entries
    // of type 1, the storages. The order of visits doesn't matter here.
    std::vector<uint32_t> pending = {storage.child};
    while (!pending.empty()) {
        const DirEntry& entry = view.entries.at(pending.back());
        pending.pop_back();
        for (uint32_t next : {entry.left, entry.right})
            if (next != kNone)
                pending.push_back(next);
        if (entry.type == 1)
            CheckStorageTree(view, entry);
    }
}

} // namespace

TEST(StorageFormat, HeaderDirectoryAndChainsFollowTheFormat)
{
    const std::string path = TestPath("format.ttd");
    {
        // The inner scope releases the root and its elements before the raw bytes are read.
        Ref<IStorage> root;
        ASSERT_EQ(S_OK, StgCreateDocfile(Wide(path).c_str(), kCreateRoot, 0, &root));
        Ref<IStorage> doc;
        ASSERT_EQ(S_OK, root->CreateStorage(u"Doc1", kCreateElement, 0, 0, &doc));
        // 100 bytes go to the mini stream, 5000 to regular sectors, and the empty stream gets no
        // sectors, so the three ways of storing a stream all occur.
        ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(100, 1)));
        ASSERT_EQ(S_OK, PutStream(doc.get(), u"skl", Pattern(5000, 2)));
        ASSERT_EQ(S_OK, PutStream(doc.get(), u"sklu", {}));
        doc.Reset();
        // Enough siblings of mixed length and case for a tree with red nodes.
        for (const char16_t* name : {u"b", u"A", u"cc", u"Bb", u"aaa", u"Z", u"zz", u"Mixed", u"mixes", u"q"})
            ASSERT_EQ(S_OK, PutStream(root.get(), name, Pattern(70, name[0])));
        ASSERT_EQ(S_OK, root->Commit(STGC_DEFAULT));
    }
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    // The header takes 512 bytes and at least one sector must follow.
    ASSERT_GE(bytes.size(), 1024u);
    EXPECT_EQ(0u, bytes.size() % 512);

    const uint8_t signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
    EXPECT_EQ(0x003E, Le16(bytes, 24)); // minor version
    EXPECT_EQ(3, Le16(bytes, 26));      // major version
    EXPECT_EQ(0xFFFE, Le16(bytes, 28)); // byte order
    EXPECT_EQ(9, Le16(bytes, 30));      // sector shift
    EXPECT_EQ(6, Le16(bytes, 32));      // mini sector shift
    EXPECT_EQ(0u, Le32(bytes, 40));     // directory sector count: 0 in version 3
    EXPECT_EQ(4096u, Le32(bytes, 56));  // mini stream cutoff

    const CfbView view = Inspect(bytes);
    // Sector 0 starts after the 512-byte header, hence the minus one: a file of 2048 bytes has 3
    // sectors.
    const uint32_t sectors = static_cast<uint32_t>(bytes.size() / 512 - 1);
    // The sectors that hold the FAT are marked in the FAT itself, so that they are not taken for
    // free or for part of a chain.
    for (uint32_t fatSector : view.fatSectors)
        EXPECT_EQ(kFatMark, view.fat.at(fatSector));
    // The FAT grows by whole sectors of 128 entries, so it usually describes more sectors than the
    // file has. The surplus entries must be free.
    for (uint32_t id = sectors; id < view.fat.size(); ++id)
        EXPECT_EQ(kFree, view.fat[id]) << "FAT entry past the end of the file";

    ASSERT_FALSE(view.entries.empty());
    const DirEntry& rootEntry = view.entries[0];
    EXPECT_EQ(u"Root Entry", rootEntry.name);
    // Counts bytes including the terminating zero: 10 characters and the zero are 11 units of 2
    // bytes.
    EXPECT_EQ(22, rootEntry.nameBytes);
    EXPECT_EQ(5, rootEntry.type);
    // The root entry's start and size describe the mini stream, whose sectors form an ordinary FAT
    // chain.
    const std::vector<uint32_t> miniStreamSectors = view.Chain(rootEntry.start);
    // Rounds up to whole sectors: a mini stream of 1408 bytes gives 1919 / 512, which is 3.
    EXPECT_EQ((rootEntry.size + 511) / 512, miniStreamSectors.size());
    CheckStorageTree(view, rootEntry);

    // Every stream's chain holds its bytes: mini sectors below the cutoff, sectors above.
    auto miniByte = [&](uint64_t at) {
        // Maps an offset in the mini stream to the file: offset 600 is byte 88 of the second
        // sector in the chain. The sectors needn't be adjacent, so each lookup goes through the
        // chain.
        return bytes.at(view.SectorOffset(miniStreamSectors.at(at / 512)) + at % 512);
    };
    struct Expected {
        const char16_t* name;
        size_t size;
        uint32_t seed;
    };
    // The seed of "cc" is its first letter because the loop above passed name[0] to Pattern.
    for (const Expected& e : {Expected{u"Contents", 100, 1}, Expected{u"skl", 5000, 2}, Expected{u"cc", 70, u'c'}}) {
        SCOPED_TRACE(std::string(e.name, e.name + std::char_traits<char16_t>::length(e.name)));
        // Find is given just a name, which works because each of these names occurs once in this
        // file.
        const DirEntry* entry = view.Find(e.name);
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ(2, entry->type);
        EXPECT_EQ(e.size, entry->size);
        const std::vector<uint8_t> want = Pattern(e.size, e.seed);
        std::vector<uint8_t> got;
        if (e.size < 4096) {
            const std::vector<uint32_t> chain = view.MiniChain(entry->start);
            // 100 bytes need (100 + 63) / 64 = 2 mini sectors, and a longer chain would be as
            // wrong as a shorter one.
            ASSERT_EQ((e.size + 63) / 64, chain.size());
            // Byte 70 lies at offset 6 of the second mini sector; multiplying that sector's number
            // by 64 gives its place in the mini stream.
            for (size_t i = 0; i < e.size; ++i)
                got.push_back(miniByte(static_cast<uint64_t>(chain[i / 64]) * 64 + i % 64));
        } else {
            const std::vector<uint32_t> chain = view.Chain(entry->start);
            // 5000 bytes need (5000 + 511) / 512 = 10 sectors.
            ASSERT_EQ((e.size + 511) / 512, chain.size());
            for (size_t i = 0; i < e.size; ++i)
                got.push_back(bytes.at(view.SectorOffset(chain[i / 512]) + i % 512));
        }
        EXPECT_TRUE(got == want);
    }
    const DirEntry* empty = view.Find(u"sklu");
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->size);
    // With no bytes there is no chain, so the start is the end-of-chain mark and not a sector
    // number.
    EXPECT_EQ(kEnd, empty->start);

    // The directory fills whole sectors of four entries. The root, Doc1, its three streams and the
    // ten small ones make 15, so at least one entry is unused, and its links must be empty.
    for (const DirEntry& entry : view.entries) {
        if (entry.type != 0)
            continue;
        EXPECT_EQ(kNone, entry.left);
        EXPECT_EQ(kNone, entry.right);
        EXPECT_EQ(kNone, entry.child);
    }
}
