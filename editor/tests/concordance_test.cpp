// Concordance search in the running editor over a real memory: a phrase
// selected in a pane or typed into the search dialog is looked up with F7
// (source) or Shift+F7 (translation), the hits show in the results bar
// best first with their scores, a hit's text can be copied from it, and
// a missing memory or word index is told.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "../../views/editordlg/tests/dialog_driver.h"
#include "bar_drag.h"
#include "concordancepanes.h"
#include "docframe_fixture.h"
#include "textcore/cpcatalogue.h"
#include "textcore/segflags.h"
#include "textcore/segnav.h"
#include "fake_dispatch.h"
#include "ui_environment.h"
#include "views/sourceview.h"
#include "views/tranview.h"

using editortest::Path;

namespace {

// Items of one hit: text as is, the marked words in brackets.
std::string Hit(CUndoSegList& list, long nHit)
{
    // Items of all hits lie in one list, told apart by the segment number, which is the hit's rank
    // from 1. The items of nHit are joined in list order, so a mark around one word gives
    // "[printer]". A hit that is not in the list gives an empty string, which then differs from
    // the expected text.
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        // GetNext returns the current item and moves pos on, so the continue below cannot loop on
        // the same item.
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum != nHit)
            continue;
        // An item without SEG_TEXT counts as a mark here, whatever its own text is; SEG_CLOSING
        // alone decides which bracket it becomes.
        if (item.m_dwFlags & SEG_TEXT)
            out += Text(item.m_strText);
        else
            out += (item.m_dwFlags & SEG_CLOSING) ? "]" : "[";
    }
    return out;
}

bool ShowsText(HWND hWnd)
{
    // The widget is drawn into an image of its own, so windows lying over it do not matter. One
    // pixel darker than grey 80 is taken as text; a pane that paints only its light background
    // gives false.
    const QImage image = uitest::Widget(hWnd)->grab().toImage();
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            if (qGray(image.pixel(x, y)) < 80)
                return true;
    return false;
}

std::string ClipboardText()
{
    // The text stays empty both when the clipboard cannot be opened and when it holds no Unicode
    // text, so a caller sees either as a failed comparison.
    std::string text;
    if (!OpenClipboard(NULL))
        return text;
    // The handle belongs to the clipboard and is not freed here. The text has to be copied before
    // CloseClipboard, after which the handle may no longer be used.
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        text = Text(CUString(static_cast<const WCHAR*>(GlobalLock(h))));
    CloseClipboard();
    return text;
}

// A memory that holds the languages and proposes one unit, then fails as
// a damaged file does.
class CFailingMemory : public CFakeDispatch {
public:
    // Stands in for the memory's automation object. The state queries answer 1, the option calls
    // succeed, and the first unit and its translation are delivered. kNext has no case of its own
    // and so reaches the default branch: a search gets one whole hit and then an error, which is
    // the moment at which a half-filled list could be left behind.
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO* info,
                        UINT*) override
    {
        enum { kIsOpen = 8, kRecordsExist = 10, kIndexed = 12, kFirst = 21, kNext = 22, kTranslation = 23,
               kSetOptions = 44, kGetOptions = 45 };
        // A caller that wants no return value passes NULL. Otherwise the result is preset to the
        // integer 0, so that the branches which set nothing still return a valid VARIANT.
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
        case kSetOptions:
        case kGetOptions:
            return S_OK;
        case kFirst:
            // IDispatch passes arguments in reverse order, so rgvarg[0] is the last parameter of
            // the method, here the string to be filled.
            return Give(params->rgvarg[0], "The printer is out of paper.");
        case kTranslation:
            return Give(params->rgvarg[0], "Der Drucker hat kein Papier.");
        default:
            // The structure is cleared first, so that the caller finds no stray error code, source
            // or deferred fill-in pointer in it. The description is a newly allocated BSTR which
            // passes to the caller; the test looks for this sentence in the message box.
            if (info != NULL) {
                *info = EXCEPINFO{};
                info->bstrDescription = CUString("The memory file is damaged.").AllocSysString();
            }
            // This code is what tells the caller that the details are in the EXCEPINFO.
            return DISP_E_EXCEPTION;
        }
    }

private:
    // Fills a string argument passed by reference. The BSTR already there is freed before it is
    // replaced, as it would leak otherwise; SysFreeString accepts NULL. The new string belongs to
    // the caller.
    static HRESULT Give(VARIANT& out, const char* text)
    {
        SysFreeString(*out.pbstrVal);
        *out.pbstrVal = CUString(text).AllocSysString();
        return S_OK;
    }
};

// Segments are numbered from 1 in this order. The tests select by character offsets with the end
// excluded: in segment 2, 4 to 21 is "printer is out of" and 4 to 11 is "printer", or "Drucker" in
// the translation. A change of wording shifts these offsets.
const std::vector<SegPair> kDoc = {
    {"Good morning.", "Guten Morgen."},
    {"The printer is out of ink.", "Der Drucker hat keine Tinte."},
    {"Thank you.", ""},
};

// Chosen for graded hits. "printer is out of" is whole in the first and third units, split by
// "now" in the second and absent from the fourth. "Drucker hat" is likewise whole in the first and
// third, while the second has only "Drucker". No unit holds "Good morning", which the test for no
// match relies on.
const std::vector<SegPair> kMemory = {
    {"The printer is out of paper.", "Der Drucker hat kein Papier."},
    {"The printer is now out of order.", "Der Drucker ist jetzt defekt."},
    {"The printer is out of toner.", "Der Drucker hat keinen Toner."},
    {"A completely different sentence here.", "Ein ganz anderer Satz."},
};

// Each test starts with kDoc open in an editor frame and a memory holding kMemory, with the German
// word index built. The helpers select text, by mouse or directly, and read back what a search
// left in the document and in the bar.
class Concordance : public editortest::DocFrameTest {
protected:
    void SetUp() override
    {
        DocFrameTest::SetUp();
        // The table is global and is built only by the first test that finds it missing; later
        // tests in the same process use it again.
        if (g_CodePageTable == NULL)
            g_CodePageTable = BuildCodePageTable(Path("mlang.tmp").c_str());
        Open([](CSubstDoc& doc) { FillPairs(doc, kDoc); }, "concordance.duv");
        // A failed ASSERT inside a helper only leaves that helper, so it has to be asked for here
        // before m_pFrame and m_pDoc are used.
        if (HasFatalFailure())
            return;
        // Inside the test display's desktop, which the docked bar keeps to.
        m_pFrame->MoveWindow(0, 0, 790, 590);
        ASSERT_NE(m_pDoc->m_pTMObj, nullptr);
        CreateMemoryWith(*m_pDoc->m_pTMObj, Path("concordance.mdb"), kMemory);
        if (HasFatalFailure())
            return;
        // Searches in the translation language need its word index.
        CBstrHolder german{CString("DE")};
        m_pDoc->m_pTMObj->CreateIndex(&german, 0);
        // The minimum of 50 lets the partial hits with 62.5 through. The limit of ten lies above
        // the four units in the memory, so it never cuts a list short in these tests.
        m_pDoc->m_dConcordanceMinMatch = 50.0;
        m_pDoc->m_nConcordanceNumHits = 10;
        Paint();
    }

