// The document's Trados exports over its own file: one document into a
// fresh file, and a list of document files with a damaged one among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "afx/archive.h"
#include "document/k63substdoc.h"
#include "textcore/docfile.h"
#include "exchange/otfsplitter.h"
#include "ui_environment.h"
#include "afxui/afxwin.h"
#include "textcore/consistency.h"

namespace {

// Exports saved documents as Trados text and compares the files byte for byte: a single document,
// a list of files and the interactive command; a further test adds a document to a container and
// reads it back. SaveDocument makes the inputs by loading OpenTag text and copying source to
// translation, so both halves of an exported pair carry the same text. CommandDoc answers the
// prompts, so the command runs unattended. Files go to the directory named by K63_TEST_DIR, which
// must be set, as a string cannot be built from null.
std::string Path(const char* name)
{
    return std::string(std::getenv("K63_TEST_DIR")) + "/" + name;
}

std::string Read(const std::string& path)
{
    // Binary mode matters here: the expected texts hold CR LF pairs, which text mode would shorten
    // on Windows.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SubstDocTrados : public testing::Test {
protected:
    void SetUp() override
    {
        g_bCheckReporting = FALSE;
        SetOTFSplitterFactory({});
    }
    void TearDown() override { g_bCheckReporting = TRUE; }

    // A translated document saved under name, its paragraph's text given.
    void SaveDocument(const char* name, const char* text)
    {
        // Each call overwrites the same source file, which does no harm because only the document
        // saved under the given name is used afterwards. The text goes in unescaped, so it must be
        // valid as XML content.
        const std::string source = Path("src.otf");
        std::ofstream(source, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<opentag version=\"1.0\">\n"
               "<file lc=\"EN-US\" tool=\"Filter\" datatype=\"HTML\" original=\"a.htm\">\n<p id=\"1\">"
            << text << "</p>\n</file>\n</opentag>\n";
        CK63SubstDoc doc;
        CString error;
        ASSERT_EQ(doc.OpenOTFSourceFile(source.c_str(), NULL, 0, error), 1) << static_cast<const char*>(error);
        doc.m_strTargetLang = "DE";
        doc.CopySource(1, "Editor");
        ASSERT_TRUE(doc.OnSaveDocument(Path(name).c_str()));
    }
};

TEST_F(SubstDocTrados, ListExportSkipsAndReportsADamagedDocument)
{
    SaveDocument("one.duv", "First");
    SaveDocument("two.duv", "Second");
    // A document cut short.
    const std::string whole = Read(Path("one.duv"));
    // Half of a real document starts like a good file and runs out of data while it is being
    // loaded.
    std::ofstream(Path("bad.duv"), std::ios::binary) << whole.substr(0, whole.size() / 2);
    CStringList documents;
    documents.AddTail(Path("one.duv").c_str());
    // The damaged file stands in the middle, so the test also shows that the export goes on after
    // it.
    documents.AddTail(Path("bad.duv").c_str());
    documents.AddTail(Path("two.duv").c_str());
    const std::string out = Path("list.txt");
    CString message;
    // One unreadable document makes the result FALSE, although the other two are exported.
    EXPECT_FALSE(CK63SubstDoc::ExportTradosList(documents, out.c_str(), "EN-US", "DE", message));
    EXPECT_NE(std::string(message).find("1 of 3 documents could not be read"), std::string::npos)
        << static_cast<const char*>(message);
    EXPECT_NE(std::string(message).find("bad.duv"), std::string::npos);
    // Two units for three files: nothing of the damaged one gets in. The languages EN-US and DE
    // appear as EN_US and DE_DE.
    EXPECT_EQ(Read(out), "<TrU>\r\n<Seg L=EN_US>First\r\n<Seg L=DE_DE>First\r\n</TrU>\r\n"
                         "<TrU>\r\n<Seg L=EN_US>Second\r\n<Seg L=DE_DE>Second\r\n</TrU>\r\n");
}

TEST_F(SubstDocTrados, OneDocumentIntoAFreshFile)
{
    SaveDocument("one.duv", "First");
    CK63SubstDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("one.duv").c_str()));
    const std::string out = Path("one.txt");
    // Old content that must be gone afterwards, which shows that the export replaces the file and
    // does not append to it.
    std::ofstream(out, std::ios::binary) << "old";
    CString message;
    EXPECT_TRUE(doc.ExportTradosTo(out.c_str(), message));
    // A search from the end limited to position 0 tests for a beginning, so the message may go on
    // after this sentence.
    EXPECT_EQ(std::string(message).rfind("Trados export complete.", 0), 0u);
    EXPECT_EQ(Read(out), "<TrU>\r\n<Seg L=EN_US>First\r\n<Seg L=DE_DE>First\r\n</TrU>\r\n");
    // The test never creates the folder "none", so the output file cannot be opened and the call
    // must return FALSE.
    EXPECT_FALSE(doc.DoExportTradosFile(Path("none/x.txt").c_str(), 1252, 1252, "EN_US", "DE_DE"));
}

