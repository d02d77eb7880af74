// The selection of a segment view: clicks, Shift+clicks, the number
// column, keys, word jumps and double clicks, and the auto-scroll that
// follows the mouse past the window's edge.
#include "source_fixture.h"

#include <gtest/gtest.h>

namespace {

using Place = std::pair<POSITION, int>;

struct Doc {
    SourceViewFixture f{420, 260, false};
    POSITION one, two, bold, twoEnd, three, four;
    Doc()
    {
        one = f.AddText(1, u"one two three");
        two = f.AddText(2, u"alpha ");
        f.AddTag(2, 0x1000, "<b>");
        bold = f.AddText(2, u"beta", false, 0x1000);
        f.AddTag(2, 0x1000 | SEG_CLOSING, "</b>");
        twoEnd = f.AddText(2, u" gamma");
        three = f.AddText(3, u"one two, three");
        four = f.AddText(4, u"The end.");
        f.Open();
        v()->SetFocus();
        f.Paint();
    }
    CSourceView* v() { return f.m_pSource; }
    Place Anchor() { return {v()->m_posSelStart, v()->m_nSelStart}; }
    Place End() { return {v()->m_posSelEnd, v()->m_nSelEnd}; }
    Place Caret() { return {v()->m_posCaret, v()->m_nCaretOffset}; }
    // The middle of the row of character offset of element pos.
    CPoint At(POSITION pos, int offset)
    {
        const CPoint pt = v()->GetTextPos(pos, offset, 0);
        return CPoint(pt.x + 1, pt.y + v()->m_nLineHeight / 2);
    }
    void Press(CPoint pt, UINT flags = MK_LBUTTON)
    {
        v()->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
    }
    void Move(CPoint pt) { v()->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y)); }
    void Release(CPoint pt) { v()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y)); }
};

TEST(SourceViewSelection, ClickStartsAnEmptySelectionAndShiftClickExtendsFromTheAnchor)
{
    Doc d;
    d.f.Click(d.v(), d.At(d.one, 4));
    EXPECT_EQ(Place(d.one, 4), d.Anchor());
    EXPECT_EQ(nullptr, d.v()->m_posSelEnd); // nothing selected yet
    EXPECT_TRUE(d.v()->IsSelectionEmpty());

    // Shift+click: from the anchor to the click.
    d.Press(d.At(d.three, 3), MK_LBUTTON | MK_SHIFT);
    d.Release(d.At(d.three, 3));
    EXPECT_EQ(Place(d.one, 4), d.Anchor());
    EXPECT_EQ(Place(d.three, 3), d.End());
    long first = 0, last = 0;
    d.v()->GetSelection(first, last);
    EXPECT_EQ(1, first);
    EXPECT_EQ(3, last);

    // A plain click drops it and starts again.
    d.f.Click(d.v(), d.At(d.four, 2));
    EXPECT_EQ(Place(d.four, 2), d.Anchor());
    EXPECT_EQ(nullptr, d.v()->m_posSelEnd);

    // Without an anchor, Shift+click extends from where the caret was.
    d.v()->ClearSelection(0);
    d.Press(d.At(d.one, 8), MK_LBUTTON | MK_SHIFT);
    d.Release(d.At(d.one, 8));
    EXPECT_EQ(Place(d.four, 2), d.Anchor());
    EXPECT_EQ(Place(d.one, 8), d.End());

    // Inside one element the segment range is the caret's segment twice.
    d.f.Drag(d.v(), d.At(d.three, 0), d.At(d.three, 3));
    d.v()->GetSelection(first, last);
    EXPECT_EQ(3, first);
    EXPECT_EQ(3, last);
}

