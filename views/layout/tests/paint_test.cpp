// Painting segments on an offscreen image: styles, tag markers, symbols,
// nesting colours, locked text, right-to-left alignment, line scrolling,
// the style fonts and the text output helpers. One image a script is saved
// under the build tree (screenshots/layout_*.png) for a person to look at.
#include "scribe_test_view.h"

#include "views/textoutx.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr DWORD kStandaloneTag = SEG_STANDALONE;
constexpr DWORD kOpenTag = 0;
constexpr DWORD kCloseTag = SEG_CLOSING;

// Only the part of the box inside the image is scanned. A box wholly outside gives an empty
// intersection and a count of 0, so a check for no ink proves something only where the box
// overlaps the image.
int Count(const QImage& image, const QRect& box, const std::function<bool(QRgb)>& test)
{
    int n = 0;
    const QRect area = box.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); y++)
        for (int x = area.left(); x <= area.right(); x++)
            if (test(image.pixel(x, y)))
                n++;
    return n;
}

bool IsDark(QRgb c)
{
    // All three channels must be low, so the solid core of black text counts while its lighter
    // smoothed edges, red symbols (red 255) and the level backgrounds (each channel 191 or more)
    // do not.
    return qRed(c) < 100 && qGreen(c) < 100 && qBlue(c) < 100;
}

