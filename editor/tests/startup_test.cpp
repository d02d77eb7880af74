// The editor's start-up after its command line is read: which document
// it shows, the switches N and T, the window's placement and the Word check.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "afxui/afxwin.h"
#include "com/com.h"
#include "document/tmclient.h"
#include "document/transmemlist.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "recentfiles.h"
#include "resource.h"
#include "splitview.h"
#include "substapp.h"
#include "substcmdline.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"
#include "ui_environment.h"
#include "win/registry.h"

using editortest::Path;

namespace {

class EditorStartUp : public editortest::EditorTest {
protected:
    // Registers the translation memory server silently, and an exit status other than 0 fails the
    // test. The framework runs this once for the suite, and SetUp() calls it again for each test.
    static void SetUpTestSuite()
    {
        const std::string command = "\"" K63_REGSVR "\" /s \"" K63TM_LIBRARY "\" 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    void SetUp() override
    {
        EditorTest::SetUp();
        // Each test has its own registry file: the server is registered in it.
        SetUpTestSuite();
        // The result is kept because CoUninitialize() may be called only for a successful
        // CoInitialize(), and S_FALSE counts as success too.
        m_com = CoInitialize(NULL);
        m_document = Path("start.duv");
        CSubstDoc doc;
        doc.m_bAutoDelete = FALSE;
        CString error;
        // The sample source gives the 13 segments that the tests count after opening start.duv.
        ASSERT_EQ(doc.OpenOTFSourceFile(K63_SAMPLE_SOURCE, NULL, 0, error), 1);
        doc.m_strTargetLang = "DE";
        ASSERT_TRUE(doc.OnSaveDocument(m_document.c_str()));
        doc.OnCloseDocument();
        m_memory = Path("start.mdb");
        // The tests open a copy, so the sample itself is not written to.
        std::filesystem::copy_file(K63_SAMPLE_MEMORY, m_memory, std::filesystem::copy_options::overwrite_existing);
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CSubstDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CK63SubstView));
    }

    // The window closes before the template and COM go away, since its document may still hold a
    // memory open. The flag is cleared so that the close asks nothing, and a start that failed
    // leaves m_pDoc null with no window to close.
    void TearDown() override
    {
        if (m_pDoc != nullptr) {
            m_pDoc->SetModifiedFlag(FALSE);
            if (CMainFrame* pFrame = m_pDoc->GetMainFrame())
                pFrame->SendMessage(WM_CLOSE);
            uitest::ProcessEvents(0);
        }
        m_template.reset();
        if (SUCCEEDED(m_com))
            CoUninitialize();
        EditorTest::TearDown();
    }

    // Runs the start as the program would, with the program's name as argv[0]. The pointers in
    // argv lead into args, so the strings must stay unchanged until parsing is done. A failed
    // start returns null, which the tests rule out before they use m_pDoc.
    CSubstDoc* Start(std::vector<std::string> args)
    {
        std::vector<char*> argv{const_cast<char*>("K63Subst")};
        for (std::string& arg : args)
            argv.push_back(arg.data());
        CSubstCommandLineInfo info;
        AfxParseCommandLine(info, static_cast<int>(argv.size()), argv.data());
        m_pDoc = CSubstApp::StartEditor(m_template.get(), info);
        uitest::ProcessEvents(0);
        return m_pDoc;
    }

    bool MemoryOpen() const { return m_pDoc->m_pTMObj != nullptr && m_pDoc->m_pTMObj->IsOpen() != 0; }

    std::string m_document;
    std::string m_memory;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CSubstDoc* m_pDoc = nullptr;
    // Starts as a failure, so that TearDown() does not uninitialise COM unless SetUp() got that
    // far.
    HRESULT m_com = E_FAIL;
};

TEST_F(EditorStartUp, NothingGivenStartsAnEmptyTranslationInAVisibleWindow)
{
    ASSERT_NE(Start({}), nullptr);
    EXPECT_TRUE(m_pDoc->GetPathName().IsEmpty());
    EXPECT_EQ(m_pDoc->m_nSourceSegs, 0);
    CMainFrame* pFrame = m_pDoc->GetMainFrame();
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_EQ(pFrame->GetActiveView(), pFrame->GetSplitView()->GetTranslationPane());
    EXPECT_FALSE(MemoryOpen());
}

