// Segments stacked under each other with number cells, line mode for a
// segment taller than the window, and the two panes of a scroll group.
#include "source_fixture.h"

#include <gtest/gtest.h>

namespace {

// Gives NULL for a segment without a cached layout. The pointer leads into the view's cache, so
// look it up again after anything that rebuilds the layouts.
CSegUniData* Layout(CSourceView* pView, int nSeg)
{
    POSITION pos = pView->GetLayoutCache().GetHeadPosition();
    while (pos != NULL) {
        CSegUniData& ud = pView->GetLayoutCache().GetNext(pos);
        if (ud.m_nSegment == nSeg)
            return &ud;
    }
    return NULL;
}

TEST(SourceViewStacking, SegmentsStackUnderEachOtherWithSeparators)
{
    SourceViewFixture f(360, 240, false);
    f.AddText(1, u"The first segment.");
    f.AddText(2, u"A second segment that is long enough to wrap onto a second line in this narrow pane.");
    f.AddTag(3, 0x1000, "<b>");
    f.AddText(3, u"Third, bold.", false, 0x1000);
    f.AddTag(3, 0x1000 | SEG_CLOSING, "</b>");
    f.Open();
    CSourceView* v = f.m_pSource;
    // The pane is tall enough for all three segments, so the drawn range covers the whole list.
    EXPECT_EQ(1, v->m_nFirstDrawn);
    EXPECT_EQ(3, v->m_nLastDrawn);
    CSegUniData* a = Layout(v, 1);
    CSegUniData* b = Layout(v, 2);
    CSegUniData* c = Layout(v, 3);
    // The pointers are used below without further checks, so the test has to stop here if one is
    // missing.
    ASSERT_TRUE(a && b && c);
    // The text starts where the number column ends.
    EXPECT_EQ(a->m_x, NUMBER_COLUMN_WIDTH);
    EXPECT_GT(b->m_nHeight, a->m_nHeight); // wrapped
    // One separator pixel and the line below it between rows.
    EXPECT_EQ(a->m_y + a->m_nHeight + 2, b->m_y);
    EXPECT_EQ(b->m_y + b->m_nHeight + 2, c->m_y);
    f.Save("sourceview_stacked");
}

TEST(SourceViewStacking, EmptyListDrawsNothingAndLeavesLineMode)
{
    SourceViewFixture f(300, 200, false);
    // The list is not quite empty: it holds a tag but no text, and that too must give no drawn
    // segment, shown as -1.
    f.AddTag(1, 0x1000, "<b>");
    f.Open();
    EXPECT_EQ(-1, f.m_pSource->m_nFirstDrawn);
    EXPECT_EQ(-1, f.m_pSource->m_nLastDrawn);
    EXPECT_FALSE(f.m_pSource->m_bLineScroll);
}

TEST(SourceViewStacking, TallSegmentEntersLineModeAndScrollsByLines)
{
    SourceViewFixture f(200, 80, false);
    // Thirty words of five characters, blank included, make 150 characters, far more than fits
    // into a window of 200 by 80.
    std::u16string longText;
    for (int i = 0; i < 30; i++)
        longText += u"word ";
    f.AddText(1, longText);
    f.AddText(2, u"after");
    f.Open();
    CSourceView* v = f.m_pSource;
    ASSERT_TRUE(v->m_bLineScroll);
    EXPECT_EQ(1, v->m_nLineSegment);
    // Lines are counted from 1, as segments are.
    EXPECT_EQ(1, v->m_nFirstLine);
    v->DoVScroll(SB_LINEDOWN);
    f.Paint();
    // In line mode the step changes the first line only; the scroll bar counts segments and stays
    // at 1.
    EXPECT_EQ(2, v->m_nFirstLine);
    EXPECT_EQ(1, v->GetScrollPos(SB_VERT));
    // Line down until the segment's last line shows, then by segments.
    for (int i = 0; i < 40 && v->GetScrollPos(SB_VERT) == 1; i++) {
        v->DoVScroll(SB_LINEDOWN);
        f.Paint();
    }
    EXPECT_EQ(2, v->GetScrollPos(SB_VERT));
    EXPECT_FALSE(v->m_bLineScroll);
}

TEST(SourceViewStacking, ScrollTogetherAlignsRowHeightsAndScrollsBothPanes)
{
    SourceViewFixture f(260, 300, true);
    // This is set before Open so that the very first layout already lines up the two panes.
    f.m_doc->m_bScrollTogether = 1;
    for (int n = 1; n <= 30; n++) {
        f.AddText(n, u"One line " + std::u16string(1, u'0' + n % 10));
        if (n == 2)
            f.AddText(n, u"Three lines in the translation pane because this text is long and wraps twice over.", true);
        else
            f.AddText(n, u"Short " + std::u16string(1, u'0' + n % 10), true);
    }
    f.Open();
    CSegUniData* s2 = Layout(f.m_pSource, 2);
    CSegUniData* t2 = Layout(f.m_pTran, 2);
    CSegUniData* s3 = Layout(f.m_pSource, 3);
    CSegUniData* t3 = Layout(f.m_pTran, 3);
    ASSERT_TRUE(s2 && t2 && s3 && t3);
    // The source segment keeps its own height of one line beside a translation of three or more,
    // so m_nHeight is the height of the text and not of the shared row.
    EXPECT_EQ(s2->m_nHeight, f.m_pSource->m_nCharHeight);
    EXPECT_GE(t2->m_nHeight, 3 * f.m_pTran->m_nCharHeight);
    // The rows below start at the same height in both panes.
    EXPECT_EQ(s3->m_y, t3->m_y);
    f.Save("sourceview_scroll_together");

    f.m_pSource->DoVScroll(SB_LINEDOWN);
    f.Paint();
    EXPECT_EQ(2, f.m_pSource->GetScrollPos(SB_VERT));
    EXPECT_EQ(2, f.m_pTran->GetScrollPos(SB_VERT));
    EXPECT_EQ(2, f.m_pTran->m_nFirstDrawn);
    // The second step starts in the translation pane, to show that the coupling works in both
    // directions.
    f.m_pTran->DoVScroll(SB_PAGEDOWN);
    f.Paint();
    EXPECT_EQ(f.m_pTran->GetScrollPos(SB_VERT), f.m_pSource->GetScrollPos(SB_VERT));
    EXPECT_EQ(f.m_pTran->m_nFirstDrawn, f.m_pSource->m_nFirstDrawn);
    // Equal values alone would also fit two panes that had not moved, so the page step must lead
    // past segment 2.
    EXPECT_GT(f.m_pSource->m_nFirstDrawn, 2);

    // Without scroll together the other pane stays.
    f.m_doc->m_bScrollTogether = 0;
    // The position is read after the switch, so the comparison covers only the last scroll step.
    const int before = f.m_pTran->GetScrollPos(SB_VERT);
    f.m_pSource->DoVScroll(SB_LINEDOWN);
    f.Paint();
    EXPECT_EQ(before, f.m_pTran->GetScrollPos(SB_VERT));
}

} // namespace

