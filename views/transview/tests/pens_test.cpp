// The pens of the segment views take their colours from the main frame's
// colour table when they are made: the line between segments (item 31) and
// the symbols of tabs and tags (item 32), as Tools > Set Colours leaves them.
#include "tran_fixture.h"

#include "views/appcolours.h"

#include "ui_environment.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr int kSeparatorPen = 31;
constexpr int kSymbolPen = 32;

// Pixels of box near the colour (lines may be smoothed at their ends).
int CountColour(const QImage& image, const QRect& box, QRgb colour)
{
    int n = 0;
    const QRect area = box.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); y++)
        for (int x = area.left(); x <= area.right(); x++) {
            const QRgb c = image.pixel(x, y);
            n += std::abs(qRed(c) - qRed(colour)) < 60 && std::abs(qGreen(c) - qGreen(colour)) < 60 &&
                 std::abs(qBlue(c) - qBlue(colour)) < 60;
        }
    return n;
}

CSegUniData* Layout(CSourceView* v, int nSeg)
{
    for (POSITION pos = v->GetLayoutCache().GetHeadPosition(); pos != NULL;) {
        CSegUniData& ud = v->GetLayoutCache().GetNext(pos);
        if (ud.m_nSegment == nSeg)
            return &ud;
    }
    return NULL;
}

const CSItem* FirstSymbol(const CSegUniData& ud)
{
    for (POSITION pos = ud.m_pRuns != NULL ? ud.m_pRuns->GetHeadPosition() : NULL; pos != NULL;) {
        const CSItem& run = ud.m_pRuns->GetNext(pos);
        if (run.m_bKind == RUN_SYMBOL)
            return &run;
    }
    return NULL;
}

TEST(ViewPens, SeparatorAndSymbolPensTakeTheColourTableOnceTheFontsAreReset)
{
    TranViewFixture f(260, 200);
    for (int n = 1; n <= 3; n++) {
        f.Add(n, u"Tab\tthere", false);
        f.Add(n, u"Tab\tda", true);
    }
    f.Open();
    CAppColours* colours = GetAppColours();
    ASSERT_NE(nullptr, colours);
    const QRgb blue = qRgb(0, 0, 255);
    const QRgb green = qRgb(0, 160, 0);
    const QRgb red = qRgb(255, 0, 0);
    colours->m_aColours[kSeparatorPen] = 0x02000000 | RGB(0, 0, 255);
    colours->m_aColours[kSymbolPen] = 0x02000000 | RGB(0, 160, 0);
    for (CSourceView* view : {f.m_pSource, static_cast<CSourceView*>(f.m_pTran)}) {
        view->ResetFontSettings();
        view->Invalidate(TRUE);
    }
    f.Paint();
    f.Save("views_pens_from_colour_table");

    for (CSourceView* view : {f.m_pSource, static_cast<CSourceView*>(f.m_pTran)}) {
        SCOPED_TRACE(view == f.m_pSource ? "source" : "translation");
        const QImage shot = uitest::Widget(view->m_hWnd)->grab().toImage();
        CSegUniData* first = Layout(view, 1);
        CSegUniData* second = Layout(view, 2);
        ASSERT_TRUE(first != NULL && second != NULL);
        const CSItem* tab = FirstSymbol(*first);
        ASSERT_NE(nullptr, tab);
        const QRect symbol((int)tab->m_x, (int)tab->m_y, tab->m_nWidth, view->m_nCharHeight);
        EXPECT_GT(CountColour(shot, symbol, green), 3);
        EXPECT_EQ(0, CountColour(shot, symbol, red));
        // The line under segment 1, right of the number column.
        const QRect separator(NUMBER_COLUMN_WIDTH, (int)second->m_y - 1, shot.width() - NUMBER_COLUMN_WIDTH, 1);
        EXPECT_GT(CountColour(shot, separator, blue), separator.width() / 2);
    }
}

} // namespace
