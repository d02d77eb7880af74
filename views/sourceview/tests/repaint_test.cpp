// Update hints: an edit repaints only the edited segment's lines (and the
// rows below it when its height changed); hints of other kinds and for
// other views are handled as such.
#include "source_fixture.h"

#include "document/updatedata.h"
#include "textcore/cpcatalogue.h"

#include <gtest/gtest.h>

namespace {

// Six short segments in a source view, with the caret on the third one. items[n - 1] is the list
// position of segment n.
struct Edited {
    SourceViewFixture f{320, 260, false};
    POSITION items[6];
    Edited()
    {
        for (int n = 1; n <= 6; n++)
            items[n - 1] = f.AddText(n, u"Segment " + std::u16string(1, u'0' + n));
        f.Open();
        f.m_pSource->m_posCaret = items[2];
    }
    // Walks the layout cache for a segment number and returns NULL when that segment has no layout
    // there. The pointer goes into the cache, so the tests look it up again after each OnUpdate.
    CSegUniData* Layout(int nSeg)
    {
        POSITION pos = f.m_pSource->GetLayoutCache().GetHeadPosition();
        while (pos != NULL) {
            CSegUniData& ud = f.m_pSource->GetLayoutCache().GetNext(pos);
            if (ud.m_nSegment == nSeg)
                return &ud;
        }
        return NULL;
    }
    // True when no paint is pending. That alone does not tell a direct draw from no draw at all,
    // so the tests also look at m_rectLastUpdate or at the pixels.
    bool NothingInvalidated()
    {
        CRect pending;
        return !::GetUpdateRect(f.m_pSource->m_hWnd, pending, FALSE) || pending.IsRectEmpty();
    }
};

TEST(SourceViewRepaint, AnEditRepaintsOnlyTheEditedSegmentsLine)
{
    Edited e;
    CSegUniData* before = e.Layout(3);
    ASSERT_NE(nullptr, before);
    // Copied out before the edit, because the update replaces the cached layout that before points
    // to.
    const long top = before->m_y, height = before->m_nHeight;
    // Offset 8 in "Segment 3" lies between the blank and the digit; the text still fits on one
    // line, so the row keeps its height.
    e.f.m_doc->m_SourceSegList.TypeChar(e.items[2], 8, u'x');
    CSegment hint = e.f.m_doc->m_SourceSegList.GetAt(e.items[2]);
    e.f.m_pSource->OnUpdate(NULL, 0, &hint);
    const CRect band = e.f.m_pSource->m_rectLastUpdate;
    EXPECT_FALSE(band.IsRectEmpty());
    EXPECT_GE(band.top, top);
    EXPECT_LE(band.bottom, top + height);
    // A filled band with no pending paint means that OnUpdate drew the line itself.
    EXPECT_TRUE(e.NothingInvalidated());
    // The cache holds the new layout in the old one's place.
    ASSERT_NE(nullptr, e.Layout(3));
    EXPECT_EQ(top, e.Layout(3)->m_y);
}

TEST(SourceViewRepaint, AnEditDuringACompositionDrawsItsMarks)
{
    Edited e;
    CSourceView* v = e.f.m_pSource;
    const long top = e.Layout(3)->m_y;
    e.f.m_doc->m_SourceSegList.TypeChar(e.items[2], 8, u'x');
    // The first four characters are the clause being converted.
    v->m_arrIMEFormat.SetSize(10);
    for (int i = 0; i < 4; i++)
        v->m_arrIMEFormat.SetAt(i, 1);
    // The range 0 to 4 covers the entries 0 to 3 set above; the end is one past the last.
    v->m_nIMEStart = 0;
    v->m_nIMEEnd = 4;
    CSegment hint = e.f.m_doc->m_SourceSegList.GetAt(e.items[2]);
    v->OnUpdate(NULL, 0, &hint);
    // The pixels are read straight from the window below, so the count means nothing if the
    // drawing is still waiting for a paint message.
    ASSERT_TRUE(e.NothingInvalidated());
    int marked = 0;
    {
        CClientDC dc(v);
        const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
        for (int y = (int)top; y < (int)top + v->m_nCharHeight; y++)
            for (int x = 50; x < 320; x++)
                marked += dc.GetPixel(x, y) == highlight ? 1 : 0;
    }
    // A lower bound only, as the exact number of highlighted pixels depends on the font.
    EXPECT_GT(marked, 20);
    v->m_arrIMEFormat.RemoveAll();
    v->m_nIMEStart = v->m_nIMEEnd = 0;
}

TEST(SourceViewRepaint, AGrownSegmentMovesTheRowsBelowIt)
{
    Edited e;
    const long top = e.Layout(3)->m_y;
    const long lineHeight = e.f.m_pSource->m_nCharHeight;
    // Offset 9 is the end of "Segment 3", so the text is appended.
    e.f.m_doc->m_SourceSegList.InsertBlock(e.items[2], 9,
                                          CUString(u" now long enough to need a second line in this pane"));
    CUpdateData hint(3);
    e.f.m_pSource->OnUpdate(NULL, 0, &hint);
    const CRect band = e.f.m_pSource->m_rectLastUpdate;
    EXPECT_EQ(2 * lineHeight, e.Layout(3)->m_nHeight);
    EXPECT_LE(top, band.top);
    CRect client;
    e.f.m_pSource->GetClientRect(client);
    EXPECT_EQ(client.bottom, band.bottom); // the rows below were moved down
    e.f.Paint();
    e.f.Save("sourceview_grown_segment");
}

// A hint object that is neither an update record nor a segment item was
// taken for a segment: the view must repaint in full instead.
TEST(SourceViewRepaint, UpdateHintOfAnotherKindIsNotTakenForASegment)
{
    Edited e;
    CCodePageInfo other;
    e.f.m_pSource->OnUpdate(NULL, 0, &other);
    // An empty band together with a pending update region shows that the repaint was left to the
    // normal paint path.
    EXPECT_TRUE(e.f.m_pSource->m_rectLastUpdate.IsRectEmpty());
    EXPECT_FALSE(e.NothingInvalidated());
}

TEST(SourceViewRepaint, HintMasksChooseTheViews)
{
    SourceViewFixture f(260, 200, true);
    for (int n = 1; n <= 4; n++) {
        f.AddText(n, u"source");
        f.AddText(n, u"target", true);
    }
    f.Open();
    CUpdateData hint(2);
    // Mask 2 is for the translation views only.
    f.m_pSource->m_posTop = f.m_pSource->GetSegList().GetHeadPosition();
    // The top position serves as a probe: a view that acts on the hint resets it to null, one that
    // is not addressed leaves it set.
    f.m_pSource->m_nTopSegment = 1;
    f.m_pSource->OnUpdate(NULL, CSourceView::VIEW_TRAN, NULL);
    EXPECT_NE(nullptr, f.m_pSource->m_posTop);
    f.m_pSource->OnUpdate(NULL, CSourceView::VIEW_SOURCE | CSourceView::VIEW_TRAN, NULL);
    EXPECT_EQ(nullptr, f.m_pSource->m_posTop);
}

TEST(SourceViewTopPosition, WalksFromTheCacheInEitherDirectionAndKeepsTheFormat)
{
    SourceViewFixture f(260, 200, false);
    // The opening tag precedes the text of 500 and the closing tag follows that of 699, so exactly
    // the segments 500 to 699 carry the format 0x1000.
    for (int n = 1; n <= 1000; n++) {
        if (n == 500)
            f.AddTag(n, 0x1000, "<b>");
        f.AddText(n, u"t", false, n >= 500 && n < 700 ? 0x1000 : 0);
        if (n == 699)
            f.AddTag(n, 0x1000 | SEG_CLOSING, "</b>");
    }
    f.Open();
    CSourceView* v = f.m_pSource;
    // One view takes the targets in this order, so the jumps go both ways: 1000 to 600 enters the
    // formatted range from below, 400 to 650 from above, and 800 to 1 crosses all of it.
    for (int target : {1000, 600, 400, 650, 800, 1}) {
        POSITION pos = v->GetTopPosition(target);
        ASSERT_NE(nullptr, pos) << target;
        EXPECT_EQ(target, v->GetSegList().GetAt(pos).m_nSegNum);
        const bool bold = target >= 500 && target < 700;
        EXPECT_EQ(bold ? 0x1000u : 0u, v->m_dwTopFormat) << target;
        // Finding the top position also moves the scroll bar, whose position is the segment
        // number.
        EXPECT_EQ(target, v->GetVScrollPos());
    }
    EXPECT_EQ(nullptr, v->GetTopPosition(1001));
}

} // namespace