    // The first text item of segment nSeg in list.
    static POSITION TextOf(CUndoSegList& list, long nSeg)
    {
        // GetAt reads the item without moving; GetNext in the loop header serves only to advance
        // pos. Tags of the segment are passed over, so the position returned is one that character
        // offsets apply to.
        for (POSITION pos = list.GetHeadPosition(); pos != NULL; list.GetNext(pos))
            if (list.GetAt(pos).m_nSegNum == nSeg && (list.GetAt(pos).m_dwFlags & SEG_TEXT))
                return pos;
        // ADD_FAILURE marks the test as failed but does not end it, so callers have to check for
        // NULL before they use the position.
        ADD_FAILURE() << "segment " << nSeg << " has no text";
        return NULL;
    }

    // Drags the mouse over characters from..to of the first text of
    // segment nSeg in view; from == to is a click.
    void Drag(CSourceView* pView, CUndoSegList& list, long nSeg, int from, int to, bool bFocusFirst = true)
    {
        // With bFocusFirst false the focus is left alone, so that a test can see whether the click
        // itself brings it to the view.
        if (bFocusFirst)
            pView->SetFocus();
        POSITION pos = TextOf(list, nSeg);
        if (pos == NULL)
            return;
        // The start lies one pixel right of the boundary before character from, the end one pixel
        // left of the boundary at to, and both four pixels down, within the line. The press and
        // the release thus fall inside the characters meant. For a click both points must be the
        // same; the two offsets would otherwise make it a drag of two pixels.
        const CPoint start = pView->GetTextPos(pos, from, 0) + CPoint(1, 4);
        const CPoint end = to == from ? start : pView->GetTextPos(pos, to, 0) + CPoint(-1, 4);
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y));
        pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(end.x, end.y));
        // The button is already up when this message arrives, so its key state is 0 and not
        // MK_LBUTTON.
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        Paint();
    }

    // Characters from..to of segment nSeg selected, the view focused.
    void Select(CSourceView* pView, CUndoSegList& list, long nSeg, int from, int to)
    {
        pView->SetFocus();
        POSITION pos = TextOf(list, nSeg);
        if (pos == NULL)
            return;
        // Sets the selection directly, without mouse messages, for tests in which the way it was
        // made does not matter. Both ends lie in the same text item, and to is excluded.
        pView->SetSelection(pos, pos, from, to);
        Paint();
    }

    std::vector<double> Scores()
    {
        std::vector<double> scores;
        // Entry 0 belongs to no hit: hits are numbered from 1, and entry k is the score of hit k.
        // After a search without hits the array has at most that one entry, and the result is
        // empty.
        for (int k = 1; k < m_pDoc->m_ConScores.GetSize(); k++)
            scores.push_back(m_pDoc->m_ConScores[k]);
        return scores;
    }

    std::string Caption()
    {
        CString caption;
        m_pFrame->m_wndConResltBar.GetWindowText(caption);
        return std::string(caption);
    }

    static BOOL Enabled(CDocument* pDoc, UINT nID)
    {
        // Runs the update handler that the menu would run and reads the state it leaves. With
        // FALSE, a missing handler does not by itself turn the command off, so a false result
        // comes from the handler.
        editortest::CStateProbe probe;
        probe.m_nID = nID;
        probe.DoUpdate(pDoc, FALSE);
        return probe.m_bOn;
    }
};