bool IsRed(QRgb c)
{
    // Close to pure red only: black fails on the red channel, and the pale level colours fail
    // because their green and blue are at least 191.
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// The position and width come from the run and are filled in by painting, so call this only after
// Paint. The height is the caller's, here the view's m_nCharHeight.
QRect BoxOf(const CSItem* run, int height)
{
    return QRect((int)run->m_x, (int)run->m_y, run->m_nWidth, height);
}

// The runs of a painted segment, from the cache.
std::vector<CSItem*> PaintedRuns(TestScribeView& view, int nSeg)
{
    // A segment without a cached layout gives an empty vector, which the size checks in the tests
    // report. The pointers refer to runs held by the cache and must not be used once it is
    // emptied.
    CSegUniData* ud = view.FindSegUData(nSeg, NULL);
    return ud != NULL ? RunsOf(*ud) : std::vector<CSItem*>{};
}

TEST(Painting, StylesMarkersSymbolsAndNesting)
{
    TestScribeView view("Liberation Sans", -20);
    view.AddText(1, u"Word ");
    // The same letters as the plain item before it, so the two ink counts differ by weight alone.
    view.AddText(1, u"Word ", SEG_BOLD);
    view.AddText(1, u"under", SEG_UNDERLINE);
    view.AddText(1, u"\tx");
    view.AddTag(1, kStandaloneTag, "<br/>");
    view.AddTag(1, kOpenTag, "<b>");
    view.AddTag(1, kOpenTag, "<i>");
    view.AddText(1, u"deep");
    view.AddTag(1, kCloseTag, "</i>");
    view.AddTag(1, kCloseTag, "</b>");
    view.AddText(1, u"");
    view.Paint(1, 1, 600);
    view.SaveImage("layout_styles");
    const QImage image = view.Image();
    const auto runs = PaintedRuns(view, 1);
    // The eight runs are "Word ", bold "Word ", "under", the tab, "x", the stand-alone tag, "deep"
    // and the empty item. The four paired tags give no runs; they show only as the depth of
    // "deep".
    ASSERT_EQ(runs.size(), 8u);
    const int h = view.m_nCharHeight;

    const int plainInk = Count(image, BoxOf(runs[0], h), IsDark);
    const int boldInk = Count(image, BoxOf(runs[1], h), IsDark);
    EXPECT_GT(plainInk, 20);
    // Bold has to be more than a quarter heavier: with 100 dark pixels in the plain run, the bold
    // one needs at least 126.
    EXPECT_GT(boldInk, plainInk * 5 / 4);

    // An underline: a row of ink across most of the run near its bottom.
    int bestRow = 0;
    const QRect under = BoxOf(runs[2], h);
    // Starts at half height and counts one pixel row at a time. Letters leave gaps in a row, so
    // only a line drawn under the word fills over three quarters of it, such as 31 pixels of 40.
    for (int y = under.top() + h / 2; y <= under.bottom(); y++)
        bestRow = std::max(bestRow, Count(image, QRect(under.left(), y, under.width(), 1), IsDark));
    EXPECT_GT(bestRow, under.width() * 3 / 4);

    EXPECT_EQ(runs[3]->m_bKind, RUN_SYMBOL);
    // A low threshold keeps the check independent of the symbol's exact shape while still proving
    // that something red was drawn in the run's cell.
    EXPECT_GT(Count(image, BoxOf(runs[3], h), IsRed), 5);
    EXPECT_EQ(runs[5]->m_bKind, RUN_TAG);
    EXPECT_GT(Count(image, BoxOf(runs[5], h), IsRed), 5);
    EXPECT_EQ(runs[7]->m_bKind, RUN_EMPTY_ITEM);
    EXPECT_GT(Count(image, BoxOf(runs[7], h), IsRed), 5);

    // Two generic tags deep: the background of the second level.
    EXPECT_EQ(runs[6]->m_nDepth, 2);
    // Exact comparison works because the fill is one flat colour and both qRgb and an RGB32 image
    // give opaque pixels. A third of the cell leaves room for the glyphs: a run 40 wide and 24
    // high needs more than 320 pixels.
    EXPECT_GT(Count(image, BoxOf(runs[6], h), [](QRgb c) { return c == qRgb(255, 191, 255); }),
              runs[6]->m_nWidth * h / 3);
}

TEST(Painting, LockedSegmentIsGrey)
{
    TestScribeView view("Liberation Sans", -20);
    view.AddText(1, u"Locked text");
    // AddText has already grown m_data to hold entry 1, so it must come first. The flag must be
    // set before Paint, because the runs take the lock over when they are built.
    view.m_data.WriteElementAt(1).m_nFlags |= SD_LOCKED;
    view.Paint(1, 1, 600);
    const QImage image = view.Image();
    const auto runs = PaintedRuns(view, 1);
    ASSERT_EQ(runs.size(), 1u);
    const COLORREF grey = ::GetSysColor(COLOR_GRAYTEXT);
    const QRect box = BoxOf(runs[0], view.m_nCharHeight);
    // Only pixels of exactly the system grey count, which leaves out smoothed edges. A COLORREF
    // keeps its channels in another order than QRgb, hence the rebuilding from the three parts.
    EXPECT_GT(Count(image, box, [&](QRgb c) { return c == qRgb(GetRValue(grey), GetGValue(grey), GetBValue(grey)); }),
              20);
    EXPECT_EQ(Count(image, box, [](QRgb c) { return c == qRgb(0, 0, 0); }), 0);
}

TEST(Painting, RightToLeftViewEndsItsLinesAtTheRightEdge)
{
    TestScribeView view("Noto Sans Arabic", -20, ARABIC_CHARSET);
    view.AddText(1, u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645");
    view.Paint(1, 1, 400);
    const QImage image = view.Image();
    EXPECT_EQ(view.m_nReadingOrder, -1);
    CSegUniData* ud = view.FindSegUData(1, NULL);
    ASSERT_NE(ud, nullptr);
    // Paint puts the left edge at 8, so a width of 400 ends at 408, and the layout of a
    // right-to-left view is anchored there.
    EXPECT_EQ(ud->m_x, 408);
    int right = 0;
    for (CSItem* run : RunsOf(*ud))
        right = std::max(right, (int)(run->m_x + run->m_nWidth));
    // The rightmost end over all runs, whichever run holds it, must touch the edge exactly.
    EXPECT_EQ(right, 408);
    EXPECT_GT(Count(image, QRect(300, 0, 108, 40), IsDark), 20);
    // The text is far shorter than the line, so a left-aligned result would put ink in this strip.
    EXPECT_EQ(Count(image, QRect(0, 0, 200, 40), IsDark), 0);
}

TEST(Painting, LineScrollSkipsTheLinesBeforeTheFirst)
{
    TestScribeView view("Liberation Sans", -16);
    view.AddText(1, u"one two three four five six");
    view.m_bLineScroll = TRUE;
    // Counted from 1, so lines one and two are skipped; the same line is index 2 in FindIndex
    // below.
    view.m_nFirstLine = 3;
    const int width = 45;
    view.Paint(1, 1, width);
    CSegUniData* ud = view.FindSegUData(1, NULL);
    ASSERT_NE(ud, nullptr);
    // Guards the lookup of the third line and makes sure there are more lines to draw after it.
    ASSERT_GE(ud->m_pLines->GetCount(), 4);
    POSITION pos = ud->m_pLines->FindIndex(2);
    CSLineItem* third = ud->m_pLines->GetAt(pos);
    const CSItem& first = ud->m_pRuns->GetAt(third->m_posFirst);
    EXPECT_EQ(first.m_y, 4); // the top of the painted rectangle
    EXPECT_EQ(std::u16string(first.m_pwcText, 5), u"three");
    // Only the lines from the third on were drawn.
    const QImage image = view.Image();
    // With six lines, for example, four are drawn, and they fill the space from y 4 to 4 + 4 * h.
    const int painted = ud->m_pLines->GetCount() - 2;
    const int h = view.m_nCharHeight;
    EXPECT_GT(Count(image, QRect(0, 4, 640, painted * h), IsDark), 20);
    // If the skipped lines had been drawn or had kept their space, the last two lines would land
    // in this band.
    EXPECT_EQ(Count(image, QRect(0, 4 + painted * h, 640, 2 * h), IsDark), 0);
}

TEST(Painting, CompositionMarksTheRunsOfTheCaretItem)
{
    TestScribeView view;
    view.AddText(1, u"ab\tcd");
    view.m_posCaret = view.FirstItemOf(1);
    view.m_arrIMEFormat.SetSize(5);
    view.m_nIMEStart = 1;
    // The end is exclusive: of the units a, b, tab, c, d at 0 to 4, the range from 1 to 4 covers
    // b, the tab and c. A run covered in part gets 0x20, one covered whole gets 0x10.
    view.m_nIMEEnd = 4;
    view.Paint(1, 1, 600);
    const auto runs = PaintedRuns(view, 1);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->m_bHighlight, 0x20); // 'b' of "ab"
    EXPECT_EQ(runs[1]->m_bHighlight, 0x10); // the whole tab
    EXPECT_EQ(runs[2]->m_bHighlight, 0x20); // 'c' of "cd"
}

TEST(Fonts, OneSetAndFontForPlainTextAndStyleSevenIsBoldItalicUnderlined)
{
    TestScribeView view;
    view.AddText(1, u"plain");
    view.Paint(1, 1, 300);
    // Font sets are made when a style is first needed, so after plain text a single slot of the
    // array is filled.
    int sets = 0;
    for (CScribeFontSet* set : view.m_apFontSets)
        sets += set != NULL;
    EXPECT_EQ(sets, 1);

    view.AddText(2, u"all", SEG_BOLD | SEG_ITALIC | SEG_UNDERLINE);
    view.Paint(2, 2, 300);
    CSItem* run = PaintedRuns(view, 2)[0];
    view.InitDrawingObjects(view.DC());
    // The font has to be read back before RestoreDrawingObjects, while it is still selected in the
    // device context.
    view.SelectFont(view.DC(), run);
    LOGFONTA lf{};
    ::GetObjectA(::GetCurrentObject(view.DC()->GetSafeHdc(), OBJ_FONT), sizeof lf, &lf);
    view.RestoreDrawingObjects(view.DC());
    EXPECT_NE(view.m_apFontSets[7], nullptr);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);

    // After a reset the next font comes from the base font as it is then.
    view.ResetFontSettings();
    // The reset also empties the layout cache, since its widths belong to the old fonts. Run
    // pointers taken from it earlier, such as run above, must not be used from here on.
    EXPECT_EQ(view.GetLayoutCache().GetCount(), 0);
    // A negative height asks for the character height without the internal leading, so the whole
    // cell, tmHeight, comes out above 30.
    view.m_lf.lfHeight = -30;
    view.InitDrawingObjects(view.DC());
    TEXTMETRICA tm{};
    ::GetTextMetricsA(view.DC()->GetSafeHdc(), &tm);
    view.RestoreDrawingObjects(view.DC());
    EXPECT_GT(tm.tmHeight, 30);
    // InitDrawingObjects refreshes m_nCharHeight from the newly selected font, which the line
    // heights build on.
    EXPECT_EQ(view.m_nCharHeight, tm.tmHeight);
}