namespace {

TEST(SourceViewRepaint, RowsOfTheGroupStayAlignedWhenAnEditChangesHeights)
{
    SourceViewFixture f(260, 300, true);
    f.m_doc->m_bScrollTogether = 1;
    POSITION tran[5];
    for (int n = 1; n <= 5; n++) {
        f.AddText(n, n == 2 ? u"A source segment long enough to take three lines in this pane, yes." : u"source");
        tran[n - 1] = f.AddText(n, u"short", true);
    }
    f.Open();
    CSourceView* t = f.m_pTran;
    CSourceView* s = f.m_pSource;
    t->m_posCaret = tran[1];
    // The result is used unchecked below, so the segments asked for must be in the cache of the
    // view.
    auto layout = [](CSourceView* v, int nSeg) -> CSegUniData* {
        POSITION pos = v->GetLayoutCache().GetHeadPosition();
        while (pos != NULL) {
            CSegUniData& ud = v->GetLayoutCache().GetNext(pos);
            if (ud.m_nSegment == nSeg)
                return &ud;
        }
        return NULL;
    };
    // The next step relies on this: two translation lines fit only if the source already takes
    // three or more.
    ASSERT_GE(layout(s, 2)->m_nHeight, 3 * s->m_nCharHeight);
    // A second translation line still fits in the shared row: the other
    // pane hears nothing.
    f.m_doc->m_TranSegList.InsertBlock(tran[1], 5, CUString(" and a few more words to wrap once"));
    CUpdateData hint(2);
    // A marker value: if it is still there after the update, the source pane was not redrawn.
    s->m_rectLastUpdate.SetRect(1, 1, 2, 2);
    t->OnUpdate(NULL, 0, &hint);
    // The cached height is that of the pane's own text, not of the shared row, which the source
    // keeps taller.
    EXPECT_EQ(2 * t->m_nCharHeight, layout(t, 2)->m_nHeight);
    EXPECT_EQ(CRect(1, 1, 2, 2), s->m_rectLastUpdate);
    // Growing past the source's rows moves the rows below in both panes.
    f.m_doc->m_TranSegList.InsertBlock(tran[1], 5,
                                       CUString(" with a good deal more text, so that the translation needs five lines"));
    t->OnUpdate(NULL, 0, &hint);
    EXPECT_GT(layout(t, 2)->m_nHeight, layout(s, 2)->m_nHeight);
    EXPECT_FALSE(s->m_rectLastUpdate.IsRectEmpty());
    // The source text itself did not change, so its band starts just below that text, where the
    // row now has to grow.
    EXPECT_EQ(layout(s, 2)->m_y + layout(s, 2)->m_nHeight, s->m_rectLastUpdate.top);
    f.Paint();
    // Row 2 is as high as the taller of its two texts, so segment 3 must start at the same height
    // in both panes.
    EXPECT_EQ(layout(s, 3)->m_y, layout(t, 3)->m_y);
    f.Save("sourceview_aligned_after_edit");
}

} // namespace
