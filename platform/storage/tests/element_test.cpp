// Elements inside a storage: names, modes, creation rules, enumeration,
// destroying and renaming, and the stream calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "storage_test_support.h"

using namespace storage_test;

namespace {

// Exercises the elements of a storage through the public calls: which names and modes are
// accepted, what an open element blocks, and how enumeration, streams and copies behave. The
// fixture gives each test a new transacted file with its root open, and elements are opened in it
// with the exclusive read-write mode below. Tests that check what reached the disk commit, release
// the root, and open the file again for reading. Names returned by Stat and by enumeration belong
// to the caller, so the tests free them.
constexpr DWORD kElement = STGM_SHARE_EXCLUSIVE | STGM_READWRITE;

// Holds the root for the length of a test. As the root is transacted, what a test does not commit
// never reaches the file.
class StorageElements : public testing::Test {
protected:
    void SetUp() override
    {
        m_path = Wide(TestPath("elements.ttd"));
        ASSERT_EQ(S_OK, StgCreateDocfile(m_path.c_str(), STGM_CREATE | STGM_TRANSACTED | STGM_READWRITE |
                                                             STGM_SHARE_DENY_WRITE,
                                         0, &m_root));
    }

    std::u16string m_path;
    // Taking its address releases the storage it holds, so the same member can receive the
    // reopened root.
    Ref<IStorage> m_root;
};

} // namespace

