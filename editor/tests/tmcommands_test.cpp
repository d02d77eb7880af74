// The editor's memory commands in the running frame over a real memory:
// the automatic lookup into the memory pane, pasting hit n, the
// difference bar, applying the memory to the whole document and undoing
// it; and the confirmation commands by match band with their undo.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "fake_dispatch.h"
#include "../../document/applytm/tests/memory_fixture.h"
#include "../../views/editordlg/tests/dialog_driver.h"
#include "afxui/afxwin.h"
#include "dialogs_editor.h"
#include "editor_fixture.h"
#include "mainframe.h"
#include "panes.h"
#include "resource.h"
#include "splitview.h"
#include "substdoc.h"
#include "textcore/cmnsettings.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "textcore/segnav.h"
#include "ui_environment.h"
#include "views/resultpanes.h"
#include "views/tranview.h"

using editortest::Path;

namespace {

// OK on the New Translation dialog; a dialog that refuses it is cancelled,
// so that a refused answer fails the test instead of hanging it.
void Accept(HWND hDlg)
{
    dialogtest::Click(hDlg, IDOK);
    if (IsWindowVisible(hDlg)) {
        ADD_FAILURE() << "the dialog refused OK";
        dialogtest::Click(hDlg, IDCANCEL);
    }
}

// Whether the window shows any dark pixel (text, in a pane of white).
bool ShowsText(HWND hWnd)
{
    const QImage image = uitest::Widget(hWnd)->grab().toImage();
    // White has a gray value of 255 and black 0, so the limit of 80 passes over pale tints and
    // faint edges. The scan stops at the first dark pixel, and an image without pixels counts as
    // showing nothing.
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            if (qGray(image.pixel(x, y)) < 80)
                return true;
    return false;
}

// Items of a difference list: text as is, markers as "[" and "]".
std::string Marked(CUndoSegList& list)
{
    std::string out;
    // An opening marker, the text "ink." and a closing marker come out as "[ink.]", so a test can
    // compare a whole difference list with one string.
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        if (item.m_dwFlags & SEG_TEXT)
            out += Text(item.m_strText);
        else
            out += (item.m_dwFlags & SEG_CLOSING) ? "]" : "[";
    }
    return out;
}

// A memory whose file went bad after it was opened: it answers that it is
// open and holds the languages, and every search fails.
class CBrokenMemory : public CFakeDispatch {
public:
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO* info,
                        UINT*) override
    {
        // The dispatch ids this object answers; another id falls to the default branch and fails.
        enum { kIsOpen = 8, kIsEmpty = 9, kRecordsExist = 10, kIndexed = 12, kSetOptions = 44, kGetOptions = 45 };
        // A caller that wants no return value passes NULL, so result is checked wherever it is
        // written. The answer is preset to the integer 0, which kIsEmpty leaves as it is: the
        // memory claims not to be empty.
        if (result != NULL) {
            VariantInit(result);
            result->vt = VT_I4;
            result->lVal = 0;
        }
        switch (id) {
        case kIsOpen:
        case kRecordsExist:
        case kIndexed:
            if (result != NULL)
                result->lVal = 1;
            return S_OK;
        case kIsEmpty:
        case kSetOptions:
        case kGetOptions:
            return S_OK;
        default:
            // With DISP_E_EXCEPTION a COM caller takes its message from the EXCEPINFO. The
            // structure is cleared first so that its other fields hold no garbage, and the caller
            // frees the allocated description string.
            if (info != NULL) {
                *info = EXCEPINFO{};
                info->bstrDescription = CUString("The memory file is damaged.").AllocSysString();
            }
            return DISP_E_EXCEPTION;
        }
    }
};

