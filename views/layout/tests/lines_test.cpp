// Shaping runs, breaking them into lines at a width, the visual order of a
// line and caret positions in laid-out text.
#include "scribe_test_view.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <functional>
#include <memory>
#include <numeric>

namespace {

struct Line {
    std::u16string text; // the characters of its runs, logical order
    int runs;
};

// Follows each line record from its first run through m_nRuns entries of the segment's run list,
// which works because a line's runs stand next to each other there in logical order. The text is
// copied, so the result does not depend on ud afterwards.
std::vector<Line> LinesOf(CSegUniData& ud)
{
    std::vector<Line> lines;
    POSITION pos = ud.m_pLines->GetHeadPosition();
    while (pos != NULL) {
        CSLineItem* line = ud.m_pLines->GetNext(pos);
        Line out{u"", line->m_nRuns};
        POSITION run = line->m_posFirst;
        for (int i = 0; i < line->m_nRuns && run != NULL; i++) {
            const CSItem& item = ud.m_pRuns->GetNext(run);
            out.text.append(item.m_pwcText, (size_t)item.m_cChars);
        }
        lines.push_back(out);
    }
    return lines;
}

// Lays the text out as segment 99, apart from the segment 1 that the tests examine, at a width so
// large that nothing breaks, and adds up the run widths. Tests derive their line widths from this
// instead of from fixed pixel numbers.
int WidthOf(TestScribeView& view, const std::u16string& text, DWORD format = 0)
{
    view.AddText(99, text, format);
    std::unique_ptr<CSegUniData> ud(view.LayOut(99, 100000));
    int width = 0;
    for (CSItem* run : RunsOf(*ud))
        width += run->m_nWidth;
    return width;
}

TEST(ShapeRun, LongRunGrowsItsGlyphBuffers)
{
    TestScribeView view;
    view.AddText(1, std::u16string(150, u'x'));
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 100000));
    const auto runs = RunsOf(*ud);
    ASSERT_EQ(runs.size(), 1u);
    // Each letter has one glyph, so the 150 letters need more than the first buffer holds.
    EXPECT_EQ(runs[0]->m_cGlyphs, 150);
    // Grown from 100 to 200 while shaping, then trimmed to what was shaped.
    EXPECT_EQ(runs[0]->m_nGlyphCapacity, 150);
    EXPECT_FALSE(runs[0]->m_bMissingGlyphs);
}

// Letters no installed face has keep the view's font: they are shaped as
// the undefined script and measured and drawn through the display.
TEST(ShapeRun, MissingGlyphsAreShapedAsTheUndefinedScriptAndMeasuredByTheDisplay)
{
    TestScribeView view("Liberation Sans");
    view.AddText(1, u"\uE000\uE001\uE002");
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 100000));
    const auto runs = RunsOf(*ud);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(runs[0]->m_bMissingGlyphs);
    EXPECT_EQ(runs[0]->m_wFontKey, 0);
    EXPECT_EQ(runs[0]->m_sa.eScript, SCRIPT_UNDEFINED);
    // Only the script used for shaping becomes undefined; the run still remembers the script it
    // was itemized as.
    EXPECT_NE(runs[0]->m_nScript, SCRIPT_UNDEFINED);
    SIZE extent{};
    // The run's font must be in the device context before the direct measurement, or the two
    // widths would come from different fonts.
    view.SelectFont(view.DC(), runs[0]);
    ::GetTextExtentPoint32W(view.DC()->GetSafeHdc(), runs[0]->m_pwcText, 3, &extent);
    EXPECT_EQ(runs[0]->m_nWidth, extent.cx);
    // Three letters wider than 15 pixels in all rule out a match between two empty or nearly empty
    // widths.
    EXPECT_GT(extent.cx, 15);
}

