// The source-difference bar: the word difference of the selected hit in
// its two panes, line scrolling of a long comparison, and the placement
// kept in the setting.
#include "pane_fixture.h"

#include "ui_environment.h"
#include "views/extframe.h"
#include "views/tmhits.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

class SrcDiffTest : public PaneTest {
protected:
    // The cast holds because CSrcDiffDlgBar::Create makes both rows from classes derived from
    // CZoomSourceView.
    CZoomSourceView* Pane(int row) { return static_cast<CZoomSourceView*>(m_pBar->GetPane(row)); }

    void CtrlKey(CWnd* pView, int qtKey)
    {
        QWidget* widget = uitest::Widget(pView->m_hWnd);
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::ControlModifier);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::ControlModifier);
        QApplication::sendEvent(widget, &release);
        // Control itself is let go last, so that it does not count as held for a later key.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
        Paint();
    }
};

TEST_F(SrcDiffTest, PanesShowTheHitAboveTheSegmentWithDifferencesMarked)
{
    Fill({{"Remove the paper tray and close the front cover.", ""}});
    Store("Remove the paper tray and open the front cover.", "Entfernen Sie das Papierfach und öffnen Sie die vordere Abdeckung.");
    Store("Remove the toner cartridge and close the cover.", "Entfernen Sie die Tonerkassette und schliessen Sie die Abdeckung.");
    // The minimum of 40, below Lookup's default of 50, is there to let the less similar toner
    // sentence in as a second hit.
    ASSERT_EQ(2, Lookup(1, 40.0));
    ASSERT_TRUE(Pane(0)->IsKindOf(RUNTIME_CLASS(CZoomSourceView1)));
    ASSERT_TRUE(Pane(1)->IsKindOf(RUNTIME_CLASS(CZoomSourceView2)));
    // Lookup has already selected hit 1 through the caret. The upper list carries the word of the
    // stored sentence, the lower one that of the document.
    EXPECT_EQ("Remove the paper tray and [1open1] the front cover.", Marked(m_doc->m_DiffList1));
    EXPECT_EQ("Remove the paper tray and [1close1] the front cover.", Marked(m_doc->m_DiffList2));
    EXPECT_EQ(1, Pane(0)->GetNumSegments());
    Save("srcdiff_latin_hit1");
    // The click moves the caret to the other hit, which is enough to have the lists rebuilt.
    ClickHit(2);
    EXPECT_EQ(2, m_doc->m_nCurTMHit);
    EXPECT_NE(std::string::npos, Marked(m_doc->m_DiffList1).find("[1toner cartridge1]")) << Marked(m_doc->m_DiffList1);
    Save("srcdiff_latin_hit2");
}

TEST_F(SrcDiffTest, NoSelectedHitLeavesBothPanesEmpty)
{
    Fill({{"Remove the paper tray.", ""}});
    Store("Remove the paper tray.", "Entfernen Sie das Papierfach.");
    ASSERT_EQ(1, Lookup(1));
    // Shows that the lists were filled, so that their being empty below is due to the hit number.
    EXPECT_FALSE(m_doc->m_DiffList1.IsEmpty());
    struct Case {
        long hit;
        const char* what;
    };
    // With one hit the upper bound of the array is 1, which makes 2 the first number past it.
    for (const Case& c : {Case{-1, "none"}, Case{2, "beyond the hits"}, Case{0, "the place holder"}}) {
        m_doc->m_nCurTMHit = c.hit;
        // Called directly: going through the caret would replace the hit number just set.
        FillSourceDifference(*m_doc);
        EXPECT_TRUE(m_doc->m_DiffList1.IsEmpty()) << c.what;
        EXPECT_TRUE(m_doc->m_DiffList2.IsEmpty()) << c.what;
        Paint();
    }
}