// Runs the editor's frame over a memory created in the test's folder. Open must come first in a
// test: it fills the document, frame and pane pointers, which are plain observers of objects the
// frame and the template look after. TearDown closes the frame before the template goes.
class TMCommands : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_EQ(0, RegisterMemoryServer());
        // Kept for TearDown, which balances a successful call with CoUninitialize. S_FALSE, for a
        // thread already initialized, also counts as success and needs the balance.
        m_com = CoInitialize(NULL);
        // The code-page catalogue's cache lives in the test's folder.
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable(Path("mlang.tmp").c_str());
    }

    void TearDown() override
    {
        // The frame pointer is still null when a test stopped before or inside Open. Clearing the
        // modified flag keeps the close from asking about unsaved changes, and processing the
        // events lets the window finish closing before the template is destroyed.
        if (m_pFrame != nullptr) {
            m_pDoc->SetModifiedFlag(FALSE);
            m_pFrame->SendMessage(WM_CLOSE);
            uitest::ProcessEvents(0);
        }
        m_template.reset();
        if (SUCCEEDED(m_com))
            CoUninitialize();
        EditorTest::TearDown();
    }

    // Opens a document of the given segments in the editor's frame, with a
    // new memory holding the given units; edit changes the document before
    // it is saved.
    void Open(const std::vector<SegPair>& pairs, const std::vector<SegPair>& units,
              CRuntimeClass* pDocClass = RUNTIME_CLASS(CSubstDoc),
              const std::function<void(CSubstDoc&)>& edit = nullptr)
    {
        const std::string path = Path("tmcommands.duv");
        {
            // The document is filled and saved here, then read back through the template below, so
            // that the tests work on what the file holds. It lives on the stack, and m_bAutoDelete
            // is cleared because OnCloseDocument would otherwise delete it.
            CSubstDoc doc;
            doc.m_bAutoDelete = FALSE;
            FillPairs(doc, pairs);
            if (edit)
                edit(doc);
            ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
            doc.OnCloseDocument();
        }
        // The document class is a parameter so that a test can have the template create a derived
        // document, as the password tests do.
        m_template = std::make_unique<CSingleDocTemplate>(IDR_MAINFRAME, pDocClass, RUNTIME_CLASS(CMainFrame),
                                                          RUNTIME_CLASS(CK63SubstView));
        m_pDoc = dynamic_cast<CSubstDoc*>(m_template->OpenDocumentFile(path.c_str()));
        ASSERT_NE(m_pDoc, nullptr);
        m_pFrame = m_pDoc->GetMainFrame();
        ASSERT_NE(m_pFrame, nullptr);
        m_pFrame->MoveWindow(0, 0, 1000, 640);

        ASSERT_NE(m_pDoc->m_pTMObj, nullptr);
        CreateMemoryWith(*m_pDoc->m_pTMObj, Path("tmcommands.mdb"), units);
        // A failed ASSERT inside CreateMemoryWith returns from that function alone; without this
        // check Open would go on with a memory that was not made.
        if (HasFatalFailure())
            return;
        // Set after loading so that the lookups do not depend on the defaults the document came
        // with. With these values segment 2 of kPrinterDoc finds three of the four units.
        m_pDoc->m_dDefAccept = 50.0;
        m_pDoc->m_nDefClosestMatches = 5;
        m_pFrame->ShowWindow(SW_SHOW);
        Paint();
        // The panes are fetched once the frame is shown and painted. A change of the frame's mode
        // can replace the lower pane, so a test that switches modes must fetch m_pMemory again.
        m_pTran = dynamic_cast<CTranView*>(m_pFrame->GetSplitView()->GetTranslationPane());
        ASSERT_NE(m_pTran, nullptr);
        m_pMemory = dynamic_cast<CTMView*>(m_pFrame->GetLowerPane());
        ASSERT_NE(m_pMemory, nullptr);
    }

    void Paint()
    {
        m_pFrame->UpdateWindow();
        uitest::ProcessEvents(0);
    }

    void Command(UINT nID)
    {
        // SendMessage returns when the command is finished, including the boxes and dialogs it
        // raised, so their answers have to be queued beforehand. Paint then runs the events the
        // command left behind.
        m_pFrame->SendMessage(WM_COMMAND, nID);
        Paint();
    }

    // A click on the first text of segment nSeg in the translation view.
    void ClickTranslation(long nSeg)
    {
        CUndoSegList& list = m_pDoc->m_TranSegList;
        // Looks for a text item because markers carry the same segment number. A segment whose
        // translation has no text item cannot be clicked and fails the test at the end.
        for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos)) {
            const CSegment& item = list.GetAt(pos);
            if (item.m_nSegNum != nSeg || !(item.m_dwFlags & SEG_TEXT))
                continue;
            const CPoint pt = m_pTran->GetTextPos(pos, 1, 0) + CPoint(0, 4);
            // A full click is a press and a release at the same point; the release keeps the view
            // from being left in the middle of a drag.
            m_pTran->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
            m_pTran->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            Paint();
            return;
        }
        ADD_FAILURE() << "segment " << nSeg << " has no translation text";
    }

    // The memory pane's caret onto hit nHit, as the translator's click does.
    void SelectHit(int nHit)
    {
        CUndoSegList& list = m_pDoc->m_TMHitList;
        // In the hit list m_nSegNum is the number of the hit, counted from 1, not a segment of the
        // document.
        for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos)) {
            if (list.GetAt(pos).m_nSegNum == nHit && (list.GetAt(pos).m_dwFlags & SEG_TEXT)) {
                m_pMemory->m_posCaret = pos;
                m_pMemory->m_nCaretOffset = 0;
                // The position and offset are set first, because OnSetCaret is the notice that the
                // caret has moved and works from where it now stands.
                m_pMemory->OnSetCaret(0);
                Paint();
                return;
            }
        }
        ADD_FAILURE() << "no hit " << nHit;
    }

    std::vector<double> HitScores()
    {
        std::vector<double> scores;
        // The hits are stored from index 1, so the upper bound is also their number: 3 hits give
        // an upper bound of 3 and three scores. An empty array has the bound -1 and gives an empty
        // vector.
        for (int n = 1; n <= m_pDoc->m_TMHitArr.GetUpperBound(); n++)
            scores.push_back(m_pDoc->m_TMHitArr[n].m_dScore);
        return scores;
    }

    // Starts as a failure so that TearDown skips CoUninitialize when SetUp stops before
    // CoInitialize.
    HRESULT m_com = E_FAIL;
    std::unique_ptr<CSingleDocTemplate> m_template;
    CSubstDoc* m_pDoc = nullptr;
    CMainFrame* m_pFrame = nullptr;
    CTranView* m_pTran = nullptr;
    CTMView* m_pMemory = nullptr;
};

// Segment 2 is one word away from the first two units of kPrinterMemory and further from the
// third. Segment 3 resembles none of them and serves the lookups that find nothing.
const std::vector<SegPair> kPrinterDoc = {
    {"Good morning.", "Guten Morgen."},
    {"The printer is out of ink.", "Der Drucker"},
    {"Thank you.", "Danke."},
};

