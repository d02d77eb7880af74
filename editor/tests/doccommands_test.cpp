// The editor's commands that hand work to others, driven through the
// frame: pasting a hit chosen by number, machine translation of a segment
// (alone and as the lookup's fallback), and the Trados export.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../document/applytm/tests/memory_fixture.h"
#include "../../views/editordlg/tests/dialog_driver.h"
#include "afxui/afxwin.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "resource.h"
#include "splitview.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "ui_environment.h"
#include "views/resultpanes.h"
#include "views/tranview.h"

#include "editor_options.h"
#include "views/tdostree.h"

using editortest::Path;

namespace doccommandstest {

// The Trados file name comes from the test instead of the file dialog.
std::string g_tradosName;

// The document class that Open gives to the template, so the document under test is one of these
// and the export command reaches the override below. Apart from the name prompt it is a plain
// CSubstDoc.
class CExportDoc : public CSubstDoc {
    DECLARE_DYNCREATE(CExportDoc)
protected:
    BOOL PromptTradosName(CString& name) override
    {
        // An empty name answers like a cancelled prompt. SetUp empties it, so an export test has
        // to set the name before it sends the command.
        if (g_tradosName.empty())
            return FALSE;
        name = g_tradosName.c_str();
        return TRUE;
    }
};
// The template creates the document from its runtime class, which is why the class needs dynamic
// creation.
IMPLEMENT_DYNCREATE(CExportDoc, CSubstDoc)

std::string FileText(const std::string& path)
{
    // Binary mode leaves line ends as the export wrote them. A file that cannot be opened yields
    // an empty string, so a check that some text is absent means little unless another check finds
    // text that is present.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A machine translation that answers every segment with a failure and the
// given error text.
class CFailingMachineTranslation : public FakeMachineTranslation {
public:
    // Handed out when the error text is asked for; left empty, it goes out as a NULL string.
    CUString m_strError;

    // Answers two calls itself, matched by dispatch number, and passes the others to the base
    // class. The numbers have to agree with those the editor calls by.
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* info, UINT* arg) override
    {
        enum { kTranslateSegment = 2, kGetLastError = 3 };
        if (id == kTranslateSegment && result != NULL) {
            // The result is an out parameter and may hold garbage, so it is initialised, not
            // cleared. The call itself succeeds with S_OK and the failure lies in the returned -1,
            // unlike a call that fails as COM.
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = -1;
            return S_OK;
        }
        if (id == kGetLastError) {
            // Dispatch arguments arrive in reverse order, so index 0 is the last one, here a
            // string passed by reference.
            VARIANT& out = params->rgvarg[0];
            // The caller's old string is released before the pointer is overwritten, or it would
            // leak; SysFreeString accepts NULL. The new string then belongs to the caller.
            SysFreeString(*out.pbstrVal);
            *out.pbstrVal = m_strError.IsEmpty() ? NULL : m_strError.AllocSysString();
            return S_OK;
        }
        return FakeMachineTranslation::Invoke(id, riid, lcid, flags, params, result, info, arg);
    }
};

// Each test calls Open first, which writes a document, opens it in a real frame and fills its
// memory. After that the tests send menu commands and check the document, the hit lists and the
// recorded message boxes.
class DocCommands : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(0, RegisterMemoryServer());
        // The result is kept because TearDown may balance only a call that succeeded; S_FALSE, for
        // COM already initialised, counts as success too.
        m_com = CoInitialize(NULL);
        // The table is global and outlives a test, so the first one to need it builds it and later
        // ones reuse it.
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable(Path("mlang.tmp").c_str());
        g_tradosName.clear();
    }

    void TearDown() override
    {
        // The pointer is still null when Open was not reached or stopped early, and then there is
        // no window to close.
        if (m_pFrame != nullptr) {
            // An unmodified document closes without asking whether to save, so no question box
            // holds up the close.
            m_pDoc->SetModifiedFlag(FALSE);
            m_pFrame->SendMessage(WM_CLOSE);
            uitest::ProcessEvents(0);
            uitest::TakeBackQuit();
        }
        // These go after the frame, since the open document may still use its template and the
        // translation objects, and before COM is shut down.
        m_template.reset();
        m_mt.reset();
        m_failingMT.reset();
        if (SUCCEEDED(m_com))
            CoUninitialize();
        EditorTest::TearDown();
    }

    // The pairs become the document's segments, numbered from 1, and the units become the contents
    // of its memory. The pointers to document, frame and panes are set here.
    void Open(const std::vector<SegPair>& pairs, const std::vector<SegPair>& units)
    {
        m_docPath = Path("doccommands.duv");
        {
            // This document exists just to write the file. It is closed and destroyed before the
            // frame opens the same path.
            CSubstDoc doc;
            // OnCloseDocument deletes a document whose auto-delete flag is set, which would be
            // fatal for one on the stack.
            doc.m_bAutoDelete = FALSE;
            FillPairs(doc, pairs);
            // RTF is a format the Trados export accepts; the test of an unsupported format changes
            // it afterwards.
            doc.m_strDataType = "RTF";
            ASSERT_TRUE(doc.OnSaveDocument(m_docPath.c_str()));
            doc.OnCloseDocument();
        }
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, RUNTIME_CLASS(CExportDoc),
                                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CK63SubstView));
        m_pDoc = dynamic_cast<CSubstDoc*>(m_template->OpenDocumentFile(m_docPath.c_str()));
        ASSERT_NE(m_pDoc, nullptr);
        m_pFrame = m_pDoc->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->MoveWindow(0, 0, 1000, 640);

        ASSERT_NE(m_pDoc->m_pTMObj, nullptr);
        CreateMemoryWith(*m_pDoc->m_pTMObj, Path("doccommands.mdb"), units);
        // A fatal assertion inside the helper returns from the helper alone, so the failure has to
        // be passed on here by hand.
        if (HasFatalFailure())
            return;
        // Setting the lookup limits here keeps the hit counts the tests expect, such as three for
        // segment 2, independent of the values the document came with.
        m_pDoc->m_dDefAccept = 50.0;
        m_pDoc->m_nDefClosestMatches = 5;
        m_pFrame->ShowWindow(SW_SHOW);
        Paint();
        m_pTran = dynamic_cast<CTranView*>(m_pFrame->GetSplitView()->GetTranslationPane());
        ASSERT_NE(m_pTran, nullptr);
        m_pMemory = dynamic_cast<CTMView*>(m_pFrame->GetLowerPane());
        ASSERT_NE(m_pMemory, nullptr);
        // The components missing here were reported at the open.
        m_boxes.Clear();
    }

    // Paints at once and then works off the message queue, so posted work is done before a test
    // looks at the result.
    void Paint()
    {
        m_pFrame->UpdateWindow();
        uitest::ProcessEvents(0);
    }

    // SendMessage returns once the handler has finished, including any modal dialog it runs. A
    // test must therefore register its dialog actions with WhenWindowShows before calling this.
    void Command(UINT nID)
    {
        m_pFrame->SendMessage(WM_COMMAND, nID);
        Paint();
    }

    // The translation view's caret onto segment nSeg without a lookup.
    void CaretTo(long nSeg)
    {
        // The caret goes to the first item that has the segment's number and carries text; items
        // without SEG_TEXT are passed over. Writing the position directly sends the view no
        // message.
        CUndoSegList& list = m_pDoc->m_TranSegList;
        for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos)) {
            if (list.GetAt(pos).m_nSegNum == nSeg && (list.GetAt(pos).m_dwFlags & SEG_TEXT)) {
                m_pTran->m_posCaret = pos;
                return;
            }
        }
        // This records a failure but does not stop the test, and the caret stays where it was.
        ADD_FAILURE() << "segment " << nSeg << " has no translation text";
    }

    // The text of hit nHit in the memory pane.
    std::string HitText(long nHit)
    {
        std::string text;
        // In this list the segment number is the number of the hit, not of a document segment. A
        // hit's text may be spread over several items, so they are joined; a hit that does not
        // exist gives an empty string.
        for (POSITION pos = m_pDoc->m_TMHitList.GetHeadPosition(); pos != NULL;) {
            const CSegment& item = m_pDoc->m_TMHitList.GetNext(pos);
            if (item.m_nSegNum == nHit && (item.m_dwFlags & SEG_TEXT))
                text += Text(item.m_strText);
        }
        return text;
    }

    // Constructing the object is enough for the next translation command to reach it. The fixture
    // owns it, so the returned reference holds until TearDown.
    FakeMachineTranslation& InstallMT()
    {
        m_mt = std::make_unique<FakeMachineTranslation>();
        return *m_mt;
    }

    // Starts as a failure so that TearDown does not uninitialise COM when SetUp stopped before
    // initialising it.
    HRESULT m_com = E_FAIL;
    std::string m_docPath;
    std::unique_ptr<FakeMachineTranslation> m_mt;
    // Served until the document that uses it has gone.
    std::unique_ptr<CFailingMachineTranslation> m_failingMT;
    std::unique_ptr<CSingleDocTemplate> m_template;
    // These four are not owned here. They are valid from Open until TearDown closes the frame.
    CSubstDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
    CTranView* m_pTran = nullptr;
    CTMView* m_pMemory = nullptr;
};