// Follows one source search through all it touches: the scores and marked lists in the document,
// the two panes and caption of the bar, the bar floating and docked, and finally copying and the
// arrow keys in a hit pane.
TEST_F(Concordance, APhraseSelectedInTheSourceListsTheUnitsThatHoldItBestFirst)
{
    EXPECT_FALSE(m_pFrame->m_wndConResltBar.IsWindowVisible());
    // "printer is out of" in "The printer is out of ink."
    Drag(m_pSource, m_pDoc->m_SourceSegList, 2, 4, 21);
    ASSERT_EQ("printer is out of", Text(m_pSource->GetSelectedText(0)));
    // Drops the boxes recorded so far, so that the check after the command sees only those the
    // search itself brings up.
    m_boxes.Clear();
    Command(ID_CONCORDANCE_SOURCE);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
    ASSERT_TRUE(m_pFrame->m_wndConResltBar.IsWindowVisible());

    // Two units hold the phrase whole; the third holds two runs of two of
    // its four words (minimum 50).
    EXPECT_EQ((std::vector<double>{100.0, 100.0, 62.5}), Scores());
    EXPECT_EQ("Concordance Search (3 hits)", Caption());
    // The marks are set word by word, so "now", which is not in the phrase, stays bare between two
    // marked runs.
    EXPECT_EQ("The [printer] [is] now [out] [of] order.", Hit(m_pDoc->m_ConSrcList, 3));
    EXPECT_EQ("Der Drucker ist jetzt defekt.", Hit(m_pDoc->m_ConTranList, 3));
    // Two hits share the score 100, and which of them comes first is not laid down. Sorting the
    // texts keeps the test from depending on that order.
    std::vector<std::string> full = {Hit(m_pDoc->m_ConSrcList, 1), Hit(m_pDoc->m_ConSrcList, 2)};
    std::sort(full.begin(), full.end());
    EXPECT_EQ((std::vector<std::string>{"The [printer] [is] [out] [of] paper.", "The [printer] [is] [out] [of] toner."}),
              full);

    // The source pane numbers the hits with their scores; the other pane
    // shows the counterparts without.
    CConPaneView* pLeft = m_pFrame->m_wndConResltBar.GetPane(0);
    CConPaneView* pRight = m_pFrame->m_wndConResltBar.GetPane(1);
    ASSERT_NE(pLeft, nullptr);
    ASSERT_NE(pRight, nullptr);
    EXPECT_EQ(3, pLeft->GetNumSegments());
    EXPECT_EQ(3, pRight->GetNumSegments());
    double score = 0.0;
    // The result tells whether the pane shows a score for the hit, and the score comes back
    // through the pointer. Only the pane of the searched side returns 1.
    EXPECT_EQ(1, pLeft->GetSegNumColour(3, NULL, &score, 0));
    EXPECT_DOUBLE_EQ(62.5, score);
    EXPECT_EQ(0, pRight->GetSegNumColour(3, NULL, &score, 0));

    // The bar floats where it is first shown; docked at the bottom it
    // lies over the editor's lower pane.
    CWnd* pFloat = m_pFrame->m_wndConResltBar.GetParent();
    ASSERT_TRUE(m_pFrame->m_wndConResltBar.IsFloating());
    pFloat->UpdateWindow();
    Paint();
    CString floatCaption;
    pFloat->GetWindowText(floatCaption);
    EXPECT_EQ("Concordance Search (3 hits)", std::string(floatCaption));
    EXPECT_TRUE(ShowsText(pLeft->m_hWnd));
    EXPECT_TRUE(ShowsText(pRight->m_hWnd));
    uitest::SaveScreenshot(pFloat->m_hWnd, "editor_concordance_bar");
    m_pFrame->DockControlBar(&m_pFrame->m_wndConResltBar, AFX_IDW_DOCKBAR_BOTTOM);
    // DockControlBar alone does not arrange the frame; the layout is done now so that the
    // screenshot shows the bar in its place.
    m_pFrame->RecalcLayout();
    Paint();
    EXPECT_FALSE(m_pFrame->m_wndConResltBar.IsFloating());
    uitest::SaveScreenshot(m_pFrame->m_hWnd, "editor_concordance");

    // A hit's translation is copied from its pane as from any other: the
    // click brings the keyboard to the pane, and the frame routes the
    // command there.
    m_pTran->SetFocus();
    Paint();
    // Characters 0 to 11 of "Der Drucker ist jetzt defekt." are "Der Drucker".
    Drag(pRight, m_pDoc->m_ConTranList, 3, 0, 11, false);
    EXPECT_EQ(pRight->GetSafeHwnd(), ::GetFocus());
    Command(ID_EDIT_COPY);
    EXPECT_EQ("Der Drucker", ClipboardText());

    // The arrow keys move in the focused pane, not between the bar's controls.
    const long before = pRight->GetSegList().GetAt(pRight->m_posCaret).m_nSegNum;
    MSG up = {};
    up.hwnd = pRight->GetSafeHwnd();
    up.message = WM_KEYDOWN;
    up.wParam = VK_UP;
    // The key is handed to the bar's own filter, where a dialog bar would otherwise use arrow keys
    // to go from control to control. TRUE means that the message was dealt with there.
    EXPECT_TRUE(m_pFrame->m_wndConResltBar.PreTranslateMessage(&up));
    ASSERT_NE(nullptr, pRight->m_posCaret);
    EXPECT_EQ(before - 1, pRight->GetSegList().GetAt(pRight->m_posCaret).m_nSegNum);
}

// Draws the number cell of a hit with score 100, the widest score there is, into a bitmap and
// looks for the leftmost dark pixel. In the pane itself the overflow could not be seen, as it
// would be cut off at the edge.
TEST_F(Concordance, AFullScoreIsDrawnWholeInsideItsNumberCell)
{
    Select(m_pSource, m_pDoc->m_SourceSegList, 2, 4, 21);
    Command(ID_CONCORDANCE_SOURCE);
    CConPaneView* pPane = m_pFrame->m_wndConResltBar.GetPane(0);
    ASSERT_NE(pPane, nullptr);
    ASSERT_DOUBLE_EQ(100.0, m_pDoc->m_ConScores[1]);

    // The cell drawn with room on its left: in the pane, whatever of the
    // score falls there is cut off.
    CClientDC screen(pPane);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    // The bitmap is made to match the screen DC, not the new memory DC: that one still holds a
    // monochrome bitmap, and a bitmap made to match it would have no colours.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 120, 40));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 120, 40, RGB(255, 255, 255));
    // The cell starts at x 40, which leaves 40 white pixels on its left to catch whatever is drawn
    // too far out.
    CRect cell(40, 10, 40 + NUMBER_COLUMN_WIDTH, 30);
    pPane->DrawSegNum(&dc, cell, 1, 0);
    // Starts at the width of the bitmap, a column that no pixel has, so a value still at 120 means
    // that nothing dark was found.
    int inkLeft = 120;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 120; x++) {
            const COLORREF pixel = dc.GetPixel(x, y);
            if (qGray(GetRValue(pixel), GetGValue(pixel), GetBValue(pixel)) < 80)
                inkLeft = std::min(inkLeft, x);
        }
    // A bitmap must not be destroyed while it is selected into a DC, and the bitmap, declared
    // after dc, is destroyed before it.
    dc.SelectObject(pOld);
    EXPECT_LT(inkLeft, 120) << "no score drawn";
    EXPECT_GE(inkLeft, 40);
}