TEST(ShapeRun, TextIsMeasuredAlikeByTheLayoutAndTheDisplay)
{
    TestScribeView view("Liberation Sans");
    const std::u16string text = u"Measured one way";
    const int laidOut = WidthOf(view, text);
    view.InitDrawingObjects(view.DC());
    SIZE extent{};
    ::GetTextExtentPoint32W(view.DC()->GetSafeHdc(), text.c_str(), (int)text.size(), &extent);
    view.RestoreDrawingObjects(view.DC());
    // Shaped widths and display widths may round differently, so 2 pixels of difference are
    // allowed over the 16 characters.
    EXPECT_NEAR(laidOut, extent.cx, 2);
}

// The partial extents a run measured through the display is given are the
// widths of its prefixes, in either direction.
TEST(ShapeRun, PartialExtentsAreTheWidthsOfThePrefixes)
{
    TestScribeView view("Liberation Sans");
    view.InitDrawingObjects(view.DC());
    const HDC hdc = view.DC()->GetSafeHdc();
    for (const std::u16string text : {u"Partial extents", u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD",
                                      u"\u05E9\u05DC\u05D5\u05DD 42 abc"}) {
        std::vector<int> extents(text.size());
        SIZE size{};
        // With NULL for the fit count the maximum width of 0 is ignored, and an extent is filled
        // in for every character.
        ASSERT_TRUE(::GetTextExtentExPointW(hdc, text.c_str(), (int)text.size(), 0, NULL, extents.data(), &size));
        for (size_t i = 0; i < text.size(); i++) {
            // Entry i includes character i itself, so it is compared with a prefix of i + 1
            // characters: extents[0] is the width of the first character alone.
            SIZE prefix{};
            ::GetTextExtentPoint32W(hdc, text.c_str(), (int)i + 1, &prefix);
            EXPECT_NEAR(extents[i], prefix.cx, 1) << i;
        }
        EXPECT_EQ(extents.back(), size.cx);
    }
    view.RestoreDrawingObjects(view.DC());
}