// The first two units differ from each other in their last word alone, so against "out of ink"
// they may score the same. The fourth is there to be left out of the hits.
const std::vector<SegPair> kPrinterMemory = {
    {"The printer is out of paper.", "Der Drucker hat kein Papier."},
    {"The printer is out of toner.", "Der Drucker hat keinen Toner."},
    {"The printer is now out of order.", "Der Drucker ist jetzt defekt."},
    {"A completely different sentence here.", "Ein ganz anderer Satz."},
};

TEST_F(TMCommands, MovingTheCaretFillsTheMemoryPaneAndPasteHitThreeTakesTheThirdWithItsScore)
{
    Open(kPrinterDoc, kPrinterMemory);
    // A delay of 0 lets the automatic lookup run while ClickTranslation processes its events, so
    // the hits are there when it returns.
    m_pDoc->m_bAutoTMLookupEnabled = 1;
    m_pDoc->m_nAutoTMLookupDelay = 0;
    ClickTranslation(2);
    ASSERT_EQ(2, m_pDoc->m_nTMHitSeg);
    const std::vector<double> scores = HitScores();
    ASSERT_EQ(3u, scores.size()); // the three printer sentences, best first
    // The units ending in "paper" and "toner" may tie, hence "greater or equal" for the first
    // pair; the one with "now" and "order" must score strictly less.
    EXPECT_GE(scores[0], scores[1]);
    EXPECT_GE(scores[1], scores[2]);
    EXPECT_GT(scores[1], scores[2]);
    // Each record keeps the hit's source, which the difference bar compares.
    EXPECT_EQ("The printer is now out of order.", Text(m_pDoc->m_TMHitArr[3].m_strText));
    EXPECT_FALSE(m_pDoc->IsModified());
    // The Translation Memory menu offers a paste entry for each hit.
    std::vector<UINT> pasteEntries;
    CMenu* pMenu = m_pFrame->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    // The popups are searched by command id, so the test does not depend on the menu's place.
    // GetSubMenu gives NULL for a top entry without a popup, and the inner loop is then skipped.
    for (int top = 0; top < (int)pMenu->GetMenuItemCount(); top++) {
        CMenu* pPopup = pMenu->GetSubMenu(top);
        for (int i = 0; pPopup != NULL && i < (int)pPopup->GetMenuItemCount(); i++) {
            const UINT id = pPopup->GetMenuItemID(i);
            if (id >= ID_PASTE_HIT_1 && id <= ID_PASTE_HIT_10)
                pasteEntries.push_back(id);
        }
    }
    EXPECT_EQ((std::vector<UINT>{ID_PASTE_HIT_1, ID_PASTE_HIT_2, ID_PASTE_HIT_3}), pasteEntries);
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_memory_hits");

    Command(ID_PASTE_HIT_3);
    EXPECT_EQ("Der Drucker ist jetzt defekt.", TranslationOf(*m_pDoc, 2));
    // The paste carries the hit's score over to the segment's record and marks it as matched,
    // which the confirmation and apply commands can later go by.
    EXPECT_DOUBLE_EQ(scores[2], m_pDoc->m_SegDataArr.ElementAt(2).m_dScore);
    EXPECT_TRUE(m_pDoc->m_SegDataArr.ElementAt(2).m_nFlags & SD_MATCHED);
    EXPECT_EQ("Guten Morgen.", TranslationOf(*m_pDoc, 1));
    EXPECT_TRUE(m_pDoc->IsModified());
    // A hit beyond the lookup's changes nothing; one Undo takes the paste back.
    Command(ID_PASTE_HIT_10);
    EXPECT_EQ("Der Drucker ist jetzt defekt.", TranslationOf(*m_pDoc, 2));
    // The failed paste of hit 10 must have left no undo level, or this single Undo would not reach
    // the paste of hit 3.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Der Drucker", TranslationOf(*m_pDoc, 2));
}

TEST_F(TMCommands, TheDifferenceBarShowsTheWordsOfTheSelectedHitThatDiffer)
{
    Open(kPrinterDoc, kPrinterMemory);
    // The caret is placed through the view's fields, without a click, so that the menu command and
    // not the automatic lookup fetches the hits.
    m_pTran->m_posCaret = FindSegment(m_pDoc->m_TranSegList, NULL, 2);
    m_pTran->m_nCaretOffset = 0;
    // The lookup brings the memory pane back in place of the glossary pane.
    m_pFrame->SetGlossaryMode(1);
    ASSERT_NE(nullptr, dynamic_cast<CGlossaryView*>(m_pFrame->GetLowerPane()));
    m_boxes.Clear();
    Command(ID_TM_LOOKUP);
    // The lower pane was exchanged for the glossary pane, so the pointer from Open is out of date
    // and is fetched again.
    m_pMemory = dynamic_cast<CTMView*>(m_pFrame->GetLowerPane());
    ASSERT_NE(nullptr, m_pMemory);
    ASSERT_EQ(3, m_pDoc->m_TMHitArr.GetUpperBound());
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
    Command(ID_VIEW_SRC_DIFF);
    ASSERT_TRUE(m_pFrame->m_wndSrcDiffBar.IsWindowVisible());
    // The bar is shown before the hit is chosen, so the comparison checked below comes from the
    // caret's move.
    SelectHit(3);
    EXPECT_EQ(3, m_pDoc->m_nCurTMHit);
    // The hit's source and the looked-up source; only the words that
    // differ are marked.
    EXPECT_EQ("The printer is [now] out of [order.]", Marked(m_pDoc->m_DiffList1));
    EXPECT_EQ("The printer is out of [ink.]", Marked(m_pDoc->m_DiffList2));
    // Another hit, another difference.
    SelectHit(1);
    // Hit 1 may be the "paper" or the "toner" unit, as the two may tie, so the test checks that
    // "order" is gone and does not name the new word.
    EXPECT_EQ("The printer is out of [ink.]", Marked(m_pDoc->m_DiffList2));
    EXPECT_EQ(std::string::npos, Marked(m_pDoc->m_DiffList1).find("order"));
    SelectHit(3);

    // The editor mid-translation, and the bar floating beside it.
    Paint();
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_mid_translation");
    ASSERT_TRUE(m_pFrame->m_wndSrcDiffBar.IsFloating());
    // The parent of a floating bar is the small frame window around it, which has to be painted
    // and captured separately from the main frame.
    CWnd* pFloat = m_pFrame->m_wndSrcDiffBar.GetParent();
    EXPECT_TRUE(pFloat->IsWindowVisible());
    pFloat->UpdateWindow();
    Paint();
    uitest::SaveScreenshot(pFloat->m_hWnd, "editor_difference_bar");
    // Both comparison panes draw their text.
    for (int row = 0; row < 2; row++)
        EXPECT_TRUE(ShowsText(m_pFrame->m_wndSrcDiffBar.GetPane(row)->m_hWnd)) << row;
}

