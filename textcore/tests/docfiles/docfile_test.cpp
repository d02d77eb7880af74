// CDocFile: streams of workflow containers through the framework's archives,
// the choice of sub-storage and stream, open failures, commits, and the
// operations a sequential file does not offer.
#include "textcore/docfile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>
#include <map>

#include "com/ole_exceptions.h"
#include "docfiles_test_support.h"
#include "win/errors.h"

using namespace docfiles_test;

namespace {

// Checks CDocFile against compound files on disk, from opening through reading and writing to the
// commit. Most tests build a file with MakeCompoundFile, open it through CDocFile and then look at
// the result with StreamBytes, ElementNames or AllStreams. WriteEntry and ReadEntry do the same
// for lists of strings stored through archives. A writer changes the file only in Close, so
// contents are compared after it. Tests that need a file size limit or a user without privileges
// run their steps in a child process, which reports a failure as text and success as an empty
// string.
constexpr UINT kWrite = CFile::modeCreate | CFile::modeWrite;

// Writes one entry of a document through a CDocFile.
bool WriteEntry(const std::string& path, const char* entry, const char* subStorage,
                const std::vector<std::u16string>& values, const char* mode = NULL)
{
    CDocFile file(entry, mode);
    if (!file.Open(path.c_str(), subStorage, kWrite))
        return false;
    StoreStrings(file, values);
    // This commits the values; without it the file would keep its former contents.
    file.Close();
    return true;
}

std::vector<std::u16string> ReadEntry(const std::string& path, const char* entry, const char* subStorage,
                                      size_t count)
{
    CDocFile file(entry, "m");
    // A failed open gives one marker value, so that the caller's comparison fails with a readable
    // text.
    if (!file.Open(path.c_str(), subStorage, kRead))
        return {u"<cannot open>"};
    std::vector<std::u16string> values = LoadStrings(file, count);
    file.Close();
    return values;
}

} // namespace

TEST(DocFile, DocumentStreamsRoundTripThroughArchives)
{
    const std::string path = TestPath("round.ttd");
    const std::vector<std::u16string> contents = {u"Segment one", u"", u"\u00e9t\u00e9 \u65e5\u672c"};
    const std::vector<std::u16string> skl = {u"<skeleton>"};
    const std::vector<std::u16string> sklu = {u"unicode skeleton", u"\u2028"};
    // The three writers open the same path one after the other. Each must leave the streams of
    // those before it in place, or the reads below would fail.
    ASSERT_TRUE(WriteEntry(path, "-", "Doc", contents));
    ASSERT_TRUE(WriteEntry(path, "skl", "Doc", skl));
    ASSERT_TRUE(WriteEntry(path, "sklu", "Doc", sklu));

    EXPECT_EQ((std::vector<std::string>{"Doc"}), ElementNames(path));
    // No sub-storage is named here, so the reader takes the first one, and "Doc" is the only one
    // there is.
    EXPECT_EQ(contents, ReadEntry(path, "-", NULL, contents.size()));
    EXPECT_EQ(skl, ReadEntry(path, "skl", NULL, skl.size()));
    EXPECT_EQ(sklu, ReadEntry(path, "sklu", "Doc", sklu.size()));
}