TEST(LineBreaking, Cases)
{
    struct Case {
        const char* name;
        const char* face;
        std::function<void(TestScribeView&)> build;
        // A function, because the width has to be measured in the view that was made with the
        // case's own face.
        std::function<int(TestScribeView&)> width;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"a symbol run moves down whole", "Liberation Sans",
         [](TestScribeView& v) { v.AddText(1, u"one two\u2028three"); },
         [](TestScribeView& v) { return WidthOf(v, u"one two") + 4; },
         {u"one two", u"\u2028three"}},
        {"break after the space between words", "Liberation Sans",
         [](TestScribeView& v) { v.AddText(1, u"hello world again"); },
         [](TestScribeView& v) { return WidthOf(v, u"hello wor"); },
         {u"hello ", u"world ", u"again"}},
        {"a run that starts with spaces is not broken at them", "Liberation Sans",
         [](TestScribeView& v) {
             // The bold text forms a second run. The width has room for "Hello" and the start of
             // that run up to "abc", yet its three leading spaces are no place to break, so the
             // run goes to the next line with its spaces.
             v.AddText(1, u"Hello");
             v.AddText(1, u"   abcdefgh", SEG_BOLD);
         },
         [](TestScribeView& v) { return WidthOf(v, u"Hello") + WidthOf(v, u"   abc", SEG_BOLD); },
         {u"Hello", u"   abcdefgh"}},
        {"a run without a break moves down whole", "Liberation Sans",
         [](TestScribeView& v) {
             // Only about four of the eight letters fit behind "Hello ". The word offers no break
             // but does fit on a line of its own, so it moves down uncut.
             v.AddText(1, u"Hello ");
             v.AddText(1, u"abcdefgh", SEG_ITALIC);
         },
         [](TestScribeView& v) { return WidthOf(v, u"Hello abcd"); },
         {u"Hello ", u"abcdefgh"}},
        {"ideographs break between any two", "Noto Sans CJK JP",
         [](TestScribeView& v) { v.AddText(1, u"\u6771\u4EAC\u90FD\u306E\u5929\u6C17"); },
         [](TestScribeView& v) { return WidthOf(v, u"\u6771\u4EAC\u90FD") + 3; },
         {u"\u6771\u4EAC\u90FD", u"\u306E\u5929\u6C17"}},
        {"thai breaks between words", "Noto Sans Thai",
         [](TestScribeView& v) { v.AddText(1, u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07\u0E48\u0E32\u0E22"); },
         [](TestScribeView& v) { return WidthOf(v, u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22\u0E07") + 1; },
         {u"\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22", u"\u0E07\u0E48\u0E32\u0E22"}},
        {"a word longer than the line is cut where it fills it", "Liberation Sans",
         [](TestScribeView& v) { v.AddText(1, u"abcdeabcdeab"); },
         [](TestScribeView& v) { return WidthOf(v, u"abcde") + 1; },
         {u"abcde", u"abcde", u"ab"}},
        {"a word too long for any line is cut on the line it starts", "Liberation Sans",
         [](TestScribeView& v) {
             // The line holds about seven characters and the bold word has ten, so moving it down
             // would not make it fit. It is cut where it starts: "cde" stays behind "ab " and
             // "fghijkl" follows.
             v.AddText(1, u"ab ");
             v.AddText(1, u"cdefghijkl", SEG_BOLD);
         },
         [](TestScribeView& v) { return WidthOf(v, u"ab cdef") + 1; },
         {u"ab cde", u"fghijkl"}},
    };
    for (const Case& c : cases) {
        TestScribeView view(c.face);
        c.build(view);
        // Measured after the build step and in the same view, so the width follows the font that
        // the lines are then broken with.
        const int width = c.width(view);
        std::unique_ptr<CSegUniData> ud(view.LayOut(1, width));
        const auto lines = LinesOf(*ud);
        std::vector<std::u16string> texts;
        for (const Line& line : lines)
            texts.push_back(line.text);
        EXPECT_EQ(texts, c.lines) << c.name << " at width " << width;
        // Each line is one character height tall, so a wrong line count would show in the
        // segment's height as well.
        EXPECT_EQ(ud->m_nHeight, (long)lines.size() * view.m_nCharHeight) << c.name;
    }
}

TEST(LineBreaking, ForcedBreakInAJoiningWordLinksItsHalves)
{
    TestScribeView view("Noto Sans Arabic");
    const std::u16string word = u"\u0645\u0633\u062A\u0634\u0641\u064A\u0627\u062A\u0647\u0645";
    view.AddText(1, word);
    // Half the word's width forces a cut inside it, since the ten letters contain no space or
    // other place to break.
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, WidthOf(view, word) / 2));
    const auto runs = RunsOf(*ud);
    ASSERT_GE(runs.size(), 2u);
    // The link flags tell the shaper that a letter joins its neighbour across the cut. Without
    // them the letters at the cut would take the forms they have at the end and start of a word.
    EXPECT_TRUE(runs[0]->m_sa.fLinkAfter);
    EXPECT_FALSE(runs[0]->m_sa.fLinkBefore);
    EXPECT_TRUE(runs[1]->m_sa.fLinkBefore);
    // A remainder is marked as not whole; once widening has joined it back, the run is expected to
    // be whole again.
    EXPECT_EQ(runs[1]->m_bWhole, 0);
}

TEST(LineBreaking, ARunThatFitsWholeIsJudgedByItsOwnBreakAttributesOnly)
{
    // The run's attributes are followed by a space's: that character
    // belongs to no run here and must not turn the fit into "no break".
    TestScribeView view;
    SCRIPT_LOGATTR attrs[4] = {};
    for (SCRIPT_LOGATTR& a : attrs)
        a.fWhiteSpace = 1;
    const WCHAR text[] = u"   ";
    CSItem run;
    run.m_pwcText = text;
    run.m_cChars = 3;
    run.m_pLogAttr = attrs;
    // The run owns its widths and frees them with std::free.
    run.m_piLogWidths = static_cast<int*>(std::malloc(3 * sizeof(int)));
    // Three widths of 4 add up to 12, far below the 100 passed to BreakRun, so the run fits
    // whatever its attributes say.
    for (int i = 0; i < 3; i++)
        run.m_piLogWidths[i] = 4;
    CSItem tail;
    // Starts at a value other than the expected 0, so the check below shows that BreakRun really
    // set it.
    int nBreak = -1;
    EXPECT_EQ(1, view.BreakRun(view.DC(), &run, 100, 0, 0, tail, nBreak));
    EXPECT_EQ(0, nBreak);
}

TEST(LineBreaking, WithoutStrictFitTheSegmentIsOneLine)
{
    TestScribeView view;
    // Has to be set before the layout. With strict fitting, the same width of 40 cuts 26 letters
    // into more than three lines in the next test.
    view.m_bStrictFit = FALSE;
    view.AddText(1, u"a segment far wider than the line it is laid out at");
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 40));
    EXPECT_EQ(ud->m_pLines->GetCount(), 1);
}