TEST_F(Concordance, WithoutASelectionTheSearchDialogAsksForTheText)
{
    // A first search names its hits in the bar's caption, which until
    // then is the dialog's.
    Select(m_pSource, m_pDoc->m_SourceSegList, 2, 4, 11);
    Command(ID_CONCORDANCE_SOURCE);
    ASSERT_EQ("Concordance Search (3 hits)", Caption());
    // A click in the translation leaves it without a selection.
    Drag(m_pTran, m_pDoc->m_TranSegList, 2, 3, 3);
    ASSERT_EQ(m_pTran->GetSafeHwnd(), ::GetFocus());
    ASSERT_TRUE(m_pTran->GetSelectedText(0).IsEmpty());
    // Cancel, and an empty entry, search nothing and leave the focus.
    for (const char* entry : {static_cast<const char*>(nullptr), ""}) {
        bool asked = false;
        // The handler has to be set up before the command: the dialog is modal, so Command returns
        // only once the handler has closed it. This is also why asked can be captured by reference
        // and checked right afterwards.
        uitest::WhenWindowShows("Concordance Search", [&](HWND hDlg) {
            asked = true;
            if (entry == nullptr) {
                dialogtest::Click(hDlg, IDCANCEL);
            } else {
                dialogtest::Type(hDlg, IDC_CONCORDANCE_TEXT, entry);
                dialogtest::Click(hDlg, IDOK);
            }
        });
        m_boxes.Clear();
        Command(ID_CONCORDANCE_TRAN);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(m_boxes.Boxes().empty()) << AllBoxes();
        EXPECT_EQ(m_pTran->GetSafeHwnd(), ::GetFocus());
    }

    // A phrase typed in is looked up in the translation language: the
    // translation pane marks it and shows the scores.
    uitest::WhenWindowShows("Concordance Search", [](HWND hDlg) {
        uitest::SaveScreenshot(hDlg, "concordance_search_dialog");
        dialogtest::Type(hDlg, IDC_CONCORDANCE_TEXT, "Drucker hat");
        dialogtest::Click(hDlg, IDOK);
    });
    Command(ID_CONCORDANCE_TRAN);
    // At minimum 50 one of the two words is run enough.
    EXPECT_EQ((std::vector<double>{100.0, 100.0, 62.5}), Scores()) << AllBoxes();
    EXPECT_EQ("Concordance Search (3 hits)", Caption());
    EXPECT_EQ("Der [Drucker] ist jetzt defekt.", Hit(m_pDoc->m_ConTranList, 3));
    EXPECT_EQ("The printer is now out of order.", Hit(m_pDoc->m_ConSrcList, 3));
    // Either full hit may come first. "kein Papier" and "keinen Toner" both begin with "kein", so
    // the common start is compared.
    const std::string first = Hit(m_pDoc->m_ConTranList, 1);
    EXPECT_EQ(0u, first.find("Der [Drucker] [hat] kein")) << first;
    CConPaneView* pRight = m_pFrame->m_wndConResltBar.GetPane(1);
    double score = 0.0;
    EXPECT_EQ(1, pRight->GetSegNumColour(1, NULL, &score, 0));
    EXPECT_DOUBLE_EQ(100.0, score);
    // The sides are exchanged against a source search: now the left pane is the one without
    // scores.
    EXPECT_EQ(0, m_pFrame->m_wndConResltBar.GetPane(0)->GetSegNumColour(1, NULL, &score, 0));
}

// What the user sees of the bar and of the pane searched from: whether
// the bar shows, its caption, hits, searched side and place, the pane with
// the keys and its selection.
std::string Seen(CConResltDlgBar& bar, CSourceView* pPane)
{
    // All is put into one string, so that a single comparison before and after covers everything,
    // and a failure prints both states in full.
    std::ostringstream seen;
    CString caption;
    bar.GetWindowText(caption);
    seen << (bar.IsWindowVisible() ? "shown" : "not shown") << " '" << caption << "'";
    // The panes are read even while the bar is hidden, so that a change to their hits or searched
    // side is noticed then too.
    for (int column = 0; column < 2; column++) {
        CConPaneView* pHits = bar.GetPane(column);
        seen << " pane " << column << ": " << pHits->GetNumSegments() << " hits, side " << pHits->m_nSearchSide;
    }
    if (bar.IsWindowVisible()) {
        CRect place;
        bar.GetWindowRect(place);
        seen << " at " << place.left << "," << place.top << " " << place.Width() << "x" << place.Height();
    }
    seen << (::GetFocus() == pPane->GetSafeHwnd() ? "; keys in the pane" : "; keys elsewhere");
    POSITION start = NULL, end = NULL;
    int from = 0, to = 0;
    pPane->GetSelection(start, end, from, to);
    // The positions are written as addresses, so two snapshots agree only if the selection still
    // lies on the same list items.
    seen << ", selection " << start << ":" << from << " to " << end << ":" << to;
    return seen.str();
}

// Given up in its dialog (Escape), a search shows no bar: neither the
// first, nor over the results of an earlier one, which stay as they were;
// the keys stay in the pane, with its selection. A selection that holds no
// words (a tag alone) asks as a caret does.
TEST_F(Concordance, ASearchGivenUpInItsDialogLeavesTheBarAndTheKeysAsTheyWere)
{
    CUndoSegList& source = m_pDoc->m_SourceSegList;
    // Taken before the tag goes in; inserting an item leaves the positions of the others valid, so
    // words can serve as the end of the selection below.
    const POSITION words = TextOf(source, 3);
    ASSERT_NE(nullptr, words);
    CSegment tag;
    tag.m_nSegNum = 3;
    tag.m_nTagId = 1;
    tag.m_dwFlags = SEG_STANDALONE;
    tag.m_strText = CUString("<x/>");
    m_pDoc->EnableUndo(FALSE);
    const POSITION tagged = source.InsertBefore(words, tag);
    m_pDoc->EnableUndo(TRUE);
    // The tag was put straight into the list, so the views have to be told before they are used to
    // select it.
    m_pDoc->UpdateAllViews(NULL);
    Paint();

    CConResltDlgBar& bar = m_pFrame->m_wndConResltBar;
    // The order of the rows matters: the two without a search have to come first, because the
    // search made for the third stays in the bar for the fourth. The command need not match the
    // pane searched from; the rows cover both commands and both panes.
    const struct {
        const char* what;
        bool bAfterASearch;
        bool bTagInSource; // else a caret in the translation
        UINT nCommand;
    } rows[] = {
        {"a caret, no search yet", false, false, ID_CONCORDANCE_SOURCE},
        {"a tag selected, no search yet", false, true, ID_CONCORDANCE_TRAN},
        {"a caret, after a search", true, false, ID_CONCORDANCE_TRAN},
        {"a tag selected, after a search", true, true, ID_CONCORDANCE_SOURCE},
    };
    bool searched = false;
    for (const auto& row : rows) {
        // Runs once, before the first row that needs earlier results. The fourth row then also
        // relies on the third having left these untouched.
        if (row.bAfterASearch && !searched) {
            searched = true;
            Select(m_pSource, source, 2, 4, 21);
            Command(ID_CONCORDANCE_SOURCE);
            ASSERT_EQ("Concordance Search (3 hits)", Caption());
            ASSERT_TRUE(bar.IsWindowVisible());
        }
        // The cast gives both branches of the conditional the same pointer type.
        CSourceView* pPane = row.bTagInSource ? m_pSource : static_cast<CSourceView*>(m_pTran);
        if (row.bTagInSource) {
            m_pSource->SetFocus();
            // The selection runs from the start of the tag to character 0 of the text behind it:
            // it takes in the tag but not one character, so the selected text is empty.
            m_pSource->SetSelection(tagged, words, 0, 0);
            ASSERT_TRUE(m_pSource->GetSelectedText(0).IsEmpty());
        } else {
            Drag(m_pTran, m_pDoc->m_TranSegList, 2, 3, 3);
        }
        Paint();
        // Taken after Paint, so that updates still pending from the selection do not later look
        // like changes made by the command.
        const std::string before = Seen(bar, pPane);

        bool asked = false;
        uitest::WhenWindowShows("Concordance Search", [&](HWND hDlg) {
            asked = true;
            // Escape goes to the edit field, as it does when the user gives up while typing, and
            // not through a click on Cancel.
            uitest::PressKey(::GetDlgItem(hDlg, IDC_CONCORDANCE_TEXT), Qt::Key_Escape);
        });
        m_boxes.Clear();
        Command(row.nCommand);
        EXPECT_TRUE(asked) << row.what;
        EXPECT_TRUE(m_boxes.Boxes().empty()) << row.what << AllBoxes();
        EXPECT_EQ(before, Seen(bar, pPane)) << row.what;
        if (!row.bAfterASearch) {
            EXPECT_FALSE(bar.IsWindowVisible()) << row.what;
        }
    }
}

