// Damaged compound files fail to open with an error code: no crash, no
// endless walk along a looping chain, no huge allocation.
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "cfb_inspect.h"
#include "storage_test_support.h"

using namespace storage_test;

namespace {

// Checks that opening a damaged compound file comes back with an error instead of hanging or
// crashing. SoundFile writes a healthy file through the storage calls and returns its bytes;
// Inspect turns these into a CfbView, which tells the tests where each structure lies. Each table
// entry then alters a fresh copy and names the error it expects, while the random test hits
// structural bytes and asks only that opening and reading return. Contents, at 200000 bytes, has a
// chain of regular sectors; skl, at 300 bytes, is small enough for the mini stream, so both kinds
// of chain can be damaged.
std::vector<uint8_t> SoundFile()
{
    const std::string path = TestPath("sound.ttd");
    {
        Ref<IStorage> root;
        EXPECT_EQ(S_OK, StgCreateDocfile(Wide(path).c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root));
        Ref<IStorage> doc;
        EXPECT_EQ(S_OK, root->CreateStorage(u"Doc", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &doc));
        EXPECT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(200000, 1)));
        EXPECT_EQ(S_OK, PutStream(doc.get(), u"skl", Pattern(300, 2)));
    }
    return ReadFileBytes(path);
}

// Gives the file offset of one mini FAT entry, starting from the first mini FAT sector named at
// header offset 60. A 512-byte sector holds 128 four-byte entries, so id 130 is in the second
// sector of the chain, 8 bytes in. An id past the mini FAT makes at() throw.
size_t MiniFatEntryOffset(const CfbView& view, uint32_t id)
{
    const std::vector<uint32_t> sectors = view.Chain(Le32(view.bytes, 60));
    return view.SectorOffset(sectors.at(id / 128)) + 4 * (id % 128);
}

// The view passed to apply describes the sound file, so its offsets hold only while the bytes are
// still an unaltered copy of that file.
struct Damage {
    const char* label;
    std::function<void(const CfbView&, std::vector<uint8_t>&)> apply;
    HRESULT expected;
};

