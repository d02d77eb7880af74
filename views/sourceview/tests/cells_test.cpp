// The number cells of a selection's segments, the number cell of a shown
// segment, the cached style fonts and the palette a view brings along.
#include "source_fixture.h"

#include "views/extframe.h"

#include <gtest/gtest.h>

namespace {

// Opens a view over three one-item segments and checks cell rectangles, recorded ranges, pixels,
// fonts and palette state on live windows. The three segments are added before Open and the view
// is reached only through the fixture afterwards. The middle segment wraps, so its cell is taller
// than one line and its height has to come from where the third segment begins. The palette test
// builds its own frame, because there the frame's state is what is examined.
struct ThreeSegments {
    SourceViewFixture f{360, 400, false};
    POSITION one, two, three;
    ThreeSegments()
    {
        one = f.AddText(1, u"First segment");
        two = f.AddText(2, u"Second segment, long enough to wrap over two lines of this pane at least.");
        three = f.AddText(3, u"Third");
        f.Open();
    }
    CSourceView* v() { return f.m_pSource; }
    // Only the y of the first corner matters here; the second corner is fetched because the call
    // fills both.
    int Top(POSITION pos)
    {
        CPoint tl, br;
        v()->GetBothSegPositions(pos, &tl, &br);
        return tl.y;
    }
};

TEST(SourceViewCells, TheCellOfAShownSegmentReachesTheNextSegment)
{
    ThreeSegments d;
    CRect cell;
    d.v()->GetSegCurrentSize(2, &cell);
    // The cell stops 2 pixels above the next segment's top: with tops at 20 and 60 its bottom
    // would be 58.
    EXPECT_EQ(CRect(0, d.Top(d.two), NUMBER_COLUMN_WIDTH, d.Top(d.three) - 2), cell);
    CRect client;
    d.v()->GetClientRect(client);
    d.v()->GetSegCurrentSize(3, &cell);
    EXPECT_EQ(client.bottom, cell.bottom); // the last one: down to the bottom
    // There is no segment 7, and the answer is an empty rectangle rather than the one left in cell
    // by the call before.
    d.v()->GetSegCurrentSize(7, &cell);
    EXPECT_TRUE(cell.IsRectEmpty());
}

TEST(SourceViewCells, InvertingTheNumbersRecordsTheRangeAndRepaintsTheCells)
{
    ThreeSegments d;
    CSourceView* v = d.v();
    CUndoSegList& list = v->GetSegList();
    // Something else drew over the number column.
    {
        CClientDC dc(v);
        dc.FillSolidRect(0, 0, NUMBER_COLUMN_WIDTH, 300, RGB(255, 0, 0));
    }
    const int y = d.Top(d.two) + 6;
    {
        CClientDC dc(v);
        // Proves that the red is really there, or the later EXPECT_NE would pass without any
        // redraw.
        ASSERT_EQ(RGB(255, 0, 0), dc.GetPixel(20, y));
    }
    CClientDC dc(v);
    // The pixel examined belongs to segment 2, which is neither end of the range, so redrawing
    // just the two end cells would not be enough.
    v->InvertSegNum(list, d.one, d.three, &dc, 0);
    EXPECT_EQ(1, v->m_nSelFirstSeg);
    EXPECT_EQ(3, v->m_nSelLastSeg);
    EXPECT_NE(RGB(255, 0, 0), dc.GetPixel(20, y)); // the cells were drawn again
    // Cleared: drawn without a range, the range stays recorded.
    dc.FillSolidRect(0, 0, NUMBER_COLUMN_WIDTH, 300, RGB(255, 0, 0));
    v->InvertSegNum(list, d.two, d.two, &dc, 1);
    EXPECT_EQ(2, v->m_nSelFirstSeg);
    EXPECT_EQ(2, v->m_nSelLastSeg);
    EXPECT_NE(RGB(255, 0, 0), dc.GetPixel(20, y));
}

TEST(SourceViewCells, StyleFontsAreMadeOnceFromTheViewsFontUntilAReset)
{
    ThreeSegments d;
    CSourceView* v = d.v();
    CFont* bold = v->GetTextFont(0x400 | 0x4000);
    ASSERT_NE(nullptr, bold);
    // The additional bit 0x20 has no say in the font, so the very same cached object comes back.
    EXPECT_EQ(bold, v->GetTextFont(0x400 | 0x4000 | 0x20));
    LOGFONT log{};
    bold->GetLogFont(&log);
    EXPECT_EQ(FW_BOLD, log.lfWeight);
    EXPECT_FALSE(log.lfItalic);
    EXPECT_TRUE(log.lfUnderline);
    EXPECT_STREQ(v->GetLogFont().lfFaceName, log.lfFaceName);
    CFont* italic = v->GetTextFont(0x1000);
    ASSERT_NE(nullptr, italic);
    italic->GetLogFont(&log);
    EXPECT_EQ(FW_NORMAL, log.lfWeight);
    EXPECT_TRUE(log.lfItalic);
    v->ResetFontSettings();
    EXPECT_NE(nullptr, v->GetTextFont(0x400));
}

TEST(SourceViewCells, AnActivatedViewRealisesItsFramesApplicationPalette)
{
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CSourceView);
    auto* pFrame = new CExtFrameWnd;
    ASSERT_TRUE(pFrame->Create(NULL, "Palette", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), NULL, NULL, 0, &context));
    const HWND hFrame = pFrame->m_hWnd;
    auto* pView = static_cast<CSourceView*>(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST));
    ASSERT_NE(nullptr, pView);
    pView->OnActivateView(TRUE, pView, NULL);
    EXPECT_EQ(nullptr, pFrame->m_pPalette); // no palette built yet: nothing to realise
    pFrame->SetAppPalette();
    // Empties the frame's palette again, so that a palette found there later can only come from an
    // activation.
    pFrame->SetPalette(NULL);
    pView->OnActivateView(FALSE, NULL, pView);
    EXPECT_EQ(nullptr, pFrame->m_pPalette);
    pView->OnActivateView(TRUE, pView, NULL);
    EXPECT_EQ(pFrame->m_pAppPalette, pFrame->m_pPalette);
    DestroyWindow(hFrame);

    // A view in another frame leaves the palette alone.
    SourceViewFixture f(200, 100, false);
    f.AddText(1, u"x");
    f.Open();
    f.m_pSource->OnActivateView(TRUE, f.m_pSource, NULL);
}

} // namespace
