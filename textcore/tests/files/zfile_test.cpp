// CZFile: which container an open writes, what a read delivers (entries,
// gzip and plain files), the error records, and documents through archives.
#include "container_bytes.h"
#include "container_calls.h"

#include "afx/archive.h"
#include "afx/collections.h"
#include "afx/exceptions.h"
#include "textcore/segment.h"
#include "textcore/ustring.h"
#include "textcore/zfile.h"
#include "win/errors.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

// The exclusive share mode is what keeps the reader out in
// ContainerLockedByAWriterIsNotReadAsAPlainFile.
const UINT kCreateReadWrite = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

// Reads until a call delivers 0 bytes. That last call matters: an entry's CRC is tested there, so
// stopping at the expected length would miss some damage.
std::string ReadAll(CFile& file, UINT chunk = 4096)
{
    std::string out;
    std::string buf(chunk, '\0');
    while (UINT n = file.Read(buf.data(), chunk))
        out.append(buf.data(), n);
    return out;
}

// No content means that the file must not exist. Removing a file that is not there is no error, so
// this works from any earlier state.
void Prepare(const std::string& path, const std::optional<std::string>& content)
{
    std::filesystem::remove(path);
    if (content)
        WriteFileBytes(path, *content);
}

// The file stays at path, so callers may use it, the returned bytes or both. gzclose has to come
// first, as it writes out what is still buffered and the trailer.
std::string Gzip(const std::string& plain, const std::string& path)
{
    gzFile gz = gzopen(path.c_str(), "wb");
    gzwrite(gz, plain.data(), static_cast<unsigned>(plain.size()));
    gzclose(gz);
    return ReadFileBytes(path);
}

// Three different texts, so the result shows which entry was written, which kept and which
// replaced.
const std::string kDoc = "the new document";
const std::string kOld = "the old document";
const std::string kSkl = "skeleton";

TEST(ZFileTest, WritingOpensOrCreatesTheRightContainer)
{
    using B = ContainerBuilder;
    const std::string withSkl = B().Entry("skl", kSkl).Entry("-", kOld).Bytes();
    // The length 0 of "skl" hides where "-" starts, so a writer cannot preserve what follows and
    // has to refuse.
    const std::string brokenSkl = B().RawEntry("skl", "", 0).Entry("-", kOld).Bytes();
    // The cases rest on two rules. Create keeps the other entries only when the entry is "-" and
    // the mode is not 'c'; with "sklu" it drops "skl" and "-". Of the mode only the first letter
    // counts, in lower case: "cm" acts as 'c', while "mc" and "C" do not.
    struct Case {
        const char* label;
        std::optional<std::string> before;
        const char* entry;
        const char* mode;
        UINT flags;
        std::optional<std::string> after; // none: Open fails and the file stays as it was
        // Looked at only when Open is expected to fail.
        LONG osError;
    } cases[] = {
        {"'-' created", std::nullopt, "-", NULL, kCreateWrite, B().Entry("-", kDoc).Bytes(), 0},
        {"'-' without create, missing", std::nullopt, NULL, "", CFile::modeWrite, std::nullopt, ERROR_FILE_NOT_FOUND},
        {"'-' over a file that is no container", std::string("plain text"), "-", NULL, kCreateReadWrite,
         B().Entry("-", kDoc).Bytes(), 0},
        {"'-' added behind 'skl'", B().Entry("skl", kSkl).Bytes(), "-", NULL, kCreateWrite,
         B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), 0},
        {"'-' replaced behind 'skl'", withSkl, "-", NULL, kCreateWrite, B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), 0},
        {"empty name is '-'", withSkl, "", NULL, kCreateWrite, B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), 0},
        {"binary flag ignored", withSkl, "-", NULL, kCreateWrite | CFile::typeBinary,
         B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), 0},
        {"'sklu' with create starts afresh", withSkl, "sklu", NULL, kCreateWrite, B().Entry("sklu", kDoc).Bytes(), 0},
        {"'skl' without create replaced", withSkl, "skl", NULL, CFile::modeWrite,
         B().Entry("skl", kDoc).Entry("-", kOld).Bytes(), 0},
        {"mode 'c' starts afresh", withSkl, "-", "c", kCreateWrite, B().Entry("-", kDoc).Bytes(), 0},
        {"mode 'cm' is 'c'", withSkl, "-", "cm", kCreateWrite, B().Entry("-", kDoc).Bytes(), 0},
        {"mode 'mc' is not 'c'", withSkl, "-", "mc", kCreateWrite, B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), 0},
        {"mode 'C' is no letter", withSkl, "-", "C", kCreateWrite, B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), 0},
        {"unfinished entry in front", brokenSkl, "-", NULL, kCreateWrite, std::nullopt, ERROR_BAD_FORMAT},
    };
    const std::string path = TestPath("write.xx");
    for (const Case& c : cases) {
        Prepare(path, c.before);
        CZFile file(c.entry, c.mode);
        CFileException error;
        // With an error record passed in, a failed Open returns FALSE and fills the record instead
        // of raising.
        const BOOL bOpened = file.Open(path.c_str(), c.flags, &error);
        EXPECT_EQ(bOpened, c.after.has_value()) << c.label;
        if (bOpened) {
            file.Write(kDoc.data(), static_cast<UINT>(kDoc.size()));
            file.Close();
            EXPECT_TRUE(ReadFileBytes(path) == *c.after) << c.label;
        } else {
            EXPECT_EQ(error.m_lOsError, c.osError) << c.label;
            // The cause must be the one that belongs to the system error, so code testing either
            // field comes to the same conclusion.
            EXPECT_EQ(error.m_cause, CFileException::OsErrorToException(c.osError)) << c.label;
            EXPECT_EQ(std::string(error.m_strFileName), path) << c.label;
            // A refused open may neither create the file nor remove it.
            EXPECT_EQ(std::filesystem::exists(path), c.before.has_value()) << c.label;
            if (c.before) {
                EXPECT_TRUE(ReadFileBytes(path) == *c.before) << c.label;
            }
        }
    }
}

