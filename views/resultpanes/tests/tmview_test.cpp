// The memory pane: hits of a real lookup in score order with their number
// cells, selecting a hit, its context menu and the update hints it
// answers; the glossary pane beside it.
#include "pane_fixture.h"

#include "afxui/splitter.h"
#include "textcore/segflags.h"
#include "ui_environment.h"
#include "views/appcolours.h"
#include "views/extframe.h"
#include "views/tmhits.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace {

// Indexes into the frame's m_aColours, read through Colour(). The tests below expect COLOUR_FULL
// from a score of 100 up, COLOUR_MT at exactly 0 and COLOUR_FUZZY for other scores.
constexpr int COLOUR_FULL = 17;
constexpr int COLOUR_FUZZY = 18;
constexpr int COLOUR_MT = 30;

// The text of hit n in the hit list.
std::string HitText(CUndoSegList& list, long n)
{
    // Joins the visible items whose segment number is n, so a hit split up by tags still compares
    // as one string. An unknown n gives an empty string, not a failure.
    std::string text;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& item = list.GetNext(pos);
        if (item.m_nSegNum == n && IsVisibleText(item.m_dwFlags))
            text += Text(item.m_strText);
    }
    return text;
}

// Fills two segments and a memory of four pairs. Lookup(1) is expected to find three of them for
// the first segment: one exact and two similar, which is why the tests count on hits 1 to 3.
class TMViewTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        Fill({{"The printer is ready to print.", ""}, {"Close the cover of the printer.", ""}});
        Store("The printer is ready to print.", "Der Drucker ist druckbereit.");
        Store("The printer is ready to scan.", "Der Drucker ist scanbereit.");
        Store("The scanner is not ready to print.", "Der Scanner ist nicht druckbereit.");
        Store("Open the cover of the scanner.", "Öffnen Sie die Abdeckung des Scanners.");
    }
    // Reads the frame's own table, so expectations follow the configured colours rather than fixed
    // RGB values.
    COLORREF Colour(int item) { return m_pFrame->m_appColours.m_aColours[item]; }
};

TEST_F(TMViewTest, LookupListsHitsBestFirstWithScoresAndColours)
{
    ASSERT_EQ(3, Lookup(1));
    EXPECT_EQ(3, m_pTM->GetNumSegments());
    EXPECT_EQ("Der Drucker ist druckbereit.", HitText(m_doc->m_TMHitList, 1));
    // The records are indexed by hit number, which starts at 1. Slot 0 is a filler, so three hits
    // need a size of four.
    ASSERT_EQ(4, m_doc->m_TMHitArr.GetSize());
    // Starts above the 100.0 expected of hit 1, so the first pass of the falling-order check
    // holds.
    double previous = 1000.0;
    for (int n = 1; n <= 3; n++) {
        const double score = m_doc->m_TMHitArr[n].m_dScore;
        EXPECT_LE(score, previous) << "hit " << n;
        previous = score;
        DWORD colour = 0;
        // Differs from every score expected here, so the comparison below fails if the call leaves
        // it unset.
        double shown = -1;
        EXPECT_EQ(1, m_pTM->GetSegNumColour(n, &colour, &shown, 0));
        EXPECT_EQ(score, shown);
        EXPECT_EQ(Colour(score >= 100.0 ? COLOUR_FULL : COLOUR_FUZZY), colour) << "hit " << n;
    }
    EXPECT_EQ(100.0, m_doc->m_TMHitArr[1].m_dScore);
    EXPECT_LT(m_doc->m_TMHitArr[2].m_dScore, 100.0);
    // The record keeps the hit's source for the difference display.
    EXPECT_NE(std::string::npos, Text(m_doc->m_TMHitArr[2].m_strText).find("scan"));
    Save("tmview_latin");
}

