// Run lists: the runs a segment is cut into, with their kinds, widths,
// flags, levels and links.
#include "scribe_test_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr DWORD kStandaloneTag = SEG_STANDALONE;
constexpr DWORD kOpenTag = 0;                 // an inline paired tag
constexpr DWORD kCloseTag = SEG_CLOSING;

struct RunShape {
    BYTE kind;
    int chars;
    // Below -1 the value names a width known only once the font is selected: -2 the tab, -3 the
    // no-break space, -4 the line separator. The test looks these up in the view.
    int width; // -1: any
};

// Builds the run list of one segment into a layout the caller owns, leaving the view's cache
// alone. Unlike LayOut it does not go on to ShapePlaceRunList, so the case table leaves the widths
// of text runs open.
std::unique_ptr<CSegUniData> Build(TestScribeView& view, int nSeg)
{
    view.InitDrawingObjects(view.DC());
    auto ud = std::make_unique<CSegUniData>();
    POSITION pos = view.FirstItemOf(nSeg);
    ud->m_pRuns = view.BuildParaRunList(view.m_list, pos, nSeg, *ud);
    view.RestoreDrawingObjects(view.DC());
    return ud;
}

TEST(RunList, KindsWidthsAndLengths)
{
    struct Case {
        const char* name;
        std::function<void(TestScribeView&)> build;
        std::vector<RunShape> runs;
    };
    const Case cases[] = {
        {"a tab b",
         [](TestScribeView& v) { v.AddText(1, u"a\tb"); },
         {{RUN_TEXT, 1, -1}, {RUN_SYMBOL, 1, -2}, {RUN_TEXT, 1, -1}}},
        {"no-break space",
         [](TestScribeView& v) { v.AddText(1, u"a\u00A0b"); },
         {{RUN_TEXT, 1, -1}, {RUN_SYMBOL, 1, -3}, {RUN_TEXT, 1, -1}}},
        {"line separator first",
         [](TestScribeView& v) { v.AddText(1, u"\u2028ab"); },
         {{RUN_SYMBOL, 1, -4}, {RUN_TEXT, 2, -1}}},
        {"empty item between text",
         [](TestScribeView& v) {
             v.AddText(1, u"ab");
             // An item without text still gets a run of one character, so that it has a place and
             // a width on the line.
             v.AddText(1, u"");
             v.AddText(1, u"cd");
         },
         {{RUN_TEXT, 2, -1}, {RUN_EMPTY_ITEM, 1, 9}, {RUN_TEXT, 2, -1}}},
        {"stand-alone tag only",
         [](TestScribeView& v) { v.AddTag(1, kStandaloneTag, "<br/>"); },
         {{RUN_TAG, 1, 6}}},
        {"paired tags are not drawn",
         [](TestScribeView& v) {
             // Neither paired tag leaves a run or a character behind; only the bold "x" between
             // them does.
             v.AddTag(1, kOpenTag, "<b>");
             v.AddText(1, u"x", SEG_BOLD);
             v.AddTag(1, kCloseTag, "</b>");
         },
         {{RUN_TEXT, 1, -1}}},
    };
    for (const Case& c : cases) {
        TestScribeView view;
        c.build(view);
        auto ud = Build(view, 1);
        ASSERT_NE(ud->m_pRuns, nullptr) << c.name;
        const auto runs = RunsOf(*ud);
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.name;
        for (size_t i = 0; i < runs.size(); i++) {
            EXPECT_EQ(runs[i]->m_bKind, c.runs[i].kind) << c.name << " run " << i;
            EXPECT_EQ(runs[i]->m_cChars, c.runs[i].chars) << c.name << " run " << i;
            const int expected = c.runs[i].width == -2   ? view.m_sizeTab.cx
                                 : c.runs[i].width == -3 ? view.m_sizeNbsp.cx
                                 : c.runs[i].width == -4 ? view.m_sizeLineSep.cx
                                                         : c.runs[i].width;
            // A width of -1 stays negative and is not compared.
            if (expected >= 0) {
                EXPECT_EQ(runs[i]->m_nWidth, expected) << c.name << " run " << i;
            }
        }
    }
}