// Segment 2 resembles the units of kPrinterMemory and has an unfinished translation, so a paste is
// easy to tell from the old text. Segments 1 and 3 resemble none of them, which makes their
// lookups come up empty.
const std::vector<SegPair> kPrinterDoc = {
    {"Good morning.", "Guten Morgen."},
    {"The printer is out of ink.", "Der Drucker"},
    {"Thank you.", "Danke."},
};

const std::vector<SegPair> kPrinterMemory = {
    {"The printer is out of paper.", "Der Drucker hat kein Papier."},
    {"The printer is out of toner.", "Der Drucker hat keinen Toner."},
    {"The printer is now out of order.", "Der Drucker ist jetzt defekt."},
};

TEST_F(DocCommands, PasteOptionNumberOffersElevenAndPastesTheHitTyped)
{
    Open(kPrinterDoc, kPrinterMemory);
    CaretTo(2);
    Command(ID_TM_LOOKUP);
    ASSERT_EQ(2, m_pDoc->m_nTMHitSeg);
    // Hits are stored from index 1, so an upper bound of 3 means three hits and 0 means none.
    ASSERT_EQ(3, m_pDoc->m_TMHitArr.GetUpperBound());
    // Taken from the pane before pasting, so the test does not depend on the order in which the
    // lookup ranks the three units.
    const std::string second = HitText(2);
    ASSERT_FALSE(second.empty());

    std::string offered;
    // The number offered is read before typing replaces it.
    uitest::WhenWindowShows("Apply Option Number", [&](HWND hDlg) {
        char text[32] = "";
        GetDlgItemText(hDlg, IDC_APPLY_OPTION_NUMBER, text, sizeof text);
        offered = text;
        uitest::SaveScreenshot(hDlg, "editor_apply_option_number");
        dialogtest::Type(hDlg, IDC_APPLY_OPTION_NUMBER, "2");
        dialogtest::Click(hDlg, IDOK);
    });
    Command(ID_GLOS_PASTE_NUMBER);
    EXPECT_EQ("11", offered);
    EXPECT_EQ(second, TranslationOf(*m_pDoc, 2));
    EXPECT_TRUE(m_pDoc->IsModified());
    // A single undo has to take back the whole paste; the cases below rely on the old text being
    // there again.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Der Drucker", TranslationOf(*m_pDoc, 2));

    // Cancel, and a number without a hit, leave the translation alone.
    struct Case {
        const char* typed;
        int button;
    };
    // The 1 names a real hit, so that case shows Cancel is obeyed; 11 lies above the three hits
    // and 0 below the first.
    for (const Case& c : {Case{"1", IDCANCEL}, Case{"11", IDOK}, Case{"0", IDOK}}) {
        uitest::WhenWindowShows("Apply Option Number", [&](HWND hDlg) {
            dialogtest::Type(hDlg, IDC_APPLY_OPTION_NUMBER, c.typed);
            dialogtest::Click(hDlg, c.button);
            // A dialog that refused OK would keep the command from returning and hang the test, so
            // it is reported and cancelled.
            if (IsWindowVisible(hDlg)) {
                ADD_FAILURE() << "the dialog stayed open for " << c.typed;
                dialogtest::Click(hDlg, IDCANCEL);
            }
        });
        Command(ID_GLOS_PASTE_NUMBER);
        EXPECT_EQ("Der Drucker", TranslationOf(*m_pDoc, 2)) << c.typed;
    }
}

