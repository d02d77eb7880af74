// CTTDFile: document parts read and written in either container, the order
// in which the containers are tried, errors while opening, and the
// operations without an inner file.
#include "textcore/ttdfile.h"

#include <gtest/gtest.h>

#include <functional>

#include "com/ole_exceptions.h"
#include "docfiles_test_support.h"
#include "textcore/docfile.h"
#include "textcore/zarchive.h"
#include "textcore/zfile.h"
#include "win/errors.h"

using namespace docfiles_test;

namespace {

constexpr UINT kCreate = CFile::modeCreate | CFile::modeWrite;

const std::vector<std::u16string> kContents = {u"First segment", u"\u00e9t\u00e9"};
const std::vector<std::u16string> kSkeleton = {u"<skl>"};
const std::vector<std::u16string> kUnicodeSkeleton = {u"<sklu>", u"\u65e5\u672c"};

// Writes through CZFile directly, so the container is an archive whatever the path's extension. A
// failed ASSERT returns from this helper only, and the calling test goes on.
void WriteArchiveEntry(const std::string& path, const char* entry, UINT flags,
                       const std::vector<std::u16string>& values)
{
    CZFile file(entry, "");
    ASSERT_TRUE(file.Open(path.c_str(), flags));
    StoreStrings(file, values);
    file.Close();
}

// The compound-file counterpart, with the part placed in the "Doc" storage whatever the path's
// extension.
void WriteWorkflowEntry(const std::string& path, const char* entry, const std::vector<std::u16string>& values)
{
    CDocFile file(entry, NULL);
    ASSERT_TRUE(file.Open(path.c_str(), "Doc", kCreate));
    StoreStrings(file, values);
    file.Close();
}

// A failed open comes back as a marker string, so the caller's comparison fails and shows it. The
// count has to be known beforehand, since LoadStrings reads exactly that many values.
std::vector<std::u16string> ReadPart(const std::string& path, const char* entry, const char* mode, size_t count)
{
    CTTDFile file(entry, mode);
    if (!file.Open(path.c_str(), kRead))
        return {u"<cannot open>"};
    std::vector<std::u16string> values = LoadStrings(file, count);
    file.Close();
    return values;
}

} // namespace