TEST_F(TMCommands, LookupWithoutHitsSaysSo)
{
    Open(kPrinterDoc, kPrinterMemory);
    // "Thank you." has no similar unit in the memory.
    m_pTran->m_posCaret = FindSegment(m_pDoc->m_TranSegList, NULL, 3);
    Command(ID_TM_LOOKUP);
    EXPECT_TRUE(SawBox("No matching segments found"));
    m_boxes.Clear();
    // With this flag set an empty result has a message of its own, which does not speak of
    // matching segments.
    m_pDoc->m_bMTInTMLookup = 1;
    Command(ID_TM_LOOKUP);
    EXPECT_TRUE(SawBox("No translations were found."));

    // With the debug setting each lookup tells its time in whole seconds.
    WriteCmnSettingsInt("ShowDebugTimings", 1);
    m_boxes.Clear();
    m_pDoc->m_bMTInTMLookup = 0;
    Command(ID_TM_LOOKUP);
    // Reset before the checks, because a failed ASSERT leaves the test at once and would leave the
    // setting on for later ones.
    WriteCmnSettingsInt("ShowDebugTimings", 0);
    ASSERT_EQ(2u, m_boxes.Boxes().size()) << AllBoxes();
    // The time is counted in whole seconds, so a lookup that takes a fraction of one shows as
    // 0.00. The timing box comes before the one about missing hits.
    EXPECT_EQ("Time Taken : 0.00 seconds", m_boxes.Boxes()[0].text);
    EXPECT_EQ("Debug Timings", m_boxes.Boxes()[0].caption);
    EXPECT_EQ("No matching segments found", m_boxes.Boxes()[1].text);
}

TEST_F(TMCommands, ApplyFromTheMenuKeepingTheTranslationIsUndoneByOneUndo)
{
    // Segments 2 and 3 equal the sources of the first two units word for word, so they are filled
    // with a score of 100, well above the 70 typed below. Segment 1 has its translation already
    // and keeps it.
    Open({{"Good morning.", "Guten Morgen."},
          {"The printer is out of paper.", ""},
          {"The printer is out of toner.", ""}},
         kPrinterMemory);
    m_boxes.QueueAnswer(IDNO); // keep the existing translation
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        dialogtest::Type(hDlg, IDC_NEW_MIN_MATCH, "70");
        Accept(hDlg);
    });
    Command(ID_APPLY_TM);
    ASSERT_TRUE(SawBox("Do you wish to delete the entire existing translation?"));
    EXPECT_TRUE(SawBox("Translation Memory apply complete.")) << AllBoxes();
    EXPECT_EQ("Guten Morgen.", TranslationOf(*m_pDoc, 1));
    EXPECT_EQ("Der Drucker hat kein Papier.", TranslationOf(*m_pDoc, 2));
    EXPECT_EQ("Der Drucker hat keinen Toner.", TranslationOf(*m_pDoc, 3));
    EXPECT_DOUBLE_EQ(100.0, m_pDoc->m_SegDataArr.ElementAt(2).m_dScore);
    EXPECT_TRUE(m_pDoc->IsModified());
    // The run gave everything back: the commands, the menus, the busy flag.
    EXPECT_EQ(0, m_pDoc->m_bTMBusy);
    EXPECT_TRUE(m_pFrame->m_wndToolBar.IsWindowEnabled());
    // The option must be off again in the memory object once the run is over, or it would carry on
    // into later work with the same memory.
    EXPECT_EQ(0, m_pDoc->m_pTMObj->GetOptions() & TMOPTION_KEEP_WORD_INDEX);
    // The encoding and locale chosen preselect the next new translation.
    EXPECT_EQ("German (Germany)", std::string(GetCmnSettingsString("DefaultNewLang", "")));
    EXPECT_FALSE(GetCmnSettingsString("DefaultNewCP", "").IsEmpty());
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_after_apply");

    // Two segments were filled, and a single Undo empties both: the whole run is one undo level.
    Command(ID_EDIT_UNDO);
    EXPECT_EQ("Guten Morgen.", TranslationOf(*m_pDoc, 1));
    EXPECT_EQ("", TranslationOf(*m_pDoc, 2));
    EXPECT_EQ("", TranslationOf(*m_pDoc, 3));
}