TEST_F(TMViewTest, NumberCellsByScore)
{
    struct Case {
        double score;
        int colour;
        int shown;
    };
    // The edges around 100 and 0: 99.9 is already fuzzy, 101 still full. Only exactly 0 gives the
    // MT colour and a return of 0; -1 is treated as fuzzy and returns 1.
    const Case cases[] = {{100.0, COLOUR_FULL, 1}, {101.0, COLOUR_FULL, 1}, {99.9, COLOUR_FUZZY, 1},
                          {0.0, COLOUR_MT, 0}, {-1.0, COLOUR_FUZZY, 1}};
    for (const Case& c : cases) {
        m_doc->m_TMHitArr.RemoveAll();
        CTMSegData hit;
        // Fills slot 0 so that the case's score lands at hit number 1. The array then has size 2,
        // which makes number 2 the first one without a record.
        m_doc->m_TMHitArr.SetAtGrow(0, hit);
        hit.m_dScore = c.score;
        m_doc->m_TMHitArr.SetAtGrow(1, hit);
        DWORD colour = 0;
        double score = -5;
        EXPECT_EQ(c.shown, m_pTM->GetSegNumColour(1, &colour, &score, 0)) << c.score;
        EXPECT_EQ(Colour(c.colour), colour) << c.score;
        EXPECT_EQ(c.score, score);
        // Beyond the records: a fuzzy cell with score 0.
        EXPECT_EQ(1, m_pTM->GetSegNumColour(2, &colour, &score, 0));
        EXPECT_EQ(Colour(COLOUR_FUZZY), colour);
        EXPECT_EQ(0.0, score);
    }
}

TEST_F(TMViewTest, MovingTheCaretToAHitSelectsItAndComparesItsSource)
{
    ASSERT_EQ(3, Lookup(1));
    EXPECT_EQ(1, m_doc->m_nCurTMHit);
    // Taken after the lookup, so that comparisons made up to that point don't count in the checks
    // below.
    const int diffs = m_doc->m_nDiffs;
    ClickHit(2);
    EXPECT_EQ(2, m_doc->m_nCurTMHit);
    EXPECT_EQ(diffs + 1, m_doc->m_nDiffs);
    // The segment's source against hit 2's: the one word that differs.
    EXPECT_EQ("The printer is ready to [1print.1]", Marked(m_doc->m_DiffList2));
    EXPECT_EQ("The printer is ready to [1scan.1]", Marked(m_doc->m_DiffList1));
    // Clicking the same hit again compares nothing anew.
    ClickHit(2);
    EXPECT_EQ(diffs + 1, m_doc->m_nDiffs);
    Save("tmview_selected_hit");
    // The keys move between hits as well.
    m_pTM->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    Paint();
    EXPECT_EQ(3, m_doc->m_nCurTMHit);
    EXPECT_EQ(diffs + 2, m_doc->m_nDiffs);
    EXPECT_NE(std::string::npos, Marked(m_doc->m_DiffList1).find("[1scanner1]")) << Marked(m_doc->m_DiffList1);
}

TEST_F(TMViewTest, ContextMenuSelectsTheHitUnderThePointer)
{
    ASSERT_EQ(3, Lookup(1));
    std::vector<std::string> items;
    // Must be set up before the message is sent: the menu runs its own loop, so this handler has
    // to read the entries and close it before SendMessage can return.
    uitest::WhenDisplayDialogShows("QMenu", [&](QWidget* menu) {
        for (QAction* action : menu->actions())
            items.push_back(action->text().toStdString());
        menu->close();
    });
    CPoint pt = HitPoint(3);
    // WM_CONTEXTMENU carries screen coordinates, while HitPoint gives a point in the pane.
    m_pTM->ClientToScreen(&pt);
    m_pTM->SendMessage(WM_CONTEXTMENU, (WPARAM)m_pTM->m_hWnd, MAKELPARAM(pt.x, pt.y));
    uitest::ProcessEvents(0);
    EXPECT_EQ(3, m_doc->m_nCurTMHit);
    EXPECT_EQ(std::vector<std::string>{"View Source Differences"}, items);
}

TEST_F(TMViewTest, MachineTranslationFirstShowsNoContextMenu)
{
    ASSERT_EQ(3, Lookup(1));
    // Changes only the first record after the lookup; 0 is the score that NumberCellsByScore pairs
    // with COLOUR_MT. The click goes to hit 3, so it is the first hit's score and not the clicked
    // one's that suppresses the menu.
    m_doc->m_TMHitArr[1].m_dScore = 0.0;
    bool shown = false;
    uitest::WhenDisplayDialogShows("QMenu", [&](QWidget* menu) {
        shown = true;
        menu->close();
    });
    CPoint pt = HitPoint(3);
    m_pTM->ClientToScreen(&pt);
    // A menu would have been shown and closed before the message returned:
    // it runs its own loop.
    m_pTM->SendMessage(WM_CONTEXTMENU, (WPARAM)m_pTM->m_hWnd, MAKELPARAM(pt.x, pt.y));
    EXPECT_FALSE(shown);
    // The click on hit 3 must not move the selection either.
    EXPECT_EQ(1, m_doc->m_nCurTMHit);
}