// The expected codes fall into three groups: a file without a full header or the right signature,
// a header with values that are not accepted, and a good header over broken structures.
const Damage kDamages[] = {
    {"bad signature", [](const CfbView&, std::vector<uint8_t>& b) { b[0] ^= 1; }, STG_E_FILEALREADYEXISTS},
    {"shorter than a header", [](const CfbView&, std::vector<uint8_t>& b) { b.resize(300); }, STG_E_FILEALREADYEXISTS},
    {"bad byte order", [](const CfbView&, std::vector<uint8_t>& b) { b[28] = 0xFF; }, STG_E_INVALIDHEADER},
    {"unknown sector shift", [](const CfbView&, std::vector<uint8_t>& b) { b[30] = 7; }, STG_E_INVALIDHEADER},
    {"other mini stream cutoff", [](const CfbView&, std::vector<uint8_t>& b) { SetLe32(b, 56, 2048); },
     STG_E_INVALIDHEADER},
    {"header only", [](const CfbView&, std::vector<uint8_t>& b) { b.resize(512); }, STG_E_DOCFILECORRUPT},
    {"cut in the middle", [](const CfbView&, std::vector<uint8_t>& b) { b.resize(b.size() / 2); },
     STG_E_DOCFILECORRUPT},
    {"directory chain loops",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         // Header offset 48 names the first directory sector. Its FAT entry now names the sector
         // itself, so the chain has no end.
         const uint32_t dir = Le32(b, 48);
         SetLe32(b, v.FatEntryOffset(dir), dir);
     },
     STG_E_DOCFILECORRUPT},
    {"stream chain loops back",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         // The sixth sector leads back to the second, so a walk that does not notice would go
         // round the same five sectors forever.
         const std::vector<uint32_t> chain = v.Chain(v.Find(u"Contents")->start);
         SetLe32(b, v.FatEntryOffset(chain[5]), chain[1]);
     },
     STG_E_DOCFILECORRUPT},
    {"stream chain points past the file",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         // The number is an ordinary sector number, not one of the format's special markers, but
         // it lies far beyond this small file.
         const std::vector<uint32_t> chain = v.Chain(v.Find(u"Contents")->start);
         SetLe32(b, v.FatEntryOffset(chain[2]), 0x00FFFFFF);
     },
     STG_E_DOCFILECORRUPT},
    {"stream chain runs into a free sector",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         const std::vector<uint32_t> chain = v.Chain(v.Find(u"Contents")->start);
         SetLe32(b, v.FatEntryOffset(chain[2]), kFree);
     },
     STG_E_DOCFILECORRUPT},
    {"two streams share sectors",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         // The size has to change along with the start: under the 4096-byte cutoff the start would
         // be taken as a mini sector number.
         const DirEntry* skl = v.Find(u"skl");
         SetLe32(b, skl->offset + 120, 5000); // regular now, and its chain is Contents'
         SetLe32(b, skl->offset + 116, v.Find(u"Contents")->start);
     },
     STG_E_DOCFILECORRUPT},
    {"stream longer than its chain",
     [](const CfbView& v, std::vector<uint8_t>& b) { SetLe32(b, v.Find(u"Contents")->offset + 120, 90000000); },
     STG_E_DOCFILECORRUPT},
    {"mini chain loops",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         // The 300 bytes of skl fill five 64-byte mini sectors. Taking start + 2 as the third one
         // relies on them lying one after another.
         const uint32_t start = v.Find(u"skl")->start;
         SetLe32(b, MiniFatEntryOffset(v, start + 2), start);
     },
     STG_E_DOCFILECORRUPT},
    {"FAT sector outside the file", [](const CfbView&, std::vector<uint8_t>& b) { SetLe32(b, 76, 0x10000); },
     STG_E_DOCFILECORRUPT},
    {"FAT sector count beyond the file", [](const CfbView&, std::vector<uint8_t>& b) { SetLe32(b, 44, 0x7FFFFFFF); },
     STG_E_DOCFILECORRUPT},
    {"DIFAT chain loops",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         // More FAT sectors than the header and one DIFAT sector list, and
         // a DIFAT sector whose next pointer names itself.
         const uint32_t difat = v.Chain(v.Find(u"Contents")->start).at(3);
         // The header lists 109 FAT sectors and one DIFAT sector 127 more, 236 in all, so a count
         // of 300 forces the reader to follow the next pointer, kept in the last four bytes of the
         // sector.
         SetLe32(b, 44, 300);
         SetLe32(b, 68, difat);
         SetLe32(b, 72, 5);
         SetLe32(b, v.SectorOffset(difat) + 508, difat);
     },
     STG_E_DOCFILECORRUPT},
    {"child link out of range",
     [](const CfbView& v, std::vector<uint8_t>& b) { SetLe32(b, v.entries[0].offset + 76, 5000); },
     STG_E_DOCFILECORRUPT},
    {"sibling link back to the storage's own tree",
     [](const CfbView& v, std::vector<uint8_t>& b) {
         // Offset 68 is the left sibling link. The top entry of Doc's tree becomes its own left
         // sibling.
         const DirEntry* doc = v.Find(u"Doc");
         SetLe32(b, v.entries.at(doc->child).offset + 68, doc->child);
     },
     STG_E_DOCFILECORRUPT},
    {"child link back to an ancestor",
     [](const CfbView& v, std::vector<uint8_t>& b) { SetLe32(b, v.Find(u"Doc")->offset + 76, v.entries[0].child); },
     STG_E_DOCFILECORRUPT},
    {"unknown entry type",
     [](const CfbView& v, std::vector<uint8_t>& b) { b[v.Find(u"Contents")->offset + 66] = 7; },
     STG_E_DOCFILECORRUPT},
    {"first entry is not the root", [](const CfbView& v, std::vector<uint8_t>& b) { b[v.entries[0].offset + 66] = 1; },
     STG_E_DOCFILECORRUPT},
};

} // namespace