// Widening a layout joins each remainder back to its run; the line records
// must not keep the removed remainders (they were kept beyond the last line).
TEST(LineBreaking, LineRecordsNeverKeepRemovedRuns)
{
    TestScribeView view;
    view.AddText(1, u"abcdefghijklmnopqrstuvwxyz");
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 40));
    ASSERT_GT(ud->m_pLines->GetCount(), 3);
    // The word is cut by force, and each cut leaves a remainder as a run of its own, so the list
    // has grown beyond the single run it was built with.
    const int narrowRuns = ud->m_pRuns->GetCount();
    EXPECT_GT(narrowRuns, 3);

    view.InitDrawingObjects(view.DC());
    // Breaks the same laid-out segment again, now at 100000, in the mode that LAYOUT_POSITIONS
    // selects. The run list is not rebuilt, so the pieces have to be joined back in place.
    view.PaintRunLines(view.DC(), ud.get(), 0, 0, 100000, CBaseScribeView::LAYOUT_POSITIONS);
    view.RestoreDrawingObjects(view.DC());
    EXPECT_EQ(ud->m_pRuns->GetCount(), 1);
    ASSERT_EQ(ud->m_pLines->GetCount(), 1);
    CSLineItem* line = ud->m_pLines->GetHead();
    // A line record refers to its runs by list position and by pointer. Both must lead to the one
    // run that is left, because entries for removed remainders would point at runs that no longer
    // exist.
    EXPECT_EQ(line->m_posFirst, ud->m_pRuns->GetHeadPosition());
    ASSERT_NE(line->m_ppVisual, nullptr);
    EXPECT_EQ(line->m_ppVisual[0], &ud->m_pRuns->GetHead());
    const CSItem& joined = ud->m_pRuns->GetHead();
    EXPECT_EQ(joined.m_cChars, 26);
    EXPECT_EQ(joined.m_bWhole, 1);
    // The joined run must carry the shaping results of all 26 letters, not those of its first
    // piece, and be as wide as the same text laid out afresh.
    EXPECT_EQ(joined.m_cGlyphs, 26);
    EXPECT_EQ(joined.m_nWidth, WidthOf(view, u"abcdefghijklmnopqrstuvwxyz"));
}

