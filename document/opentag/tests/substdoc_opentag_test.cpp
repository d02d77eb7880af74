// The editor document's OpenTag commands: a file read into the document's
// own lists and header, its source copied to the translation, the
// translation written back, and the document saved and read again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "document/k63substdoc.h"
#include "exchange/otfsplitter.h"
#include "textcore/consistency.h"

namespace {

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
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SubstDocOpenTag : public testing::Test {
protected:
    void SetUp() override
    {
        g_bCheckReporting = FALSE;
        SetOTFSplitterFactory({});
        std::ofstream(Path("src.otf"), std::ios::binary) << kSource;
    }
    void TearDown() override { g_bCheckReporting = TRUE; }
};

TEST_F(SubstDocOpenTag, AFileLoadsIntoTheDocumentAndItsTranslationIsWrittenBack)
{
    CK63SubstDoc doc;
    CString error;
    ASSERT_EQ(doc.OpenOTFSourceFile(Path("src.otf").c_str(), NULL, 0, error), 1) << static_cast<const char*>(error);
    EXPECT_EQ(doc.m_nSourceCP, 1252);
    EXPECT_EQ(std::string(doc.m_strSourceLang), "EN-US");
    EXPECT_EQ(std::string(doc.m_strDataType), "RTF");
    EXPECT_EQ(std::string(doc.m_strOTFTimeStamp), "a.skl");
    EXPECT_EQ(doc.m_nSourceSegs, 2);

    doc.m_strTargetLang = "DE";
    doc.CopySource(1, "Editor");
    EXPECT_EQ(doc.m_nTranSegs, 2);
    ASSERT_EQ(doc.DoFileSaveTran(Path("out.otf").c_str(), 0, 0, 0, 0, error), 1) << static_cast<const char*>(error);
    const std::string written = Read(Path("out.otf"));
    EXPECT_NE(written.find("encoding=\"utf-8\""), std::string::npos);
    EXPECT_NE(written.find("Caf\xc3\xa9 &amp; "), std::string::npos) << written;
    EXPECT_NE(written.find("Second line"), std::string::npos);

    // The document keeps what it read across its own file.
    ASSERT_TRUE(doc.OnSaveDocument(Path("doc.duv").c_str()));
    CK63SubstDoc again;
    ASSERT_TRUE(again.OnOpenDocument(Path("doc.duv").c_str()));
    EXPECT_EQ(again.m_nSourceSegs, 2);
    EXPECT_EQ(std::string(again.m_strTargetLang), "DE");
}

TEST_F(SubstDocOpenTag, ASourceWhoseSegmentsDoNotCorrespondIsRefused)
{
    CK63SubstDoc doc;
    CString error;
    ASSERT_EQ(doc.OpenOTFSourceFile(Path("src.otf").c_str(), NULL, 0, error), 1);
    std::ofstream(Path("other.otf"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<opentag version=\"1.0\">\n"
           "<file lc=\"EN-US\" tool=\"Filter\" datatype=\"RTF\" original=\"a.rtf\">\n"
           "<p id=\"1\">Only one</p>\n</file>\n</opentag>\n";
    EXPECT_FALSE(doc.DoReplaceSource(Path("other.otf").c_str(), error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(doc.m_nSourceSegs, 2);
}

} // namespace