TEST(Fonts, LevelColours)
{
    TestScribeView view;
    // Depth 0 is white and the six colours of depths 1 to 6 repeat after that: 7 and 13 both give
    // the colour of depth 1.
    const struct {
        int depth;
        COLORREF colour;
    } cases[] = {{0, RGB(255, 255, 255)}, {1, RGB(191, 255, 255)}, {2, RGB(255, 191, 255)}, {3, RGB(191, 191, 255)},
                 {4, RGB(255, 255, 191)}, {5, RGB(191, 255, 191)}, {6, RGB(255, 191, 191)}, {7, RGB(191, 255, 255)},
                 {13, RGB(191, 255, 255)}};
    for (const auto& c : cases)
        EXPECT_EQ(view.GetLevelColor(c.depth), c.colour) << c.depth;
}

TEST(TextOutX, MeasuresSymbolsAsDrawn)
{
    TestScribeView view("Liberation Sans", -16);
    const HDC hdc = view.DC()->GetSafeHdc();
    // Selects the view's font into the device context; both ways of measuring below depend on it.
    view.InitDrawingObjects(view.DC());
    SIZE plain{};
    SIZE measured{};
    ::GetTextExtentPoint32W(hdc, u"plain text", 10, &plain);
    GetTextExtentX(hdc, u"plain text", 10, &measured);
    EXPECT_EQ(measured.cx, plain.cx);
    EXPECT_EQ(measured.cy, plain.cy);

    SIZE space{};
    ::GetTextExtentPoint32W(hdc, u" ", 1, &space);
    const int w = space.cx;
    // The symbol widths follow the space width and are forced odd. With a space of 4, u is 8 | 1 =
    // 9 and v is 7, so a separator is 16 wide; with a space of 2 the lower limits give 5 and 3.
    const int u = std::max(2 * w, 5) | 1;
    const int v = std::max(u - 2, 3) | 1;
    SIZE tab{}, nbsp{}, sep{}, empty{};
    GetTextExtentX(hdc, u"\t", 1, &tab);
    GetTextExtentX(hdc, u"\u00A0", 1, &nbsp);
    GetTextExtentX(hdc, u"\u2028", 1, &sep);
    // The count decides, not the text: zero characters measure zero in both directions, without
    // even a line height.
    GetTextExtentX(hdc, u"x", 0, &empty);
    EXPECT_EQ(tab.cx, 4 * w);
    EXPECT_EQ(tab.cy, space.cy);
    EXPECT_EQ(nbsp.cx, u);
    EXPECT_EQ(sep.cx, u + v);
    EXPECT_EQ(empty.cx, 0);
    EXPECT_EQ(empty.cy, 0);
    SIZE mixed{};
    // The parts simply add up, the tab being a fixed four spaces wide rather than running to a tab
    // stop.
    GetTextExtentX(hdc, u"a\tb", 3, &mixed);
    SIZE a{}, b{};
    ::GetTextExtentPoint32W(hdc, u"a", 1, &a);
    ::GetTextExtentPoint32W(hdc, u"b", 1, &b);
    EXPECT_EQ(mixed.cx, a.cx + 4 * w + b.cx);

    EXPECT_EQ(FindTabOrB7OrNBS(u"ab\t", 2), nullptr);
    // The function returns a pointer into the searched text, so the string needs a name for the
    // result to be compared with its second character.
    const std::u16string dot = u"a\u00B7";
    EXPECT_EQ(FindTabOrB7OrNBS(dot.c_str(), 2), dot.c_str() + 1);
    EXPECT_EQ(FindTabOrB7OrNBS(u"\t", 0), nullptr);

    // The tab's arrow is drawn in red inside its cell.
    ::SetBkColor(hdc, RGB(255, 255, 255));
    // Drawn at 300, 300, an area nothing else in this test paints, so red found there comes from
    // this call.
    TextOutX(hdc, 300, 300, u"a\tb", 3);
    view.RestoreDrawingObjects(view.DC());
    const QImage image = view.Image();
    EXPECT_GT(Count(image, QRect(300 + a.cx, 300, 4 * w, space.cy), IsRed), 5);
}