// After an edit the layout is made again from fresh runs: every line then
// names the new run list, and no line is left over from the longer text.
TEST(LineBreaking, RelayoutFromFreshRunsKeepsNoLineOfTheOldRuns)
{
    TestScribeView view;
    view.AddText(1, u"one two three four five six seven eight");
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 60));
    const int oldLines = ud->m_pLines->GetCount();
    ASSERT_GE(oldLines, 4);

    view.m_list.WriteGetAt(view.FirstItemOf(1)).m_strText = CUString(u"one two");
    view.InitDrawingObjects(view.DC());
    // The old runs are kept until ShapePlaceRunList has used them, as it takes them as its third
    // argument, and are deleted only then. From there until PaintRunLines the line records still
    // refer to the deleted list, so nothing may read them in between.
    CSItemList* oldRuns = ud->m_pRuns;
    POSITION pos = view.FirstItemOf(1);
    ud->m_pRuns = view.BuildParaRunList(view.m_list, pos, 1, *ud);
    view.ShapePlaceRunList(view.DC(), ud->m_pRuns, oldRuns);
    delete oldRuns;
    view.PaintRunLines(view.DC(), ud.get(), 0, 0, 60, CBaseScribeView::LAYOUT_POSITIONS);
    view.RestoreDrawingObjects(view.DC());

    EXPECT_EQ(ud->m_pLines->GetCount(), 1);
    POSITION at = ud->m_pLines->GetHeadPosition();
    while (at != NULL) {
        CSLineItem* line = ud->m_pLines->GetNext(at);
        EXPECT_EQ(line->m_pRuns, ud->m_pRuns);
        // Searches the new list for the line's first position; GetNext moves run on to the next
        // entry. A position left from the old list would not be found.
        bool found = false;
        for (POSITION run = ud->m_pRuns->GetHeadPosition(); run != NULL; ud->m_pRuns->GetNext(run))
            found = found || run == line->m_posFirst;
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(LinesOf(*ud).front().text, u"one two");
}

TEST(VisualOrder, MixedDirectionLine)
{
    TestScribeView view("Liberation Sans");
    view.AddText(1, u"abc \u05D0\u05D1\u05D2 123 def");
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 100000));
    const auto runs = RunsOf(*ud);
    // In logical order these are the Latin, the Hebrew, the number and the last Latin word. The
    // number reads left to right but belongs to the right-to-left stretch, so on the screen it
    // stands left of the Hebrew before it.
    ASSERT_EQ(runs.size(), 4u);
    CSLineItem* line = ud->m_pLines->GetHead();
    ASSERT_EQ(line->m_nRuns, 4);
    // Left to right on the screen: the Latin, the number, the Hebrew, the Latin.
    EXPECT_EQ(line->m_ppVisual[0], runs[0]);
    EXPECT_EQ(line->m_ppVisual[1], runs[2]);
    EXPECT_EQ(line->m_ppVisual[2], runs[1]);
    EXPECT_EQ(line->m_ppVisual[3], runs[3]);
    // Each run begins exactly where its left neighbour ends, so the visual order leaves neither
    // gaps nor overlaps.
    for (int i = 1; i < 4; i++)
        EXPECT_EQ(line->m_ppVisual[i]->m_x, line->m_ppVisual[i - 1]->m_x + line->m_ppVisual[i - 1]->m_nWidth);
}

TEST(VisualOrder, RightToLeftParagraphEndsAtTheRightEdge)
{
    TestScribeView view("Noto Sans Arabic", -16, ARABIC_CHARSET);
    view.AddText(1, u"\u0645\u0631\u062D\u0628\u0627 abc \u0628\u0643");
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 100000));
    EXPECT_EQ(view.m_nReadingOrder, -1);
    CSLineItem* line = ud->m_pLines->GetHead();
    // Laid out from x = 0 as the right edge: the last visual run ends there.
    const CSItem* last = line->m_ppVisual[line->m_nRuns - 1];
    EXPECT_EQ(last->m_x + last->m_nWidth, 0);
    // The first Arabic word (logically first) is the rightmost.
    EXPECT_EQ(last, &ud->m_pRuns->GetHead());
}