TEST(TTDFile, OnlyTheLastExtensionTtdMakesAWorkflowPath)
{
    // The comparison ignores case and looks only behind the last dot of the file name:
    // "doc.ttd.bak" ends in "bak", and in "dir.ttd/doc" the dot belongs to a folder. Both kinds of
    // slash end a folder name.
    const struct {
        const char* path;
        BOOL workflow;
    } cases[] = {
        {"doc.ttd", TRUE},       {"DOC.TTD", TRUE},    {"/tmp/x/Doc.TtD", TRUE}, {"c:\\docs\\a.ttd", TRUE},
        {"doc.ttd.bak", FALSE},  {"doc.ttdx", FALSE},  {"doc.ttx", FALSE},       {"doc", FALSE},
        {"dir.ttd/doc", FALSE},  {"dir.ttd\\doc", FALSE}, {"", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.workflow, CTTDFile::IsWorkflowPath(c.path)) << c.path;
}

// The exchange code copies "-", "skl" and "sklu" with mode "m" from either
// kind of document.
TEST(TTDFile, DocumentPartsRoundTripInBothContainers)
{
    const std::string workflow = TestPath("workflow.ttd");
    WriteWorkflowEntry(workflow, "-", kContents);
    const std::string archive = TestPath("archive.tmd");
    // The order matters for the archive: "skl" comes first because its round creates the container
    // that the other two are added to.
    for (const auto& [entry, values] : {std::pair{"skl", kSkeleton}, std::pair{"sklu", kUnicodeSkeleton},
                                        std::pair{"-", kContents}}) {
        SCOPED_TRACE(entry);
        if (std::string(entry) != "-") { // the workflow document has "-" already
            CTTDFile file(entry);
            // In a compound file, modeCreate replaces no more than the named part: "-" and the
            // parts of earlier rounds are still there in the checks below.
            ASSERT_TRUE(file.Open(workflow.c_str(), kCreate));
            StoreStrings(file, values);
            file.Close();
        }
        // A named entry with modeCreate starts a fresh archive container.
        CTTDFile file(entry);
        // Only the first round creates. Another kCreate here would start the archive afresh and
        // lose the entries already in it.
        ASSERT_TRUE(file.Open(archive.c_str(), std::string(entry) == "skl" ? kCreate : UINT(CFile::modeWrite)));
        StoreStrings(file, values);
        file.Close();
    }
    EXPECT_EQ((std::vector<std::string>{"Doc"}), ElementNames(workflow));
    // The part "-" is stored under the name "Contents". It was written first but is listed last,
    // because compound-file directories order names by length before comparing letters.
    EXPECT_EQ((std::vector<std::string>{"skl", "sklu", "Contents"}), ElementNames(workflow, "Doc"));
    for (const std::string& path : {workflow, archive}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(kContents, ReadPart(path, "-", "m", kContents.size()));
        EXPECT_EQ(kSkeleton, ReadPart(path, "skl", "m", kSkeleton.size()));
        EXPECT_EQ(kUnicodeSkeleton, ReadPart(path, "sklu", "m", kUnicodeSkeleton.size()));
    }
}

// Each path is tried in its own container first and in the other second.
TEST(TTDFile, ReadingFallsBackToTheOtherContainer)
{
    // Both names contradict their contents, so the container tried first cannot read the file and
    // each success comes from the second attempt.
    const std::string archiveAsTtd = TestPath("archive.ttd");
    WriteArchiveEntry(archiveAsTtd, "-", kCreate, kContents);
    const std::string workflowAsOther = TestPath("workflow.bin");
    WriteWorkflowEntry(workflowAsOther, "-", kContents);

    EXPECT_EQ(kContents, ReadPart(archiveAsTtd, "-", "m", kContents.size()));
    EXPECT_EQ(kContents, ReadPart(workflowAsOther, "-", "m", kContents.size()));

    // Without 'm' the archive attempt reads the compound file as plain bytes.
    CTTDFile plain;
    ASSERT_TRUE(plain.Open(workflowAsOther.c_str(), kRead));
    unsigned char signature[4] = {};
    // Compound files begin with the bytes D0 CF 11 E0. Seeing them here shows that the file came
    // through unparsed.
    EXPECT_EQ(4u, plain.Read(signature, 4));
    EXPECT_EQ(0xD0, signature[0]);
    EXPECT_EQ(0xCF, signature[1]);
}

// All attempts failed: the record holds what the last failed attempt left.
TEST(TTDFile, FailedOpenReportsTheLastAttempt)
{
    // Both archives hold only "-", so the container is sound and just the requested "skl" is
    // absent.
    const std::string archive = TestPath("noskeleton.tmd");
    WriteArchiveEntry(archive, "-", kCreate, kContents);
    const std::string archiveAsTtd = TestPath("noskeleton.ttd");
    WriteArchiveEntry(archiveAsTtd, "-", kCreate, kContents);
    const std::string missing = TestPath("missing.ttd");
    // The same content under two extensions must give the same cause and system error, although
    // the containers are tried in a different order.
    const struct {
        const char* label;
        std::string path;
        int cause;
        LONG osError;
    } cases[] = {
        {"archive without skeleton", archive, CFileException::endOfFile, ERROR_HANDLE_EOF},
        {"archive without skeleton, as .ttd", archiveAsTtd, CFileException::endOfFile, ERROR_HANDLE_EOF},
        {"missing file", missing, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CTTDFile file("skl", "m");
        // The record starts with no cause and system error -1, so the values checked below must
        // have been filled in by Open.
        CFileException error(CFileException::none, -1, NULL);
        EXPECT_FALSE(file.Open(c.path.c_str(), kRead, &error));
        EXPECT_EQ(c.cause, error.m_cause);
        EXPECT_EQ(c.osError, error.m_lOsError);
        EXPECT_STREQ(c.path.c_str(), error.m_strFileName);
    }
    try {
        // The opening constructor has no record to fill, so it raises the failure. The exception
        // is a heap object, and whoever catches it has to call Delete.
        CTTDFile file(missing.c_str(), kRead);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::fileNotFound, e->m_cause);
        EXPECT_STREQ(missing.c_str(), e->m_strFileName);
        e->Delete();
    }
}

namespace {

// A container file whose every write fails as on a full disk.
class CFullDiskFile : public CFile {
public:
    // The name "full" is not a real path. Finding it in a caught or recorded exception shows that
    // the error came from this Write.
    void Write(const void*, UINT) override { AfxThrowFileException(CFileException::diskFull, ERROR_DISK_FULL, "full"); }
};

// Has the shape ZStreamSetNewFileProc expects, so the container code gets its file object from
// here. Opening still works as in CFile; the first write is what fails.
CFile* NewFullDiskFile()
{
    return new CFullDiskFile;
}

} // namespace

// A file exception of an inner file ends the attempts: reported through the
// record when there is one, raised anew otherwise.
TEST(TTDFile, FileExceptionWhileOpeningEndsTheAttempts)
{
    const std::string path = TestPath("full.tmd");
    // The hook outlasts this test unless it is put back below. The checks in between are EXPECT
    // ones, which do not return early, so the restoring line is reached.
    const ZStreamNewFileProc previous = ZStreamSetNewFileProc(NewFullDiskFile);
    CTTDFile withRecord("skl");
    CFileException error(CFileException::none, -1, NULL);
    EXPECT_FALSE(withRecord.Open(path.c_str(), kCreate, &error));
    EXPECT_EQ(CFileException::diskFull, error.m_cause);
    EXPECT_EQ(ERROR_DISK_FULL, error.m_lOsError);
    // The inner exception's own file name is kept and not replaced by the path given to Open.
    EXPECT_STREQ("full", error.m_strFileName);
    CTTDFile withoutRecord("skl");
    try {
        withoutRecord.Open(path.c_str(), kCreate);
        ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::diskFull, e->m_cause);
        EXPECT_EQ(ERROR_DISK_FULL, e->m_lOsError);
        e->Delete();
    }
    ZStreamSetNewFileProc(previous);
    // With kCreate, an attempt at the other container would have left a compound file at this
    // path, so its absence shows that the attempts stopped.
    EXPECT_NE(S_OK, StgIsStorageFile(Wide(path).c_str())) << "the compound-file attempt ran";
}