TEST(SourceViewSelection, NumberColumnSelectsWholeSegmentsAndSingleSegmentModeHasNone)
{
    Doc d;
    const CPoint cell2(10, d.At(d.two, 0).y);
    d.f.Click(d.v(), cell2);
    EXPECT_EQ(Place(d.two, 0), d.Anchor());
    EXPECT_EQ(Place(d.twoEnd, 6), d.End()); // the end of its last text item
    EXPECT_TRUE(d.v()->m_bNumberSelect);

    // Dragging down the column extends by whole segments (a press inside
    // the selection would drag it away: start from a plain click).
    d.f.Click(d.v(), d.At(d.one, 0));
    d.Press(cell2);
    d.Move(CPoint(10, d.At(d.three, 0).y));
    d.Move(CPoint(10, d.At(d.four, 0).y));
    d.Release(CPoint(10, d.At(d.four, 0).y));
    EXPECT_EQ(Place(d.two, 0), d.Anchor());
    EXPECT_EQ(Place(d.four, 8), d.End());
    d.f.Save("sourceview_number_column_selection");

    // Shift+click on a segment above: from the end of the anchor's segment
    // back to the start of the clicked one.
    d.Press(CPoint(10, d.At(d.one, 0).y), MK_LBUTTON | MK_SHIFT);
    d.Release(CPoint(10, d.At(d.one, 0).y));
    EXPECT_EQ(Place(d.twoEnd, 6), d.Anchor());
    EXPECT_EQ(Place(d.one, 0), d.End());

    // In single-segment mode the left edge is text, not numbers.
    d.v()->m_bSingleSegment = TRUE;
    d.f.Click(d.v(), CPoint(10, 5));
    EXPECT_FALSE(d.v()->m_bNumberSelect);
}

TEST(SourceViewSelection, ShiftKeysExtendAndPlainArrowsLeaveTheSelectionAtItsEnds)
{
    Doc d;
    CSourceView* v = d.v();
    d.f.Click(v, d.At(d.one, 4));
    for (int i = 0; i < 3; i++)
        d.f.Key(v, VK_RIGHT, false, true);
    EXPECT_EQ(Place(d.one, 4), d.Anchor());
    EXPECT_EQ(Place(d.one, 7), d.End());
    d.f.Key(v, VK_DOWN, false, true); // across segments
    EXPECT_EQ(2, v->GetSegList().GetAt(v->m_posSelEnd).m_nSegNum);

    // Left without Shift: the caret goes to the selection's start, not one
    // character back, and the selection is gone.
    d.f.Key(v, VK_LEFT);
    EXPECT_EQ(Place(d.one, 4), d.Caret());
    EXPECT_EQ(nullptr, v->m_posSelStart);

    // Right without Shift after a backward selection: its (later) end.
    d.f.Click(v, d.At(d.one, 8));
    d.f.Key(v, VK_LEFT, false, true);
    d.f.Key(v, VK_LEFT, false, true);
    EXPECT_EQ(Place(d.one, 6), d.End());
    d.f.Key(v, VK_RIGHT);
    EXPECT_EQ(Place(d.one, 8), d.Caret());

    // Other keys leave the selection alone.
    d.f.Click(v, d.At(d.one, 0));
    d.f.Key(v, VK_RIGHT, false, true);
    v->OnShiftSelectAfter('A');
    EXPECT_EQ(Place(d.one, 1), d.End());
}