// Takes three failures in turn on one memory: words it does not hold, a language without its
// index, and a memory that has been closed. Each step changes the memory for those after it, so
// their order cannot be altered freely.
TEST_F(Concordance, NoMatchNoIndexAndNoMemoryAreTold)
{
    const std::string noMatches = "No concordance matches were found";
    const std::string noIndex = "No index was found in the translation memory for";

    // Words the memory does not hold.
    Select(m_pSource, m_pDoc->m_SourceSegList, 1, 0, 12);
    ASSERT_EQ("Good morning", Text(m_pSource->GetSelectedText(0)));
    m_boxes.Clear();
    Command(ID_CONCORDANCE_SOURCE);
    EXPECT_TRUE(SawBox(noMatches.c_str())) << AllBoxes();
    EXPECT_EQ("Concordance Search (0 hits)", Caption());

    // A translation search without the translation language's word index.
    CBstrHolder german{CString("DE")};
    // Shows that the index was there, so that its absence below is the work of DeleteIndex and not
    // of a set-up that never built it.
    ASSERT_NE(0, m_pDoc->m_pTMObj->IsLanguageIndexed(&german));
    CBstrHolder german2{CString("DE")};
    m_pDoc->m_pTMObj->DeleteIndex(&german2);
    CBstrHolder german3{CString("DE")};
    ASSERT_EQ(0, m_pDoc->m_pTMObj->IsLanguageIndexed(&german3));
    Select(m_pTran, m_pDoc->m_TranSegList, 2, 4, 11);
    m_boxes.Clear();
    Command(ID_CONCORDANCE_TRAN);
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    // Position 0 means that the message begins with this text; what follows "for" is left open.
    EXPECT_EQ(0u, m_boxes.Boxes()[0].text.find(noIndex));

    // The earlier results go when the memory is closed: nothing is found.
    Select(m_pSource, m_pDoc->m_SourceSegList, 2, 4, 11);
    Command(ID_CONCORDANCE_SOURCE);
    // The list must hold something here, or finding it empty after the memory is closed would
    // prove nothing.
    ASSERT_GT(m_pDoc->m_ConSrcList.GetCount(), 0);
    m_pDoc->m_pTMObj->Close();
    m_boxes.Clear();
    Command(ID_CONCORDANCE_SOURCE);
    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_EQ(noMatches, m_boxes.Boxes()[0].text);
    EXPECT_TRUE(m_pDoc->m_ConSrcList.IsEmpty());
    EXPECT_TRUE(m_pDoc->m_ConTranList.IsEmpty());
    EXPECT_EQ("Concordance Search (0 hits)", Caption());
}

TEST_F(Concordance, AMemoryFailingHalfWayIsToldAndLeavesNoHalfList)
{
    IK63TMObj* pTM = m_pDoc->m_pTMObj;
    CFailingMemory failing;
    // DetachDispatch hands over the real object without releasing it, so it lives on while the
    // failing one takes its place.
    LPDISPATCH real = pTM->DetachDispatch();
    // FALSE keeps the wrapper from releasing the failing object, which lives on the stack.
    pTM->AttachDispatch(&failing, FALSE);

    Select(m_pSource, m_pDoc->m_SourceSegList, 2, 4, 21);
    m_boxes.Clear();
    Command(ID_CONCORDANCE_SOURCE);
    // The real memory is put back before any ASSERT, as a failed one would leave the function with
    // the wrapper still pointing to the local object. TRUE makes the wrapper the owner of the real
    // object again.
    pTM->DetachDispatch();
    pTM->AttachDispatch(real, TRUE);

    ASSERT_EQ(1u, m_boxes.Boxes().size()) << AllBoxes();
    EXPECT_NE(std::string::npos, m_boxes.Boxes()[0].text.find("The memory file is damaged.")) << AllBoxes();
    // The failing memory had already delivered one unit with its translation; that hit must not
    // stay behind in either list.
    EXPECT_TRUE(m_pDoc->m_ConSrcList.IsEmpty());
    EXPECT_TRUE(m_pDoc->m_ConTranList.IsEmpty());
    EXPECT_LE(m_pDoc->m_ConScores.GetSize(), 1);
    EXPECT_EQ("Concordance Search (0 hits)", Caption());
    // The editor goes on: the real memory is searched again.
    Select(m_pSource, m_pDoc->m_SourceSegList, 2, 4, 21);
    Command(ID_CONCORDANCE_SOURCE);
    EXPECT_EQ("Concordance Search (3 hits)", Caption());
}

// Opening another file keeps the same document object, so the hits do not vanish with it and have
// to be emptied when the new content comes in.
TEST_F(Concordance, TheHitsGoWithTheDocument)
{
    Select(m_pSource, m_pDoc->m_SourceSegList, 2, 4, 21);
    Command(ID_CONCORDANCE_SOURCE);
    ASSERT_EQ(3, m_pFrame->m_wndConResltBar.GetPane(0)->GetNumSegments());
    const std::string other = Path("other.duv");
    {
        CSubstDoc doc;
        // The document is a local variable; with auto-delete on, OnCloseDocument would call delete
        // on it.
        doc.m_bAutoDelete = FALSE;
        FillPairs(doc, {{"Another text.", ""}});
        ASSERT_TRUE(doc.OnSaveDocument(other.c_str()));
        doc.OnCloseDocument();
    }
    // The same pointer coming back shows that the document was used again and not replaced.
    ASSERT_EQ(m_pDoc, m_template->OpenDocumentFile(other.c_str()));
    Paint();
    EXPECT_TRUE(m_pDoc->m_ConSrcList.IsEmpty());
    EXPECT_TRUE(m_pDoc->m_ConTranList.IsEmpty());
    EXPECT_LE(m_pDoc->m_ConScores.GetSize(), 1);
    EXPECT_EQ("Concordance Search (0 hits)", Caption());
    for (int column = 0; column < 2; column++) {
        CConPaneView* pPane = m_pFrame->m_wndConResltBar.GetPane(column);
        EXPECT_EQ(0, pPane->GetNumSegments()) << column;
        // A caret left on a hit would hold a position in a list that has been emptied.
        EXPECT_EQ(nullptr, pPane->m_posCaret) << column;
    }
}