namespace {

TEST(SourceViewGroups, APaneFurtherDownIsRepaintedAndLevelsRepeatAfterSix)
{
    SourceViewFixture f(260, 200, true);
    f.m_doc->m_bScrollTogether = 1;
    for (int n = 1; n <= 30; n++) {
        f.AddText(n, u"source");
        f.AddText(n, u"target", true);
    }
    f.Open();
    // The translation pane stands further down: scrolling the source pane
    // repaints it whole and moves it to the same segment.
    f.m_pTran->SetScrollPos(SB_VERT, 10, TRUE);
    f.m_pSource->DoVScroll(SB_LINEDOWN);
    // Checked before any painting, so the position must already have been set by the scroll step
    // itself.
    EXPECT_EQ(2, f.m_pTran->GetScrollPos(SB_VERT));
    f.Paint();
    EXPECT_EQ(2, f.m_pTran->m_nFirstDrawn);

    // The colours repeat after six levels, so level 7 has the colour of level 1.
    EXPECT_EQ(f.m_pSource->GetLevelColor(1), f.m_pSource->GetLevelColor(7));
    EXPECT_NE(f.m_pSource->GetLevelColor(1), f.m_pSource->GetLevelColor(2));

    // Changing the font in the document is not enough; the view derives its right-to-left flag in
    // ResetFontSettings.
    f.m_doc->m_lfSource.lfCharSet = HEBREW_CHARSET;
    f.m_pSource->ResetFontSettings();
    EXPECT_TRUE(f.m_pSource->m_bRTLCharset);
}

} // namespace

namespace {

TEST(SourceViewStacking, SingleSegmentModeShowsOneSegmentWithoutNumbers)
{
    SourceViewFixture f(200, 120, false);
    f.AddText(1, u"first");
    const POSITION second = f.AddText(2, u"The zoomed segment, long enough to wrap over several lines of the pane.");
    f.AddText(3, u"third");
    f.Open();
    CSourceView* v = f.m_pSource;
    // The mode is set up by hand after a normal opening. The old layouts have to go before the
    // repaint, because they were made with number cells and for all three segments.
    v->m_bSingleSegment = TRUE;
    v->m_nLineSegment = 2;
    v->SetScrollRange(SB_VERT, 1, 1, TRUE);
    v->SetScrollPos(SB_VERT, 1, TRUE);
    v->RemoveCachedPositions();
    v->Invalidate(TRUE);
    f.Paint();
    ASSERT_EQ(1, (int)v->GetLayoutCache().GetCount());
    EXPECT_EQ(2, v->GetLayoutCache().GetHead().m_nSegment);
    // Without a number column the text starts at the left edge.
    EXPECT_EQ(0, v->GetLayoutCache().GetHead().m_x);
    // The scroll bar counts the segment's lines.
    EXPECT_EQ(1, v->GetLineInSeg(second, 0));
    int nMin = 0, nMax = 0;
    v->GetScrollRange(SB_VERT, &nMin, &nMax);
    // The range was set to 1..1 above, so the larger maximum comes from the painting, which found
    // out how many lines the segment takes.
    EXPECT_EQ((int)v->GetLayoutCache().GetHead().m_pLines->GetCount(), nMax);
    EXPECT_GT(nMax, 1);
    f.Save("sourceview_single_segment");
}

} // namespace