TEST_F(TMViewTest, HintsOfOtherPanesLeaveTheResultPanesAlone)
{
    ASSERT_EQ(3, Lookup(1));
    CSourceView* compare = static_cast<CSourceView*>(m_pBar->GetPane(0));
    // A marker value: 99 surviving shows that the compare pane did not reset its range, and its
    // loss after hint 0 shows that it did.
    compare->SetScrollRange(SB_VERT, 1, 99, FALSE);
    // Hits arrive behind the panes' backs; only a hint for them shows them.
    AddItem(m_doc->m_TMHitList, 4, "A fourth hit.");
    AddItem(m_doc->m_GlosHitList, 1, "Drucker");
    AddItem(m_doc->m_GlosHitList, 2, "Scanner");
    // Gives the upper end of the vertical range, which in the two hit panes follows the number of
    // hits and is 1 for the still empty glossary.
    auto range = [](CSourceView* pView) {
        int nMin = 0, nMax = 0;
        pView->GetScrollRange(SB_VERT, &nMin, &nMax);
        return nMax;
    };
    m_doc->UpdateAllViews(NULL, 256, NULL); // the concordance panes' hint
    // The list already holds four items here, so 3 shows that the pane keeps the count from its
    // last accepted update.
    EXPECT_EQ(3, m_pTM->GetNumSegments());
    EXPECT_EQ(3, range(m_pTM));
    EXPECT_EQ(1, range(m_pGlossary));
    EXPECT_EQ(99, range(compare));
    // With no sender to leave out and hint 0, all three panes refresh.
    m_doc->UpdateAllViews(NULL, 0, NULL);
    EXPECT_EQ(4, m_pTM->GetNumSegments());
    EXPECT_EQ(4, range(m_pTM));
    EXPECT_EQ(2, range(m_pGlossary));
    EXPECT_NE(99, range(compare));
}

TEST_F(TMViewTest, ListRefilledUnderThePaneDropsItsCaretAndSelection)
{
    ASSERT_EQ(3, Lookup(1));
    ClickHit(3);
    // Moves the caret into the hit's text, so the pane holds a position in the list that the
    // refill below makes stale.
    m_pTM->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    // A command refills the list without asking the pane first; the pane
    // must not read the freed items when it paints or moves its caret.
    m_doc->m_TMHitList.RemoveAll();
    AddItem(m_doc->m_TMHitList, 1, "Die Abdeckung schliessen.");
    m_doc->UpdateAllViews(NULL, VIEW_TMHITS, NULL);
    Paint();
    m_pTM->SendMessage(WM_KEYDOWN, VK_RIGHT, 1);
    Paint();
    EXPECT_EQ(1, m_pTM->GetNumSegments());
    EXPECT_EQ("Die Abdeckung schliessen.", HitText(m_doc->m_TMHitList, 1));
}

TEST_F(TMViewTest, CaretPlacedOnARefilledListBeforeItsUpdateStartsAtTheFirstHit)
{
    ASSERT_EQ(3, Lookup(1));
    ClickHit(3);
    ASSERT_EQ(3, m_doc->m_nCurTMHit);
    // The lookup's order: refill, place the pane's caret, then the update.
    m_doc->m_TMHitList.RemoveAll();
    AddItem(m_doc->m_TMHitList, 1, "Die Abdeckung schliessen.");
    AddItem(m_doc->m_TMHitList, 2, "Die Abdeckung öffnen.");
    // The current hit is still 3 at this call, but the new list has only two. The caret must come
    // from the new list and not from the old number.
    m_pTM->OnSetCaret(0);
    EXPECT_EQ(1, m_doc->m_nCurTMHit);
    m_doc->UpdateAllViews(NULL, VIEW_TMHITS, NULL);
    Paint();
    EXPECT_EQ(2, m_pTM->GetNumSegments());
}

TEST_F(TMViewTest, GlossaryPaneShowsTermHitsWithoutScores)
{
    AddItem(m_doc->m_GlosHitList, 1, "printer = Drucker");
    AddItem(m_doc->m_GlosHitList, 2, "cover = Abdeckung");
    m_doc->UpdateAllViews(NULL, VIEW_GLOSSARY, NULL);
    EXPECT_EQ(2, m_pGlossary->GetNumSegments());
    DWORD colour = 0;
    double score = -1;
    // Even hit 2 gets the full-match colour, and the return of 0 is the one that a score of 0
    // gives in the memory pane.
    EXPECT_EQ(0, m_pGlossary->GetSegNumColour(2, &colour, &score, 0));
    EXPECT_EQ(Colour(COLOUR_FULL), colour);
    ASSERT_EQ(3, Lookup(1));
    Save("glossary_and_tmview");
}

} // namespace