TEST_F(TMCommands, ApplyDeletingTheTranslationStartsAfreshWithoutUndoAndRepaintsWithoutCrashing)
{
    Open({{"Good morning.", "Alt."}, {"The printer is out of paper.", "Der alte Drucker"}}, kPrinterMemory);
    m_boxes.QueueAnswer(IDYES);
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        dialogtest::Type(hDlg, IDC_NEW_MIN_MATCH, "70");
        Accept(hDlg);
    });
    Command(ID_APPLY_TM);
    EXPECT_EQ("Der Drucker hat kein Papier.", TranslationOf(*m_pDoc, 2));
    // No unit matches segment 1, so the old text is gone without a memory translation in its
    // place.
    EXPECT_NE("Alt.", TranslationOf(*m_pDoc, 1));
    EXPECT_FALSE(m_pDoc->CanUndo());
    // The caret stands on an item of the new translation.
    ASSERT_NE(m_pTran->m_posCaret, nullptr);
    bool inList = false;
    // The old list's positions died with its items, so a caret kept from before would point at
    // freed memory. The loop compares positions without following the caret, which works even for
    // a stale one.
    for (POSITION pos = m_pDoc->m_TranSegList.GetHeadPosition(); pos != NULL && !inList; m_pDoc->m_TranSegList.GetNext(pos))
        inList = pos == m_pTran->m_posCaret;
    EXPECT_TRUE(inList);
    // Forces a full repaint, in which the view walks the new list with its current caret.
    m_pTran->Invalidate();
    Paint();
}

// The editor document with the password the translator types, scripted.
class CPasswordDoc : public CSubstDoc {
    // The template creates the document from its runtime class, which needs the DYNCREATE pair.
    DECLARE_DYNCREATE(CPasswordDoc)
public:
    // Static because the template makes the instance itself and a test cannot hand it a value
    // first. The value outlives a test, so a test that uses this class must set it.
    static const char* s_pszTyped; // NULL: Cancel
    int m_nAsked = 0;
    BOOL AskPassword(CString& entered) override
    {
        ++m_nAsked;
        if (s_pszTyped == NULL)
            return FALSE;
        entered = s_pszTyped;
        return TRUE;
    }
};
const char* CPasswordDoc::s_pszTyped = NULL;
IMPLEMENT_DYNCREATE(CPasswordDoc, CSubstDoc)

// Deleting a translation with locked segments before an apply: the
// password typed (NULL: Cancel), and what the command then does.
struct LockedDeleteCase {
    const char* typed;
    // Whether the command goes on to the New Translation dialog and fills segments.
    bool applied;
    // Whether the old translation goes, which takes the right password.
    bool deleted;
};

void PrintTo(const LockedDeleteCase& c, std::ostream* os)
{
    *os << (c.typed != NULL ? c.typed : "Cancel");
}

class LockedDelete : public TMCommands, public testing::WithParamInterface<LockedDeleteCase> {};

TEST_P(LockedDelete, TheLockPasswordDecidesWhetherTheTranslationGoes)
{
    const LockedDeleteCase& c = GetParam();
    // Set before the command runs, since AskPassword reads it at that moment.
    CPasswordDoc::s_pszTyped = c.typed;
    Open({{"Good morning.", "Alt."}, {"The printer is out of paper.", "Gesperrt."}, {"The printer is out of toner.", ""}},
         kPrinterMemory, RUNTIME_CLASS(CPasswordDoc));
    // The cast rests on the runtime class given to Open in the line above.
    auto* pDoc = static_cast<CPasswordDoc*>(m_pDoc);
    // One locked segment is enough for the password to be asked. The lock and the password are set
    // in the open document, not in the saved file.
    Record(*pDoc, 2).m_nFlags |= SD_LOCKED;
    pDoc->m_strLockPassword = "secret";
    pDoc->m_dwPasswordSet = 1;
    m_boxes.Clear();
    m_boxes.QueueAnswer(IDYES);
    if (c.applied)
        uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
            dialogtest::Type(hDlg, IDC_NEW_MIN_MATCH, "70");
            Accept(hDlg);
        });
    Command(ID_APPLY_TM);
    // One question per command, also after a wrong password.
    EXPECT_EQ(1, pDoc->m_nAsked);
    // The message belongs to a password that was typed and refused: true for "wrong", false for
    // "secret" and for Cancel.
    EXPECT_EQ(c.typed != NULL && !c.deleted, SawBox("The password entered was incorrect")) << AllBoxes();
    // A locked translation that stays is never replaced by the memory.
    EXPECT_EQ(c.deleted ? "Der Drucker hat kein Papier." : "Gesperrt.", TranslationOf(*pDoc, 2));
    EXPECT_EQ(!c.deleted, TranslationOf(*pDoc, 1) == "Alt.");
    // Segment 3 is empty and unlocked, so it shows whether the apply ran at all, apart from what
    // happened to the old translation.
    EXPECT_EQ(c.applied ? "Der Drucker hat keinen Toner." : "", TranslationOf(*pDoc, 3));
    // The document remembers the password when it was right; a wrong one or Cancel leaves nothing
    // behind.
    EXPECT_EQ(c.deleted, pDoc->m_strEnteredPassword == "secret");
    EXPECT_EQ(0, pDoc->m_bTMBusy);
}