TEST_F(SrcDiffTest, CtrlEndAndCtrlHomeScrollALongComparisonByLines)
{
    std::string longText;
    for (int i = 0; i < 12; i++)
        longText += "The service technician checks every roller of the paper path before printing again. ";
    // Drops the space after the last sentence.
    longText.pop_back();
    std::string other = longText;
    // Only the last "again" is changed, to a word of equal length, so the one difference lies at
    // the very end of a long text.
    other.replace(other.rfind("again"), 5, "twice");
    Fill({{longText.c_str(), ""}});
    CZoomSourceView* pane = Pane(1);
    // Before the first drawing the line height is unknown: the pane stays.
    pane->SetFocus();
    CtrlKey(pane, Qt::Key_End);
    EXPECT_EQ(1, pane->GetFirstLine());
    Store(other.c_str(), "Der Techniker prüft jede Rolle.");
    ASSERT_EQ(1, Lookup(1));
    // The scrolling checks mean something only if the text wraps to several lines; the count comes
    // from the drawing that Lookup ends with.
    ASSERT_GT(pane->GetNumLines(), 4);
    CtrlKey(pane, Qt::Key_End);
    // Ctrl+End leaves a full last page: 10 lines in a pane with room for 4 would start at 10 - 4 +
    // 1 = 7.
    EXPECT_GT(pane->GetFirstLine(), 1);
    // The first line and the scroll bar are set separately and must agree.
    EXPECT_EQ(pane->GetFirstLine(), pane->GetScrollPos(SB_VERT));
    Save("srcdiff_scrolled_end");
    CtrlKey(pane, Qt::Key_Home);
    EXPECT_EQ(1, pane->GetFirstLine());
    EXPECT_EQ(1, pane->GetScrollPos(SB_VERT));
}

TEST_F(SrcDiffTest, ShortComparisonStaysAtItsFirstLineOnCtrlEnd)
{
    Fill({{"Close the cover.", ""}});
    Store("Close the front cover.", "Schliessen Sie die vordere Abdeckung.");
    ASSERT_EQ(1, Lookup(1));
    CZoomSourceView* pane = Pane(0);
    pane->SetFocus();
    CtrlKey(pane, Qt::Key_End);
    // One line in a pane with room for 4 would give 1 - 4 + 1 = -2, which is raised to 1.
    EXPECT_EQ(1, pane->GetFirstLine());
}

TEST_F(SrcDiffTest, CJKComparison)
{
    // Japanese source text in code page 932 has no spaces to part its words, and needs a face with
    // its glyphs.
    Fill({{"プリンターの前面カバーを閉じてください。", ""}}, "JA", "EN-US", 932, "Noto Sans CJK JP");
    Store("プリンターの背面カバーを閉じてください。", "Close the rear cover of the printer.");
    Store("スキャナーの前面カバーを開いてください。", "Open the front cover of the scanner.");
    const int hits = Lookup(1, 30.0);
    ASSERT_GE(hits, 1);
    // Asks only that some difference is marked, not where the word boundaries fall.
    EXPECT_NE(std::string::npos, Marked(m_doc->m_DiffList1).find("[1"));
    Save("srcdiff_cjk");
}