namespace {

// Built on PaneTest directly, because it needs its own languages, code page and font instead of
// the texts TMViewTest stores.
TEST_F(PaneTest, CJKHitsAndTermsWrapInTheirPanes)
{
    Fill({{"Close the front cover of the printer before printing.", ""}}, "EN-US", "JA", 932, "Noto Sans CJK JP");
    Store("Close the front cover of the printer before printing.", "印刷する前にプリンターの前面カバーを閉じてください。");
    Store("Close the rear cover of the printer before printing.", "印刷する前にプリンターの背面カバーを閉じてください。");
    ASSERT_EQ(2, Lookup(1));
    EXPECT_EQ("印刷する前にプリンターの前面カバーを閉じてください。", HitText(m_doc->m_TMHitList, 1));
    AddItem(m_doc->m_GlosHitList, 1, "printer = プリンター");
    AddItem(m_doc->m_GlosHitList, 2, "front cover = 前面カバー");
    m_doc->UpdateAllViews(NULL, VIEW_GLOSSARY, NULL);
    ClickHit(2);
    // The comparison runs on the English sources, so the mark falls on "rear" although the pane
    // lists Japanese translations.
    EXPECT_EQ("Close the [1rear1] cover of the printer before printing.", Marked(m_doc->m_DiffList1));
    Save("tmview_glossary_cjk");
}

} // namespace


namespace {

// What the frame's lower pane does when it switches between memory and
// termbase hits: the pane is destroyed and another made by runtime class.
TEST_F(PaneTest, LowerPaneSwapsBetweenMemoryAndGlossaryHits)
{
    Fill({{"Close the cover of the printer.", ""}});
    Store("Close the cover of the printer.", "Schliessen Sie die Abdeckung des Druckers.");
    ASSERT_EQ(1, Lookup(1));
    AddItem(m_doc->m_GlosHitList, 1, "printer = Drucker");
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(m_pFrame, 1, 1, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST + 5));
    splitter.MoveWindow(0, 0, 300, 120);
    CCreateContext context;
    // CreateView attaches the new view to this document; without it the view would get no updates
    // and countViews would miss it.
    context.m_pCurrentDoc = m_doc.get();
    // Counts the document's views of one class. The fixture's own pane is always among them, so 2
    // means that the splitter's pane is attached as well.
    auto countViews = [&](CRuntimeClass* pClass) {
        int n = 0;
        for (POSITION pos = m_doc->GetFirstViewPosition(); pos != NULL;)
            n += m_doc->GetNextView(pos)->IsKindOf(pClass) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CTMView), CSize(300, 120), &context));
    auto* pHits = static_cast<CSourceView*>(splitter.GetPane(0, 0));
    // Called by hand, since no frame start-up does it for a view created this way.
    pHits->OnInitialUpdate();
    m_doc->UpdateAllViews(NULL, VIEW_TMHITS, NULL);
    EXPECT_EQ(1, pHits->GetNumSegments());
    EXPECT_EQ(2, countViews(RUNTIME_CLASS(CTMView)));

    // The cell must be empty before another view can be created in it. The CTMView count falling
    // back to 1 shows that the deleted pane also left the document.
    splitter.DeleteView(0, 0);
    ASSERT_TRUE(splitter.CreateView(0, 0, RUNTIME_CLASS(CGlossaryView), CSize(300, 120), &context));
    auto* pTerms = static_cast<CSourceView*>(splitter.GetPane(0, 0));
    pTerms->OnInitialUpdate();
    m_doc->UpdateAllViews(NULL, VIEW_GLOSSARY, NULL);
    EXPECT_EQ(1, countViews(RUNTIME_CLASS(CTMView)));
    EXPECT_EQ(2, countViews(RUNTIME_CLASS(CGlossaryView)));
    EXPECT_EQ(1, pTerms->GetNumSegments());
    // Compares addresses: the pane must show the document's own list, not a copy of it.
    EXPECT_EQ(&m_doc->m_GlosHitList, &pTerms->GetSegList());
    Paint();
    // Done while the frame and the document still exist, before the local splitter object goes out
    // of scope.
    splitter.DestroyWindow();
}

} // namespace