INSTANTIATE_TEST_SUITE_P(Passwords, LockedDelete,
                         testing::Values(LockedDeleteCase{"secret", true, true},
                                         LockedDeleteCase{"wrong", true, false}, // told; applied, nothing deleted
                                         LockedDeleteCase{NULL, false, false}), // Cancel stops the command
                         [](const testing::TestParamInfo<LockedDeleteCase>& info) {
                             // A null pointer cannot be made into a std::string, so the Cancel
                             // case gets its name here.
                             return std::string(info.param.typed != NULL ? info.param.typed : "Cancel");
                         });

TEST_F(TMCommands, ApplyWithAMemoryWithoutTheTargetLanguageSaysSoAndReportsNoCompletion)
{
    Open({{"Good morning.", "Bonjour."}, {"The printer is out of paper.", ""}}, kPrinterMemory);
    // The memory's units were stored as German translations, so a target of "FR" asks for a
    // language it does not hold.
    m_pDoc->m_strTargetLang = "FR";
    m_boxes.Clear();
    m_boxes.QueueAnswer(IDNO);
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) { Accept(hDlg); });
    Command(ID_APPLY_TM);
    EXPECT_EQ("FR", std::string(m_pDoc->m_strTargetLang));
    EXPECT_TRUE(SawBox("French")) << AllBoxes();
    EXPECT_FALSE(SawBox("Translation Memory apply complete.")) << AllBoxes();
    EXPECT_NE("Der Drucker hat kein Papier.", TranslationOf(*m_pDoc, 2));
}

TEST_F(TMCommands, ApplyWithNeitherMemoryNorMachineTranslationCopiesTheSourceIntoAnEmptyTranslation)
{
    Open(kPrinterDoc, kPrinterMemory);
    m_pDoc->OnDeleteTran();
    m_pDoc->m_nTargetCP = 1252; // deleting forgot the target language
    m_pDoc->m_strTargetLang = "DE";
    m_pDoc->UpdateAllViews(NULL, 0, NULL);
    Paint();
    ASSERT_TRUE(m_pDoc->m_TranSegList.IsEmpty());
    m_boxes.Clear();
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        dialogtest::Click(hDlg, IDC_NEW_APPLY); // no memory
        // A click toggles the box, so it is clicked when unchecked and left alone otherwise; the
        // option is on whichever way the dialog starts.
        if (IsDlgButtonChecked(hDlg, IDC_NEW_COPY_SOURCE) != BST_CHECKED)
            dialogtest::Click(hDlg, IDC_NEW_COPY_SOURCE);
        Accept(hDlg);
    });
    Command(ID_APPLY_TM);
    EXPECT_FALSE(SawBox("delete the entire existing translation")) << AllBoxes(); // nothing to delete
    EXPECT_EQ("The printer is out of ink.", TranslationOf(*m_pDoc, 2));
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_FALSE(m_pDoc->CanUndo());
    EXPECT_EQ(0, m_pDoc->m_bTMBusy);
}

TEST_F(TMCommands, ApplyWithoutSourceOrWhenCancelledChangesNothing)
{
    Open(kPrinterDoc, kPrinterMemory);
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) { dialogtest::Click(hDlg, IDCANCEL); });
    m_boxes.QueueAnswer(IDNO);
    Command(ID_APPLY_TM);
    EXPECT_EQ("Der Drucker", TranslationOf(*m_pDoc, 2));
    EXPECT_FALSE(m_pDoc->IsModified());
    EXPECT_EQ(0, m_pDoc->m_bTMBusy);
    EXPECT_TRUE(m_pFrame->m_wndToolBar.IsWindowEnabled());

    m_boxes.Clear();
    // Empties the source behind the views' back, so the command is then sent to the document
    // directly, without going through the frame.
    m_pDoc->m_SourceSegList.RemoveAll();
    m_pDoc->OnCmdMsg(ID_APPLY_TM, CN_COMMAND, NULL, NULL);
    EXPECT_TRUE(SawBox("You must load a source file before you can create a new translation."));
    EXPECT_EQ("Der Drucker", TranslationOf(*m_pDoc, 2));
}

TEST_F(TMCommands, AMemoryThatFailsIsReportedAndTheDocumentStaysOpenWithItsWork)
{
    Open({{"Good morning.", "Guten Morgen."}, {"The printer is out of paper.", "Der Drucker"}}, kPrinterMemory);
    m_pDoc->SetModifiedFlag(TRUE); // unsaved work
    IK63TMObj* pTM = m_pDoc->m_pTMObj;
    CBrokenMemory broken;
    LPDISPATCH real = pTM->DetachDispatch();
    pTM->AttachDispatch(&broken, FALSE);

    m_pTran->m_posCaret = FindSegment(m_pDoc->m_TranSegList, NULL, 2);
    m_boxes.Clear();
    Command(ID_TM_LOOKUP);
    EXPECT_TRUE(SawBox("The memory file is damaged.")) << AllBoxes();
    EXPECT_FALSE(SawBox("No matching segments found")) << AllBoxes();
    // Either an empty array, with the bound -1, or the unused element 0 alone.
    EXPECT_LE(m_pDoc->m_TMHitArr.GetUpperBound(), 0);

    m_boxes.Clear();
    m_boxes.QueueAnswer(IDNO);
    uitest::WhenWindowShows("New Translation", [](HWND hDlg) {
        dialogtest::Type(hDlg, IDC_NEW_MIN_MATCH, "70");
        Accept(hDlg);
    });
    Command(ID_APPLY_TM);
    EXPECT_TRUE(SawBox("The memory file is damaged.")) << AllBoxes();
    EXPECT_FALSE(SawBox("Translation Memory apply complete.")) << AllBoxes();
    EXPECT_EQ("Der Drucker", TranslationOf(*m_pDoc, 2));
    EXPECT_TRUE(::IsWindow(m_pFrame->m_hWnd));
    EXPECT_TRUE(m_pDoc->IsModified());
    EXPECT_EQ(0, m_pDoc->m_bTMBusy);
    EXPECT_TRUE(m_pFrame->m_wndToolBar.IsWindowEnabled());

    // The wrapper must let go of the local object before it goes out of scope, and takes the real
    // memory back with TRUE so that it is released in the end. The checks since the swap are
    // EXPECTs, which do not leave the test early; an ASSERT there would skip this.
    pTM->DetachDispatch();
    pTM->AttachDispatch(real, TRUE);
}

