// An OpenTag file loaded into a document, its source copied to the
// translation and written back; the written file is well-formed XML.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "exchange/otfsplitter.h"
#include "exchange/otfwriter.h"
#include "exchange/sourceproc.h"
#include "otfdoc.h"
#include "otftest.h"
#include "textcore/consistency.h"

namespace {

// The byte e9 is an e with acute in windows-1252, and 1F600 lies beyond 16 bits: the first must be
// recoded, the second held as a surrogate pair, before both come out as UTF-8.
const char kSource[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
    "<opentag version=\"1.0\">\n"
    "<file lc=\"EN-US\" tool=\"Filter\" datatype=\"RTF\" original=\"a&amp;b.rtf\" ts=\"a.skl\">\n"
    "<p id=\"1\">Caf\xe9 &amp; <g type=\"bold\">bar</g> &lt;1&gt;.</p>\n"
    "<p id=\"2\"><x id=\"1\"/>Second &#x1F600; line</p>\n"
    "</file>\n"
    "</opentag>\n";

// Each test gets a fresh document, but check reporting, the splitter factory and the code page are
// globals shared by the tests, so they are set around each one.
class RoundTrip : public testing::Test {
protected:
    void SetUp() override
    {
        g_bCheckReporting = FALSE;
        SetOTFSplitterFactory({});
        // Xerces must be initialised before a parser exists and terminated after the last one is
        // gone; XmlErrors keeps its parser local for that.
        xercesc::XMLPlatformUtils::Initialize();
    }
    void TearDown() override
    {
        xercesc::XMLPlatformUtils::Terminate();
        g_bCheckReporting = TRUE;
        // A load or save may leave another conversion code page behind; the next test starts from
        // 0.
        g_mbcp = 0;
    }
    // The number of errors Xerces finds in the bytes.
    int XmlErrors(const std::string& bytes)
    {
        xercesc::XercesDOMParser parser;
        xercesc::HandlerBase handler;
        parser.setErrorHandler(&handler);
        // Without validation no grammar is asked for, but well-formedness is still checked.
        // HandlerBase throws on a fatal error, which ends as -1, so 0 alone means well-formed.
        parser.setValidationScheme(xercesc::XercesDOMParser::Val_Never);
        xercesc::MemBufInputSource input(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), "otf");
        try {
            parser.parse(input);
        } catch (...) {
            return -1;
        }
        return static_cast<int>(parser.getErrorCount());
    }
    TestDoc doc;
};

TEST_F(RoundTrip, LoadCopyAndWriteBack)
{
    const std::string in = TestPath("src.otf");
    WriteBytes(in, kSource);
    CString error;
    ASSERT_EQ(OpenOTFSourceFile(doc.view, in.c_str(), NULL, 0, error), 1) << static_cast<const char*>(error);
    EXPECT_EQ(doc.sourceCodePage, 1252u);
    EXPECT_EQ(doc.targetCodePage, 65001u);
    EXPECT_EQ(std::string(doc.sourceLang), "EN-US");
    EXPECT_EQ(std::string(doc.dataType), "RTF");
    // The attribute keeps its entity undecoded; CopySource escapes it again, hence a&amp;amp;b in
    // the expected header.
    EXPECT_EQ(std::string(doc.originalName), "a&amp;b.rtf");
    EXPECT_EQ(std::string(doc.skeletonRef), "a.skl");
    EXPECT_EQ(doc.sourceSegments, 2);
    EXPECT_EQ(doc.openedFromOTF, 1);

    // Loading empties targetLang, so it is set only now.
    doc.targetLang = "DE";
    CopySource(doc.view, 1, "K63");
    EXPECT_EQ(doc.tranSegments, 2);
    EXPECT_EQ(doc.data.GetSize(), 4);

    const std::string out = TestPath("tran.otf");
    ASSERT_TRUE(DoFileSaveTran(doc.view, out.c_str(), 0, 0, 0, 0, error));
    // The target's code page, 65001, yields the utf-8 in cs; the text is recoded, and lines end in
    // CRLF although the input has LF alone.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
        "<opentag version=\"1.2\">\r\n"
        "<file lc=\"DE\" cs=\"utf-8\" tool=\"K63\" datatype=\"RTF\" original=\"a&amp;amp;b.rtf\" ts=\"a.skl\">\r\n"
        "<p id=\"1\">Caf\xc3\xa9 &amp; <g type=\"bold\">bar</g> &lt;1&gt;.</p>\r\n"
        "<p id=\"2\"><x id=\"1\"/>Second \xf0\x9f\x98\x80 line</p>\r\n"
        "</file>\r\n"
        "</opentag>\r\n";
    EXPECT_EQ(ReadBytes(out), expected);
    EXPECT_EQ(XmlErrors(ReadBytes(out)), 0);

    // The first segment a 100% match: its text in Blue marks.
    const_cast<CSegData&>(doc.data.ElementAt(1)).m_dScore = 100.0;
    // Of the arguments only the fifth differs from the first save; together with the score it
    // brings out the marks.
    ASSERT_TRUE(DoFileSaveTran(doc.view, out.c_str(), 0, 0, 2, 0, error));
    const std::string marked = ReadBytes(out);
    // Marks close before a tag and reopen after it, so they nest properly with g; the second
    // segment was given no such score and stays plain.
    std::string expectedMarked = expected;
    const std::string plain = "<p id=\"1\">Caf\xc3\xa9 &amp; <g type=\"bold\">bar</g> &lt;1&gt;.</p>";
    expectedMarked.replace(expectedMarked.find(plain), plain.size(),
                           "<p id=\"1\"><mrk type=\"updated_Blue\">Caf\xc3\xa9 &amp; </mrk><g type=\"bold\">"
                           "<mrk type=\"updated_Blue\">bar</mrk></g><mrk type=\"updated_Blue\"> &lt;1&gt;.</mrk></p>");
    EXPECT_EQ(marked, expectedMarked);
    EXPECT_EQ(XmlErrors(marked), 0);
}

TEST_F(RoundTrip, CopySourceHeaderAndEmptyTexts)
{
    const std::string in = TestPath("src2.otf");
    WriteBytes(in, kSource);
    CString error;
    ASSERT_EQ(OpenOTFSourceFile(doc.view, in.c_str(), NULL, 0, error), 1);
    const struct {
        UINT codePage;
        const char* header;
    } cases[] = {
        {1252, "<file lc=\"FR\" cs=\"windows-1252\" tool=\"T\" datatype=\"RTF\" original=\"a&amp;amp;b.rtf\" ts=\"a.skl\">"},
        {0, "<file lc=\"FR\" tool=\"T\" datatype=\"RTF\" original=\"a&amp;amp;b.rtf\" ts=\"a.skl\">"},
        {99999, "<file lc=\"FR\" cs=\"\" tool=\"T\" datatype=\"RTF\" original=\"a&amp;amp;b.rtf\" ts=\"a.skl\">"},
    };
    // 1252 has a charset name, 0 leaves cs out, and 99999, for which no name is found, keeps cs
    // with an empty value.
    for (const auto& c : cases) {
        // CopySource appends, so the former copy must go first.
        doc.tran.RemoveAll();
        doc.targetLang = "FR";
        doc.targetCodePage = c.codePage;
        CopySource(doc.view, 0, "T");
        std::vector<std::string> texts;
        for (POSITION pos = doc.tran.GetHeadPosition(); pos != NULL;) {
            const CSegment& seg = doc.tran.GetNext(pos);
            if (seg.m_dwFlags & SEG_FILE && !(seg.m_dwFlags & SEG_CLOSING))
                EXPECT_EQ(Shown(seg.m_strText), c.header);
            if (IsVisibleText(seg.m_dwFlags))
                EXPECT_TRUE(seg.m_strText.IsEmpty());
        }
    }
}

// Nothing is loaded here: a lone opening file item is enough to make CopySource write the header.
// No cs appears because the target code page is 0, while the empty original and ts are still
// written.
TEST_F(RoundTrip, FileAttributeValuesEscaped)
{
    doc.targetLang = "D\"E";
    doc.dataType = "<RTF>";
    CSegment file;
    file.m_dwFlags = SEG_FILE;
    file.m_strText = "<file lc=\"EN\">";
    static_cast<CUndoSegList::CBaseList&>(doc.source).AddTail(file);
    CopySource(doc.view, 1, "a&b");
    EXPECT_EQ(Shown(doc.tran.GetHead().m_strText),
              "<file lc=\"D&quot;E\" tool=\"a&amp;b\" datatype=\"&lt;RTF&gt;\" original=\"\" ts=\"\">");
}

TEST_F(RoundTrip, MissingFileLeavesEmptySource)
{
    CString error;
    EXPECT_EQ(DoFileOpenSource(doc.view, TestPath("none.otf").c_str(), 0, error), 0);
    // rfind from position 0 tests the prefix only; the rest of the message is left open.
    EXPECT_EQ(std::string(error).rfind("SSLex0101e: Error opening file, ", 0), 0u);
    EXPECT_TRUE(doc.source.IsEmpty());
}

TEST_F(RoundTrip, SyntaxErrorKeepsItemsBeforeIt)
{
    const std::string in = TestPath("bad.otf");
    WriteBytes(in, "<file lc=\"EN\">\n<p id=\"1\">Text<x /></p>");
    CString error;
    // OpenOTFSourceFile itself does not clear the list on failure; DoFileOpenSource, its caller,
    // does.
    EXPECT_EQ(OpenOTFSourceFile(doc.view, in.c_str(), NULL, 0, error), 0);
    EXPECT_EQ(std::string(error), "SSYacc0105e: Error token failed, no valid token");
    EXPECT_EQ(doc.source.GetCount(), 3);
}

// Source paragraphs 1 and 2 pair with translations 3 and 4; only 3 carries a match value.
const char kWorkbench[] =
    "<file lc=\"EN-US\" datatype=\"RTF\">\n"
    "<p id=\"1\"><x id=\"1\" ts=\"T4WIN=&quot;Source&quot;\"/>Hello.</p>\n"
    "<p id=\"2\"><x id=\"2\" ts=\"T4WIN=&quot;Source&quot;\"/>World.</p>\n"
    "<p id=\"3\"><x id=\"3\" ts=\"T4WIN=&quot;Tran&quot; T4PC=&quot;85&quot;\"/>Hallo.</p>\n"
    "<p id=\"4\"><x id=\"4\" ts=\"T4WIN=&quot;Tran&quot;\"/>Welt.</p>\n";

TEST_F(RoundTrip, WorkbenchFileOpensWithItsTranslations)
{
    const std::string in = TestPath("t4.otf");
    WriteBytes(in, kWorkbench);
    CString error;
    ASSERT_EQ(OpenOTFSourceFile(doc.view, in.c_str(), NULL, 0, error), 1) << static_cast<const char*>(error);
    // The hidden copies come before any visible text and get 0; the translations become 1 and 2.
    // The source has Hello. and World. in the places of Hallo. and Welt.
    std::vector<std::string> source, tran;
    for (POSITION pos = doc.source.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = doc.source.GetNext(pos);
        if (seg.m_dwFlags & SEG_TEXT)
            source.push_back(Describe(seg));
    }
    for (POSITION pos = doc.tran.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = doc.tran.GetNext(pos);
        if (seg.m_dwFlags & SEG_TEXT)
            tran.push_back(Describe(seg));
    }
    // The copies hidden, the source text at the translations' places.
    EXPECT_EQ(source, (std::vector<std::string>{"20000020 1 0 0 Hello.", "20000020 2 0 0 World.",
                                                "00000020 3 0 1 Hello.", "00000020 4 0 2 World."}));
    EXPECT_EQ(tran, (std::vector<std::string>{"20000020 1 0 0 Hello.", "20000020 2 0 0 World.",
                                              "00000020 3 0 1 Hallo.", "00000020 4 0 2 Welt."}));
    // Sized before the copies were hidden: four segments then.
    EXPECT_EQ(doc.data.GetSize(), 6);
    // The score stood in old segment 3 and is stored under its new number, 1.
    EXPECT_DOUBLE_EQ(doc.data.ElementAt(1).m_dScore, 85.0);
    EXPECT_EQ(doc.data.ElementAt(1).m_nFlags & SD_MATCHED, SD_MATCHED);
}

// How many descriptors of this process are open on the path. A reader
// blocked in opening a pipe has none yet.
int OpenHere(const std::string& path)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A descriptor can close between the listing and the reading of its link; with an error
        // code that gives an empty path instead of an exception.
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored) == path)
            count++;
    }
    return count;
}