// One script to paint: name goes into the image file name and the failure messages, face and
// charset make the view, and build fills its segments, numbered from 1.
struct ScriptSample {
    const char* name;
    const char* face;
    BYTE charset;
    std::function<void(TestScribeView&)> build;
};

// A few segments of each script with styles, tags, placeholders, symbols
// and mixed directions, painted at a narrow width.
TEST(Painting, OneImageAScript)
{
    const ScriptSample samples[] = {
        {"latin", "Liberation Serif", ANSI_CHARSET,
         [](TestScribeView& v) {
             v.AddText(1, u"Click ");
             v.AddText(1, u"Save", SEG_BOLD);
             v.AddText(1, u" to keep the\ttranslation, or ");
             v.AddText(1, u"Cancel", SEG_ITALIC | SEG_UNDERLINE);
             v.AddTag(1, kStandaloneTag, "<br/>");
             v.AddText(1, u" to close\u00A0it.");
             v.AddTag(2, kOpenTag, "<b>");
             v.AddText(2, u"Nested ");
             v.AddTag(2, kOpenTag, "<i>");
             v.AddText(2, u"twice");
             v.AddTag(2, kCloseTag, "</i>");
             v.AddTag(2, kCloseTag, "</b>");
             v.AddText(2, u"");
             // The long word has no space inside, so where it does not fit on a line it has to be
             // broken within the word.
             v.AddText(2, u" and a long word: Donaudampfschifffahrtsgesellschaftskapitaen.");
             v.AddText(3, u"A locked segment\u2028on two lines.");
             v.m_data.WriteElementAt(3).m_nFlags |= SD_LOCKED;
         }},
        {"cjk", "Noto Sans CJK JP", SHIFTJIS_CHARSET,
         [](TestScribeView& v) {
             v.AddText(1, u"\u30D5\u30A1\u30A4\u30EB\u3092");
             v.AddText(1, u"\u4FDD\u5B58", SEG_BOLD);
             v.AddText(1, u"\u3057\u3066\u304F\u3060\u3055\u3044\u3002\u5909\u66F4\u306F\u3059\u3079\u3066\u5931\u308F\u308C\u307E\u3059\u3002");
             v.AddTag(1, kStandaloneTag, "<x/>");
             v.AddText(2, u"\u6587\u66F8\u300CReadme\u300D\u3092\u958B\u304D\u307E\u3059\tOK", SEG_UNDERLINE);
             v.AddText(3, u"\u7FFB\u8A33\u30E1\u30E2\u30EA\u306E\u4E00\u81F4\u7387\u306F 95% \u3067\u3059\u3002");
         }},
        {"thai", "Noto Sans Thai", THAI_CHARSET,
         [](TestScribeView& v) {
             // Thai is written without spaces between words, so the line breaks have to come from
             // word analysis.
             v.AddText(1, u"\u0E1A\u0E31\u0E19\u0E17\u0E36\u0E01\u0E44\u0E1F\u0E25\u0E4C\u0E01\u0E48\u0E2D\u0E19\u0E1B\u0E34\u0E14\u0E42\u0E1B\u0E23\u0E41\u0E01\u0E23\u0E21");
             v.AddText(1, u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", SEG_BOLD);
             v.AddTag(1, kStandaloneTag, "<br/>");
             v.AddText(2, u"\u0E01\u0E32\u0E23\u0E41\u0E1B\u0E25\u0E17\u0E35\u0E48\u0E16\u0E39\u0E01\u0E15\u0E49\u0E2D\u0E07\u0E08\u0E30\u0E16\u0E39\u0E01\u0E40\u0E01\u0E47\u0E1A\u0E44\u0E27\u0E49", SEG_ITALIC);
         }},
        {"arabic", "Noto Sans Arabic", ARABIC_CHARSET,
         [](TestScribeView& v) {
             v.AddText(1, u"\u0627\u0636\u063A\u0637 \u0639\u0644\u0649 ");
             v.AddText(1, u"\u062D\u0641\u0638", SEG_BOLD);
             v.AddText(1, u" \u0644\u062D\u0641\u0638 \u0627\u0644\u0645\u0644\u0641 (Save) ");
             v.AddTag(1, kStandaloneTag, "<x/>");
             v.AddText(1, u" \u0627\u0644\u0622\u0646 123.");
             v.AddText(2, u"\u0645\u0631");
             // The underline starts inside a word; the run list tests expect these same two halves
             // to be linked for shaping.
             v.AddText(2, u"\u062D\u0628\u0627", SEG_UNDERLINE);
             v.AddText(2, u" \u0628\u0643\u0645 \u0641\u064A \u0627\u0644\u0628\u0631\u0646\u0627\u0645\u062C\t\u0627\u0644\u062C\u062F\u064A\u062F");
         }},
        {"hebrew", "Noto Sans Hebrew", HEBREW_CHARSET,
         [](TestScribeView& v) {
             v.AddText(1, u"\u05DC\u05D7\u05E5 \u05E2\u05DC ");
             v.AddText(1, u"\u05E9\u05DE\u05D5\u05E8", SEG_BOLD);
             v.AddText(1, u" \u05DB\u05D3\u05D9 \u05DC\u05E9\u05DE\u05D5\u05E8 \u05D0\u05EA \u05D4\u05E7\u05D5\u05D1\u05E5 report.txt \u05E2\u05DB\u05E9\u05D9\u05D5");
             v.AddTag(1, kStandaloneTag, "<x/>");
             v.AddText(2, u"\u05D2\u05E8\u05E1\u05D4 2.5 \u05D6\u05DE\u05D9\u05E0\u05D4", SEG_ITALIC);
             v.AddText(2, u"");
         }},
    };
    for (const ScriptSample& s : samples) {
        // A fresh view for each script, so that no cached layout, font or ink carries over.
        TestScribeView view(s.face, -20, s.charset);
        s.build(view);
        const int bottom = view.Paint(1, 3, 300);
        view.SaveImage((std::string("layout_") + s.name).c_str());
        const QImage image = view.Image();
        EXPECT_GT(Count(image, QRect(0, 0, 640, bottom), IsDark), 500) << s.name;
        for (int nSeg = 1; nSeg <= 3; nSeg++) {
            // Some samples build only two segments, so a segment without a cached layout is passed
            // over.
            CSegUniData* ud = view.FindSegUData(nSeg, NULL);
            if (ud == NULL)
                continue;
            for (CSItem* run : RunsOf(*ud)) {
                // Every run lies inside the width it was laid out at.
                if (ud->m_pLines->GetCount() > 1 && run->m_nWidth <= 300) {
                    // Paint's left edge is 8, so a width of 300 ends at 308. One-line segments and
                    // runs wider than the line are left out of the check.
                    EXPECT_GE(run->m_x, 8) << s.name;
                    EXPECT_LE(run->m_x + run->m_nWidth, 308) << s.name;
                }
            }
        }
    }
}

} // namespace