// What an update handler decided for one command.
class CEnableProbe : public CCmdUI {
public:
    BOOL m_bOn = -1;
    // Records the decision instead of passing it on, as no menu item stands behind the probe.
    void Enable(BOOL bOn) override { m_bOn = bOn; }
};

TEST_F(TMCommands, ApplyLookupAndUpdateAreOffWhileTheMemoryIsBusyAndUpdateForAReadOnlyMemory)
{
    Open(kPrinterDoc, kPrinterMemory);
    auto enabled = [&](UINT nID) {
        CEnableProbe probe;
        probe.m_nID = nID;
        // FALSE keeps DoUpdate from disabling a command that has no handler, so a recorded FALSE
        // is a handler's own decision.
        probe.DoUpdate(m_pDoc, FALSE);
        return probe.m_bOn;
    };
    for (UINT nID : {ID_APPLY_TM, ID_TM_LOOKUP, ID_UPDATE_TM})
        EXPECT_TRUE(enabled(nID)) << nID;
    m_pDoc->m_bTMReadOnly = 1;
    EXPECT_FALSE(enabled(ID_UPDATE_TM));
    EXPECT_TRUE(enabled(ID_APPLY_TM));
    m_pDoc->m_bTMReadOnly = 0;
    m_pDoc->m_bTMBusy = 1;
    for (UINT nID : {ID_APPLY_TM, ID_TM_LOOKUP, ID_UPDATE_TM})
        EXPECT_FALSE(enabled(nID)) << nID;
    // Taken back so that what follows is due to the closed memory and not to the busy flag.
    m_pDoc->m_bTMBusy = 0;
    m_pDoc->m_pTMObj->Close();
    EXPECT_FALSE(enabled(ID_UPDATE_TM));
    // The lookup stays on offer with the memory closed, unlike the update.
    EXPECT_TRUE(enabled(ID_TM_LOOKUP));
}

// Three translated segments confirmed, then Translation Memory > Update:
// confirmed by Confirm Untranslated, or read from a file that an earlier
// build saved with the spare record past the segments confirmed as well.
class UpdateAfterConfirming : public TMCommands, public testing::WithParamInterface<bool> {};

TEST_P(UpdateAfterConfirming, StoresEverySegmentAndSaysNothing)
{
    const bool savedWithSpareRecordConfirmed = GetParam();
    // Record 4 lies past the three segments. The flags are set before the save, so they reach the
    // open document by way of the file.
    Open(kPrinterDoc, kPrinterMemory, RUNTIME_CLASS(CSubstDoc), [&](CSubstDoc& doc) {
        if (savedWithSpareRecordConfirmed)
            for (int n = 1; n <= 4; ++n)
                Record(doc, n).m_nFlags |= SD_ACCEPTED;
    });
    if (HasFatalFailure())
        return;
    if (savedWithSpareRecordConfirmed) {
        ASSERT_TRUE(Record(*m_pDoc, 4).m_nFlags & SD_ACCEPTED); // the file kept it
    } else {
        Command(ID_CONFIRM_UNTRANSLATED);
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(Record(*m_pDoc, n).m_nFlags & SD_ACCEPTED) << n;
        EXPECT_FALSE(Record(*m_pDoc, 4).m_nFlags & SD_ACCEPTED);
    }
    m_boxes.Clear();
    Command(ID_UPDATE_TM);
    // Three segments are stored although a fourth record may be confirmed: the spare one is not a
    // segment and must neither be counted nor reported as an error.
    EXPECT_EQ(3, m_pDoc->m_nTMUpdateStored);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
}

INSTANTIATE_TEST_SUITE_P(Documents, UpdateAfterConfirming, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "SavedWithTheSpareRecordConfirmed"
                                                            : "ConfirmedByConfirmUntranslated");
                         });