TEST(DocFile, EntryNameChoosesTheStream)
{
    // NULL, an empty name and "-" all stand for the stream "Contents"; the other names are used as
    // they are.
    const struct {
        const char* entry;
        const char* stream;
    } cases[] = {{NULL, "Contents"}, {"", "Contents"}, {"-", "Contents"}, {"skl", "skl"}, {"sklu", "sklu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry ? c.entry : "NULL");
        const std::string path = TestPath("entry.ttd");
        // "Doc" is made in advance because a writer that names no sub-storage needs an element in
        // the root to go into; with an empty root the open fails.
        MakeCompoundFile(path, {{"Doc", {}}});
        CDocFile file(c.entry, NULL);
        ASSERT_TRUE(file.Open(path.c_str(), NULL, kWrite));
        file.Write("data", 4);
        file.Close();
        EXPECT_EQ("data", StreamBytes(path, "Doc", c.stream));
        // A single element shows that writing "skl" did not also create a "Contents" stream.
        EXPECT_EQ(1u, ElementNames(path, "Doc").size());
    }
}

// Reading takes the first element the root lists unless a sub-storage is named.
TEST(DocFile, ReadingUsesTheFirstOrTheNamedSubStorage)
{
    const std::string path = TestPath("two.ttd");
    MakeCompoundFile(path, {{"First", {{"Contents", "1"}}}, {"Second", {{"Contents", "2"}}}});
    // The order in which the root lists its elements is asked for, not assumed, and the expected
    // byte of the unnamed case follows from it.
    const std::vector<std::string> names = ElementNames(path);
    ASSERT_EQ(2u, names.size());
    const struct {
        const char* subStorage;
        std::string expected;
    } cases[] = {{NULL, names[0] == "First" ? "1" : "2"}, {"First", "1"}, {"Second", "2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subStorage ? c.subStorage : "NULL");
        CDocFile file;
        ASSERT_TRUE(file.Open(path.c_str(), c.subStorage, kRead));
        char byte = 0;
        EXPECT_EQ(1u, file.Read(&byte, 1));
        EXPECT_EQ(c.expected, std::string(1, byte));
        // The stream holds one byte, so the second read is at the end and gives 0 without raising.
        EXPECT_EQ(0u, file.Read(&byte, 1));
    }
}

TEST(DocFile, FailedOpensFillTheErrorRecordOnlyForAMissingRoot)
{
    const std::string compound = TestPath("doc.ttd");
    MakeCompoundFile(compound, {{"Doc", {{"Contents", "x"}}}});
    const std::string emptyRoot = TestPath("empty.ttd");
    MakeCompoundFile(emptyRoot, {});
    const std::string plain = TestPath("plain.txt");
    WriteFileBytes(plain, "plain text");
    const std::string missing = TestPath("missing.ttd");
    // The rows give the record expected after each failed open. Only the missing file sets a
    // cause; the others leave the starting values. "access 3" joins modeWrite (1) and
    // modeReadWrite (2) into a value that is neither mode.
    const struct {
        const char* label;
        std::string path;
        const char* entry;
        const char* subStorage;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {"access 3", compound, NULL, NULL, CFile::modeWrite | CFile::modeReadWrite, CFileException::none, -1},
        {"reading a plain file", plain, NULL, NULL, kRead, CFileException::none, -1},
        {"reading a missing file", missing, NULL, NULL, kRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
        {"reading a missing sub-storage", compound, NULL, "Other", kRead, CFileException::none, -1},
        {"reading a missing stream", compound, "skl", NULL, kRead, CFileException::none, -1},
        {"writing into a root without elements", emptyRoot, NULL, NULL, kWrite, CFileException::none, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CDocFile file(c.entry, "m");
        // The record starts with values that a reported failure would replace, so an untouched
        // record can be told from a filled one.
        CFileException error(CFileException::none, -1, NULL);
        EXPECT_FALSE(file.Open(c.path.c_str(), c.subStorage, c.flags, &error));
        EXPECT_EQ(c.cause, error.m_cause);
        EXPECT_EQ(c.osError, error.m_lOsError);
        EXPECT_STREQ(c.cause == CFileException::none ? "" : c.path.c_str(), error.m_strFileName);
    }
    // The refused write into the empty root must not have left a new element behind.
    EXPECT_EQ((std::vector<std::string>{}), ElementNames(emptyRoot)) << "a failed open committed something";
}

TEST(DocFile, OpeningConstructorRaisesWhatOpenReported)
{
    const struct {
        const char* label;
        std::string path;
        int cause;
        LONG osError;
        std::string name;
    } cases[] = {
        {"missing file", TestPath("nothing.ttd"), CFileException::fileNotFound, ERROR_FILE_NOT_FOUND,
         TestPath("nothing.ttd")},
        {"nothing reported", TestPath("other.ttd"), CFileException::none, -1, ""},
    };
    // Here the file exists but the open still fails without filling the record, so the exception
    // carries the cause none, the error -1 and no name.
    MakeCompoundFile(TestPath("other.ttd"), {{"Doc", {}}}); // no "Contents" stream
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            // With three arguments the first is the path to open, not an entry name as in the
            // two-argument form. A constructor cannot return FALSE, so a failure has to raise.
            CDocFile file(c.path.c_str(), NULL, kRead);
            ADD_FAILURE() << "no exception";
        } catch (CFileException* e) {
            EXPECT_EQ(c.cause, e->m_cause);
            EXPECT_EQ(c.osError, e->m_lOsError);
            EXPECT_STREQ(c.name.c_str(), e->m_strFileName);
            // Framework exceptions are thrown as pointers, and whoever catches one for good must
            // delete it.
            e->Delete();
        }
    }
}

// Nothing reaches the file unless a writer's Close commits it.
TEST(DocFile, OnlyAWritersCloseChangesTheFile)
{
    const std::string path = TestPath("commit.ttd");
    MakeCompoundFile(path, {{"Doc", {{"Contents", "old"}}}});
    // The whole file is kept for comparison, so even a change outside the stream by the reader's
    // Close would show.
    const std::vector<unsigned char> before = ReadFileBytes(path);
    {
        CDocFile reader;
        ASSERT_TRUE(reader.Open(path.c_str(), NULL, kRead));
        reader.Close();
    }
    EXPECT_EQ(before, ReadFileBytes(path));
    {
        CDocFile writer;
        ASSERT_TRUE(writer.Open(path.c_str(), NULL, kWrite));
        writer.Write("new", 3);
        // After Abort the following Close has nothing to commit, and "old" stays.
        writer.Abort();
        writer.Close();
    }
    EXPECT_EQ("old", StreamBytes(path, "Doc", "Contents"));
    {
        CDocFile writer;
        ASSERT_TRUE(writer.Open(path.c_str(), NULL, kWrite));
        writer.Write("new", 3);
        // The writer is still open at this point, so its data must not be visible in the file yet.
        EXPECT_EQ("old", StreamBytes(path, "Doc", "Contents"));
        writer.Close();
    }
    EXPECT_EQ("new", StreamBytes(path, "Doc", "Contents"));
}

// A commit that fails raises from Close once both storages are given back.
TEST(DocFile, FailedCommitRaisesFromClose)
{
    const std::string path = TestPath("full.ttd");
    MakeCompoundFile(path, {{"Doc", {{"Contents", "old"}}}});
    const std::vector<unsigned char> before = ReadFileBytes(path);
    // The signal setting and the size limit hold for a whole process, and a lowered hard limit
    // cannot be raised again without privileges. In a child they end with it and leave the other
    // tests alone.
    const ChildResult result = RunInChild([&]() -> std::string {
        // Passing the limit sends SIGXFSZ, which would end the process by default. Ignored, it
        // lets the write fail with an error that Close can turn into an exception.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is the present size of the file, so the 300000 bytes written below cannot fit.
        const rlimit limit{before.size(), before.size()}; // no file may grow
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return "setrlimit";
        CDocFile writer;
        if (!writer.Open(path.c_str(), NULL, kWrite))
            return "open";
        // Writing itself is expected to pass; the failure has to come from the commit in Close.
        const std::string big(300000, 'x');
        writer.Write(big.data(), static_cast<UINT>(big.size()));
        try {
            writer.Close();
            return "Close did not raise";
        } catch (CFileException* e) {
            const bool diskFull = e->m_cause == CFileException::diskFull && e->m_lOsError == ERROR_DISK_FULL;
            e->Delete();
            if (!diskFull)
                return "not a disk-full exception";
        }
        // A second Close after the failed one must not raise again; an exception here would not be
        // caught in this function.
        writer.Close(); // nothing is left to commit
        // Opening the same path again succeeds only if the failed writer let go of the file.
        CDocFile reader;
        if (!reader.Open(path.c_str(), NULL, kRead))
            return "the storages were not given back";
        return "";
    }, false);
    ASSERT_TRUE(result.ran);
    EXPECT_EQ("", result.failure);
    // The failed commit must leave the former contents readable.
    EXPECT_EQ("old", StreamBytes(path, "Doc", "Contents"));
}

TEST(DocFile, CreateModeStartsANewFile)
{
    const std::string path = TestPath("create.ttd");
    MakeCompoundFile(path, {{"Old", {{"Contents", "old"}}}});
    // With the mode "c" the writer starts a new root, so "Old" is gone. Writers without it keep
    // the elements that are already there.
    ASSERT_TRUE(WriteEntry(path, "-", "New", {u"fresh"}, "c"));
    EXPECT_EQ((std::vector<std::string>{"New"}), ElementNames(path));
}

TEST(DocFile, WritingIntoAFileThatIsNoCompoundFileRaisesCantConvert)
{
    const std::string path = TestPath("plain.doc");
    WriteFileBytes(path, "not a compound file");
    CDocFile file;
    try {
        // A writer refuses a plain file by raising an OLE exception, while a reader of such a file
        // only gets FALSE from Open.
        file.Open(path.c_str(), "Doc", kWrite);
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(OLE_E_CANTCONVERT, e->m_sc);
        e->Delete();
    }
    EXPECT_EQ(std::vector<unsigned char>(std::begin("not a compound file"), std::end("not a compound file") - 1),
              ReadFileBytes(path));
}

// GetLength 1, Seek -1 and no direct buffer, open or not; the rest raises
// the file exception of the thread's last system error.
TEST(DocFile, SequentialFileOperationsOnly)
{
    const std::string path = TestPath("ops.ttd");
    MakeCompoundFile(path, {{"Doc", {{"Contents", "abc"}}}});
    // One file was never opened and the other is open for reading; the calls in the loop must
    // answer both alike.
    CDocFile closed;
    CDocFile open;
    ASSERT_TRUE(open.Open(path.c_str(), NULL, kRead));
    for (CDocFile* file : {&closed, &open}) {
        EXPECT_EQ(1u, file->GetLength());
        EXPECT_EQ(-1, file->Seek(0, CFile::begin));
        EXPECT_EQ(0u, file->GetBufferPtr(CFile::bufferCheck));
        char buffer[4];
        // Asking for 0 bytes gives 0 on the open file too, although its stream has three bytes
        // left.
        EXPECT_EQ(0u, file->Read(buffer, 0));
    }
    char buffer[4];
    EXPECT_EQ(0u, closed.Read(buffer, sizeof buffer));
    closed.Write("x", 1); // nothing open: nothing happens

    // Each row gives a system error and the exception it must lead to. With no error set the cause
    // is generic and the code -1; otherwise the code is passed on.
    const struct {
        DWORD lastError;
        int cause;
        LONG osError;
    } errors[] = {
        {0, CFileException::generic, -1},
        {ERROR_ACCESS_DENIED, CFileException::accessDenied, ERROR_ACCESS_DENIED},
        {ERROR_SHARING_VIOLATION, CFileException::sharingViolation, ERROR_SHARING_VIOLATION},
    };
    // The operations are held as functions so that each can be run under every row above, 18
    // combinations in all. Duplicate sits in a delete so that a copy would be freed if one were
    // returned.
    const std::function<void()> unsupported[] = {
        [&] { open.GetPosition(); },
        [&] { open.SetLength(10); },
        [&] { open.LockRange(0, 1); },
        [&] { open.UnlockRange(0, 1); },
        [&] { delete open.Duplicate(); },
        [&] { open.ThrowFileException(); },
    };
    for (const auto& e : errors) {
        for (size_t i = 0; i < std::size(unsupported); ++i) {
            SCOPED_TRACE(testing::Message() << "error " << e.lastError << ", operation " << i);
            // Set right before the operation, since any system call in between could replace the
            // thread's last error.
            SetLastError(e.lastError);
            try {
                unsupported[i]();
                ADD_FAILURE() << "no exception";
            } catch (CFileException* x) {
                EXPECT_EQ(e.cause, x->m_cause);
                EXPECT_EQ(e.osError, x->m_lOsError);
                // The exception names the path the file was opened with, although the failed
                // operation is not given one.
                EXPECT_STREQ(path.c_str(), x->m_strFileName);
                x->Delete();
            }
        }
    }
    EXPECT_TRUE(open.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_STREQ("CDocFile", open.GetRuntimeClass()->m_lpszClassName);
}

// ---- mended faults -----------------------------------------------------------

// Reading asks for read access only, so a document the user may not change opens.
TEST(DocFileFault, ReadOnlyFileOpensForReading)
{
    const std::string path = TestPath("readonly.ttd");
    ASSERT_TRUE(WriteEntry(path, "-", "Doc", {u"kept", u"as is"}));
    const std::vector<unsigned char> before = ReadFileBytes(path);
    // From here on nobody has write permission, so a reader that also asked for write access would
    // be refused.
    ASSERT_EQ(0, chmod(path.c_str(), 0444));
    // A privileged user may write in spite of the permission bits, and the writer below would then
    // open. The steps therefore run in a child as an ordinary user, which the last argument asks
    // for.
    const ChildResult result = RunInChild([&]() -> std::string {
        {
            CDocFile reader(NULL, "m");
            if (!reader.Open(path.c_str(), NULL, kRead))
                return "the reader did not open";
            if (LoadStrings(reader, 2) != std::vector<std::u16string>{u"kept", u"as is"})
                return "the reader read other values";
            reader.Close();
        }
        CDocFile writer;
        if (writer.Open(path.c_str(), NULL, kWrite))
            return "a writer opened a read-only file";
        return "";
    }, true);
    // Write permission comes back before the test can be skipped, so the file is not left
    // read-only either way.
    chmod(path.c_str(), 0644);
    if (!result.ran)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ("", result.failure);
    EXPECT_EQ(before, ReadFileBytes(path));
}

// Writing one stream of a document replaces that stream only: the other
// streams, the other sub-storages and elements of another kind stay.
TEST(DocFileFault, WritingOneStreamKeepsTheOtherElements)
{
    // Both sub-storages have a "Contents" stream, so a write that reached the wrong one would show
    // in the comparison.
    const std::vector<StorageData> document = {
        {"Doc", {{"Contents", "contents"}, {"skl", "skeleton"}, {"sklu", "unicode"}}},
        {"Other", {{"Contents", "other"}}}};
    const struct {
        const char* label;
        std::vector<StreamData> rootStreams;
        const char* entry;
        const char* subStorage;
        bool opens;
        std::string target; // the stream written, as AllStreams names it
    } cases[] = {
        {"named sub-storage", {}, "skl", "Doc", true, "Doc/skl"},
        {"new named sub-storage", {}, "skl", "Third", true, "Third/skl"},
        {"named like a stream of the root", {{"Data", "root data"}}, "skl", "Data", false, ""},
        {"first sub-storage", {}, "sklu", NULL, true, ""},
        {"first element is a stream", {{"A", "root data"}}, "sklu", NULL, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = TestPath("keep.ttd");
        MakeCompoundFile(path, document, c.rootStreams);
        // The streams are read before the write, and afterwards only the target entry is changed.
        // Whatever else differs at the end was touched by mistake.
        std::map<std::string, std::string> expected = AllStreams(path);
        std::string target = c.target;
        // For the unnamed sub-storage the target is known only once the file lists its elements:
        // the first name, a slash and the entry.
        if (c.opens && target.empty())
            target = ElementNames(path)[0] + "/" + c.entry;
        // This case means something only if the stream is listed before the sub-storages. "A" has
        // one letter, "Doc" three and "Other" five.
        if (!c.rootStreams.empty() && !c.subStorage) {
            ASSERT_EQ(c.rootStreams[0].name, ElementNames(path)[0]) << "shorter names come first";
        }

        CDocFile file(c.entry, NULL);
        EXPECT_EQ(c.opens, file.Open(path.c_str(), c.subStorage, kWrite) != FALSE);
        // This also runs after a failed open, where Write and Close must do nothing.
        file.Write("new", 3);
        file.Close();
        if (c.opens)
            expected[target] = "new";
        // In the first case "Doc/skl" goes from "skeleton" to "new" and the three other streams
        // stay. As "new" is shorter, any rest of the old text would show. In the second case
        // "Third/skl" is added as a fifth stream.
        EXPECT_EQ(expected, AllStreams(path));
    }
}