TEST_F(StorageElements, NamesFollowTheFormatsRules)
{
    // The name field has room for 32 UTF-16 units including the terminator, so 31 characters is
    // the longest name and 32 is refused.
    const struct {
        std::u16string name;
        HRESULT expected;
    } cases[] = {
        {u"Contents", S_OK},
        {std::u16string(31, u'n'), S_OK},
        {u"\u00e9t\u00e9 \u65e5\u672c", S_OK},
        {u"", STG_E_INVALIDNAME},
        {std::u16string(32, u'n'), STG_E_INVALIDNAME},
        {u"a/b", STG_E_INVALIDNAME},
        {u"a\\b", STG_E_INVALIDNAME},
        {u"a:b", STG_E_INVALIDNAME},
        {u"a!b", STG_E_INVALIDNAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        Ref<IStream> stream;
        EXPECT_EQ(c.expected, m_root->CreateStream(c.name.c_str(), STGM_CREATE | kElement, 0, 0, &stream));
        // The pointer must be set exactly when the call succeeds.
        EXPECT_EQ(c.expected == S_OK, static_cast<bool>(stream));
    }
    // Names are matched without regard to case and keep the case they were given.
    Ref<IStream> stream;
    // The stream was created as Contents; finding it in capitals and reading the name back shows
    // that matching ignores case while storing keeps it.
    ASSERT_EQ(S_OK, m_root->OpenStream(u"CONTENTS", nullptr, kElement, 0, &stream));
    STATSTG stat;
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_DEFAULT));
    EXPECT_EQ(std::u16string(u"Contents"), stat.pwcsName);
    CoTaskMemFree(stat.pwcsName);
    stream.Reset();
    ASSERT_EQ(S_OK, m_root->Commit(STGC_DEFAULT));
    m_root.Reset();
    // The accented and Japanese name must also be found after a trip through the file.
    ASSERT_EQ(S_OK, StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &m_root));
    EXPECT_EQ(S_OK, m_root->OpenStream(u"\u00e9t\u00e9 \u65e5\u672c", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
}

TEST_F(StorageElements, ModesOutsideTheRulesAreRefused)
{
    Ref<IStream> stream;
    Ref<IStorage> storage;
    // A bare pointer is enough, because each call that could fill it is expected to fail.
    IStorage* root = nullptr;
    const std::u16string missing = Wide(TestPath("other.ttd"));
    // Access values run from 0 to 2, so 3 names none of them, and 0x70 is not a defined sharing
    // mode. The stream and storage cases each break the rule that elements inside a file are
    // opened exclusively, or ask for a transacted stream.
    const struct {
        const char* label;
        std::function<HRESULT()> call;
    } cases[] = {
        {"access bits 3", [&] { return StgOpenStorage(m_path.c_str(), nullptr, 3 | STGM_SHARE_DENY_NONE, nullptr, 0, &root); }},
        {"open with create", [&] { return StgOpenStorage(m_path.c_str(), nullptr, STGM_CREATE | STGM_READ | STGM_SHARE_DENY_NONE, nullptr, 0, &root); }},
        {"create for reading only", [&] { return StgCreateDocfile(missing.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &root); }},
        {"undefined share bits", [&] { return StgCreateDocfile(missing.c_str(), 0x70 | STGM_READWRITE, 0, &root); }},
        {"stream not exclusive", [&] { return m_root->CreateStream(u"s", STGM_READWRITE | STGM_SHARE_DENY_WRITE, 0, 0, &stream); }},
        {"transacted stream", [&] { return m_root->CreateStream(u"s", STGM_TRANSACTED | kElement, 0, 0, &stream); }},
        {"storage not exclusive", [&] { return m_root->CreateStorage(u"s", STGM_READWRITE | STGM_SHARE_DENY_NONE, 0, 0, &storage); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(STG_E_INVALIDFLAG, c.call());
    }
    // The two create cases used this path, and a refused mode must be noticed before the file is
    // made.
    EXPECT_EQ(STG_E_FILENOTFOUND, StgIsStorageFile(missing.c_str())) << "no file was created";
}

TEST_F(StorageElements, CreatingOverAnExistingElement)
{
    ASSERT_EQ(S_OK, PutStream(m_root.get(), u"Doc", Pattern(10, 1)));
    Ref<IStream> stream;
    // The names differ only in case, so they collide, and without STGM_CREATE the existing stream
    // stays.
    EXPECT_EQ(STG_E_FILEALREADYEXISTS, m_root->CreateStream(u"doc", kElement, 0, 0, &stream));
    // With STGM_CREATE a storage replaces a stream of the same name (and the other way round).
    Ref<IStorage> doc;
    ASSERT_EQ(S_OK, m_root->CreateStorage(u"Doc", STGM_CREATE | kElement, 0, 0, &doc));
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(10, 2)));
    // The name exists but now belongs to a storage, so opening it as a stream reports that nothing
    // was found.
    EXPECT_EQ(STG_E_FILENOTFOUND, m_root->OpenStream(u"Doc", nullptr, kElement, 0, &stream));

    // Open elements are exclusive: not opened twice, not replaced, destroyed or renamed.
    Ref<IStorage> again;
    EXPECT_EQ(STG_E_ACCESSDENIED, m_root->OpenStorage(u"Doc", nullptr, kElement, nullptr, 0, &again));
    EXPECT_EQ(STG_E_ACCESSDENIED, m_root->CreateStream(u"Doc", STGM_CREATE | kElement, 0, 0, &stream));
    EXPECT_EQ(STG_E_ACCESSDENIED, m_root->DestroyElement(u"Doc"));
    EXPECT_EQ(STG_E_ACCESSDENIED, m_root->RenameElement(u"Doc", u"Doc2"));
    // Releasing the last reference ends the exclusive hold, so the same open that was just refused
    // now works.
    doc.Reset();
    EXPECT_EQ(S_OK, m_root->OpenStorage(u"Doc", nullptr, kElement, nullptr, 0, &again));
}

TEST_F(StorageElements, DestroyAndRename)
{
    Ref<IStorage> doc;
    ASSERT_EQ(S_OK, m_root->CreateStorage(u"Doc", STGM_CREATE | kElement, 0, 0, &doc));
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(5000, 1)));
    // An open element cannot be renamed, so Doc has to be released first.
    doc.Reset();
    ASSERT_EQ(S_OK, PutStream(m_root.get(), u"Notes", Pattern(10, 2)));

    EXPECT_EQ(STG_E_FILENOTFOUND, m_root->RenameElement(u"Missing", u"Other"));
    // NOTES matches the existing Notes regardless of case, so it counts as taken.
    EXPECT_EQ(STG_E_FILEALREADYEXISTS, m_root->RenameElement(u"Doc", u"NOTES"));
    EXPECT_EQ(STG_E_INVALIDNAME, m_root->RenameElement(u"Doc", u"a/b"));
    ASSERT_EQ(S_OK, m_root->RenameElement(u"Doc", u"Renamed Document"));
    // The rename left nothing behind under the old name.
    EXPECT_EQ(STG_E_FILENOTFOUND, m_root->DestroyElement(u"Doc"));
    ASSERT_EQ(S_OK, m_root->DestroyElement(u"notes"));
    ASSERT_EQ(S_OK, m_root->Commit(STGC_DEFAULT));
    m_root.Reset();

    ASSERT_EQ(S_OK, StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &m_root));
    EXPECT_EQ(std::vector<std::u16string>{u"Renamed Document"}, ElementNames(m_root.get()));
    // Renaming a storage must keep what is inside it: Contents is read back through the new name.
    ASSERT_EQ(S_OK, m_root->OpenStorage(u"Renamed Document", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &doc));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(S_OK, GetStream(doc.get(), u"Contents", bytes));
    EXPECT_TRUE(bytes == Pattern(5000, 1));
}