// The confirmation commands on records set up by hand: score, flags.
class ConfirmCommands : public editortest::EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        m_doc = std::make_unique<CSubstDoc>();
        m_doc->m_bAutoDelete = FALSE;
        FillPairs(*m_doc, {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}, {"f", ""}});
        // Undo is off while the records are prepared, and the buffer is emptied afterwards, so the
        // first undo level in a test belongs to the command under test.
        m_doc->EnableUndo(FALSE);
        // One record for each case the commands must tell apart: untouched 100, edited 100, just
        // under 100, edited with score 0, and already confirmed. Record 6 stays as FillPairs left
        // it, with an empty translation.
        Set(1, 100.0, 0);
        Set(2, 100.0, SD_EDITED);
        Set(3, 99.99, 0);
        Set(4, 0.0, SD_EDITED);
        Set(5, 50.0, SD_ACCEPTED);
        m_doc->EnableUndo(TRUE);
        m_doc->ClearUndoBuffer();
    }
    void TearDown() override
    {
        m_doc->SetModifiedFlag(FALSE);
        m_doc.reset();
        EditorTest::TearDown();
    }
    void Set(int n, double score, LONG flags)
    {
        Record(*m_doc, n).m_dScore = score;
        Record(*m_doc, n).m_nFlags = flags;
    }
    // Which of records 1 to 7 are confirmed, as "1.3...." ('.' not
    // confirmed); 7 is the spare record past the six segments.
    std::string Confirmed()
    {
        std::string out;
        // The bound is checked first because record 7 need not exist; a missing record reads as
        // '.', like an unconfirmed one. The prepared records give "....5..".
        for (int n = 1; n <= 7; n++)
            out += n <= m_doc->m_SegDataArr.GetUpperBound() &&
                           (m_doc->m_SegDataArr.ElementAt(n).m_nFlags & SD_ACCEPTED)
                       ? char('0' + n)
                       : '.';
        return out;
    }
    // There is no frame in these tests, so the command goes to the document's own handler.
    void Run(UINT nID) { m_doc->OnCmdMsg(nID, CN_COMMAND, NULL, NULL); }

    std::unique_ptr<CSubstDoc> m_doc;
};

TEST_F(ConfirmCommands, EachBandConfirmsItsOwnRecordsAndOneUndoTakesTheCommandBack)
{
    struct Case {
        UINT command;
        const char* after;
    } cases[] = {
        {ID_CONFIRM_100, "1...5.."},          // an edited 100% stays open
        {ID_CONFIRM_FUZZY, "..3.5.."},        // 99.99 is fuzzy
        {ID_CONFIRM_UNTRANSLATED, "...456."}, // edited or not, score 0; no segment past the sixth
        {ID_UNCONFIRM_ALL, "......."},
    };
    for (const Case& c : cases) {
        // The cases share one document, so this checks that the one before was fully taken back.
        ASSERT_EQ("....5..", Confirmed());
        Run(c.command);
        EXPECT_EQ(c.after, Confirmed()) << c.command;
        EXPECT_TRUE(m_doc->IsModified()) << c.command;
        Run(ID_EDIT_UNDO);
        EXPECT_EQ("....5..", Confirmed()) << c.command;
        // Redo must confirm the same records again; the Undo after it restores the starting state
        // for the next case.
        Run(ID_EDIT_REDO);
        EXPECT_EQ(c.after, Confirmed()) << c.command;
        Run(ID_EDIT_UNDO);
        m_doc->SetModifiedFlag(FALSE);
    }
}

TEST_F(ConfirmCommands, ACommandThatChangesNothingLeavesNoUndoLevelAndTheDocumentUnmodified)
{
    // Confirms record 1, so the second run finds nothing left to change.
    Run(ID_CONFIRM_100);
    m_doc->SetModifiedFlag(FALSE);
    const int levels = m_doc->GetUndoBufferSize();
    Run(ID_CONFIRM_100);
    EXPECT_FALSE(m_doc->IsModified());
    // An added level would make the next Undo appear to do nothing.
    EXPECT_EQ(levels, m_doc->GetUndoBufferSize());
}

} // namespace

TEST_F(TMCommands, TheDocumentsCaseCommandsChangeTheSelectedTranslation)
{
    Open(kPrinterDoc, kPrinterMemory);
    const POSITION pos = FindSegment(m_pDoc->m_TranSegList, NULL, 2);
    // Offsets 0 to 3 within one item select "Der" of "Der Drucker".
    m_pTran->SetSelection(pos, pos, 0, 3);
    m_pDoc->OnFormatCaseUpper();
    EXPECT_EQ("DER Drucker", TranslationOf(*m_pDoc, 2));
}

TEST_F(TMCommands, TheDocumentsBoldCommandFormatsTheSelectedTranslation)
{
    Open(kPrinterDoc, kPrinterMemory);
    const POSITION pos = FindSegment(m_pDoc->m_TranSegList, NULL, 2);
    const int before = m_pDoc->m_TranSegList.GetCount();
    m_pTran->SetSelection(pos, pos, 0, 3);
    m_pDoc->OnFormatBold();
    // The selected word is wrapped in a bold pair of tags.
    EXPECT_EQ(before + 3, m_pDoc->m_TranSegList.GetCount());
    EXPECT_EQ("Der Drucker", TranslationOf(*m_pDoc, 2));
}

TEST_F(TMCommands, TheMemoryCommandsRefreshTheFramesMemoryList)
{
    Open(kPrinterDoc, kPrinterMemory);
    m_pDoc->OnCloseTm();
    // Entry 0 of the list stands for no open memory, and the memory opened below takes entry 1.
    EXPECT_EQ(0, m_pFrame->m_wndTMCombo.GetCurSel());
    EXPECT_FALSE(m_pFrame->m_bTMOpen);
    m_pDoc->OnOpenSpecifiedTM(CString(Path("tmcommands.mdb").c_str()));
    EXPECT_EQ(1, m_pFrame->m_wndTMCombo.GetCurSel());
    EXPECT_TRUE(m_pFrame->m_bTMOpen);
    CString shown;
    m_pFrame->m_wndTMCombo.GetLBText(1, shown);
    EXPECT_NE(-1, shown.Find("tmcommands.mdb"));
}
