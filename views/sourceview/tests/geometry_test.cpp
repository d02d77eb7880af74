// Caret and selection geometry over the cached layouts: points of
// offsets, lines of characters, boxes of elements, nesting depths.
#include "source_fixture.h"

#include "../src/segment_tips.h"
#include "ui_environment.h"

#include <gtest/gtest.h>

namespace {

// Appends at the tail, so a test has to add tags and texts in document order. Each tag gets the
// same markup; only the flags and the id tell an opening tag from its closing one.
POSITION AddTag(CUndoSegList& list, int nSeg, DWORD flags, LONG id)
{
    CSegment item;
    item.m_nSegNum = nSeg;
    item.m_dwFlags = flags;
    item.m_nTagId = id;
    item.m_strText = CUString("<g>");
    return list.AddTail(item);
}

TEST(SourceViewGeometry, PointsLinesAndBoxesOfElements)
{
    SourceViewFixture f(220, 100, false);
    const POSITION first = f.AddText(1, u"A first segment that wraps onto a second line here.");
    for (int n = 2; n <= 30; n++)
        f.AddText(n, u"more");
    const POSITION last = f.m_doc->m_SourceSegList.GetTailPosition();
    f.Open();
    CSourceView* v = f.m_pSource;
    // The number of characters in the first text. Offset 51, behind the full stop, still has a
    // point, while 52 yields (-1, -1).
    const int len = 51;
    const CPoint end = v->GetTextPos(first, len, 1);
    EXPECT_GT(end.y, v->GetTextPos(first, 0, 0).y); // on a later line
    EXPECT_EQ(CPoint(-1, -1), v->GetTextPos(first, len + 1, 0));
    EXPECT_EQ(CPoint(-1, -1), v->GetTextPos(last, 0, 0)); // not laid out
    v->m_bCaretTrailing = FALSE;
    EXPECT_EQ(1, v->GetLineInSeg(first, 0));
    const int lines = (int)v->GetLayoutCache().GetHead().m_pLines->GetCount();
    ASSERT_GT(lines, 1);
    EXPECT_EQ(lines, v->GetLineInSeg(first, len - 2)); // the last line
    // Lines count from 1, so 0 is free to mean no line: for an element outside the layout and for
    // a NULL position alike.
    EXPECT_EQ(0, v->GetLineInSeg(last, 0));
    EXPECT_EQ(0, v->GetLineInSeg(NULL, 0));

    CPoint tl, br;
    v->GetBothSegPositions(last, &tl, &br);
    CRect client;
    v->GetClientRect(client);
    EXPECT_EQ(CPoint(0, client.bottom + 2 * v->m_nLineHeight), tl);
    v->DoVScroll(SB_PAGEDOWN);
    f.Paint();
    v->GetBothSegPositions(first, &tl, &br);
    EXPECT_EQ(CPoint(0, -2 * v->m_nLineHeight), tl);
}

TEST(SourceViewGeometry, GenericTagsCountByTheirIds)
{
    SourceViewFixture f(220, 100, false);
    CUndoSegList& list = f.m_doc->m_SourceSegList;
    struct Case {
        LONG id;
        // One tag pair encloses each text, yet id 5 counts as five levels, while 12 and 0 count as
        // one.
        int depth;
    } cases[] = {{12, 1}, {5, 5}, {0, 1}};
    int n = 1;
    std::vector<POSITION> texts;
    for (const Case& c : cases) {
        AddTag(list, n, 0, c.id);
        texts.push_back(f.AddText(n, u"x"));
        AddTag(list, n, SEG_CLOSING, c.id);
        n++;
    }
    f.Open();
    for (size_t i = 0; i < texts.size(); i++)
        EXPECT_EQ(cases[i].depth, f.m_pSource->GetGenericDepthForPos(texts[i])) << cases[i].id;
}

TEST(SourceViewGeometry, ClicksPreferTheNearestLine)
{
    SourceViewFixture f(220, 100, false);
    const POSITION first = f.AddText(1, u"Short line one wraps over to line two");
    f.Open();
    CSourceView* v = f.m_pSource;
    const CPoint lineOne = v->GetTextPos(first, 0, 0);
    // Far right of line one, nearer horizontally to nothing on line two:
    // the caret stays on line one.
    v->CScribeView::SelectPoint(CPoint(215, lineOne.y + 2), 0, 0, 0);
    // A trailing caret belongs to the character before its offset. Without taking one off, a caret
    // at the wrapped end of line one would be looked up by the first character of line two.
    EXPECT_EQ(1, v->GetLineInSeg(first, v->m_nCaretOffset - (v->m_bCaretTrailing ? 1 : 0)));
}

TEST(SegmentTips, TheViewTimerRebuildsTheTips)
{
    SourceViewFixture f(220, 100, false);
    f.AddTag(1, SEG_STANDALONE, "<x ts=\"Picture\"/>");
    f.AddText(1, u"text");
    f.Open();
    EXPECT_TRUE(TipTools(f.m_pSource).empty());
    // The tip list is still empty right after opening, so events have to run long enough for the
    // timer to fire.
    uitest::ProcessEvents(700);
    ASSERT_EQ(1u, TipTools(f.m_pSource).size());
    EXPECT_EQ("Picture", TipTools(f.m_pSource)[0].text);
}

} // namespace
