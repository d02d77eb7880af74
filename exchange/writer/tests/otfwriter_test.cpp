// The OpenTag writer: bytes written for a translation list, highlighting,
// escaping, relocated runs, the older scheme and failures.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "exchange/otfwriter.h"
#include "otfdoc.h"
#include "otftest.h"

namespace {

// Builds small documents item by item, saves them through DoFileSaveTran and compares the bytes
// read back from disk. The Writer fixture supplies an RTF document with a header; a test adds its
// items and, where colours matter, the flags and scores of its segments. Save stands between the
// two and fails the test if the writer reports an error, so the tests of failures call
// DoFileSaveTran themselves. The header goes in with language DE, windows-1252 and version 1.0, so
// that the expected FR, utf-8 and 1.2 prove it was rewritten.
void AddHeader(TestDoc& doc)
{
    doc.T(SEG_STANDALONE | SEG_XMLDECL, 0, "<?xml version=\"1.0\"?>", 0)
        .T(SEG_ROOT, 0, "<opentag version=\"1.0\">", 0)
        .T(SEG_FILE, 0, "<file lc=\"DE\" cs=\"windows-1252\" datatype=\"RTF\">", 0);
}

void AddFooter(TestDoc& doc)
{
    doc.T(SEG_CLOSING | SEG_FILE, 0, "</file>", 0).T(SEG_CLOSING | SEG_ROOT, 0, "</opentag>", 0);
}

// The four numbers are the colours for untranslated, fuzzy, 100 and confirmed, in that order; 0
// leaves a state unmarked. Repeated calls in a test overwrite the same out.otf.
std::string Save(TestDoc& doc, int u, int f, int full, int c)
{
    const std::string path = TestPath("out.otf");
    CString error;
    EXPECT_TRUE(DoFileSaveTran(doc.view, path.c_str(), u, f, full, c, error)) << static_cast<const char*>(error);
    return ReadBytes(path);
}

// The line ends are \r\n here although the writer puts a bare \n after an item.
const char kHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<opentag version=\"1.2\">\r\n"
                     "<file lc=\"FR\" cs=\"utf-8\" datatype=\"RTF\">\r\n";
const char kFoot[] = "</file>\r\n</opentag>\r\n";

class Writer : public testing::Test {
protected:
    void SetUp() override
    {
        doc.dataType = "RTF";
        doc.targetLang = "FR";
        doc.sourceLang = "EN-US";
        doc.targetCodePage = 65001;
        AddHeader(doc);
    }
    TestDoc doc;
};

// Saves the same document twice, so it also shows that updating the header a second time changes
// nothing.
TEST_F(Writer, ParagraphWithoutColours)
{
    doc.T(SEG_PARA, 1, "<p id=\"1\">")
        .T(SEG_TEXT, 1, "Caf\xc3\xa9 & <1>")
        .T(SEG_TEXT | SEG_HIDDEN, 1, " ")
        .T(SEG_TEXT, 2, "Two.")
        .T(SEG_CLOSING | SEG_PARA, 2, "</p>");
    AddFooter(doc);
    doc.Data(3, 0, 0).Data(1, 0, 100.0).Data(2, 0, 50.0);
    g_mbcp = 65001;
    EXPECT_EQ(Save(doc, 0, 0, 0, 0),
              std::string(kHead) + "<p id=\"1\">Caf\xc3\xa9 &amp; &lt;1&gt; Two.</p>\r\n" + kFoot);
    // Segment 1 scores 100 and turns blue; its hidden space is an item of its own and gets a
    // second mark. Segment 2 scores 50, whose colour is 0, so it stays plain.
    EXPECT_EQ(Save(doc, 0, 0, 2, 0),
              std::string(kHead)
                  + "<p id=\"1\"><mrk type=\"updated_Blue\">Caf\xc3\xa9 &amp; &lt;1&gt;</mrk>"
                    "<mrk type=\"updated_Blue\"> </mrk>Two.</p>\r\n"
                  + kFoot);
    // Shared with the other tests, so it is put back.
    g_mbcp = 0;
}

TEST_F(Writer, ColourByMatchState)
{
    doc.T(SEG_TEXT, 1, "a").T(SEG_TEXT, 2, "b").T(SEG_TEXT, 3, "c").T(SEG_TEXT, 4, "d");
    // 99.9 checks that nothing is rounded up to 100, and segment 3 that confirmation wins over a
    // full score.
    doc.Data(1, 0, 100.0).Data(2, 0, 99.9).Data(3, SD_ACCEPTED, 100.0);
    const std::string out = Save(doc, 6, 4, 2, 5);
    EXPECT_NE(out.find("<mrk type=\"updated_Blue\">a</mrk>"), std::string::npos);
    EXPECT_NE(out.find("<mrk type=\"updated_Green\">b</mrk>"), std::string::npos);
    EXPECT_NE(out.find("<mrk type=\"updated_Magenta\">c</mrk>"), std::string::npos);
    // Segment 4 lies beyond the data array: untranslated.
    EXPECT_NE(out.find("<mrk type=\"updated_Red\">d</mrk>"), std::string::npos);
}

TEST_F(Writer, FileIsUtf8ThroughoutTagsIncluded)
{
    doc.targetCodePage = 1252;
    CSegment tag;
    doc.T(SEG_STANDALONE | SEG_PLACEHOLDER, 1, "<x id=\"1\"/>");
    // A tag with an e acute and a text beyond the BMP.
    static_cast<CUndoSegList::CBaseList&>(doc.tran).GetTail().m_strText = u"<x ts=\"\u00e9\"/>";
    doc.T(SEG_TEXT, 1, "");
    // The first character needs a surrogate pair in UTF-16 and must come out as one four-byte
    // UTF-8 sequence; U+2028 becomes a line break tag.
    static_cast<CUndoSegList::CBaseList&>(doc.tran).GetTail().m_strText = u"\U0001F600\u2028x";
    const std::string out = Save(doc, 0, 0, 0, 0);
    EXPECT_NE(out.find("<x ts=\"\xc3\xa9\"/>"), std::string::npos);
    EXPECT_NE(out.find("\xf0\x9f\x98\x80<x type=\"lb\"/>x"), std::string::npos);
    // The bytes ED A0 would begin a high surrogate encoded by itself.
    EXPECT_EQ(out.find("\xed\xa0"), std::string::npos);
    // The header names the target code page, 1252, while the bytes stay UTF-8.
    EXPECT_NE(out.find("cs=\"windows-1252\""), std::string::npos);
}

// A space is dropped after a Japanese full stop but kept after a Latin one; two spaces shrink to
// one for German and stay two for British English.
TEST_F(Writer, SpacesBetweenSentences)
{
    const struct {
        const char* source;
        const char* target;
        const char* first;
        const char* space;
        // The first expected literal is split before the b, which would otherwise be read as a
        // further hex digit of \x82.
        const char* expected;
    } cases[] = {
        {"EN-US", "JA", "\xe3\x80\x82", " ", "\xe3\x80\x82" "b"},
        {"EN-US", "JA", "a.", " ", "a. b"},
        {"EN-US", "DE", "a.", "  ", "a. b"},
        {"EN-US", "EN-GB", "a.", "  ", "a.  b"},
    };
    for (const auto& c : cases) {
        TestDoc d;
        // RTF is one of the types for which a hidden text between sentences gets this treatment.
        d.dataType = "RTF";
        d.sourceLang = c.source;
        d.targetLang = c.target;
        g_mbcp = 65001;
        // This document has no header, so the output is the three texts alone.
        d.T(SEG_TEXT, 1, c.first).T(SEG_TEXT | SEG_HIDDEN, 1, c.space).T(SEG_TEXT, 2, "b");
        g_mbcp = 0;
        const std::string out = Save(d, 0, 0, 0, 0);
        EXPECT_EQ(out, c.expected) << c.target << " after " << c.first;
    }
}

// The marker of level 0 and the block of level 1 share the numbers 9 and 4, which is how they find
// each other. The block must appear once: written at the marker, then skipped where it is stored.
TEST_F(Writer, RelocatedFootnoteWrittenAtItsMarker)
{
    const DWORD level1 = 0x200000;
    doc.T(SEG_PARA, 1, "<p id=\"1\">")
        .T(SEG_TEXT, 1, "Body")
        .T(SEG_STANDALONE | SEG_FOOTNOTE, 1, "<rf type=\"fn\" rid=\"4\"/>", 1, 4)
        .T(SEG_CLOSING | SEG_PARA, 1, "</p>")
        .T(SEG_FNPARA | SEG_ANCHOR | SEG_STANDALONE, 1, "", 9, 4)
        .T(SEG_FNPARA | level1, 2, "<p id=\"9\" type=\"fn\" rid=\"4\">", 9, 4)
        .T(SEG_TEXT | level1, 2, "Note", 9)
        .T(SEG_FNPARA | SEG_CLOSING | level1, 2, "</p>", 9, 4);
    AddFooter(doc);
    const std::string out = Save(doc, 0, 0, 0, 0);
    // No line break follows the footnote's closing tag, as EndsLine does not count SEG_FNPARA.
    EXPECT_EQ(out, std::string(kHead) + "<p id=\"1\">Body<rf type=\"fn\" rid=\"4\"/></p>\r\n"
                       + "<p id=\"9\" type=\"fn\" rid=\"4\">Note</p>" + kFoot);
}

TEST_F(Writer, XmlFilterDropsFormatTags)
{
    doc.dataType = OTF_XML_DATATYPE;
    // The text carries SEG_BOLD too, yet it must survive: visible text is not format-only.
    doc.T(SEG_BOLD, 1, "<g type=\"bold\">", 1, 1).T(SEG_TEXT | SEG_BOLD, 1, "b").T(SEG_BOLD | SEG_CLOSING, 1, "</g>", 1, 1);
    const std::string out = Save(doc, 0, 0, 0, 0);
    EXPECT_EQ(out.substr(out.size() - 1), "b");
    EXPECT_EQ(out.find("<g"), std::string::npos);
}

TEST_F(Writer, OlderSchemeWritesBlocksBehindReferences)
{
    // Sends the save to DoOldFileSaveTran. There are no markers or levels here; the block is
    // expected straight behind the reference with the same tag id 4, inside the open paragraph.
    doc.openedFromOTF = 0;
    doc.T(SEG_PARA, 1, "<p id=\"1\">")
        .T(SEG_TEXT, 1, "Body")
        .T(SEG_STANDALONE | SEG_FOOTNOTE, 1, "<rf type=\"fn\" rid=\"4\"/>", 1, 4)
        .T(SEG_CLOSING | SEG_PARA, 1, "</p>")
        .T(SEG_FNPARA, 2, "<p id=\"9\" type=\"fn\" rid=\"4\">", 9, 4)
        .T(SEG_TEXT, 2, "Note", 9)
        .T(SEG_FNPARA | SEG_CLOSING, 2, "</p>", 9, 4);
    doc.Data(2, 0, 100.0);
    const std::string out = Save(doc, 0, 0, 3, 0);
    // Unlike the newer scheme, no line breaks are expected after the header items.
    EXPECT_EQ(out, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><opentag version=\"1.2\">"
                   "<file lc=\"FR\" cs=\"utf-8\" datatype=\"RTF\"><p id=\"1\">Body<rf type=\"fn\" rid=\"4\"/>"
                   "<p id=\"9\" type=\"fn\" rid=\"4\"><mrk type=\"updated_Cyan\">Note</mrk></p></p>\r\n");
}

TEST_F(Writer, FolderMissingGivesOpenError)
{
    CString error;
    const std::string path = TestPath("no/such/folder/out.otf");
    EXPECT_FALSE(DoFileSaveTran(doc.view, path.c_str(), 0, 0, 0, 0, error));
    EXPECT_EQ(std::string(error), "Error opening file: " + path);
}

// A file size limit stands in for a full disk: about 20000 bytes cannot fit into 4096. The earlier
// file must come through unharmed.
TEST_F(Writer, FullDiskReportedAndOldFileKept)
{
    const std::string path = TestPath("kept.otf");
    WriteBytes(path, "OLD");
    std::string big(20000, 'x');
    doc.T(SEG_TEXT, 1, big.c_str());
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which would end the process by default; when ignored,
    // the write fails with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowering just the soft limit lets the process raise it again afterwards.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    CString error;
    const int result = DoFileSaveTran(doc.view, path.c_str(), 0, 0, 0, 0, error);
    // Restored before the checks, so that the limit cannot affect what they write.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(result);
    EXPECT_EQ(std::string(error), "Error writing file: " + path);
    EXPECT_EQ(ReadBytes(path), "OLD");
}

} // namespace