// Writing under ".ttd" into an archive container: the compound-file layer
// refuses the file with its own exception, which Open lets through.
TEST(TTDFile, WritingAnArchiveNamedTtdRaisesCantConvert)
{
    const std::string path = TestPath("archive.ttd");
    WriteArchiveEntry(path, "-", kCreate, kContents);
    // Two ways in: Open with a record, and the opening constructor. Both must raise, since the
    // record takes only file exceptions and this one is a COleException.
    const std::function<void()> opens[] = {
        [&] {
            CTTDFile file("skl");
            CFileException error(CFileException::none, -1, NULL);
            file.Open(path.c_str(), kCreate, &error);
        },
        [&] { CTTDFile file(path.c_str(), kCreate); },
    };
    for (const auto& open : opens) {
        try {
            open();
            ADD_FAILURE() << "no exception";
        } catch (COleException* e) {
            EXPECT_EQ(OLE_E_CANTCONVERT, e->m_sc);
            e->Delete();
        }
    }
    // Both opens asked for modeCreate, yet the refusal came before anything was overwritten, so
    // the old entry still reads in full.
    EXPECT_EQ(kContents, ReadPart(path, "-", "m", kContents.size()));
}

// Three states are compared: never opened, open, and opened then closed. Calls that need no inner
// file must answer alike in all of them; the others must raise a file exception with an empty file
// name.
TEST(TTDFile, SequentialOperationsInEveryState)
{
    const std::string path = TestPath("states.ttd");
    WriteWorkflowEntry(path, "-", kContents);
    CTTDFile none;
    CTTDFile open(NULL, "m");
    ASSERT_TRUE(open.Open(path.c_str(), kRead));
    EXPECT_STREQ("", open.GetFileName()); // the inner file keeps the name
    CTTDFile closed;
    ASSERT_TRUE(closed.Open(path.c_str(), kRead));
    closed.Close();
    for (CTTDFile* file : {&none, &open, &closed}) {
        // The answers are fixed and say nothing about the content: the length is 1 and Seek
        // returns -1 even for the open file.
        EXPECT_EQ(1u, file->GetLength());
        EXPECT_EQ(-1, file->Seek(0, CFile::begin));
        EXPECT_EQ(0u, file->GetBufferPtr(CFile::bufferCheck));
        char buffer[1];
        // Zero-byte transfers return without touching an inner file, so they do not raise even
        // where none exists.
        EXPECT_EQ(0u, file->Read(buffer, 0));
        file->Write("x", 0);
    }
    none.Flush();
    none.Abort();
    none.Close();

    // Clears the last error so that nothing left over can reach the exceptions. The -1 expected
    // below is the CFileException default for no system error.
    SetLastError(0);
    char buffer[1];
    // Read and Write raise for want of an inner file, and with different causes. The other five
    // are called on the open file, so they raise even when there is one.
    const struct {
        const char* label;
        std::function<void()> call;
        int cause;
        LONG osError;
    } raising[] = {
        {"Read without inner file", [&] { none.Read(buffer, 1); }, CFileException::generic, -1},
        {"Write without inner file", [&] { none.Write("x", 1); }, CFileException::invalidFile, -1},
        {"GetPosition", [&] { open.GetPosition(); }, CFileException::generic, -1},
        {"SetLength", [&] { open.SetLength(0); }, CFileException::generic, -1},
        {"LockRange", [&] { open.LockRange(0, 1); }, CFileException::generic, -1},
        {"UnlockRange", [&] { open.UnlockRange(0, 1); }, CFileException::generic, -1},
        {"Duplicate", [&] { delete open.Duplicate(); }, CFileException::generic, -1},
    };
    for (const auto& r : raising) {
        SCOPED_TRACE(r.label);
        try {
            r.call();
            ADD_FAILURE() << "no exception";
        } catch (CFileException* e) {
            EXPECT_EQ(r.cause, e->m_cause);
            EXPECT_EQ(r.osError, e->m_lOsError);
            EXPECT_STREQ("", e->m_strFileName);
            e->Delete();
        }
    }
    // ThrowFileException builds its exception from the thread's last error: ERROR_ACCESS_DENIED
    // becomes the accessDenied cause, and the code itself is kept in m_lOsError.
    SetLastError(ERROR_ACCESS_DENIED);
    try {
        open.ThrowFileException();
    } catch (CFileException* e) {
        EXPECT_EQ(CFileException::accessDenied, e->m_cause);
        EXPECT_EQ(ERROR_ACCESS_DENIED, e->m_lOsError);
        e->Delete();
    }
    EXPECT_STREQ("CTTDFile", open.GetRuntimeClass()->m_lpszClassName);
}

