// Painting states and small reactions: an empty document, number-cell
// hints, the content discarded, the wheel, keys that move nothing.
#include "source_fixture.h"

#include "document/updatedata.h"
#include "ui_environment.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(SourceViewUpdates, ADocumentNotReadyShowsTheWorkspaceAndNoScrollRange)
{
    SourceViewFixture f(200, 120, false);
    f.AddText(1, u"text");
    f.Open();
    // Cleared after Open, because Open sets the flag.
    f.m_doc->m_bDocReady = 0;
    f.m_pSource->Invalidate(TRUE);
    f.Paint();
    // Starting from -1 shows that the zeros checked below were really written by the call.
    int nMin = -1, nMax = -1;
    f.m_pSource->GetScrollRange(SB_VERT, &nMin, &nMax);
    EXPECT_EQ(0, nMin);
    EXPECT_EQ(0, nMax);
    const QImage image = uitest::Widget(f.m_pSource->m_hWnd)->grab().toImage();
    const COLORREF workspace = ::GetSysColor(COLOR_APPWORKSPACE);
    // The middle of the 200 by 120 pane, away from borders and the scroll bar.
    const QRgb pixel = image.pixel(100, 60);
    // & binds tighter than |, so the pixel is first cut to its colour and then made opaque, as
    // qRgb values are.
    EXPECT_EQ(qRgb(GetRValue(workspace), GetGValue(workspace), GetBValue(workspace)), pixel & 0xFFFFFF | 0xFF000000);
}

TEST(SourceViewUpdates, DiscardedContentResetsTheViewState)
{
    SourceViewFixture f(200, 120, false);
    f.AddText(1, u"text");
    f.AddText(2, u"more");
    f.Open();
    CSourceView* v = f.m_pSource;
    v->SetFocus();
    f.Paint();
    // Without a caret to begin with, the NULL check after OnDelete would prove nothing.
    ASSERT_NE(nullptr, v->m_posCaret);
    v->OnDelete();
    EXPECT_EQ(nullptr, v->m_posCaret);
    EXPECT_EQ(nullptr, v->m_posTop);
    EXPECT_EQ(-1, v->m_nTopSegment);
    EXPECT_EQ(0, v->m_nFirstLine);
    EXPECT_TRUE(v->GetLayoutCache().IsEmpty());
}

TEST(SourceViewUpdates, WheelMovesOneSegmentOrOnePageAndIgnoresModifiersAlone)
{
    SourceViewFixture f(260, 120, false);
    for (int n = 1; n <= 40; n++)
        f.AddText(n, u"Segment");
    f.Open();
    CSourceView* v = f.m_pSource;
    // The delta of -360 is three notches of 120, yet the position goes from 1 to 2 only.
    v->OnMouseWheel(0, -360, CPoint(10, 10)); // several notches: one step
    f.Paint();
    EXPECT_EQ(2, v->GetScrollPos(SB_VERT));
    v->OnMouseWheel(MK_SHIFT, -120, CPoint(10, 10));
    f.Paint();
    // More than 3 rules out a single step from 2, so Shift must have moved by a page.
    EXPECT_GT(v->GetScrollPos(SB_VERT), 3);
    // A delta of 0 must not scroll; otherwise the page up that follows would not end at 2 again.
    v->OnMouseWheel(0, 0, CPoint(10, 10));
    v->OnMouseWheel(MK_SHIFT, 120, CPoint(10, 10));
    f.Paint();
    EXPECT_EQ(2, v->GetScrollPos(SB_VERT));

    // Shift or Ctrl alone leaves the caret; a typed character beeps and
    // changes nothing in the read-only source.
    v->SetFocus();
    f.Paint();
    // Focus comes first, since the caret position taken here is used at the end to read the item's
    // text.
    const POSITION caret = v->m_posCaret;
    const int offset = v->m_nCaretOffset;
    f.Key(v, VK_SHIFT);
    f.Key(v, VK_CONTROL);
    v->SendMessage(WM_CHAR, 'x', 1);
    EXPECT_EQ(caret, v->m_posCaret);
    EXPECT_EQ(offset, v->m_nCaretOffset);
    EXPECT_EQ("Segment", std::string(CString(v->GetSegList().GetAt(caret).m_strText)));
}

TEST(SourceViewUpdates, LineModeNumbersShowTheFirstLine)
{
    SourceViewFixture f(200, 80, false);
    std::u16string longText;
    for (int i = 0; i < 30; i++)
        longText += u"word ";
    f.AddText(1, longText);
    f.AddText(2, u"after");
    f.Open();
    CSourceView* v = f.m_pSource;
    ASSERT_TRUE(v->m_bLineScroll);
    // Two steps without a repaint between them must both count, taking the first line from 1 to 3.
    v->DoVScroll(SB_LINEDOWN);
    v->DoVScroll(SB_LINEDOWN);
    f.Paint();
    EXPECT_EQ(3, v->m_nFirstLine);
    f.Save("sourceview_line_mode");
    // A number-cell hint redraws the cell only: no layout is dropped.
    const int cached = (int)v->GetLayoutCache().GetCount();
    CUpdateData range(1);
    range.m_nLast = 0;
    v->OnUpdate(NULL, CSourceView::VIEW_SOURCE | HINT_SEGNUM, &range);
    EXPECT_EQ(cached, (int)v->GetLayoutCache().GetCount());
    EXPECT_EQ(3, v->m_nFirstLine);
}

} // namespace