TEST_F(DocCommands, MachineTranslationPutsTheComponentsTranslationInTheMemoryPaneAsHitOne)
{
    Open(kPrinterDoc, kPrinterMemory);
    FakeMachineTranslation& mt = InstallMT();
    CaretTo(3);
    Command(ID_MT_TRANSLATE);
    ASSERT_EQ(std::vector<std::string>{"Thank you."}, mt.m_sent) << AllBoxes();
    EXPECT_EQ(3, m_pDoc->m_nTMHitSeg);
    // One hit in the list: the machine's answer stands alone, with no memory hits beside it.
    ASSERT_EQ(1, m_pDoc->m_TMHitArr.GetUpperBound());
    EXPECT_EQ("MT[Thank you.]", HitText(1));
    const CTMSegData& record = m_pDoc->m_TMHitArr[1];
    EXPECT_EQ(0u, record.m_dwSecond); // not from a memory: pasting leaves the memory alone
    EXPECT_DOUBLE_EQ(0.0, record.m_dScore);
    EXPECT_EQ("EN-US", std::string(record.m_strTMName));
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_machine_translation");

    // The machine's hit is pasted with the same command as a hit from the memory.
    Command(ID_PASTE_HIT_1);
    EXPECT_EQ("MT[Thank you.]", TranslationOf(*m_pDoc, 3));
}

