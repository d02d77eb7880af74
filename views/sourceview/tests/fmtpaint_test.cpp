// The format-paint selection: clicks choose the group of tags around the
// text, a second click the enclosing group; the next group is searched
// through the list with a wrap-around and a message when there is none.
#include "source_fixture.h"

#include <gtest/gtest.h>

namespace {

POSITION AddTag(CUndoSegList& list, int nSeg, DWORD flags, LONG id, const char* markup)
{
    CSegment item;
    item.m_nSegNum = nSeg;
    item.m_dwFlags = flags;
    item.m_nTagId = id;
    item.m_strText = CUString(markup);
    return list.AddTail(item);
}

struct Painted {
    SourceViewFixture f{360, 200, false};
    POSITION italicOpen, boldOpen, bold, boldClose, italicClose, image, plain;
    Painted()
    {
        CUndoSegList& list = f.m_doc->m_SourceSegList;
        f.AddText(1, u"Plain ");
        italicOpen = AddTag(list, 1, 0x1000, 2, "<i>");
        f.AddText(1, u"italic ");
        boldOpen = AddTag(list, 1, 0x400, 1, "<b>");
        bold = f.AddText(1, u"bold", false, 0x1400);
        boldClose = AddTag(list, 1, 0x400 | SEG_CLOSING, 1, "</b>");
        italicClose = AddTag(list, 1, 0x1000 | SEG_CLOSING, 2, "</i>");
        plain = f.AddText(2, u"No tags here ");
        image = AddTag(list, 2, SEG_STANDALONE, 3, "<img/>");
        f.AddText(2, u" after");
        f.Open();
        f.m_doc->m_bFmtPaintMode = TRUE;
    }
    CPoint At(POSITION pos, int offset)
    {
        const CPoint pt = f.m_pSource->GetTextPos(pos, offset, 0);
        return CPoint(pt.x + 1, pt.y + 4);
    }
    std::pair<POSITION, POSITION> Range() { return {f.m_doc->m_posFmtPaintStart, f.m_doc->m_posFmtPaintEnd}; }
};

using Range = std::pair<POSITION, POSITION>;

TEST(FormatPaint, ClicksSelectTheGroupAroundTheTextAndThenTheEnclosingOne)
{
    Painted p;
    p.f.Click(p.f.m_pSource, p.At(p.bold, 2));
    EXPECT_EQ(Range(p.boldOpen, p.boldClose), p.Range());
    p.f.Click(p.f.m_pSource, p.At(p.bold, 2));
    EXPECT_EQ(Range(p.italicOpen, p.italicClose), p.Range());
    p.f.Save("sourceview_format_paint");
    // No group around plain text: nothing is selected.
    p.f.Click(p.f.m_pSource, p.At(p.plain, 3));
    EXPECT_EQ(Range(NULL, NULL), p.Range());
    // A stand-alone tag alone.
    CPoint tl, br;
    p.f.m_pSource->GetBothSegPositions(p.image, &tl, &br);
    p.f.Click(p.f.m_pSource, CPoint((tl.x + br.x) / 2, tl.y + 4));
    EXPECT_EQ(Range(p.image, p.image), p.Range());
    // With the mode off a click only places the caret.
    p.f.m_doc->m_bFmtPaintMode = FALSE;
    p.f.Click(p.f.m_pSource, p.At(p.bold, 1));
    EXPECT_EQ(Range(p.image, p.image), p.Range());
    EXPECT_EQ(p.bold, p.f.m_pSource->m_posCaret);
}

TEST(FormatPaint, NextGroupGoesInwardsThenOnAndReportsWhenNoneIsLeft)
{
    Painted p;
    p.f.m_doc->m_bNextFmtPaintReq = 0;
    CSourceView* v = p.f.m_pSource;
    v->NextPaintSel(TRUE);
    EXPECT_EQ(Range(p.italicOpen, p.italicClose), p.Range());
    v->NextPaintSel(TRUE);
    EXPECT_EQ(Range(p.boldOpen, p.boldClose), p.Range());
    v->NextPaintSel(TRUE);
    EXPECT_EQ(Range(p.image, p.image), p.Range());
    // Only segments whose records ask for format painting, when required.
    p.f.m_doc->m_bNextFmtPaintReq = 1;
    p.f.m_doc->m_posFmtPaintStart = p.f.m_doc->m_posFmtPaintEnd = NULL;
    v->NextPaintSel(TRUE);
    EXPECT_EQ(Range(NULL, NULL), p.Range());
    ASSERT_FALSE(p.f.m_boxes.Boxes().empty());
    EXPECT_EQ("No segments require format painting.", p.f.m_boxes.Boxes().back().text);
}

} // namespace