TEST_F(StorageElements, EnumerationListsElementsInDirectoryOrder)
{
    // Each stream is 1000 bytes for every character of its name, so the sizes below tell the
    // streams apart. They are created out of order on purpose to show the sorting.
    for (const char16_t* name : {u"sklu", u"Contents", u"skl", u"B"})
        ASSERT_EQ(S_OK, PutStream(m_root.get(), name, Pattern(std::u16string(name).size() * 1000, 1)));
    Ref<IStorage> sub;
    ASSERT_EQ(S_OK, m_root->CreateStorage(u"a", STGM_CREATE | kElement, 0, 0, &sub));
    const CLSID clsid = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_EQ(S_OK, sub->SetClass(clsid));
    sub.Reset();

    Ref<IEnumSTATSTG> elements;
    ASSERT_EQ(S_OK, m_root->EnumElements(0, nullptr, 0, &elements));
    STATSTG stats[3];
    ULONG fetched = 0;
    // Exactly three of the five elements are asked for, so the call returns S_OK and the
    // enumerator stands before the fourth.
    ASSERT_EQ(S_OK, elements->Next(3, stats, &fetched));
    ASSERT_EQ(3u, fetched);
    // Shorter names first, then by upper-cased name.
    const struct {
        const char16_t* name;
        DWORD type;
        uint64_t size;
    } expected[] = {{u"a", STGTY_STORAGE, 0}, {u"B", STGTY_STREAM, 1000}, {u"skl", STGTY_STREAM, 3000}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::u16string(expected[i].name), stats[i].pwcsName);
        EXPECT_EQ(expected[i].type, stats[i].type);
        EXPECT_EQ(expected[i].size, stats[i].cbSize.QuadPart);
        CoTaskMemFree(stats[i].pwcsName);
    }
    // The class set on storage a comes back through the enumeration.
    EXPECT_TRUE(IsEqualCLSID(clsid, stats[0].clsid));

    Ref<IEnumSTATSTG> copy;
    // The clone is taken after three elements and so starts at sklu, whatever the original does
    // next.
    ASSERT_EQ(S_OK, elements->Clone(&copy));
    // Fewer elements than asked for gives S_FALSE, yet the two that were delivered are valid and
    // their names must be freed.
    ASSERT_EQ(S_FALSE, elements->Next(3, stats, &fetched)) << "only two are left";
    ASSERT_EQ(2u, fetched);
    EXPECT_EQ(std::u16string(u"sklu"), stats[0].pwcsName);
    EXPECT_EQ(std::u16string(u"Contents"), stats[1].pwcsName);
    CoTaskMemFree(stats[0].pwcsName);
    CoTaskMemFree(stats[1].pwcsName);

    EXPECT_EQ(S_OK, copy->Skip(1)) << "the clone kept its own place";
    // The count pointer may be null only when a single element is asked for.
    ASSERT_EQ(S_OK, copy->Next(1, stats, nullptr));
    EXPECT_EQ(std::u16string(u"Contents"), stats[0].pwcsName);
    CoTaskMemFree(stats[0].pwcsName);
    EXPECT_EQ(S_FALSE, copy->Skip(1));
    // With the arrow this is the enumerator's own Reset, which goes back to the first element;
    // with a dot it would release the pointer.
    ASSERT_EQ(S_OK, copy->Reset());
    ASSERT_EQ(S_OK, copy->Next(1, stats, nullptr));
    EXPECT_EQ(std::u16string(u"a"), stats[0].pwcsName);
    CoTaskMemFree(stats[0].pwcsName);
}

