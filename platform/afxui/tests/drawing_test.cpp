// Drawing: what a window draws stays in it, XOR drawing done twice leaves
// nothing, text is measured and drawn with the selected font, memory
// contexts copy with BitBlt, and WM_PAINT paints only what is invalid.
#include "ui_environment.h"

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The fixture opens a 120 by 80 popup and lets it paint before the test body runs, so a test
// starts from a white client area with a red 10 by 10 square in its top left corner. Tests then
// draw through a CClientDC and read the result back with GetPixel, or read what reached the
// display with Shown. The window also records its paints, which is how the invalidation test sees
// what WM_PAINT was given. Expected pixels are chosen outside the red square unless the square
// itself is checked.
class CanvasWnd : public CWnd {
public:
    int paints = 0;
    CRect lastPaint;

    BOOL CreateCanvas()
    {
        // A class brush may be a system colour index plus one cast to a handle. The added one
        // keeps index zero from looking like no brush.
        return CreateEx(0, AfxRegisterWndClass(0, NULL, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "Canvas",
                        WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, NULL, NULL);
    }

protected:
    afx_msg void OnPaint()
    {
        CPaintDC dc(this);
        paints++;
        // Copied out because the paint structure goes with dc at the end of the handler, while the
        // test reads the rectangle later.
        lastPaint = dc.m_ps.rcPaint;
        dc.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CanvasWnd, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

class DrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateCanvas());
        // UpdateWindow has the pending paint done now. The events run after it let the display
        // catch up before Shown grabs from it.
        m_wnd.UpdateWindow();
        uitest::ProcessEvents(20);
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    // What the display shows of the window, without painting it again.
    QRgb Shown(int x, int y)
    {
        // Grabs a single pixel, with x and y counted from the widget's own corner, so client
        // coordinates can be passed as they are.
        QWidget* widget = uitest::Widget(m_wnd.m_hWnd);
        QScreen* screen = widget->screen();
        return screen->grabWindow(widget->winId(), x, y, 1, 1).toImage().pixel(0, 0);
    }

    CanvasWnd m_wnd;
};

TEST_F(DrawingTest, PaintErasesWithTheClassBrushThenPaints)
{
    // At least one, not exactly one, since the display may ask for further paints while events
    // run.
    EXPECT_GE(m_wnd.paints, 1);
    EXPECT_EQ(qRgb(255, 0, 0), Shown(5, 5));
    EXPECT_EQ(qRgb(255, 255, 255), Shown(50, 50)); // COLOR_WINDOW
}

TEST_F(DrawingTest, ClientDrawingStaysAndShows)
{
    {
        CClientDC dc(&m_wnd);
        CBrush blue(RGB(0, 0, 255));
        // The rectangle covers pixels 20 to 29 both ways, so (25, 25) is inside and (30, 30) is
        // the first pixel beyond the corner.
        dc.FillRect(CRect(20, 20, 30, 30), &blue);
        EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(25, 25));
        EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(30, 30)); // right and bottom edges excluded
    }
    uitest::ProcessEvents(20);
    EXPECT_EQ(qRgb(0, 0, 255), Shown(25, 25));
}

TEST_F(DrawingTest, XorDrawingTwiceLeavesTheWindowAsItWas)
{
    CClientDC dc(&m_wnd);
    const COLORREF before = dc.GetPixel(40, 40);
    // The first round inverts and the second must undo it. The middle state is checked in round 0
    // only, as otherwise drawing nothing at all would pass too.
    for (int round = 0; round < 2; round++) {
        // R2_NOT inverts what is already there whatever the pen's colour, so the line turns white
        // to black. The old mode is put back before PatBlt, which inverts through its own raster
        // code.
        const int old = dc.SetROP2(R2_NOT);
        dc.MoveTo(35, 40);
        // The line covers x from 35 to 59, which is why (40, 40) changes and (60, 40) does not.
        dc.LineTo(60, 40);
        dc.SetROP2(old);
        dc.PatBlt(70, 30, 10, 10, DSTINVERT);
        if (round == 0) {
            EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(40, 40));
            EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(60, 40)); // the last point is not drawn
            EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(75, 35));
        }
    }
    EXPECT_EQ(before, dc.GetPixel(40, 40));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(75, 35));
}