TEST(ZFileTest, ReadingFallsBackOnlyForFilesThatAreNoContainer)
{
    using B = ContainerBuilder;
    const std::string text = TextLike(20000);
    const std::string gzipped = Gzip(text, TestPath("gz.tmp"));
    // A file with the signature is read as a container or not at all: a missing or unreachable
    // entry is an error and never leads to delivering the raw bytes. Other files are read as gzip
    // or plain, unless the mode starts with 'm'.
    struct Case {
        const char* label;
        std::optional<std::string> content;
        const char* entry;
        const char* mode;
        std::optional<std::string> data; // none: Open fails
        LONG osError;
    } cases[] = {
        {"plain file byte for byte", text, "-", NULL, text, 0},
        {"gzip file decompressed", gzipped, "-", NULL, text, 0},
        {"mode 'm' takes no plain file", text, "-", "m", std::nullopt, ERROR_BAD_FORMAT},
        {"mode 'mc' is 'm'", text, "-", "mc", std::nullopt, ERROR_BAD_FORMAT},
        {"mode 'cm' is not 'm'", text, "-", "cm", text, 0},
        {"mode 'M' is no letter", text, "-", "M", text, 0},
        {"missing file", std::nullopt, "-", NULL, std::nullopt, ERROR_FILE_NOT_FOUND},
        {"entry of a container", B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), "skl", "m", kSkl, 0},
        {"NULL entry is '-'", B().Entry("skl", kSkl).Entry("-", kDoc).Bytes(), NULL, NULL, kDoc, 0},
        {"container lacking the entry", B().Entry("skl", kSkl).Bytes(), "-", NULL, std::nullopt, ERROR_HANDLE_EOF},
        {"unfinished entry in front", B().RawEntry("skl", "", 0).Entry("-", kDoc).Bytes(), "-", NULL, std::nullopt,
         ERROR_BAD_FORMAT},
    };
    const std::string path = TestPath("read.xx");
    for (const Case& c : cases) {
        Prepare(path, c.content);
        CZFile file(c.entry, c.mode);
        CFileException error;
        const BOOL bOpened = file.Open(path.c_str(), CFile::modeRead, &error);
        // An ASSERT, because the branch below uses c.data, which is empty when failure was
        // expected.
        ASSERT_EQ(bOpened, c.data.has_value()) << c.label;
        if (bOpened) {
            EXPECT_TRUE(ReadAll(file) == *c.data) << c.label;
            file.Close();
        } else {
            EXPECT_EQ(error.m_lOsError, c.osError) << c.label;
            EXPECT_EQ(error.m_cause, CFileException::OsErrorToException(c.osError)) << c.label;
        }
    }
}