TEST_F(StorageElements, StreamPositionSizeAndCopies)
{
    Ref<IStream> stream;
    ASSERT_EQ(S_OK, m_root->CreateStream(u"s", STGM_CREATE | kElement, 0, 0, &stream));
    ASSERT_EQ(S_OK, WriteAll(stream.get(), Pattern(100, 1)));

    // Returns the result of Seek and hands the new position back through the pointer, as a plain
    // number.
    auto seek = [&](int64_t offset, DWORD origin, uint64_t* position) {
        LARGE_INTEGER move;
        move.QuadPart = offset;
        ULARGE_INTEGER now{};
        const HRESULT hr = stream->Seek(move, origin, &now);
        *position = now.QuadPart;
        return hr;
    };
    uint64_t position = 0;
    // Ten bytes back from the end of 100 is 90, and five on from there is 95.
    EXPECT_EQ(S_OK, seek(-10, STREAM_SEEK_END, &position));
    EXPECT_EQ(90u, position);
    EXPECT_EQ(S_OK, seek(5, STREAM_SEEK_CUR, &position));
    EXPECT_EQ(95u, position);
    // A position before the start and an origin that is none of the three defined ones are both
    // refused.
    EXPECT_EQ(STG_E_INVALIDFUNCTION, seek(-1, STREAM_SEEK_SET, &position));
    EXPECT_EQ(STG_E_INVALIDFUNCTION, seek(0, 7, &position));

    // Writing past the end leaves zeros in the gap.
    EXPECT_EQ(S_OK, seek(200, STREAM_SEEK_SET, &position));
    ASSERT_EQ(S_OK, WriteAll(stream.get(), {9}));
    STATSTG stat;
    ASSERT_EQ(S_OK, stream->Stat(&stat, STATFLAG_NONAME));
    // 100 bytes written, 100 bytes of gap and the one byte at position 200 make 201.
    EXPECT_EQ(201u, stat.cbSize.QuadPart);
    EXPECT_EQ(nullptr, stat.pwcsName);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(S_OK, seek(0, STREAM_SEEK_SET, &position));
    ASSERT_EQ(S_OK, ReadRest(stream.get(), bytes));
    std::vector<uint8_t> expected = Pattern(100, 1);
    expected.resize(200, 0);
    expected.push_back(9);
    EXPECT_TRUE(bytes == expected);

    // A clone has its own position over the same bytes.
    ULARGE_INTEGER size;
    size.QuadPart = 50;
    ASSERT_EQ(S_OK, stream->SetSize(size));
    // Shortening to 50 and standing at 10 sets up the numbers for the clone and for the copy
    // further down.
    EXPECT_EQ(S_OK, seek(10, STREAM_SEEK_SET, &position));
    Ref<IStream> clone;
    ASSERT_EQ(S_OK, stream->Clone(&clone));
    LARGE_INTEGER zero{};
    ASSERT_EQ(S_OK, clone->Seek(zero, STREAM_SEEK_END, nullptr));
    ULARGE_INTEGER clonePosition{};
    // Moving by zero from the current position is the way to ask where a stream stands.
    ASSERT_EQ(S_OK, stream->Seek(zero, STREAM_SEEK_CUR, &clonePosition));
    EXPECT_EQ(10u, clonePosition.QuadPart) << "moving the clone leaves the original's position";
    char first = 0;
    ASSERT_EQ(S_OK, clone->Seek(zero, STREAM_SEEK_SET, nullptr));
    ASSERT_EQ(S_OK, clone->Read(&first, 1, nullptr));
    EXPECT_EQ(static_cast<char>(expected[0]), first);

    // CopyTo into another stream, from the current position.
    Ref<IStream> target;
    ASSERT_EQ(S_OK, m_root->CreateStream(u"t", STGM_CREATE | kElement, 0, 0, &target));
    ULARGE_INTEGER count, read{}, written{};
    // More is asked for than is left: from position 10 to the end at 50 only 40 bytes can be
    // copied, and that is no error.
    count.QuadPart = 1000;
    ASSERT_EQ(S_OK, stream->CopyTo(target.get(), count, &read, &written));
    EXPECT_EQ(40u, read.QuadPart);
    EXPECT_EQ(40u, written.QuadPart);
    // The copy left the target's position behind the bytes it wrote, so it has to be rewound
    // before reading.
    ASSERT_EQ(S_OK, target->Seek(zero, STREAM_SEEK_SET, nullptr));
    ASSERT_EQ(S_OK, ReadRest(target.get(), bytes));
    EXPECT_TRUE(bytes == std::vector<uint8_t>(expected.begin() + 10, expected.begin() + 50));
}