TEST_F(DrawingTest, TextIsMeasuredAndDrawnWithTheSelectedFont)
{
    CClientDC dc(&m_wnd);
    CFont small;
    CFont large;
    LOGFONT log{};
    // A negative height asks for the size of the characters without the internal leading, so the
    // two fonts differ by a factor of two in the same measure.
    log.lfHeight = -10;
    std::strcpy(log.lfFaceName, "Liberation Sans");
    ASSERT_TRUE(small.CreateFontIndirect(&log));
    log.lfHeight = -20;
    ASSERT_TRUE(large.CreateFontIndirect(&log));

    // The font selected at first is kept so that it can go back in at the end. The two CFont
    // objects are destroyed before dc, being declared after it, and must not be selected by then.
    CFont* old = dc.SelectObject(&small);
    const CSize smallExtent = dc.GetTextExtent("Segment");
    dc.SelectObject(&large);
    const CSize largeExtent = dc.GetTextExtent("Segment");
    EXPECT_GT(largeExtent.cx, smallExtent.cx);
    EXPECT_GT(largeExtent.cy, smallExtent.cy);
    TEXTMETRIC metrics;
    ASSERT_TRUE(dc.GetTextMetrics(&metrics));
    EXPECT_EQ(metrics.tmHeight, largeExtent.cy);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 128, 0));
    dc.TextOut(2, 40, "Segment");
    // Counts the pixels in the text's box that are not white, so softened edges of the letters
    // count as well as pure green ones.
    int green = 0;
    for (int x = 2; x < 2 + largeExtent.cx; x++) {
        for (int y = 40; y < 40 + largeExtent.cy; y++)
            green += dc.GetPixel(x, y) != RGB(255, 255, 255);
    }
    EXPECT_GT(green, 20);
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(2 + largeExtent.cx + 2, 45)); // nothing past the extent
    dc.SelectObject(old);
}

TEST_F(DrawingTest, DrawTextMeasuresWrapsAndAligns)
{
    CClientDC dc(&m_wnd);
    const CSize oneLine = dc.GetTextExtent("Translate");
    // DT_CALCRECT: the box the text needs, nothing drawn.
    CRect needed(20, 20, 1000, 20);
    // Calculating the box replaces the right and bottom edges. The width of 980 passed in shrinks
    // to that of the text, and the return value is the text's height.
    const int height = dc.DrawText("Translate", &needed, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(oneLine.cx, needed.Width());
    EXPECT_EQ(oneLine.cy, height);
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(22, 20 + oneLine.cy / 2));
    // Word breaks make a narrow box taller.
    CRect narrow(0, 0, oneLine.cx + 2, 0);
    // The box is only two pixels wider than the first word, so the rest must break onto at least
    // one more line.
    dc.DrawText("Translate this segment", &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(narrow.Height(), 2 * oneLine.cy);
    // A "&" marks the next letter and is not drawn.
    CRect mnemonic(0, 0, 1000, 0);
    dc.DrawText("&Open", &mnemonic, DT_CALCRECT | DT_SINGLELINE);
    // GetTextExtent gives "&" no special meaning, so it is asked about the plain word to get the
    // width expected of the marked one.
    EXPECT_EQ(dc.GetTextExtent("Open").cx, mnemonic.Width());
    // DT_RIGHT puts the text against the right edge.
    dc.SetBkMode(TRANSPARENT);
    // The box ends at x 110, so the single letter should leave ink only in columns 91 to 109. Ink
    // in columns 0 to 90 sets inkLeft and fails the test.
    CRect box(0, 50, 110, 70);
    dc.DrawText("x", &box, DT_RIGHT | DT_SINGLELINE);
    bool inkRight = false;
    bool inkLeft = false;
    for (int y = 50; y < 70; y++) {
        for (int x = 0; x < 110; x++) {
            if (dc.GetPixel(x, y) != RGB(255, 255, 255))
                (x > 90 ? inkRight : inkLeft) = true;
        }
    }
    EXPECT_TRUE(inkRight);
    EXPECT_FALSE(inkLeft);
}

TEST_F(DrawingTest, MemoryContextDrawsOffscreenAndBlitsIn)
{
    CClientDC dc(&m_wnd);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 16, 16));
    // A new memory context holds only a one-pixel monochrome bitmap, so a real one is selected
    // before drawing. The old one goes back in at the end because bitmap is destroyed before
    // memory.
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 16, 16, RGB(0, 200, 0));
    EXPECT_EQ(RGB(255, 255, 255), dc.GetPixel(85, 5)); // nothing shows yet
    ASSERT_TRUE(dc.BitBlt(80, 0, 16, 16, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(RGB(0, 200, 0), dc.GetPixel(85, 5));
    // SRCINVERT twice restores.
    dc.BitBlt(80, 0, 16, 16, &memory, 0, 0, SRCINVERT);
    // The window already holds a copy of the source, and a value XORed with itself is zero: 200
    // with 200 gives 0, hence black.
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(85, 5));
    memory.SelectObject(old);
}

TEST_F(DrawingTest, InvalidatedAreaIsWhatWmPaintGets)
{
    // Taken here because the number of paints during SetUp is not fixed. The test needs exactly
    // one more.
    const int before = m_wnd.paints;
    m_wnd.InvalidateRect(CRect(40, 20, 60, 30), FALSE);
    m_wnd.UpdateWindow();
    EXPECT_EQ(before + 1, m_wnd.paints);
    EXPECT_EQ(CRect(40, 20, 60, 30), m_wnd.lastPaint);
}

} // namespace