TEST_F(SrcDiffTest, FloatsAtItsPlaceAndKeepsItWhenTheFrameCloses)
{
    uitest::App().SetRegistryKey("Zef");
    // Position (120, 90), floating size 520 by 240, docked size 900 by 150.
    uitest::App().WriteProfileString("Settings", "ViewSrcDifference", "120,90,520,240,900,150");
    Fill({{"Remove the paper tray and close the front cover.", ""}});
    Store("Remove the paper tray and open the front cover.", "Entfernen Sie das Papierfach und öffnen Sie die vordere Abdeckung.");
    // The bar was created in SetUp, before this setting was written, so it has to read it again.
    m_pBar->LoadPlacement();
    m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->FloatControlBar(m_pBar, m_pBar->m_ptFloatPos, CBRS_ALIGN_TOP);
    ASSERT_TRUE(m_pBar->IsFloating());
    ASSERT_EQ(1, Lookup(1));
    CWnd* pMini = m_pBar->GetParent();
    CString caption;
    pMini->GetWindowText(caption);
    EXPECT_STREQ("TM Difference View", caption);
    CRect rect;
    pMini->GetWindowRect(rect);
    EXPECT_EQ(CPoint(120, 90), rect.TopLeft());
    m_pBar->GetClientRect(rect);
    // The client size equals the stored floating size, which LayoutPanes must give back unchanged
    // after taking off and adding its margins.
    EXPECT_EQ(CSize(520, 240), rect.Size());
    // Both panes inside the bar, the second below the first.
    CRect top, bottom;
    m_pBar->GetPane(0)->GetWindowRect(top);
    m_pBar->GetPane(1)->GetWindowRect(bottom);
    // 20 is the minimum that SplitPanes keeps for the first row.
    EXPECT_GE(top.Height(), 20);
    EXPECT_GT(bottom.Height(), 0);
    EXPECT_GE(bottom.top, top.bottom);
    Paint();
    uitest::SaveScreenshot(pMini->m_hWnd, "srcdiff_floating");
    // Moved by its caption, which its frame has above the bar.
    pMini->SetWindowPos(NULL, 140, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Closing the frame destroys the bar, whose OnDestroy writes the setting. The frame deletes
    // itself, so the pointer is cleared to keep TearDown from using it.
    m_pFrame->DestroyWindow();
    m_pFrame = NULL;
    // The position is the one moved to; both sizes are as they were read.
    EXPECT_STREQ("140,100,520,240,900,150", uitest::App().GetProfileString("Settings", "ViewSrcDifference", ""));
    uitest::App().WriteProfileString("Settings", "ViewSrcDifference", NULL);
}

TEST_F(SrcDiffTest, DockedBarSpansTheFrameAtItsDockedHeight)
{
    Fill({{"Close the cover.", ""}});
    // The width of 100 is there to be overruled: docking replaces it by the frame's width plus 5,
    // while the height of 150 stays.
    m_pBar->m_sizeDocked = CSize(100, 150);
    m_pFrame->RecalcLayout();
    Paint();
    CRect client, bar;
    m_pFrame->GetClientRect(client);
    m_pBar->GetWindowRect(bar);
    EXPECT_EQ(client.Width(), bar.Width());
    EXPECT_EQ(150, bar.Height());
    EXPECT_EQ(client.Width() + 5, m_pBar->m_sizeDocked.cx);
    // Both panes fit inside it.
    CRect pane;
    m_pBar->GetPane(1)->GetWindowRect(pane);
    EXPECT_LE(pane.bottom, bar.bottom);
    EXPECT_GT(pane.Height(), 0);
}

// Reads and writes the setting with bars that never get a window, so no frame, document or memory
// is needed.
class PlacementTest : public testing::Test {
protected:
    void SetUp() override { uitest::App().SetRegistryKey("Zef"); }
    // Writing NULL removes the entry, so that no test starts with the placement of another.
    void TearDown() override { uitest::App().WriteProfileString("Settings", "ViewSrcDifference", NULL); }
};

// Five numbers, an empty value and seven numbers each give the defaults throughout. A position off
// the screen replaces only the coordinate concerned and keeps the sizes.
TEST_F(PlacementTest, SettingGivesAllSixNumbersOrNone)
{
    struct Case {
        const char* value;
        CPoint pos;
        CSize floating;
        CSize docked;
    };
    const Case cases[] = {
        {"70,80,400,200,900,150", CPoint(70, 80), CSize(400, 200), CSize(900, 150)},
        {"70,80,400,200,900", CPoint(50, 150), CSize(300, 120), CSize(5, 120)},
        {"", CPoint(50, 150), CSize(300, 120), CSize(5, 120)},
        {"70,80,400,200,900,150,7", CPoint(50, 150), CSize(300, 120), CSize(5, 120)},
        {"99999,80,400,200,900,150", CPoint(50, 80), CSize(400, 200), CSize(900, 150)},
        {"70,99999,400,200,900,150", CPoint(70, 150), CSize(400, 200), CSize(900, 150)},
    };
    for (const Case& c : cases) {
        uitest::App().WriteProfileString("Settings", "ViewSrcDifference", c.value);
        // A new bar for each case, so that no value is carried over from the one before.
        CSrcDiffDlgBar bar;
        // Set by hand, as no template is loaded here. With no dock site either, the default docked
        // size is (0 + 5, 120).
        bar.m_sizeDefault = CSize(300, 120);
        bar.LoadPlacement();
        EXPECT_EQ(c.pos, bar.m_ptFloatPos) << c.value;
        EXPECT_EQ(c.floating, bar.m_sizeFloating) << c.value;
        EXPECT_EQ(c.docked, bar.m_sizeDocked) << c.value;
    }
}

TEST_F(PlacementTest, SavedPlacementReadsBack)
{
    CSrcDiffDlgBar bar;
    // Six different numbers, so that two fields written in the wrong order would show.
    bar.m_ptFloatPos = CPoint(11, 22);
    bar.m_sizeFloating = CSize(333, 144);
    bar.m_sizeDocked = CSize(555, 166);
    bar.SavePlacement();
    EXPECT_STREQ("11,22,333,144,555,166", uitest::App().GetProfileString("Settings", "ViewSrcDifference", ""));
}

} // namespace