TEST(StorageDamagedFile, OpeningFailsWithAnErrorCode)
{
    const std::vector<uint8_t> sound = SoundFile();
    const CfbView view = Inspect(sound);
    // The damages dereference what Find returns, so both streams must be there before any of them
    // runs.
    ASSERT_NE(nullptr, view.Find(u"Contents"));
    ASSERT_NE(nullptr, view.Find(u"skl"));
    const std::string path = TestPath("damaged.ttd");
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.label);
        // A fresh copy each time keeps damages from adding up.
        std::vector<uint8_t> bytes = sound;
        damage.apply(view, bytes);
        WriteFileBytes(path, bytes);
        for (DWORD mode : {DWORD(STGM_READ | STGM_SHARE_DENY_WRITE),
                           DWORD(STGM_TRANSACTED | STGM_SHARE_DENY_WRITE | STGM_READWRITE)}) {
            // A non-null start value shows that the failed open itself cleared the pointer. A Ref
            // would not do here, as it would try to release this made-up address.
            IStorage* root = reinterpret_cast<IStorage*>(1);
            EXPECT_EQ(damage.expected, StgOpenStorage(Wide(path).c_str(), nullptr, mode, nullptr, 0, &root));
            EXPECT_EQ(nullptr, root);
        }
        EXPECT_TRUE(ReadFileBytes(path) == bytes) << "a failed open leaves the file as it was";
    }
}

TEST(StorageDamagedFile, SoundFileOpens)
{
    // The damages above start from a file that opens.
    WriteFileBytes(TestPath("sound-copy.ttd"), SoundFile());
    Ref<IStorage> root;
    EXPECT_EQ(S_OK, StgOpenStorage(Wide(TestPath("sound-copy.ttd")).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                                   nullptr, 0, &root));
}

namespace {

// Opens the file and reads every stream in it; any result is fine as long
// as it comes back.
void OpenAndReadEverything(const std::u16string& path)
{
    Ref<IStorage> root;
    if (FAILED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root)))
        return;
    // Keeps each opened storage alive while pending holds bare pointers to it. Ref cannot be
    // copied or moved, hence the unique_ptr. Declared after root, so the sub-storages are released
    // before it.
    std::vector<std::unique_ptr<Ref<IStorage>>> storages;
    std::vector<IStorage*> pending = {root.get()};
    while (!pending.empty()) {
        IStorage* storage = pending.back();
        pending.pop_back();
        for (const std::u16string& name : ElementNames(storage)) {
            std::vector<uint8_t> bytes;
            // Each name is tried as a stream first; what cannot be read as one is tried as a
            // storage, and skipped if that fails too.
            if (SUCCEEDED(GetStream(storage, name, bytes)))
                continue;
            auto& sub = *storages.emplace_back(std::make_unique<Ref<IStorage>>());
            if (SUCCEEDED(storage->OpenStorage(name.c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &sub)))
                pending.push_back(sub.get());
        }
    }
}

} // namespace

TEST(StorageDamagedFile, RandomDamageToTheStructuresNeverCrashes)
{
    const std::vector<uint8_t> sound = SoundFile();
    const CfbView view = Inspect(sound);
    // The bytes that hold structure: header, FAT, directory, mini FAT.
    std::vector<std::pair<size_t, size_t>> regions = {{0, 512}};
    // Stream data is left out, since changing it would not disturb the structure.
    for (uint32_t sector : view.fatSectors)
        regions.emplace_back(view.SectorOffset(sector), 512);
    for (uint32_t sector : view.Chain(Le32(sound, 48)))
        regions.emplace_back(view.SectorOffset(sector), 512);
    for (uint32_t sector : view.Chain(Le32(sound, 60)))
        regions.emplace_back(view.SectorOffset(sector), 512);

    const std::string path = TestPath("random-damage.ttd");
    // A fixed seed gives the same damage on every run, so a failing round can be repeated. It must
    // not be zero, because the shifts and XORs below would then yield zero forever.
    uint32_t state = 12345;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = sound;
        for (int hits = 1 + next() % 4; hits > 0; --hits) {
            const auto& [start, length] = regions[next() % regions.size()];
            const size_t at = start + next() % length;
            // About one hit in three writes 0xFF, the byte that fills the format's free-sector
            // marker; the others write an arbitrary byte.
            bytes[at] = next() % 3 == 0 ? 0xFF : static_cast<uint8_t>(next());
        }
        WriteFileBytes(path, bytes);
        OpenAndReadEverything(Wide(path));
    }
}