TEST(RunList, PlaceholderOfATagAndShowFormatting)
{
    TestScribeView view;
    view.AddTag(1, kStandaloneTag, "<br/>");
    auto ud = Build(view, 1);
    const auto runs = RunsOf(*ud);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->m_dwFlags, 0x400u);
    EXPECT_EQ(runs[0]->m_pwcText[0], 0xFFFC);
    // The tag takes a single object replacement character in the layout text, however long its
    // markup is.
    EXPECT_EQ(ud->m_strText.GetLength(), 1);

    // The setting is read while the list is built, so a second build is needed; the tag then
    // appears as the five characters of "<br/>".
    view.m_bShowFormat = TRUE;
    auto shown = Build(view, 1);
    const auto text = RunsOf(*shown);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->m_bKind, RUN_TEXT);
    EXPECT_EQ(text[0]->m_cChars, 5);
}

TEST(RunList, LockedSegmentMarksTextRunsOnly)
{
    TestScribeView view;
    view.AddText(1, u"locked", SEG_ITALIC);
    view.AddTag(1, kStandaloneTag, "<x/>");
    view.m_data.WriteElementAt(1).m_nFlags |= SD_LOCKED;
    auto ud = Build(view, 1);
    const auto runs = RunsOf(*ud);
    ASSERT_EQ(runs.size(), 2u);
    // The flags are compared whole, so the lock must be added to the style and nothing else may be
    // set. The tag run keeps the same flags as in an unlocked segment.
    EXPECT_EQ(runs[0]->m_dwFlags, SEG_ITALIC | RUN_LOCKED);
    EXPECT_EQ(runs[1]->m_dwFlags, 0x400u);
}

TEST(RunList, EmptyParagraphBuildsNothing)
{
    TestScribeView view;
    view.AddTag(1, kOpenTag, "<b>");
    view.AddTag(1, kCloseTag, "</b>");
    // Text in the next segment must not be drawn in: the search for drawable items passes over
    // both tags, meets segment 2 and stops, which leaves no run list at all.
    view.AddText(2, u"next");
    auto ud = Build(view, 1);
    EXPECT_EQ(ud->m_pRuns, nullptr);
}

TEST(RunList, RightToLeftCommaBetweenLeftToRightRunsTurnsLeftToRight)
{
    const std::u16string hebrew1 = u"\u05E9\u05DC\u05D5\u05DD ";
    const std::u16string hebrew2 = u"\u05E2\u05D5\u05DC\u05DD";
    // After a number (an even level) the comma item is turned left to right.
    TestScribeView view;
    view.AddText(1, hebrew1 + u"123");
    // The other style makes the comma and space an item of their own, whose level can then be
    // changed without touching its neighbours.
    view.AddText(1, u", ", SEG_BOLD);
    view.AddText(1, hebrew2);
    auto ud = Build(view, 1);
    auto runs = RunsOf(*ud);
    ASSERT_EQ(runs.size(), 4u);
    // The runs are the Hebrew word with its space, "123", the comma item and the second Hebrew
    // word. Odd levels run right to left and even ones left to right, so the number at level 2
    // passes its direction on to the comma.
    EXPECT_EQ(runs[1]->m_sa.s.uBidiLevel, 2);
    EXPECT_EQ(runs[2]->m_cChars, 2);
    EXPECT_EQ(runs[2]->m_sa.s.uBidiLevel, 2);
    EXPECT_FALSE(runs[2]->m_sa.fRTL);
    EXPECT_FALSE(runs[2]->m_sa.fLayoutRTL);
    // After a right-to-left run it keeps its level.
    TestScribeView other;
    other.AddText(1, hebrew1 + hebrew2);
    other.AddText(1, u", ", SEG_BOLD);
    other.AddText(1, hebrew2);
    auto ud2 = Build(other, 1);
    runs = RunsOf(*ud2);
    // The two Hebrew words share one style and direction and form one run, so the comma is now run
    // 1 and follows an odd level.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1]->m_sa.s.uBidiLevel, 1);
    EXPECT_TRUE(runs[1]->m_sa.fRTL);
}