TEST_F(EditorStartUp, ADocumentPathOpensThatDocument)
{
    ASSERT_NE(Start({m_document}), nullptr);
    EXPECT_EQ(std::string(m_pDoc->GetPathName()), m_document);
    EXPECT_EQ(m_pDoc->m_nSourceSegs, 13);
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

TEST_F(EditorStartUp, SwitchNWithADocumentStartsANewTranslationWithoutTheOldSegmentCounts)
{
    ASSERT_NE(Start({m_document, "-n"}), nullptr);
    // The path names a document of 13 segments, so a count of 0 shows that nothing of it was
    // carried into the new translation.
    EXPECT_EQ(m_pDoc->m_nSourceSegs, 0);
    EXPECT_TRUE(m_pDoc->m_SourceSegList.IsEmpty());
}

TEST_F(EditorStartUp, SwitchTOpensTheMemoryAfterTheDocument)
{
    // The path is joined to the switch letter without a space, and the switch stands ahead of the
    // document here; both must still be opened.
    ASSERT_NE(Start({"/T" + m_memory, m_document}), nullptr);
    EXPECT_EQ(m_pDoc->m_nSourceSegs, 13);
    EXPECT_TRUE(MemoryOpen());
}

TEST_F(EditorStartUp, RelativePathsStillOpenFromTheRecentListsAfterAFileDialogChangedFolder)
{
    namespace fs = std::filesystem;
    const fs::path started = fs::current_path();
    // The current folder belongs to the whole process. The destructor puts it back even when a
    // failed ASSERT leaves the test early.
    struct BackHome {
        fs::path folder;
        ~BackHome() { fs::current_path(folder); }
    } backHome{started};
    const fs::path folder = fs::path(m_document).parent_path();
    // The current folder becomes the one above the test's files, so that "<folder>/start.duv" is a
    // valid relative path.
    fs::current_path(folder.parent_path());
    const std::string relative = folder.filename().string() + "/";
    ASSERT_NE(Start({"-T" + relative + "start.mdb", relative + "start.duv"}), nullptr);
    ASSERT_TRUE(MemoryOpen());
    // The document must hold the full path although it was given a relative one; otherwise it
    // could not be found again once the folder changes.
    EXPECT_EQ(fs::path(m_document), fs::path(static_cast<LPCSTR>(m_pDoc->GetPathName())));

    // A file dialog leaves the current folder where the user went.
    fs::current_path("/");
    // The same memory chosen again by its full name is still one entry.
    m_pDoc->OnOpenSpecifiedTM(m_memory.c_str());
    int entries = 0;
    // Counts the slots that name this memory. Had the relative name been stored as given, opening
    // it by its full name would have added a second entry or left one that no longer resolves.
    for (int i = 0; i < 10; ++i)
        entries += fs::path(static_cast<LPCSTR>(m_pDoc->m_pTransMemList->GetName(i))) == fs::path(m_memory);
    EXPECT_EQ(1, entries);
    // Closed first, so that an open memory afterwards can only come from the recent list, where
    // entry 0 is the latest.
    m_pDoc->m_pTMObj->Close();
    EXPECT_TRUE(m_pDoc->OpenRecentlyUsedTM(0));
    EXPECT_TRUE(MemoryOpen());
    ASSERT_GT(EditorRecentFiles().GetCount(), 0);
    EXPECT_EQ(fs::path(m_document), fs::path(static_cast<LPCSTR>(EditorRecentFiles()[0])));
    EXPECT_NE(m_template->OpenDocumentFile(EditorRecentFiles()[0]), nullptr);
    EXPECT_EQ(m_pDoc->m_nSourceSegs, 13);
}

TEST_F(EditorStartUp, SwitchTAloneOpensNothing)
{
    ASSERT_NE(Start({"/T"}), nullptr);
    EXPECT_FALSE(MemoryOpen());
}

TEST_F(EditorStartUp, ADocumentThatCannotBeOpenedEndsTheStart)
{
    EXPECT_EQ(Start({Path("missing.duv")}), nullptr);
}

TEST_F(EditorStartUp, AStoredMinimisedPlacementShowsTheWindowNormally)
{
    // The numbers follow the fields of WINDOWPLACEMENT: the third is the show command, 2 for
    // minimised, and the last four are the normal rectangle. Its width is 920 - 20 = 900, which is
    // checked below.
    WriteCmnSettingsString("WindowPlacement", "44,0,2,-1,-1,-1,-1,20,30,920,730");
    ASSERT_NE(Start({m_document}), nullptr);
    CMainFrame* pFrame = m_pDoc->GetMainFrame();
    EXPECT_TRUE(pFrame->IsWindowVisible());
    EXPECT_FALSE(pFrame->IsIconic());
    CRect rect;
    pFrame->GetWindowRect(&rect);
    EXPECT_EQ(rect.Width(), 900);
    // The status bar's panes as the first idle moment leaves them.
    pFrame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    uitest::ProcessEvents(0);
    uitest::SaveScreenshot(pFrame->m_hWnd, "editor_started_on_document");
}

// Writes the key's default value, which is what a null name means, with the terminating null
// counted in the length. An existing key is opened and its value overwritten, so the rows of a
// table can follow one another.
void SetWordVersion(const char* value)
{
    HKEY hKey = NULL;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Word.Document\\CurVer", 0, NULL, 0,
                              KEY_ALL_ACCESS, NULL, &hKey, NULL),
              ERROR_SUCCESS);
    RegSetValueExA(hKey, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), (DWORD)std::strlen(value) + 1);
    RegCloseKey(hKey);
}

TEST_F(EditorStartUp, WordServesForSpellingFromVersionEight)
{
    struct Case {
        const char* curVer;
        BOOL usable;
        const char* message;
    } cases[] = {
        {nullptr, FALSE, "does not appear to be installed"},
        {"Word.Document.8", TRUE, nullptr},
        {"Word.Document.12", TRUE, nullptr},
        {"Word.Document.7", FALSE, "Word 6.0 or greater is required"},
        {"Word.Document.6", FALSE, "Word 6.0 or greater is required"},
        {"WordDocument", FALSE, "does not appear to be installed"},
    };
    for (const Case& c : cases) {
        if (c.curVer != nullptr)
            SetWordVersion(c.curVer);
        // Each row must see its own message only, and a usable version must show none.
        m_boxes.Clear();
        EXPECT_EQ(CSubstApp::CheckWordSpelling(), c.usable) << (c.curVer ? c.curVer : "(no key)");
        if (c.message != nullptr)
            EXPECT_TRUE(SawBox(c.message)) << (c.curVer ? c.curVer : "(no key)");
        else
            EXPECT_TRUE(m_boxes.Boxes().empty());
    }
}

} // namespace
