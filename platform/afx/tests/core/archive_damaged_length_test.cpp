// A damaged length or count in a short archive fails with end-of-file
// without first taking the memory it names: from a file that knows its
// length the archive checks what is left, from one that does not it grows
// as the bytes arrive.
#include "archive_fixture.h"

#include "address_space_cap.h"

#include <array>
#include <new>

namespace {

// Elements of 64 bytes, archived as raw bytes.
struct Record64 {
    std::array<BYTE, 64> bytes;
};

// 128 MiB more than the test program has: far below what the damaged
// lengths name (1 to 2 GiB).
constexpr unsigned long long kCap = 128ULL << 20;

struct DamagedArchive {
    const char* name;
    Bytes bytes;
    std::function<void(CArchive&)> load;
};

std::vector<DamagedArchive> DamagedArchives()
{
    return {
        {"string of 0x3FFFFFFF bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 'b', 'c'},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"UTF-16 string of 0x3FFFFFFF units", {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F, 'a', 'b'},
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"array of 16,777,216 records", Concat({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}, Bytes(40, 0x11)),
         [](CArchive& ar) {
             CArray<Record64, Record64&> records;
             records.Serialize(ar);
         }},
        {"list of 16,777,216 strings", Concat({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}, Bytes(8, 0x01)),
         [](CArchive& ar) {
             CList<CString, CString&> strings;
             strings.Serialize(ar);
         }},
    };
}

using ArchiveDamagedLengthTest = ArchiveTest;

TEST_P(ArchiveDamagedLengthTest, ShortArchivesWithHugeLengthsFailWithEndOfFileNotMemory)
{
    enum { kEndOfFile = 0, kOtherArchiveError = 1, kOutOfMemory = 2, kLoaded = 3 };
    for (const DamagedArchive& damaged : DamagedArchives()) {
        int result = k63test::RunWithAddressSpaceCap(kCap, [&] {
            try {
                Load(damaged.bytes, damaged.load);
            } catch (CArchiveException* e) {
                int cause = e->m_cause;
                e->Delete();
                return cause == CArchiveException::endOfFile ? kEndOfFile : kOtherArchiveError;
            } catch (CMemoryException* e) {
                e->Delete();
                return kOutOfMemory;
            } catch (const std::bad_alloc&) {
                return kOutOfMemory;
            }
            return kLoaded;
        });
        EXPECT_EQ(result, kEndOfFile) << damaged.name;
    }
}

TEST_P(ArchiveDamagedLengthTest, WholeLengthsStillLoad)
{
    const std::string text(100000, 'x');
    Bytes bytes = Store([&](CArchive& ar) { ar << CString(text.c_str()); });
    CString loaded;
    Load(bytes, [&](CArchive& ar) { ar >> loaded; });
    EXPECT_EQ(std::string(static_cast<LPCSTR>(loaded)), text);

    CArray<Record64, Record64&> records;
    records.SetSize(20000);
    for (int i = 0; i < records.GetSize(); ++i)
        records[i].bytes.fill(static_cast<BYTE>(i));
    bytes = Store([&](CArchive& ar) { records.Serialize(ar); });
    CArray<Record64, Record64&> back;
    Load(bytes, [&](CArchive& ar) { back.Serialize(ar); });
    ASSERT_EQ(back.GetSize(), 20000);
    EXPECT_EQ(back[19999].bytes[0], static_cast<BYTE>(19999));
}

INSTANTIATE_TEST_SUITE_P(Files, ArchiveDamagedLengthTest, testing::Values(FileKind::Direct, FileKind::OwnBuffer),
                         FileKindName);

} // namespace