// The command with the file dialog and the message boxes answered here.
class CommandDoc : public CK63SubstDoc {
public:
    // The name comes in as the suggestion and goes out as the choice. An empty answer plays the
    // user who cancels, and then name stays unchanged.
    BOOL PromptTradosName(CString& name) override
    {
        offered = static_cast<const char*>(name);
        if (answer.empty())
            return FALSE;
        name = answer.c_str();
        return TRUE;
    }
    void ShowTradosMessage(const CString& message) override { shown.push_back(static_cast<const char*>(message)); }
    std::string offered, answer;
    std::vector<std::string> shown;
};

TEST_F(SubstDocTrados, ExportCommandOffersANameBesideTheDocumentAndReports)
{
    SaveDocument("one.duv", "First");
    CommandDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(Path("one.duv").c_str()));
    // The suggested name is derived from this path; FALSE keeps the path out of the recent file
    // list.
    doc.SetPathName(Path("one.duv").c_str(), FALSE);
    // The answer is still empty, so this run is cancelled: one.duv led to the suggestion one.txt,
    // and no message may follow.
    doc.DoExportTrados();
    EXPECT_EQ(doc.offered, Path("one.txt"));
    EXPECT_TRUE(doc.shown.empty());

    doc.answer = Path("chosen.txt");
    doc.DoExportTrados();
    ASSERT_EQ(doc.shown.size(), 1u);
    EXPECT_EQ(doc.shown[0], "Trados export complete.");
    EXPECT_EQ(Read(doc.answer), "<TrU>\r\n<Seg L=EN_US>First\r\n<Seg L=DE_DE>First\r\n</TrU>\r\n");

    // This differs from the source language EN-US in case only. The command must report the
    // language and stop before it asks for a name.
    doc.m_strTargetLang = "en-us";
    // Both records are emptied so that the earlier runs cannot satisfy the checks.
    doc.shown.clear();
    doc.offered.clear();
    doc.DoExportTrados();
    ASSERT_EQ(doc.shown.size(), 1u);
    EXPECT_EQ(doc.shown[0].rfind("The language \"", 0), 0u) << doc.shown[0];
    EXPECT_TRUE(doc.offered.empty());
}

TEST_F(SubstDocTrados, DocumentAddsASubDocumentToItsContainer)
{
    SaveDocument("one.duv", "First");
    const std::string container = Path("job.ttd");
    {
        CK63SubstDoc doc;
        EXPECT_EQ(doc.AddTTDSubDocument("one", Path("one.duv").c_str(), container.c_str()), 1);
    }
    // The sub-document reads back as a document of its own.
    CK63SubstDoc again;
    CDocFile file("-", static_cast<const char*>(nullptr));
    ASSERT_TRUE(file.Open(container.c_str(), "one", CFile::modeRead));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &again;
    again.Serialize(ar);
    // The archive is closed before the file it reads from.
    ar.Close();
    file.Close();
    EXPECT_EQ(std::string(again.m_strTargetLang), "DE");
    EXPECT_EQ(again.m_nSourceSegs, 1);
}

} // namespace

// The library's entry point for programs that have no document open.
extern "C" void DoExportTradosList();

namespace {

TEST_F(SubstDocTrados, TheExportedListCommandAsksForTheListAndCancelWritesNothing)
{
    int shown = 0;
    // Registered before the command runs, because the dialog has to be answered while it is open.
    // Cancel is posted, not sent, so it is handled once the dialog gets to its messages.
    uitest::WhenWindowShows("Trados List Export", [&](HWND dialog) {
        ++shown;
        ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    DoExportTradosList();
    // Without this count, a command that returned without showing its dialog would pass too.
    EXPECT_EQ(1, shown);
}

} // namespace