TEST(SourceViewSelection, WordJumpsAndDoubleClicks)
{
    Doc d;
    CSourceView* v = d.v();
    // "one two three": where Ctrl+Right and Ctrl+Left land.
    struct Case {
        int from;
        bool forward;
        int to;
    };
    const Case cases[] = {
        {1, true, 4},   // from inside a word: the start of the next word
        {3, true, 8},   // directly before a space: the next word is skipped
        {4, false, 0},  // from a word's start: the start of the word before
        {6, false, 4},  // from inside a word: its start
        {13, false, 8}, // from the end: the start of the last word
    };
    for (const Case& c : cases) {
        const int n = v->FindJumpWord(1, d.one, c.from, c.forward);
        EXPECT_EQ(c.to, c.forward ? c.from + n : c.from - n) << "from " << c.from;
    }
    EXPECT_EQ(1, v->FindJumpWord(0, d.one, 2, 1)); // a character stop
    EXPECT_EQ(1, v->FindJumpWord(1, d.one, -1, 1));

    // Ctrl+Right from the keyboard uses the same jumps.
    d.f.Click(v, d.At(d.one, 1));
    d.f.Key(v, VK_RIGHT, true);
    EXPECT_EQ(Place(d.one, 4), d.Caret());

    // A double click selects the word; the comma only when asked for.
    auto dblClick = [&](POSITION pos, int offset) {
        const CPoint pt = d.At(pos, offset);
        d.Press(pt);
        d.Release(pt);
        v->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    };
    dblClick(d.three, 5);
    EXPECT_EQ(Place(d.three, 4), d.Anchor());
    EXPECT_EQ(Place(d.three, 7), d.End());
    EXPECT_EQ(Place(d.three, 7), d.Caret());
    EXPECT_TRUE(v->m_bWordSelected);
    d.Move(d.At(d.four, 2)); // mouse moves change nothing until the button goes up
    EXPECT_EQ(Place(d.three, 7), d.End());
    d.Release(d.At(d.four, 2));
    EXPECT_FALSE(v->m_bWordSelected);

    d.f.m_doc->m_bDblClkIncPunct = 1;
    dblClick(d.three, 5);
    EXPECT_EQ(Place(d.three, 4), d.Anchor());
    EXPECT_EQ(Place(d.three, 8), d.End());
}

TEST(SourceViewSelection, CaretOnASegmentLandsOnItsFirstTextItem)
{
    Doc d;
    CSourceView* v = d.v();
    v->SetCaretSegment(3, 1);
    EXPECT_EQ(Place(d.three, 0), d.Caret());
    v->SetCaretSegment(2, 0); // backward: the first text item, not the last met
    EXPECT_EQ(Place(d.two, 0), d.Caret());
    v->SetCaretSegment(4, 0);
    EXPECT_EQ(Place(d.four, 0), d.Caret());
    EXPECT_TRUE(v->IsVisible(4));
    EXPECT_FALSE(v->IsVisible(9));
}

TEST(SourceViewSelection, NormalizingOrdersTheEndsAndDropsAnEndNotInTheList)
{
    Doc d;
    CSourceView* v = d.v();
    POSITION a = d.three, b = d.one;
    int na = 2, nb = 5;
    v->NormalizeSelection(a, b, na, nb);
    EXPECT_EQ(Place(d.one, 5), Place(a, na));
    EXPECT_EQ(Place(d.three, 2), Place(b, nb));
    a = b = d.two;
    na = 4;
    nb = 1;
    v->NormalizeSelection(a, b, na, nb);
    EXPECT_EQ(1, na);
    EXPECT_EQ(4, nb);
    // An element of another list is not found: the selection is dropped.
    CUndoSegList other;
    CSegment stray;
    POSITION gone = other.AddTail(stray);
    a = d.one;
    b = gone;
    v->NormalizeSelection(a, b, na, nb);
    EXPECT_EQ(nullptr, a);
    EXPECT_EQ(nullptr, b);
}