// Goes both ways: first LoadPlacement reads written entries, with positions off the screen
// corrected, then closing the frame writes the entries from the bar as it stands.
TEST_F(Concordance, TheBarKeepsWhereItFloatsAndItsSizesInTheSettings)
{
    CConResltDlgBar& bar = m_pFrame->m_wndConResltBar;
    uitest::App().SetRegistryKey("Zef");
    CWinApp* pApp = AfxGetApp();
    const struct {
        int x, y;
        CPoint expected;
    } positions[] = {
        {300, 120, CPoint(300, 120)},
        {99999, 120, CPoint(50, 120)}, // off the screen's right
        {300, 99999, CPoint(300, 150)}, // below the screen
    };
    for (const auto& p : positions) {
        pApp->WriteProfileInt("Settings", "CBLastPosX", p.x);
        pApp->WriteProfileInt("Settings", "CBLastPosY", p.y);
        pApp->WriteProfileInt("Settings", "CBFloatX", 500);
        pApp->WriteProfileInt("Settings", "CBFloatY", 180);
        pApp->WriteProfileInt("Settings", "CBDockX", 700);
        pApp->WriteProfileInt("Settings", "CBDockY", 150);
        bar.LoadPlacement();
        EXPECT_EQ(p.expected, bar.m_ptFloatPos) << p.x << "," << p.y;
        EXPECT_EQ(CSize(500, 180), bar.m_sizeFloating);
        EXPECT_EQ(CSize(700, 150), bar.m_sizeDocked);
    }

    // Shown, it floats there; closing the editor keeps where it is then.
    m_pFrame->ShowConcordanceBar();
    Paint();
    ASSERT_TRUE(bar.IsFloating());
    CRect floating;
    bar.GetParent()->GetWindowRect(floating);
    // Copied now, because the bar goes with the frame when that is closed below.
    const CSize size = bar.m_sizeFloating;
    // A modified document would ask whether to save, and the question would hold up the closing.
    m_pDoc->SetModifiedFlag(FALSE);
    m_pFrame->SendMessage(WM_CLOSE);
    uitest::ProcessEvents(0);
    // WM_CLOSE has destroyed the frame, so the pointer must not be used any more.
    m_pFrame = nullptr;
    // The default of -1 makes a missing entry differ from a stored position.
    EXPECT_EQ(floating.left, (int)pApp->GetProfileInt("Settings", "CBLastPosX", -1));
    EXPECT_EQ(floating.top, (int)pApp->GetProfileInt("Settings", "CBLastPosY", -1));
    EXPECT_EQ(size.cx, (int)pApp->GetProfileInt("Settings", "CBFloatX", -1));
    EXPECT_EQ(size.cy, (int)pApp->GetProfileInt("Settings", "CBFloatY", -1));
    // Writing NULL removes an entry, so the values of this test do not place the bar in later
    // ones.
    for (const char* entry : {"CBLastPosX", "CBLastPosY", "CBFloatX", "CBFloatY", "CBDockX", "CBDockY"})
        pApp->WriteProfileString("Settings", entry, NULL);
}

// The editor's bars as the user docks and floats them: the concordance
// and difference bars at the top and bottom only, the toolbar anywhere.
class EditorBarDocking : public Concordance {
protected:
    enum BarKind { kConcordanceBar, kDifferenceBar, kToolBar };

    // The bars' places and sizes are kept under the program's key; none
    // is there, and the frame is made anew once the key is set (the one
    // made before it read no settings).
    static void ForgetBarSettings()
    {
        for (const char* entry : {"CBLastPosX", "CBLastPosY", "CBFloatX", "CBFloatY", "CBDockX", "CBDockY",
                                  "ViewSrcDifference"})
            AfxGetApp()->WriteProfileString("Settings", entry, NULL);
    }
    // The key has to be set before the entries are removed, as it decides where they are looked
    // for, and both come before the new frame is opened. The new document gets kDoc again, but the
    // memory, index and search limits of SetUp are not set up a second time here.
    void OpenWithoutBarSettings()
    {
        uitest::App().SetRegistryKey("Zef");
        ForgetBarSettings();
        CloseFrame();
        m_pFrame = nullptr;
        Open([](CSubstDoc& doc) { FillPairs(doc, kDoc); }, "concordance.duv");
    }

    // The reference points into the current frame, so after the frame is closed and opened again
    // the bar has to be fetched anew.
    CControlBar& Bar(BarKind kind)
    {
        switch (kind) {
        case kConcordanceBar: return m_pFrame->m_wndConResltBar;
        case kDifferenceBar: return m_pFrame->m_wndSrcDiffBar;
        default: return m_pFrame->m_wndToolBar;
        }
    }

    // Floating as the user finds it: shown the first time, or dragged off
    // its side by the gripper.
    void MakeFloat(BarKind kind)
    {
        // Works from any state: a hidden bar is shown first, a docked one is dragged by its
        // gripper to the middle of the frame, and one that floats already stays where it is.
        CControlBar& bar = Bar(kind);
        if (kind == kConcordanceBar && !bar.IsVisible())
            m_pFrame->ShowConcordanceBar();
        if (kind == kDifferenceBar && !bar.IsVisible())
            m_pFrame->ShowSrcDiffBar();
        if (!bar.IsFloating())
            uitest::DragMouse(uitest::Widget(bar.m_hWnd), uitest::GripperPoint(bar),
                              uitest::PointNear(*m_pFrame, uitest::FrameSide::Middle));
        Paint();
        // These checks end only this helper, so callers ask HasFatalFailure before they go on.
        ASSERT_TRUE(bar.IsFloating());
        ASSERT_NE(nullptr, uitest::FloatingFrameOf(bar));
    }

