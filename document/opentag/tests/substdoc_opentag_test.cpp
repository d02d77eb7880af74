// The editor document's OpenTag commands: a file read into the document's
// own lists and header, its source copied to the translation, the
// translation written back, and the document saved and read again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "afx/exceptions.h"
#include "document/k63substdoc.h"
#include "exchange/otfsplitter.h"
#include "textcore/consistency.h"

namespace {

// Loads a small OpenTag text into a document, copies its source to the translation, and follows
// the result into the written OpenTag file, the document's own file and a replaced source. Both
// tests open the file, set the target language and call CopySource, in that order, before they use
// the translation. SetUp writes this text anew for each test, and all steps exchange data through
// files in one directory.
const char kSource[] =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
    "<opentag version=\"1.0\">\n"
    "<file lc=\"EN-US\" tool=\"Filter\" datatype=\"RTF\" original=\"a.rtf\" ts=\"a.skl\">\n"
    "<p id=\"1\">Caf\xe9 &amp; <g type=\"bold\">bar</g>.</p>\n"
    "<p id=\"2\">Second line</p>\n"
    "</file>\n"
    "</opentag>\n";

std::string Path(const char* name)
{
    // K63_TEST_DIR must be set, because getenv returns null otherwise and no string can be built
    // from that.
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

std::string Read(const std::string& path)
{
    // Binary mode keeps the bytes as written, which the encoding checks rely on.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SubstDocOpenTag : public testing::Test {
protected:
    void SetUp() override
    {
        // This flag and the splitter factory outlive a single test, so they are set here each time
        // instead of relying on what ran before.
        g_bCheckReporting = FALSE;
        SetOTFSplitterFactory({});
        // The temporary stream is destroyed at the end of the statement, so the file is closed
        // before a test opens it.
        std::ofstream(Path("src.otf"), std::ios::binary) << kSource;
    }
    void TearDown() override { g_bCheckReporting = TRUE; }
};

TEST_F(SubstDocOpenTag, AFileLoadsIntoTheDocumentAndItsTranslationIsWrittenBack)
{
    CK63SubstDoc doc;
    CString error;
    ASSERT_EQ(doc.OpenOTFSourceFile(Path("src.otf").c_str(), NULL, 0, error), 1) << static_cast<const char*>(error);
    // The code page follows from the encoding named in the XML declaration; the three strings
    // after it come from the attributes lc, datatype and ts.
    EXPECT_EQ(doc.m_nSourceCP, 1252);
    EXPECT_EQ(std::string(doc.m_strSourceLang), "EN-US");
    EXPECT_EQ(std::string(doc.m_strDataType), "RTF");
    EXPECT_EQ(std::string(doc.m_strOTFTimeStamp), "a.skl");
    // Each paragraph gives one segment; the bold group inside the first does not split it.
    EXPECT_EQ(doc.m_nSourceSegs, 2);

    // The file names only its source language, so the target is set by hand.
    doc.m_strTargetLang = "DE";
    doc.CopySource(1, "Editor");
    EXPECT_EQ(doc.m_nTranSegs, 2);
    ASSERT_EQ(doc.DoFileSaveTran(Path("out.otf").c_str(), 0, 0, 0, 0, error), 1) << static_cast<const char*>(error);
    const std::string written = Read(Path("out.otf"));
    EXPECT_NE(written.find("encoding=\"utf-8\""), std::string::npos);
    // The single byte E9 of windows-1252 must come out as the UTF-8 pair C3 A9, and the ampersand
    // must be escaped once, not twice.
    EXPECT_NE(written.find("Caf\xc3\xa9 &amp; "), std::string::npos) << written;
    EXPECT_NE(written.find("Second line"), std::string::npos);

    // The document keeps what it read across its own file.
    ASSERT_TRUE(doc.OnSaveDocument(Path("doc.duv").c_str()));
    // A fresh document, so the values checked can only come from the saved file.
    CK63SubstDoc again;
    ASSERT_TRUE(again.OnOpenDocument(Path("doc.duv").c_str()));
    EXPECT_EQ(again.m_nSourceSegs, 2);
    EXPECT_EQ(std::string(again.m_strTargetLang), "DE");
}

// A translation document made from OpenTag text.
void SaveDocument(const std::string& otf, const char* name)
{
    std::ofstream(Path("made.otf"), std::ios::binary) << otf;
    CK63SubstDoc doc;
    CString error;
    // A failed assertion leaves only this helper, not the test that called it; the caller
    // therefore checks HasFatalFailure.
    ASSERT_EQ(doc.OpenOTFSourceFile(Path("made.otf").c_str(), NULL, 0, error), 1) << static_cast<const char*>(error);
    ASSERT_TRUE(doc.OnSaveDocument(Path(name).c_str()));
}

std::string Texts(CUndoSegList& list)
{
    std::string texts;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        texts += std::string(CString(list.GetNext(pos).m_strText)) + "|";
    return texts;
}

TEST_F(SubstDocOpenTag, ReplaceSourceTakesTheSourceOfADocumentWhoseSegmentsCorrespond)
{
    std::string revised = kSource;
    // 11 is the length of "Second line". Only text changes, so the revised source still has two
    // segments, while the next document has one.
    revised.replace(revised.find("Second line"), 11, "Second line, revised");
    SaveDocument(revised, "revised.duv");
    SaveDocument("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<opentag version=\"1.0\">\n"
                 "<file lc=\"EN-US\" tool=\"Filter\" datatype=\"RTF\" original=\"a.rtf\">\n"
                 "<p id=\"1\">Only one</p>\n</file>\n</opentag>\n",
                 "short.duv");
    ASSERT_FALSE(HasFatalFailure());

    CK63SubstDoc doc;
    CString error;
    ASSERT_EQ(doc.OpenOTFSourceFile(Path("src.otf").c_str(), NULL, 0, error), 1);
    doc.m_strTargetLang = "DE";
    doc.CopySource(1, "Editor");
    const std::string translation = Texts(doc.m_TranSegList);
    // Cleared so that the modified state checked below can only come from DoReplaceSource.
    doc.SetModifiedFlag(FALSE);

    ASSERT_TRUE(doc.DoReplaceSource(Path("revised.duv").c_str(), error)) << static_cast<const char*>(error);
    const std::string source = Texts(doc.m_SourceSegList);
    EXPECT_NE(source.find("Second line, revised"), std::string::npos) << source;
    EXPECT_EQ(Texts(doc.m_TranSegList), translation);
    EXPECT_EQ(doc.m_nSourceSegs, 2);
    // Segment numbers are the indexes, so the array is larger than the count of two segments.
    EXPECT_EQ(doc.m_SegDataArr.GetSize(), 4);
    EXPECT_TRUE(doc.IsModified());

    // Other segments than the translation's: refused, nothing changes.
    EXPECT_FALSE(doc.DoReplaceSource(Path("short.duv").c_str(), error));
    EXPECT_FALSE(error.IsEmpty());
    // The source must still be the revised one from the successful call, not the one first loaded.
    EXPECT_EQ(Texts(doc.m_SourceSegList), source);
    EXPECT_EQ(doc.m_nSourceSegs, 2);

    // A file that is no translation document raises to the caller.
    bool raised = false;
    // The file is XML text, not a saved document. The exception arrives as a pointer and is
    // released with its own Delete; the source must come through the failed read unchanged.
    try {
        doc.DoReplaceSource(Path("src.otf").c_str(), error);
    } catch (CException* e) {
        raised = true;
        e->Delete();
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(Texts(doc.m_SourceSegList), source);
}

} // namespace
