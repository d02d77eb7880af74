// Short archives whose lengths or counts are damaged fail with end-of-file
// before the memory they name is taken, whether the file knows its length
// (a memory file) or not (one that lends no length, as the document files).
#include "archive_bytes.h"

#include "address_space_cap.h"

#include "afx/exceptions.h"
#include "textcore/undosegdataarr.h"
#include "textcore/undoseglist.h"
#include "textcore/ustring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>

namespace {

// A memory file of a kind the archive cannot ask for its length.
class CLengthlessFile : public CMemFile {
public:
    using CMemFile::CMemFile;
};

constexpr unsigned long long kCap = 128ULL << 20;

enum { kEndOfFile = 0, kOtherArchiveError = 1, kOutOfMemory = 2, kLoaded = 3 };

int LoadOutcome(const Bytes& bytes, bool bKnownLength, const std::function<void(CArchive&)>& load)
{
    std::unique_ptr<CMemFile> file = bKnownLength ? std::make_unique<CMemFile>() : std::make_unique<CLengthlessFile>();
    file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file->SeekToBegin();
    try {
        CArchive ar(file.get(), CArchive::load);
        load(ar);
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
}

Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DamagedArchiveTest, HugeLengthsInShortArchivesFailWithEndOfFileNotMemory)
{
    // 0xFF 0xFFFE: UTF-16; 0xFF 0xFFFF and 0x3FFFFFFF units (2 GiB).
    const Bytes hugeString{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F};
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> load;
    } cases[] = {
        {"string", Join(hugeString, {'a', 0}),
         [](CArchive& ar) {
             CUString s;
             ar >> s;
         }},
        // One item: paragraph, flags, tag id, segment number, then the text.
        {"segment list", Join(Join({0x01, 0x00}, Bytes(16, 0x00)), Join(hugeString, {'a', 0})),
         [](CArchive& ar) {
             CUndoSegList list;
             list.Serialize(ar);
         }},
        {"segment data array", Join({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01}, Bytes(40, 0x00)),
         [](CArchive& ar) {
             CUndoSegDataArr data;
             data.Serialize(ar);
         }},
    };
    for (const Case& c : cases) {
        for (bool bKnownLength : {true, false}) {
            int outcome = k63test::RunWithAddressSpaceCap(kCap, [&] { return LoadOutcome(c.bytes, bKnownLength, c.load); });
            EXPECT_EQ(outcome, kEndOfFile) << c.name << (bKnownLength ? ", file of known length" : ", lengthless file");
        }
    }
}

} // namespace