    void DragCaptionTo(CControlBar& bar, QPoint to)
    {
        uitest::DragMouse(uitest::FloatingFrameOf(bar), uitest::CaptionPoint(), to);
        Paint();
    }

    // Where a floating frame goes when its caption is dropped at the point.
    static CPoint DroppedAt(QPoint drop)
    {
        // The frame keeps the grabbed point under the mouse, so its corner is the drop point less
        // the offset of the grab. Grabbed at (30, 8), say, and dropped at (420, 330), it lies at
        // (390, 322).
        const QPoint topLeft = drop - uitest::CaptionPoint();
        return CPoint(topLeft.x(), topLeft.y());
    }

    CPoint FloatingTopLeft(CControlBar& bar)
    {
        // Holds only while the bar floats; once docked, its parent is the editor frame and this
        // would be the frame's corner.
        CRect rect;
        bar.GetParent()->GetWindowRect(rect);
        return rect.TopLeft();
    }
};

TEST_F(EditorBarDocking, EachBarDocksAtTheSidesItAllowsAndStaysFloatingOverTheOthers)
{
    using uitest::FrameSide;
    // The cases run in one frame, each starting from where the last one left the bars; MakeFloat
    // brings the bar in question back to floating. A NULL screenshot means that none is taken.
    const struct {
        BarKind bar;
        FrameSide side;
        bool docks;
        const char* screenshot;
    } cases[] = {
        {kConcordanceBar, FrameSide::Top, true, "editor_concordance_docked_top"},
        {kConcordanceBar, FrameSide::Bottom, true, "editor_concordance_docked_bottom"},
        {kConcordanceBar, FrameSide::Left, false, "editor_concordance_floating"},
        {kConcordanceBar, FrameSide::Right, false, nullptr},
        {kDifferenceBar, FrameSide::Bottom, true, "editor_difference_docked_bottom"},
        {kDifferenceBar, FrameSide::Top, true, nullptr},
        {kDifferenceBar, FrameSide::Left, false, nullptr},
        {kDifferenceBar, FrameSide::Right, false, nullptr},
        {kToolBar, FrameSide::Left, true, "editor_toolbar_docked_left"},
        {kToolBar, FrameSide::Right, true, "editor_toolbar_docked_right"},
        {kToolBar, FrameSide::Bottom, true, "editor_toolbar_docked_bottom"},
        {kToolBar, FrameSide::Top, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("bar ") + std::to_string(c.bar) + " to the " + uitest::NameOf(c.side));
        CControlBar& bar = Bar(c.bar);
        MakeFloat(c.bar);
        if (HasFatalFailure())
            return;
        const QPoint drop = uitest::PointNear(*m_pFrame, c.side);
        DragCaptionTo(bar, drop);
        if (c.docks) {
            ASSERT_FALSE(bar.IsFloating());
            // The style holds other flags too; the mask leaves only the side the bar is docked at.
            EXPECT_EQ(uitest::AlignOf(c.side), bar.GetBarStyle() & CBRS_ALIGN_ANY);
            EXPECT_EQ(m_pFrame, bar.GetParent());
            EXPECT_TRUE(bar.IsWindowVisible());
        } else {
            ASSERT_TRUE(bar.IsFloating());
            // A side that is refused must not move the bar either: it stays exactly where it was
            // dropped.
            EXPECT_EQ(DroppedAt(drop), FloatingTopLeft(bar));
        }
        if (c.screenshot != nullptr)
            uitest::SaveScreenshot(c.docks ? m_pFrame->m_hWnd : bar.GetParent()->m_hWnd, c.screenshot);
    }
}

TEST_F(EditorBarDocking, ADoubleClickTogglesAndTheCloseBoxHidesUntilTheBarIsShownAgain)
{
    CControlBar& bar = Bar(kConcordanceBar);
    MakeFloat(kConcordanceBar);
    ASSERT_FALSE(HasFatalFailure());
    // Remembered before docking, since the second double-click has to bring the bar back to this
    // place.
    const CPoint floated = FloatingTopLeft(bar);
    uitest::DoubleClickMouse(uitest::FloatingFrameOf(bar), uitest::CaptionPoint());
    ASSERT_FALSE(bar.IsFloating());
    EXPECT_EQ((DWORD)CBRS_ALIGN_TOP, bar.GetBarStyle() & CBRS_ALIGN_ANY); // the first side it allows
    uitest::DoubleClickMouse(uitest::Widget(bar.m_hWnd), uitest::GripperPoint(bar));
    ASSERT_TRUE(bar.IsFloating());
    EXPECT_EQ(floated, FloatingTopLeft(bar));

    // Kept across the closing, because the frame is only hidden by its close box and is asked for
    // its visibility afterwards.
    QWidget* floating = uitest::FloatingFrameOf(bar);
    QTest::mouseClick(floating, Qt::LeftButton, Qt::NoModifier, uitest::CloseBoxPoint(floating));
    Paint();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_FALSE(floating->isVisible());
    m_pFrame->ShowConcordanceBar();
    Paint();
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(uitest::FloatingFrameOf(bar)->isVisible());
}