void WaitUntilOpenHere(const std::string& path, int count)
{
    while (OpenHere(path) != count)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(RoundTrip, FailedSecondReadLeavesNoPartialTranslation)
{
    // A pipe hands the file over twice: whole, then cut off in a tag.
    const std::string fifo = TestPath("t4.fifo");
    std::filesystem::remove(fifo); // left by an earlier repeat
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> readDone{false};
    std::thread writer([&] {
        const std::string whole = kWorkbench;
        // find gives the start of the tag and 5 more characters are kept, so the text ends in "<p
        // id", inside the tag.
        const std::string cut = whole.substr(0, whole.find("<p id=\"3\"") + 5);
        for (const std::string* bytes : {&whole, &cut}) {
            // Opened once a reader is opening it (or never, when the
            // loading gave up early); the text is written only once the
            // reader holds its own descriptor. A reader whose open has not
            // returned yet would otherwise look gone, and the next text
            // would reach it as more of this one.
            int fd = -1;
            // With O_NONBLOCK the open fails with ENXIO while no reader has the pipe, so the loop
            // can also watch readDone and leave when no second read comes.
            while ((fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO && !readDone)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (fd < 0)
                return;
            // Two: the writer's own descriptor and the reader's.
            WaitUntilOpenHere(fifo, 2);
            // Both texts are far below the pipe's capacity, so one write takes them whole.
            ssize_t ignored = write(fd, bytes->data(), bytes->size());
            (void)ignored;
            // Closing the only write end gives the reader its end of file.
            close(fd);
            // The reader lets go of the pipe before it is opened again.
            WaitUntilOpenHere(fifo, 0);
        }
    });
    CString error;
    const int result = OpenOTFSourceFile(doc.view, fifo.c_str(), NULL, 0, error);
    // Set before join, or a writer still waiting for a reader would never end.
    readDone = true;
    writer.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(std::string(error), "SSYacc0106e: Error token failed, eof");
    // The first read filled the source, which stays; the second went to a list of its own, lost
    // with the exception.
    EXPECT_TRUE(doc.tran.IsEmpty());
    EXPECT_FALSE(doc.source.IsEmpty());
}

} // namespace