TEST_F(StorageElements, CopyToAndMoveElementToAnotherFile)
{
    Ref<IStorage> doc;
    ASSERT_EQ(S_OK, m_root->CreateStorage(u"Doc", STGM_CREATE | kElement, 0, 0, &doc));
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"Contents", Pattern(7000, 1)));
    ASSERT_EQ(S_OK, PutStream(doc.get(), u"skl", Pattern(70, 2)));
    doc.Reset();
    ASSERT_EQ(S_OK, PutStream(m_root.get(), u"Notes", Pattern(10, 3)));

    Ref<IStorage> other;
    const std::u16string otherPath = Wide(TestPath("copy.ttd"));
    // Opened without STGM_TRANSACTED, so no Commit is needed before the file is read back.
    ASSERT_EQ(S_OK, StgCreateDocfile(otherPath.c_str(), STGM_CREATE | kElement, 0, &other));
    // Excluding streams applies to the root's own elements only: Notes is left out, but the
    // streams inside Doc are copied along with it.
    const IID excluded[] = {IID_IStream};
    ASSERT_EQ(S_OK, m_root->CopyTo(1, excluded, nullptr, other.get())) << "storages only";
    // Moves and renames in one step; the source keeps only Doc afterwards.
    ASSERT_EQ(S_OK, m_root->MoveElementTo(u"Notes", other.get(), u"Moved", STGMOVE_MOVE));
    EXPECT_EQ(std::vector<std::u16string>{u"Doc"}, ElementNames(m_root.get()));
    other.Reset();

    ASSERT_EQ(S_OK, StgOpenStorage(otherPath.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &other));
    // Doc comes before Moved because shorter names sort first.
    EXPECT_EQ((std::vector<std::u16string>{u"Doc", u"Moved"}), ElementNames(other.get()));
    ASSERT_EQ(S_OK, other->OpenStorage(u"Doc", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &doc));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(S_OK, GetStream(doc.get(), u"Contents", bytes));
    EXPECT_TRUE(bytes == Pattern(7000, 1));

    // A storage cannot be copied into itself.
    ASSERT_EQ(S_OK, m_root->OpenStorage(u"Doc", nullptr, kElement, nullptr, 0, &doc));
    EXPECT_EQ(STG_E_ACCESSDENIED, m_root->CopyTo(0, nullptr, nullptr, doc.get()));
}

TEST_F(StorageElements, RootStatNamesTheFile)
{
    STATSTG stat;
    ASSERT_EQ(S_OK, m_root->Stat(&stat, STATFLAG_DEFAULT));
    // For the root, Stat gives the path the file was created with rather than an element name.
    EXPECT_EQ(m_path, stat.pwcsName);
    EXPECT_EQ(DWORD(STGTY_STORAGE), stat.type);
    CoTaskMemFree(stat.pwcsName);
}

// A file made elsewhere may hold a name this layer would not make (here
// "a\b"): what enumeration lists, opening finds.
TEST_F(StorageElements, ListedStreamWithABackslashInItsNameOpens)
{
    // CreateStream refuses a backslash, so the stream is saved under a harmless name of the same
    // length and altered on disk afterwards.
    ASSERT_EQ(S_OK, PutStream(m_root.get(), u"a_b", {1, 2, 3}));
    ASSERT_EQ(S_OK, m_root->Commit(STGC_DEFAULT));
    // The file has to be saved and closed before its bytes are read and changed.
    m_root.Reset();
    const std::string path = Narrow(m_path);
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    // Directory names are stored as little-endian UTF-16, two bytes per character; the final two
    // zeros are the terminator.
    const uint8_t name[] = {'a', 0, '_', 0, 'b', 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(name), std::end(name));
    ASSERT_NE(at, bytes.end());
    // Byte 2 is the low byte of the second character, so this alone turns the underscore into a
    // backslash.
    at[2] = '\\';
    WriteFileBytes(path, bytes);

    ASSERT_EQ(S_OK, StgOpenStorage(m_path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &m_root));
    ASSERT_EQ(ElementNames(m_root.get()), std::vector<std::u16string>{u"a\\b"});
    std::vector<uint8_t> data;
    EXPECT_EQ(S_OK, GetStream(m_root.get(), u"a\\b", data));
    EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3}));
    // A name that is not there and could not be made is still an invalid one.
    Ref<IStream> stream;
    // Lookup comes first: the backslash name above was found, and only a name that matches nothing
    // is judged by the naming rules.
    EXPECT_EQ(STG_E_INVALIDNAME, m_root->OpenStream(u"x\\y", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
}