TEST_F(DocCommands, MachineTranslationFailuresAreToldOnlyByTheCommandAndNeverEndTheProgram)
{
    Open(kPrinterDoc, kPrinterMemory);
    // No component registered: the command says so; the lookup's fallback
    // stays quiet and the lookup reports that nothing was found.
    CaretTo(3);
    Command(ID_MT_TRANSLATE);
    EXPECT_TRUE(SawBox("K63MTA.DLL failed to load.")) << AllBoxes();
    m_boxes.Clear();
    m_pDoc->m_bMTInTMLookup = 1;
    Command(ID_TM_LOOKUP);
    // Exactly one box proves that the fallback did not add its own message about the component
    // that failed to load.
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ("No translations were found.", m_boxes.Boxes()[0].text);

    // A component that fails its call.
    FakeMachineTranslation& mt = InstallMT();
    mt.m_nThrowAt = 1;
    m_boxes.Clear();
    Command(ID_MT_TRANSLATE);
    EXPECT_TRUE(SawBox("A problem has arisen with the COM technology(K63MTA)")) << AllBoxes();
    // The failed call leaves no hit behind, and the checks after it show that translation and
    // frame are still there.
    EXPECT_EQ(0, m_pDoc->m_TMHitArr.GetUpperBound());
    EXPECT_EQ("Danke.", TranslationOf(*m_pDoc, 3));
    EXPECT_NE(nullptr, m_pDoc->GetMainFrame());
}

TEST_F(DocCommands, LookupWithoutMemoryHitsFallsBackOnMachineTranslation)
{
    Open(kPrinterDoc, kPrinterMemory);
    FakeMachineTranslation& mt = InstallMT();
    m_pDoc->m_bMTInTMLookup = 1;
    // No unit resembles "Good morning.", so the memory yields nothing and the fallback has to
    // supply the hit.
    CaretTo(1);
    Command(ID_TM_LOOKUP);
    EXPECT_EQ(std::vector<std::string>{"Good morning."}, mt.m_sent);
    EXPECT_EQ("MT[Good morning.]", HitText(1));
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
}