// A second Open drops the first inner file, open or not.
TEST(TTDFile, SecondOpenReplacesTheInnerFile)
{
    // The two files hold different words, so the value read back tells which inner file is in use.
    const std::string archive = TestPath("first.tmd");
    WriteArchiveEntry(archive, "-", kCreate, {u"archive"});
    const std::string workflow = TestPath("second.ttd");
    WriteWorkflowEntry(workflow, "-", {u"workflow"});
    CTTDFile file(NULL, "m");
    ASSERT_TRUE(file.Open(archive.c_str(), kRead));
    // There is no Close in between: Open itself has to let go of the archive.
    ASSERT_TRUE(file.Open(workflow.c_str(), kRead));
    EXPECT_EQ(std::vector<std::u16string>{u"workflow"}, LoadStrings(file, 1));
    file.Close();
    // The archive is no longer held open: a writer may replace it.
    WriteArchiveEntry(archive, "-", kCreate, {u"rewritten"});
    // A failed Open leaves no inner file behind.
    EXPECT_FALSE(file.Open(TestPath("none.ttd").c_str(), kRead));
    char byte;
    try {
        // One byte is the least that shows the missing inner file, since a zero-byte read succeeds
        // without one.
        file.Read(&byte, 1);
        ADD_FAILURE() << "read without an inner file";
    } catch (CFileException* e) {
        e->Delete();
    }
}