TEST(RunList, UnderlineBoundaryLinksTheRunsOfAWord)
{
    struct Case {
        const char* name;
        std::u16string first;
        std::u16string second;
        bool linked;
    };
    const Case cases[] = {
        {"one word", u"\u0645\u0631", u"\u062D\u0628\u0627", true},
        {"space before the boundary", u"\u0645\u0631 ", u"\u062D\u0628\u0627", false},
        {"space after the boundary", u"\u0645\u0631", u" \u062D\u0628\u0627", false},
        {"latin and arabic", u"abc", u"\u062D\u0628\u0627", false},
    };
    for (const Case& c : cases) {
        TestScribeView view("Noto Sans Arabic");
        view.AddText(1, c.first);
        view.AddText(1, c.second, SEG_UNDERLINE);
        auto ud = Build(view, 1);
        const auto runs = RunsOf(*ud);
        ASSERT_GE(runs.size(), 2u) << c.name;
        // Counted from the end, so the pair on either side of the style boundary is found even if
        // the first item is cut into several runs.
        const CSItem* before = runs[runs.size() - 2];
        const CSItem* after = runs.back();
        // The link flags tell the shaper to join letters across two runs. Both sides must agree,
        // or one half of the word would take a joining form and the other an end form.
        EXPECT_EQ((bool)before->m_sa.fLinkAfter, c.linked) << c.name;
        EXPECT_EQ((bool)after->m_sa.fLinkBefore, c.linked) << c.name;
    }
}

TEST(RunList, ManyItemsAreItemisedInAGrownBuffer)
{
    TestScribeView view("Liberation Sans");
    std::u16string text;
    // Each Latin letter is followed by a Hebrew one, so the direction changes at every character:
    // 150 pairs give 300 runs of one character.
    for (int i = 0; i < 150; i++)
        text += u"a\u05D0";
    view.AddText(1, text);
    auto ud = Build(view, 1);
    ASSERT_NE(ud->m_pRuns, nullptr);
    EXPECT_EQ(ud->m_pRuns->GetCount(), 300);
}

TEST(RunList, FindTabOrNBSOrNL)
{
    EXPECT_EQ(FindTabOrNBSOrNL(u"abc", 3), -1);
    EXPECT_EQ(FindTabOrNBSOrNL(u"a\u00A0", 2), 1);
    EXPECT_EQ(FindTabOrNBSOrNL(u"\t", 0), -1);
    // The count is the limit: the separator at index 2 lies past the two characters searched and
    // is not found.
    EXPECT_EQ(FindTabOrNBSOrNL(u"ab\u2028", 2), -1);
}

TEST(RunList, CacheIsSearchedInSegmentOrder)
{
    TestScribeView view;
    for (int nSeg : {3, 5, 9})
        view.AddText(nSeg, u"segment");
    view.Paint(3, 3, 300);
    // Painted out of order on purpose: 9 goes in before 5, so 5 has to be inserted between the two
    // cached layouts, not added at the end.
    view.Paint(9, 9, 300);
    view.Paint(5, 5, 300);
    std::vector<int> cached;
    POSITION pos = view.GetLayoutCache().GetHeadPosition();
    while (pos != NULL)
        cached.push_back(view.GetLayoutCache().GetNext(pos).m_nSegment);
    EXPECT_EQ(cached, (std::vector<int>{3, 5, 9}));
    EXPECT_EQ(view.FindSegUData(4, NULL), nullptr);
    POSITION at = NULL;
    // The second argument receives the place in the cache, which must lead to the same segment.
    ASSERT_NE(view.FindSegUData(9, &at), nullptr);
    EXPECT_EQ(view.GetLayoutCache().GetAt(at).m_nSegment, 9);
    // Measuring a segment that is not cached leaves the cache as it is.
    view.AddText(11, u"measured");
    long height = 0;
    view.InitDrawingObjects(view.DC());
    view.DrawSegmentGetSize(view.DC(), view.m_list, view.FirstItemOf(11), CRect(0, 0, 300, 300), height, 11,
                            CBaseScribeView::LAYOUT_MEASURE);
    view.RestoreDrawingObjects(view.DC());
    EXPECT_EQ(view.GetLayoutCache().GetCount(), 3);
    EXPECT_GT(height, 0);
}

} // namespace