TEST_F(DocCommands, AFailedMachineTranslationShowsTheComponentsErrorOrSaysNoneCameBack)
{
    Open(kPrinterDoc, kPrinterMemory);
    m_failingMT = std::make_unique<CFailingMachineTranslation>();
    CFailingMachineTranslation& mt = *m_failingMT;
    CaretTo(3);
    struct Case {
        const char* error;
        const char* shown;
    };
    // Text from the component is shown as it stands. The empty case reaches the editor as a NULL
    // string and brings up its own message instead.
    for (const Case& c : {Case{"Engine offline.", "Engine offline."},
                          Case{"", "No translation was returned from the Machine\ntranslation engine."}}) {
        mt.m_strError = CUString(c.error);
        m_boxes.Clear();
        Command(ID_MT_TRANSLATE);
        ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
        EXPECT_EQ(c.shown, m_boxes.Boxes()[0].text);
        EXPECT_EQ(0, m_pDoc->m_TMHitArr.GetUpperBound());
    }
    // The lookup's fallback keeps the failure to itself.
    m_pDoc->m_bMTInTMLookup = 1;
    m_boxes.Clear();
    Command(ID_TM_LOOKUP);
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ("No translations were found.", m_boxes.Boxes()[0].text);
}

TEST_F(DocCommands, TradosExportWritesTheUnitsSaysSoAndHoldsTheDocumentAgain)
{
    Open(kPrinterDoc, {});
    ASSERT_TRUE(m_pDoc->IsFileHeld());
    g_tradosName = Path("doccommands.txt");
    // Removing what an earlier run left means that the text found below was written by this
    // export.
    std::remove(g_tradosName.c_str());
    Command(ID_EXPORT_TRADOS);
    EXPECT_TRUE(SawBox("Trados export complete.")) << AllBoxes();
    const std::string text = FileText(g_tradosName);
    EXPECT_NE(std::string::npos, text.find("The printer is out of ink.")) << text;
    EXPECT_NE(std::string::npos, text.find("Der Drucker")) << text;
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

TEST_F(DocCommands, TradosExportToAFileThatCannotBeOpenedIsAnErrorNeverACompletion)
{
    Open(kPrinterDoc, {});
    // The folder does not exist, so the file cannot be created.
    g_tradosName = Path("no-such-folder/doccommands.txt");
    Command(ID_EXPORT_TRADOS);
    EXPECT_TRUE(SawBox("The following error occurred exporting to Trados: \"")) << AllBoxes();
    EXPECT_FALSE(SawBox("Trados export complete.")) << AllBoxes();
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

TEST_F(DocCommands, TradosExportOfAnUnsupportedFormatSaysSoAndWritesNothing)
{
    Open(kPrinterDoc, {});
    // The type is changed in the open document, not in its file, and the export goes by the
    // changed value.
    m_pDoc->m_strDataType = "FOU";
    g_tradosName = Path("doccommands-fou.txt");
    std::remove(g_tradosName.c_str());
    Command(ID_EXPORT_TRADOS);
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ("Export to Trados is only supported for RTF, HTML, XML/SGML and MIF format source files.",
              m_boxes.Boxes()[0].text);
    // Together with the removal above, this shows that the refusal comes before any file is
    // created.
    EXPECT_FALSE(std::ifstream(g_tradosName).good());
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

// A document of the given pair and data type saved at path.
void SaveDocument(const std::string& path, const char* sourceText, const char* targetLang, const char* dataType)
{
    CSubstDoc doc;
    doc.m_bAutoDelete = FALSE;
    FillPairs(doc, {{sourceText, "Uebersetzt."}});
    // Only the target language and the data type vary between the saved documents; the source
    // language is left as the document has it.
    doc.m_strTargetLang = targetLang;
    doc.m_strDataType = dataType;
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    doc.OnCloseDocument();
}

void ChooseLanguage(HWND hDlg, int id, const char* name)
{
    HWND hCombo = GetDlgItem(hDlg, id);
    // The -1 starts the search at the top of the list, and the whole name has to match, not just
    // its beginning.
    const LRESULT index = SendMessage(hCombo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
    ASSERT_NE(CB_ERR, index) << name;
    SendMessage(hCombo, CB_SETCURSEL, (WPARAM)index, 0);
    // Setting the selection by message does not notify the parent, so the change is announced by
    // hand; otherwise the dialog would not learn of the choice.
    SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)hCombo);
}

TEST_F(DocCommands, FileListExportTakesOnlyDocumentsOfThePairInATradosFormatAndExportsThem)
{
    Open(kPrinterDoc, {});
    const std::string english = Path("list-rtf.duv"), foutype = Path("list-fou.duv"), french = Path("list-fr.duv");
    SaveDocument(english, "Listed sentence.", "DE", "RTF");
    SaveDocument(foutype, "Unrendered sentence.", "DE", "FOU");
    SaveDocument(french, "French sentence.", "FR", "RTF");
    const std::string output = Path("list-export.txt");
    std::remove(output.c_str());
    // Emptied so that a value stored by an earlier run does not affect the dialog.
    WriteCmnSettingsString("strExpTdosTreeFile", "");

    // Cancel writes nothing, and the dialog comes up again afterwards.
    m_boxes.Clear();
    bool shown = false;
    uitest::WhenWindowShows("Trados List Export", [&](HWND hDlg) {
        shown = true;
        dialogtest::Click(hDlg, IDCANCEL);
    });
    Command(ID_EXPORT_TRADOS_LIST);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
    EXPECT_FALSE(std::ifstream(output).good());

    // A real count cannot be -1, so the check after the command fails if the dialog did not come
    // up.
    int rejected = -1;
    bool languagesLocked = false;
    std::string group;
    uitest::WhenWindowShows("Trados List Export", [&](HWND hDlg) {
        // FromHandlePermanent returns the object the dialog itself attached to the window, or
        // NULL, and does not make a temporary wrapper, on which the cast would fail.
        auto* pTree = dynamic_cast<CTdosTreeCtrl*>(CWnd::FromHandlePermanent(GetDlgItem(hDlg, IDC_TLE_TREE)));
        if (pTree == nullptr) {
            ADD_FAILURE() << "no file tree";
            dialogtest::Click(hDlg, IDCANCEL);
            return;
        }
        EXPECT_FALSE(dialogtest::Enabled(hDlg, IDC_FILES_ADD_SELECTION)); // no pair yet
        ChooseLanguage(hDlg, IDC_TLE_SOURCE, "English (United States)");
        ChooseLanguage(hDlg, IDC_TLE_TARGET, "German (Germany)");
        EXPECT_TRUE(dialogtest::Enabled(hDlg, IDC_FILES_ADD_SELECTION));
        pTree->ClearUndo();
        // Of the four additions the first is taken, the FOU document fails on its type, the French
        // one on its target language, and the last repeats the first. That leaves one file added
        // and two rejected.
        for (const std::string& path : {english, foutype, french, english})
            pTree->AddFilePath(path.c_str(), 0, 0);
        rejected = pTree->GetRejectedCount();
        dialogtest::Type(hDlg, IDC_TLE_FILE, output.c_str());
        // With a file in the list the pair may no longer change, since the files were accepted for
        // that pair.
        languagesLocked = !dialogtest::Enabled(hDlg, IDC_TLE_SOURCE) && !dialogtest::Enabled(hDlg, IDC_TLE_TARGET);
        char text[256] = "";
        GetDlgItemText(hDlg, IDC_FILES_GROUP, text, sizeof text);
        group = text;
        uitest::SaveScreenshot(hDlg, "editor_trados_list_export");
        dialogtest::Click(hDlg, IDOK);
        if (IsWindowVisible(hDlg)) {
            ADD_FAILURE() << "the dialog refused OK";
            dialogtest::Click(hDlg, IDCANCEL);
        }
    });
    Command(ID_EXPORT_TRADOS_LIST);
    EXPECT_EQ(2, rejected); // the FOU document and the French one; the repeat is no rejection
    EXPECT_TRUE(languagesLocked);
    EXPECT_NE(std::string::npos, group.find("1 Files(s) added")) << group;
    EXPECT_TRUE(SawBox("Trados export complete.")) << AllBoxes();
    const std::string text = FileText(output);
    // Finding this sentence shows that the file was written, which gives the two absences below
    // their meaning.
    EXPECT_NE(std::string::npos, text.find("Listed sentence.")) << text;
    EXPECT_EQ(std::string::npos, text.find("Unrendered sentence.")) << text;
    EXPECT_EQ(std::string::npos, text.find("French sentence.")) << text;
    // The target language chosen in the dialog is stored in the common settings.
    EXPECT_EQ("German (Germany)", std::string(GetCmnSettingsString("DefTdosETransLang", "")));
    EXPECT_TRUE(m_pDoc->IsFileHeld());
}

} // namespace doccommandstest