TEST(SourceViewSelection, DraggingPastTheEdgeScrollsAndExtendsEachTick)
{
    SourceViewFixture f(300, 120, false);
    for (int n = 1; n <= 30; n++)
        f.AddText(n, u"Segment text");
    f.Open();
    CSourceView* v = f.m_pSource;
    v->SetFocus();
    f.Paint();
    const POSITION first = v->GetSegList().GetHeadPosition();
    const CPoint start = v->GetTextPos(first, 3, 0);
    v->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(start.x, start.y + 4));
    CRect client;
    v->GetClientRect(client);

    // Below the window: the down timer runs.
    v->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, client.bottom + 20));
    EXPECT_EQ(2u, v->m_nScrollTimer);
    EXPECT_EQ(2, v->m_nScrollDir);
    // The test gives the ticks itself: the window's own timer, which fires
    // whenever painting takes longer than its period, is stopped.
    v->KillTimer(2);
    const int top = v->GetScrollPos(SB_VERT);
    v->SendMessage(WM_TIMER, 2, 0);
    f.Paint();
    v->SendMessage(WM_TIMER, 2, 0);
    f.Paint();
    EXPECT_EQ(top + 2, v->GetScrollPos(SB_VERT));
    const int endSeg = v->GetSegList().GetAt(v->m_posSelEnd).m_nSegNum;
    EXPECT_GE(endSeg, v->m_nLastDrawn - 1); // the selection follows to the bottom row
    EXPECT_EQ(first, v->m_posSelStart);
    f.Save("sourceview_autoscroll_selection");

    // Above it: the up timer replaces the down one and scrolls back.
    v->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, -15));
    EXPECT_EQ(1u, v->m_nScrollTimer);
    v->KillTimer(1);
    v->SendMessage(WM_TIMER, 1, 0);
    f.Paint();
    EXPECT_EQ(top + 1, v->GetScrollPos(SB_VERT));
    EXPECT_EQ(v->GetScrollPos(SB_VERT), v->GetSegList().GetAt(v->m_posSelEnd).m_nSegNum);

    // Back inside, or the button up: no timer.
    v->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 40));
    EXPECT_EQ(0u, v->m_nScrollTimer);
    v->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, client.bottom + 5));
    v->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, client.bottom + 5));
    EXPECT_EQ(0u, v->m_nScrollTimer);
    EXPECT_FALSE(v->m_bMouseSelect);
    // A tick after the button went up does nothing.
    const int after = v->GetScrollPos(SB_VERT);
    v->SendMessage(WM_TIMER, 2, 0);
    EXPECT_EQ(after, v->GetScrollPos(SB_VERT));
}

} // namespace

namespace {

TEST(SourceViewSelection, FormatPaintModeKeepsShiftKeysFromSelectingInTheSource)
{
    Doc d;
    CSourceView* v = d.v();
    d.f.Click(v, d.At(d.one, 2));
    d.f.m_doc->m_bFmtPaintMode = TRUE;
    d.f.m_doc->m_posFmtPaintStart = d.one;
    d.f.m_doc->m_posFmtPaintEnd = d.one;
    d.f.Key(v, VK_RIGHT, false, true);
    EXPECT_TRUE(v->IsSelectionEmpty());
    d.f.m_doc->m_bFmtPaintMode = FALSE;
    d.f.Key(v, VK_RIGHT, false, true);
    EXPECT_FALSE(v->IsSelectionEmpty());
}

TEST(SourceViewSelection, ShowSelectionBringsItsLineIntoALongSegmentsWindow)
{
    SourceViewFixture f(220, 60, false);
    std::u16string words;
    for (int i = 0; i < 40; i++)
        words += u"word" + std::u16string(1, (char16_t)(u'a' + i % 26)) + u" ";
    const POSITION pos = f.AddText(1, words);
    f.Open();
    CSourceView* v = f.m_pSource;
    ASSERT_TRUE(v->m_bLineScroll);
    const int firstLine = v->m_nFirstLine;
    const int offset = (int)words.size() - 6;
    v->SetSelection(pos, pos, offset, offset + 5);
    const int line = v->GetLineInSeg(pos, offset);
    v->ShowSelection();
    f.Paint();
    EXPECT_GT(line, firstLine + 2);
    EXPECT_EQ(line, v->m_nFirstLine);
    // A selection already in view moves nothing.
    v->SetSelection(pos, pos, offset + 1, offset + 3);
    v->ShowSelection();
    EXPECT_EQ(line, v->m_nFirstLine);
}

} // namespace