TEST(ZFileTest, ContainerLockedByAWriterIsNotReadAsAPlainFile)
{
    const std::string path = TestPath("locked.xx");
    WriteFileBytes(path, ContainerBuilder().Entry("-", kOld).Bytes());
    CZFile writer;
    ASSERT_TRUE(writer.Open(path.c_str(), kCreateReadWrite));

    // This reader would accept plain files too. Failing to get at the container must be reported
    // as a sharing violation and not taken to mean that the file is no container.
    CZFile reader;
    CFileException error;
    EXPECT_FALSE(reader.Open(path.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    // Gives up the save, so the lock goes without anything being written.
    writer.Abort();
}

TEST(ZFileTest, OpenFailuresRaiseOrFillTheErrorRecord)
{
    const std::string path = TestPath("missing.xx");
    try {
        // The constructor has no result to report by, so it raises where Open would return FALSE.
        CZFile file(path.c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(std::string(e->m_strFileName), path);
        e->Delete();
    }
    // Access bits 3: refused without a word.
    CZFile file;
    // Preset to a value no failure here would give, so any change to the record would show. The
    // file is missing as well, and since no "not found" is recorded either, the flags are turned
    // down before the file is looked for.
    CFileException error(CFileException::none, 12345);
    EXPECT_FALSE(file.Open(path.c_str(), 3, &error));
    EXPECT_EQ(error.m_lOsError, 12345);
}

// Without a cause any CFileException will do. An exception of another type is not caught here and
// fails the test by itself.
void ExpectThrows(const char* label, const std::function<void()>& call, std::optional<int> cause = std::nullopt)
{
    try {
        call();
        ADD_FAILURE() << label << " did not raise";
    } catch (CFileException* e) {
        if (cause) {
            EXPECT_EQ(e->m_cause, *cause) << label;
        }
        e->Delete();
    }
}

TEST(ZFileTest, WhatEachStateSupports)
{
    char buf[8] = {};
    const std::string path = TestPath("ops.xx");
    {
        CZFile closed;
        // Requests for 0 bytes do nothing even on a closed file; from one byte on they raise.
        EXPECT_EQ(closed.Read(buf, 0), 0u);
        closed.Write(buf, 0);
        // The answer is 1 here and also while writing, reading an entry and reading gzip, so it
        // must not be taken for a size.
        EXPECT_EQ(closed.GetLength(), 1u);
        ExpectThrows("Read when closed", [&] { closed.Read(buf, 1); });
        ExpectThrows("Write when closed", [&] { closed.Write(buf, 1); });
    }
    {
        CZFile writer(path.c_str(), kCreateWrite);
        EXPECT_EQ(writer.GetLength(), 1u);
        // Reports 0 and moves nothing; the reader below shows the same by going on at "cdef".
        EXPECT_EQ(writer.Seek(5, CFile::begin), 0);
        // Offers no buffer of its own, so an archive has to use one it allocates itself.
        EXPECT_EQ(writer.GetBufferPtr(CFile::bufferCheck), 0u);
        ExpectThrows("GetPosition", [&] { writer.GetPosition(); });
        ExpectThrows("Flush", [&] { writer.Flush(); });
        ExpectThrows("SetLength", [&] { writer.SetLength(0); });
        ExpectThrows("LockRange", [&] { writer.LockRange(0, 1); });
        ExpectThrows("UnlockRange", [&] { writer.UnlockRange(0, 1); });
        // The delete only matters if the call wrongly returns a copy, which would otherwise leak.
        ExpectThrows("Duplicate", [&] { delete writer.Duplicate(); });
        ExpectThrows("Read while writing", [&] { writer.Read(buf, 1); });
        // None of the refusals above may have spoilt the entry: this write is what the reader
        // below gets.
        writer.Write("abcdef", 6);
    } // closed by the destructor
    {
        CZFile reader(path.c_str(), CFile::modeRead);
        EXPECT_EQ(reader.Read(buf, 2), 2u);
        EXPECT_EQ(reader.Seek(0, CFile::begin), 0);
        EXPECT_EQ(reader.Read(buf, 8), 4u); // no move: reading goes on where it was
        EXPECT_EQ(std::string(buf, 4), "cdef");
        EXPECT_EQ(reader.GetLength(), 1u);
        ExpectThrows("GetPosition of an entry", [&] { reader.GetPosition(); });
        ExpectThrows("Write while reading an entry", [&] { reader.Write(buf, 1); });
        reader.Close();
        // Closing also clears the stored path.
        EXPECT_EQ(std::string(reader.GetFilePath()), "");
    }
}

TEST(ZFileTest, GzipFilesReadDecompressedWithPositions)
{
    const std::string text = TextLike(50000);
    const std::string path = TestPath("doc.gz");
    Gzip(text, path);
    CZFile file(path.c_str(), CFile::modeRead);
    char buf[100];
    ASSERT_EQ(file.Read(buf, 100), 100u);
    // Positions count decompressed bytes, not bytes of the file on disk.
    EXPECT_EQ(file.GetPosition(), 100u);
    // Unlike an entry, a gzip file really moves: the next read delivers the text from 30,000 on.
    EXPECT_EQ(file.Seek(30000, CFile::begin), 30000);
    ASSERT_EQ(file.Read(buf, 100), 100u);
    EXPECT_EQ(std::string(buf, 100), text.substr(30000, 100));
    // zlib cannot seek from the end of a gzip file; the result is -1 and no exception.
    EXPECT_EQ(file.Seek(0, CFile::end), -1);
    EXPECT_EQ(file.GetLength(), 1u);
    ExpectThrows("Write to a gzip file", [&] { file.Write(buf, 1); }, CFileException::diskFull);
    ExpectThrows("Flush of a gzip file", [&] { file.Flush(); });
    file.Close();
}

TEST(ZFileTest, DamagedGzipFilesRaise)
{
    const std::string text = NoiseLike(50000);
    const std::string gz = Gzip(text, TestPath("whole.gz"));
    std::string flipped = gz;
    flipped[gz.size() / 2] ^= 0x10;
    // Cut in half, short of the last four bytes, and with one bit changed in the middle. In the
    // second all the compressed data is there and only the trailer is incomplete, so the damage
    // shows only to a reader that goes on to the end.
    const std::string cases[] = {gz.substr(0, gz.size() / 2), gz.substr(0, gz.size() - 4), flipped};
    const std::string path = TestPath("damaged.gz");
    for (const std::string& bytes : cases) {
        WriteFileBytes(path, bytes);
        // Outside ExpectThrows, since opening has to succeed: the damage is found while reading.
        CZFile file(path.c_str(), CFile::modeRead);
        ExpectThrows("reading damaged gzip", [&] { ReadAll(file); }, CFileException::invalidFile);
        file.Abort();
    }
}

// A gzip file inflates no further than an entry may: the ceiling is
// lowered here so that the file that passes it stays small.
TEST(ZFileTest, GzipFileInflatingPastTheCeilingRaisesAndSmallerFilesReadWhole)
{
    constexpr size_t kCeiling = 1u << 20;
    const LoweredCeiling lowered(kCeiling);
    const std::string path = TestPath("bomb.gz");
    // Three times the ceiling once inflated, yet small on disk because zeros compress so well.
    std::string zeros(3 * kCeiling, '\0');
    Gzip(zeros, path);
    {
        CZFile file(path.c_str(), CFile::modeRead);
        std::string buf(1u << 16, '\0');
        size_t delivered = 0;
        ExpectThrows("reading past the ceiling", [&] {
            while (UINT n = file.Read(buf.data(), static_cast<UINT>(buf.size())))
                delivered += n;
        }, CFileException::invalidFile);
        // Whatever was delivered before the exception stays within the ceiling.
        EXPECT_LE(delivered, kCeiling);
        // Later reads fail as well.
        ExpectThrows("reading on", [&] { file.Read(buf.data(), 1); }, CFileException::invalidFile);
        file.Abort();
    }
    // Up to the ceiling a gzip file reads whole, and a plain file, which is
    // no larger than it is on disk, reads whole whatever its size.
    zeros.resize(kCeiling);
    Gzip(zeros, path);
    {
        CZFile file(path.c_str(), CFile::modeRead);
        // Sixteen reads of 65,536 bytes reach the ceiling exactly. The seventeenth must find the
        // end of the file and not be taken for an attempt to pass the limit.
        EXPECT_EQ(ReadAll(file, 1u << 16).size(), kCeiling);
    }
    const std::string plain = TextLike(2 * kCeiling);
    WriteFileBytes(path, plain);
    {
        CZFile file(path.c_str(), CFile::modeRead);
        EXPECT_TRUE(ReadAll(file, 1u << 16) == plain);
    }
}

TEST(ZFileTest, AnEntryIsNeverWrittenPastTheCeilingItsReadersHoldTo)
{
    constexpr size_t kCeiling = 1u << 20;
    const LoweredCeiling lowered(kCeiling);
    const std::string path = TestPath("large.xx");
    const std::string old = ContainerBuilder().Entry("-", kOld).Bytes();
    const std::string largest = TextLike(kCeiling);
    Prepare(path, old);
    {
        CZFile file;
        ASSERT_TRUE(file.Open(path.c_str(), kCreateWrite));
        // Fills the entry exactly to the ceiling, so a single further byte is enough to be
        // refused.
        file.Write(largest.data(), static_cast<UINT>(largest.size()));
        ExpectThrows("writing past the ceiling", [&] { file.Write("x", 1); }, CFileException::generic);
        file.Abort();
    }
    // The refused save was aborted, so the old container has to be there unchanged.
    EXPECT_TRUE(ReadFileBytes(path) == old);
    // Up to the ceiling the entry is written, and it reads back whole.
    {
        CZFile file;
        ASSERT_TRUE(file.Open(path.c_str(), kCreateWrite));
        file.Write(largest.data(), static_cast<UINT>(largest.size()));
        file.Close();
    }
    CZFile file(path.c_str(), CFile::modeRead);
    EXPECT_TRUE(ReadAll(file, 1u << 16) == largest);
}

CSegment Segment(LONG para, DWORD flags, LONG tag, LONG segNum, const char16_t* text)
{
    CSegment seg;
    seg.m_nPara = para;
    seg.m_dwFlags = flags;
    seg.m_nTagId = tag;
    seg.m_nSegNum = segNum;
    seg.m_strText = text;
    return seg;
}

struct Document {
    CUString strings[4];
    CList<CSegment, CSegment&> segments;

    // One function for both directions keeps the order the same when storing and loading: the four
    // strings, then the segments.
    void Serialize(CArchive& ar)
    {
        for (CUString& s : strings) {
            if (ar.IsStoring())
                ar << s;
            else
                ar >> s;
        }
        segments.Serialize(ar);
    }
};

// The strings cover the empty case, plain ASCII, characters beyond Latin-1 with one that takes two
// UTF-16 units, and a length the archive cannot buffer whole.
void Fill(Document& doc)
{
    doc.strings[0] = u"";
    doc.strings[1] = u"Hello";
    doc.strings[2] = u"\u00dcbersetzung \u2028 \u4e2d\u6587 \U0001F600";
    doc.strings[3] = CUString(u'x', 70000); // longer than the archive's buffer
    // Named variables are needed because the list takes its elements by non-const reference, which
    // a temporary cannot bind to.
    CSegment a = Segment(1, SEG_TEXT, 0, 1, u"First segment.");
    CSegment b = Segment(1, SEG_TEXT | SEG_BOLD, 7, 2, u"<b>");
    doc.segments.AddTail(a);
    doc.segments.AddTail(b);
}

TEST(ZFileTest, DocumentsRoundTripThroughArchives)
{
    const std::string path = TestPath("doc.xx");
    Document stored;
    Fill(stored);
    {
        CZFile file;
        ASSERT_TRUE(file.Open(path.c_str(), kCreateReadWrite));
        CArchive ar(&file, CArchive::store);
        stored.Serialize(ar);
        // The archive goes first: closing it passes its buffered rest to the file, which then
        // finishes the entry.
        ar.Close();
        file.Close();
    }
    // The entry holds exactly what the archive writes to any other file.
    CMemFile memory;
    {
        // The inner scope makes the archive flush into memory before the length is taken below.
        CArchive ar(&memory, CArchive::store);
        stored.Serialize(ar);
    }
    std::string archiveBytes(memory.GetLength(), '\0');
    // Storing has left the position at the end, where a read would deliver nothing.
    memory.SeekToBegin();
    memory.Read(archiveBytes.data(), static_cast<UINT>(archiveBytes.size()));
    EXPECT_TRUE(ReadFileBytes(path) == ContainerBuilder().Entry("-", archiveBytes).Bytes());

    Document loaded;
    CZFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    loaded.Serialize(ar);
    ar.Close();
    file.Close();
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(loaded.strings[i] == stored.strings[i]) << i;
    // Both lists are walked in step below with only p tested, so the counts have to agree first.
    ASSERT_EQ(loaded.segments.GetCount(), 2);
    POSITION p = loaded.segments.GetHeadPosition();
    POSITION q = stored.segments.GetHeadPosition();
    while (p != NULL) {
        const CSegment& l = loaded.segments.GetNext(p);
        const CSegment& s = stored.segments.GetNext(q);
        EXPECT_TRUE(l == s);
        // Compared on its own, so the check holds whether or not == takes the segment number into
        // account.
        EXPECT_EQ(l.m_nSegNum, s.m_nSegNum);
    }
}

TEST(ZFileTest, DamagedEntryRaisesThroughTheArchive)
{
    Document stored;
    Fill(stored);
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        stored.Serialize(ar);
    }
    std::string plain(memory.GetLength(), '\0');
    memory.SeekToBegin();
    memory.Read(plain.data(), static_cast<UINT>(plain.size()));
    std::string z = ZlibLevel1(plain);
    // Some bits change nothing a reader could see: take one zlib notices.
    std::string flipped;
    // Starts a third of the way in and flips one bit at a time, each time in a fresh copy, until
    // uncompress rejects the stream.
    for (size_t at = z.size() / 3; at < z.size(); ++at) {
        flipped = z;
        flipped[at] ^= 0x04;
        std::string out(plain.size() + 100, '\0');
        // Holds the room available on the way in and the length produced on the way out, so it is
        // set anew for each attempt.
        uLongf outLength = static_cast<uLongf>(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLength,
                       reinterpret_cast<const Bytef*>(flipped.data()), static_cast<uLong>(flipped.size())) != Z_OK)
            break;
    }
    // Three kinds of damage: a stream zlib rejects, a stream lacking its last 10 bytes, and a
    // sound stream whose stored CRC is off by one. In the last the text itself is right, and only
    // the check at the entry's end can tell.
    const std::string cases[] = {
        ContainerBuilder().RawEntry("-", flipped, Crc32(plain)).Bytes(),
        ContainerBuilder().RawEntry("-", z.substr(0, z.size() - 10), Crc32(plain)).Bytes(),
        ContainerBuilder().RawEntry("-", z, Crc32(plain) + 1).Bytes(),
    };
    const std::string path = TestPath("damaged.xx");
    for (const std::string& bytes : cases) {
        WriteFileBytes(path, bytes);
        // The open succeeds for each of these, as only the data or its checksum is damaged and the
        // entry can still be found.
        CZFile file(path.c_str(), CFile::modeRead);
        Document loaded;
        // bytes refers into the array, so its address less the start gives the number of the case.
        ExpectThrows(("loading a damaged document " + std::to_string(&bytes - cases)).c_str(), [&] {
            CArchive ar(&file, CArchive::load);
            loaded.Serialize(ar);
            // Only buffered input is dropped here; file stays open and can be read on to its end.
            ar.Close();
            // Damage behind what the loader needed shows by the entry's end.
            ReadAll(file);
        }, CFileException::invalidFile);
    }
}

} // namespace