// Caret x of each character of laid-out mixed-script text, and the
// character found at that x.
TEST(Caret, PositionAndHitTestRoundTripInMixedScriptText)
{
    TestScribeView view("Liberation Sans");
    view.AddText(1, u"Total \u05E1\u05DA \u05D4\u05DB\u05DC 42 (\u05E9\u05E7\u05DC\u05D9\u05DD) end");
    std::unique_ptr<CSegUniData> ud(view.LayOut(1, 100000));
    int checked = 0;
    for (CSItem* run : RunsOf(*ud)) {
        ASSERT_FALSE(run->m_bMissingGlyphs);
        for (int cp = 0; cp < run->m_cChars; cp++) {
            // First the x of the character's leading edge, then that of its trailing edge, both
            // counted from the run's left side.
            int x = 0;
            ASSERT_EQ(ScriptCPtoX(cp, FALSE, run->m_cChars, run->m_cGlyphs, run->m_pwLogClust, run->m_psva,
                                  run->m_piAdvance, &run->m_sa, &x),
                      S_OK);
            int right = 0;
            ScriptCPtoX(cp, TRUE, run->m_cChars, run->m_cGlyphs, run->m_pwLogClust, run->m_psva, run->m_piAdvance,
                        &run->m_sa, &right);
            // A character without a width of its own has both edges at the same x, so a hit test
            // could not tell it from its neighbour.
            if (right == x)
                continue;
            // In a right-to-left run the leading edge is the right one, and the pixel at x already
            // belongs to the character on its right. For a character from 20 to 28 the leading
            // edge is 28 and the pixel tested is 27.
            const int screenX = run->m_x + (run->m_sa.fRTL ? x - 1 : x);
            // ScriptXtoCP can answer -1 for a place before the run, so -2 is a start value it does
            // not return.
            int hit = -2;
            int trailing = -1;
            ScriptXtoCP(screenX - run->m_x, run->m_cChars, run->m_cGlyphs, run->m_pwLogClust, run->m_psva,
                        run->m_piAdvance, &run->m_sa, &hit, &trailing);
            EXPECT_EQ(hit, cp);
            // The point lies at the leading edge, so the hit must be on the leading half of the
            // character.
            EXPECT_EQ(trailing, 0);
            checked++;
        }
    }
    // The text has 27 characters. This keeps the test from passing when nearly all of them were
    // skipped.
    EXPECT_GT(checked, 20);
}

TEST(Relayout, AfterATypedCharacterTheDisplayWidthsOfUnchangedTextAreReused)
{
    TestScribeView view("Liberation Sans");
    // Characters no installed face has.
    view.AddText(1, u"\uE000\uE001\uE002\uE004\uE005\uE006");
    std::unique_ptr<CSegUniData> before(view.LayOut(1, 100000));
    const int oldWidth = RunsOf(*before)[0]->m_nWidth;
    ASSERT_TRUE(RunsOf(*before)[0]->m_bMissingGlyphs);

    // One character typed into the item; a fresh layout from fresh runs.
    view.m_list.WriteGetAt(view.FirstItemOf(1)).m_strText = CUString(u"\uE000\uE001\uE002\uE003\uE004\uE005\uE006");
    view.InitDrawingObjects(view.DC());
    // A second segment object, so that the earlier layout and its runs stay alive while the new
    // runs are shaped against them.
    CSegUniData after;
    POSITION pos = view.FirstItemOf(1);
    after.m_pRuns = view.BuildParaRunList(view.m_list, pos, 1, after);
    view.ShapePlaceRunList(view.DC(), after.m_pRuns, before->m_pRuns);
    const CSItem& run = after.m_pRuns->GetHead();
    // The six earlier characters and the typed one all need an advance, whether it was taken over
    // or measured.
    EXPECT_EQ(run.m_nAdvFilled, 7);
    SIZE typed{};
    ::GetTextExtentPoint32W(view.DC()->GetSafeHdc(), u"\uE003", 1, &typed);
    view.RestoreDrawingObjects(view.DC());
    // The typed character stands in the middle, at index 3, so characters on both sides of it must
    // keep their widths for this sum to come out.
    EXPECT_EQ(run.m_nWidth, oldWidth + typed.cx);
    // The single advances must agree with the run's total, or caret positions would drift from the
    // drawn text.
    EXPECT_EQ(std::accumulate(run.m_piAdvance, run.m_piAdvance + 7, 0), run.m_nWidth);
}

} // namespace