TEST_F(EditorBarDocking, EachConcordancePaneKeepsItsShareWhenTheBarIsDockedFloatedAndSized)
{
    CConResltDlgBar& bar = m_pFrame->m_wndConResltBar;
    // The source pane's share of the two panes' width.
    auto share = [&] {
        CRect left, right;
        bar.GetPane(0)->GetWindowRect(left);
        bar.GetPane(1)->GetWindowRect(right);
        return static_cast<double>(left.Width()) / (left.Width() + right.Width());
    };
    MakeFloat(kConcordanceBar);
    ASSERT_FALSE(HasFatalFailure());
    const double first = share();
    // A source pane squeezed to almost nothing would keep its share trivially, so the starting
    // value has to be a sensible one.
    ASSERT_GT(first, 0.2);

    const struct {
        const char* step;
        // A plain function pointer, so the steps cannot capture anything and get the bar and the
        // frame passed in.
        void (*act)(CControlBar& bar, CFrameWnd& frame);
        bool floats;
        const char* screenshot;
    } steps[] = {
        {"docked by a double-click",
         [](CControlBar& b, CFrameWnd&) { uitest::DoubleClickMouse(uitest::FloatingFrameOf(b), uitest::CaptionPoint()); },
         false, nullptr},
        {"floated by a double-click",
         [](CControlBar& b, CFrameWnd&) { uitest::DoubleClickMouse(uitest::Widget(b.m_hWnd), uitest::GripperPoint(b)); },
         true, "editor_concordance_floated_again"},
        {"docked at the bottom",
         [](CControlBar& b, CFrameWnd& f) {
             uitest::DragMouse(uitest::FloatingFrameOf(b), uitest::CaptionPoint(),
                               uitest::PointNear(f, uitest::FrameSide::Bottom));
         },
         false, "editor_concordance_docked_again"},
        {"floated by the gripper",
         [](CControlBar& b, CFrameWnd& f) {
             uitest::DragMouse(uitest::Widget(b.m_hWnd), uitest::GripperPoint(b),
                               uitest::PointNear(f, uitest::FrameSide::Middle));
         },
         true, nullptr},
        {"made wider by its right edge",
         [](CControlBar& b, CFrameWnd&) {
             QWidget* floating = uitest::FloatingFrameOf(b);
             // Two pixels inside the right edge, at half height, the mouse takes hold of the
             // sizing border and not of a corner.
             const QPoint right(floating->width() - 2, floating->height() / 2);
             uitest::DragMouse(floating, right, floating->mapToGlobal(right) + QPoint(150, 0));
         },
         true, "editor_concordance_sized_again"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        step.act(bar, *m_pFrame);
        Paint();
        ASSERT_EQ(step.floats, static_cast<bool>(bar.IsFloating()));
        // The tolerance allows for widths being whole pixels.
        EXPECT_NEAR(first, share(), 0.02);
        if (step.screenshot != nullptr)
            uitest::SaveScreenshot(bar.IsFloating() ? bar.GetParent()->m_hWnd : m_pFrame->m_hWnd, step.screenshot);
    }
}

TEST_F(EditorBarDocking, WhereTheBarsFloatComesBackAtTheNextStart)
{
    OpenWithoutBarSettings();
    ASSERT_FALSE(HasFatalFailure());
    m_pFrame->MoveWindow(0, 0, 790, 590);

    const BarKind kinds[] = {kConcordanceBar, kDifferenceBar};
    // Both points lie well inside the frame of 790 by 590, away from the sides where a bar would
    // dock; the check after the drop confirms it.
    const QPoint drops[] = {QPoint(420, 330), QPoint(260, 420)};
    CPoint placed[2];
    for (int i = 0; i < 2; i++) {
        MakeFloat(kinds[i]);
        ASSERT_FALSE(HasFatalFailure());
        DragCaptionTo(Bar(kinds[i]), drops[i]);
        ASSERT_TRUE(Bar(kinds[i]).IsFloating());
        placed[i] = FloatingTopLeft(Bar(kinds[i]));
        EXPECT_EQ(DroppedAt(drops[i]), placed[i]);
    }
    // Closing stores the places, and the frame opened next has to read them, as nothing else
    // carries over from the old one.
    CloseFrame();
    m_pFrame = nullptr;

    Open([](CSubstDoc& doc) { FillPairs(doc, kDoc); }, "concordance.duv");
    ASSERT_FALSE(HasFatalFailure());
    m_pFrame->ShowConcordanceBar();
    m_pFrame->ShowSrcDiffBar();
    Paint();
    for (int i = 0; i < 2; i++) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Bar(kinds[i]).IsFloating());
        EXPECT_EQ(placed[i], FloatingTopLeft(Bar(kinds[i])));
    }
    ForgetBarSettings();
}

TEST_F(EditorBarDocking, TheSizeTheUserGivesTheFloatingConcordanceBarComesBackAtTheNextStart)
{
    OpenWithoutBarSettings();
    ASSERT_FALSE(HasFatalFailure());
    m_pFrame->MoveWindow(0, 0, 790, 590);
    MakeFloat(kConcordanceBar);
    ASSERT_FALSE(HasFatalFailure());
    CControlBar& bar = Bar(kConcordanceBar);
    CRect before;
    bar.GetWindowRect(before);

    // Taller by the bottom edge, then wider by the right edge.
    QWidget* floating = uitest::FloatingFrameOf(bar);
    const QPoint bottom(floating->width() / 2, floating->height() - 2);
    uitest::DragMouse(floating, bottom, floating->mapToGlobal(bottom) + QPoint(0, 40));
    // Worked out only after the first drag, because the frame's height, and with it the middle of
    // the right edge, has changed by then.
    const QPoint right(floating->width() - 2, floating->height() / 2);
    uitest::DragMouse(floating, right, floating->mapToGlobal(right) + QPoint(60, 0));
    Paint();
    CRect resized;
    bar.GetWindowRect(resized);
    // The bar inside has to grow by just what the edges were dragged: 60 wider and 40 taller.
    EXPECT_EQ(before.Size() + CSize(60, 40), resized.Size());
    uitest::SaveScreenshot(bar.GetParent()->m_hWnd, "editor_concordance_resized");
    CloseFrame();
    m_pFrame = nullptr;
    // What is stored is the size of the bar itself, not that of the floating frame around it.
    EXPECT_EQ(resized.Width(), (int)AfxGetApp()->GetProfileInt("Settings", "CBFloatX", -1));
    EXPECT_EQ(resized.Height(), (int)AfxGetApp()->GetProfileInt("Settings", "CBFloatY", -1));

    Open([](CSubstDoc& doc) { FillPairs(doc, kDoc); }, "concordance.duv");
    ASSERT_FALSE(HasFatalFailure());
    m_pFrame->ShowConcordanceBar();
    Paint();
    // Bar is called again here, as the reference named bar belongs to the frame that was closed.
    ASSERT_TRUE(Bar(kConcordanceBar).IsFloating());
    CRect again;
    Bar(kConcordanceBar).GetWindowRect(again);
    EXPECT_EQ(resized.Size(), again.Size());
    ForgetBarSettings();
}

TEST_F(Concordance, TheCommandsAreOffWhileTheMemoryIsBusyOrTheDocumentEmpty)
{
    // A new document without any segments, for which both commands have to be off.
    CSubstDoc empty;
    empty.m_bAutoDelete = FALSE;
    for (UINT nID : {ID_CONCORDANCE_SOURCE, ID_CONCORDANCE_TRAN}) {
        EXPECT_TRUE(Enabled(m_pDoc, nID)) << nID;
        EXPECT_FALSE(Enabled(&empty, nID)) << nID;
        m_pDoc->m_bTMBusy = 1;
        EXPECT_FALSE(Enabled(m_pDoc, nID)) << nID;
        // Set back, so that the next command is again first checked with the memory free.
        m_pDoc->m_bTMBusy = 0;
    }
}

} // namespace
