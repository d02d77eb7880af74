// CSourceView: the text selection. How it is kept in order, how the mouse
// makes one (characters, a double-clicked word, whole segments from the
// number column), how it follows the mouse past the window's edge, how
// Shift and the cursor keys extend it, and word and character jumps.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "views/appcolours.h"

#include <algorithm>
#include <memory>

namespace {

// The timer ids double as the direction values that SetAutoScrollTimer computes and passes to
// SetTimer, so the two must stay in step.
constexpr UINT_PTR SCROLL_UP_TIMER = 1;
constexpr UINT_PTR SCROLL_DOWN_TIMER = 2;
constexpr UINT SCROLL_PERIOD = 250;
// Pixels inside the window's edge where a drag already scrolls.
constexpr int DRAG_SCROLL_MARGIN = 10;

bool IsTextItem(DWORD flags)
{
    // Bit 0x20 must be set and bit 0x20000000 clear: 0x21 passes, 0x20000020 does not.
    return (flags & 0x20000020) == 0x20;
}

bool IsStandAlone(DWORD flags)
{
    // The same pattern with 0x40000000 as the required bit; 0x20000000 again rules the item out.
    return (flags & 0x60000000) == 0x40000000;
}

bool ShiftDown()
{
    // The high bit means the key is down; the low bit is just the toggle state.
    return (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// The characters that end a word for jumps, double clicks and the
// whole-word find.
bool IsWordSeparator(WCHAR c)
{
    // The apostrophe is not in the list, so "don't" stays one word, while hyphen and underscore
    // split. The loop stops at the terminator, so a zero character is no separator.
    static const char16_t separators[] = u" \t\u00A0`\u00AC\u00A6!\"\u00A3$%^&*()_-+{}[]:;@~#<,>.?/|\\";
    for (const char16_t* p = separators; *p != 0; p++)
        if (*p == c)
            return true;
    return false;
}

// Punctuation a double click takes along when the document asks for it.
bool IsPunctuation(WCHAR c)
{
    static const char16_t punct[] = u".,;:)(}{][?!$\"/\\|<>\u201C\u201D";
    for (const char16_t* p = punct; *p != 0; p++)
        if (*p == c)
            return true;
    return false;
}

// The keys on which the Shift selection handlers act; for others both return at once.
bool IsNavigationKey(UINT nChar)
{
    switch (nChar) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

// Two walkers leave the start in opposite directions, so the cost follows the distance between the
// ends and not the list's length. The caller's variables are changed in place; if either end is
// NULL they stay untouched.
void CSourceView::NormalizeSelection(POSITION& start, POSITION& end, int& startOffset, int& endOffset)
{
    if (start == NULL || end == NULL)
        return;
    // Within one item the offsets alone decide the order.
    if (start == end) {
        if (endOffset < startOffset)
            std::swap(startOffset, endOffset);
        return;
    }
    CUndoSegList& list = GetSegList();
    POSITION forward = start, backward = start;
    list.GetNext(forward);
    list.GetPrev(backward);
    for (;;) {
        if (forward == NULL && backward == NULL) {
            // The end is not in the list any more.
            start = end = NULL;
            startOffset = endOffset = 0;
            return;
        }
        if (forward == end)
            return;
        if (backward == end) {
            // Positions and offsets are swapped together, so an offset stays with its item: start
            // 9/3 and end 4/7 become 4/7 and 9/3.
            std::swap(start, end);
            std::swap(startOffset, endOffset);
            return;
        }
        // A walker that has run off the list stays NULL and cannot match, since end is not NULL
        // here.
        if (forward != NULL)
            list.GetNext(forward);
        if (backward != NULL)
            list.GetPrev(backward);
    }
}

// Stores the ends as given, without ordering or drawing them. Callers redraw with InvertSelection,
// which also derives the segment range from the ends.
void CSourceView::SetSelection(POSITION start, POSITION end, int startOffset, int endOffset)
{
    m_posSelStart = start;
    m_posSelEnd = end;
    m_nSelStart = startOffset;
    m_nSelEnd = endOffset;
}

void CSourceView::GetSelection(POSITION& start, POSITION& end, int& startOffset, int& endOffset)
{
    start = m_posSelStart;
    end = m_posSelEnd;
    startOffset = m_nSelStart;
    endOffset = m_nSelEnd;
}

void CSourceView::SetSelection(long first, long last)
{
    m_nSelFirstSeg = first;
    m_nSelLastSeg = last;
}

// A selection inside one item, or none, reports the caret's segment for both numbers, or 0 without
// a caret. Otherwise the range is the stored one, which is as current as the last InvertSelection.
void CSourceView::GetSelection(long& first, long& last)
{
    if (IsSelectionEmpty() || m_posSelStart == m_posSelEnd) {
        first = last = m_posCaret != NULL ? GetSegList().GetAt(m_posCaret).m_nSegNum : 0;
        return;
    }
    first = m_nSelFirstSeg;
    last = m_nSelLastSeg;
}

BOOL CSourceView::IsSelectionEmpty()
{
    // A start without an end counts as empty, which is the state right after a plain mouse press.
    return m_posSelStart == NULL || m_posSelEnd == NULL || (m_posSelStart == m_posSelEnd && m_nSelStart == m_nSelEnd);
}

// Needs both ends and a window; without them neither the drawing nor the stored segment range
// changes. It therefore has to run before the ends are cleared, if the highlight is to go.
void CSourceView::InvertSelection(int bClear)
{
    if (m_posSelStart == NULL || m_posSelEnd == NULL || GetSafeHwnd() == NULL)
        return;
    // The segment-number range of the selection follows its ends.
    CUndoSegList& list = GetSegList();
    const long a = list.GetAt(m_posSelStart).m_nSegNum, b = list.GetAt(m_posSelEnd).m_nSegNum;
    // The ends may stand in either order here, hence the minimum and maximum: a drag from segment
    // 8 up to 5 stores 5 and 8.
    m_nSelFirstSeg = bClear ? 0 : std::min(a, b);
    m_nSelLastSeg = bClear ? 0 : std::max(a, b);
    CClientDC dc(this);
    OnPrepareDC(&dc);
    CPalette* pOldPalette = NULL;
    if (CPalette* pPalette = GetAppPalette()) {
        pOldPalette = dc.SelectPalette(pPalette, FALSE);
        dc.RealizePalette();
    }
    InvertText(&dc, m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd, bClear);
    // The old palette goes back before the device context is destroyed at the end of the scope.
    if (pOldPalette != NULL)
        dc.SelectPalette(pOldPalette, FALSE);
}

// Forgets the drag ends and the remembered caret as well as the selection, and repaints the window
// if something was selected. ClearSelection is the lighter variant without a repaint.
void CSourceView::RemoveSelections(int bResetCaret)
{
    // Read before the fields are reset, since the answer depends on them.
    const BOOL bHadSelection = !IsSelectionEmpty();
    m_posSelStart = m_posSelEnd = NULL;
    m_nSelStart = m_nSelEnd = 0;
    m_posDragStart = m_posDragEnd = NULL;
    m_nDragStartOffset = m_nDragEndOffset = 0;
    m_posPrevCaret = NULL;
    m_nPrevCaretOffset = 0;
    m_posTop = NULL;
    m_nSelFirstSeg = m_nSelLastSeg = 0;
    if (bResetCaret) {
        m_posCaret = NULL;
        m_nCaretOffset = 0;
        OnSetCaret(0);
    }
    if (bHadSelection && GetSafeHwnd() != NULL)
        Invalidate(TRUE);
}

void CSourceView::ClearSelection(int bMoveCaret)
{
    // Hit-tests a point just below the top edge, which moves the caret into the text shown there.
    if (bMoveCaret)
        SelectPoint(CPoint(m_bSingleSegment ? 50 : 100, 5), 1, 0, 0);
    m_ptSelStart = m_ptSelEnd = CPoint(0, 0);
    m_posSelStart = m_posSelEnd = NULL;
    m_nSelStart = m_nSelEnd = 0;
    m_nSelFirstSeg = m_nSelLastSeg = 0;
}

// Outside format-paint mode there is no limit. Within it the caret must stand in the paragraph or
// the segment where the paint starts; without a start, an editable place or a caret the answer is
// FALSE.
BOOL CSourceView::FmtPaintAllowsClick()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !pDoc->m_bFmtPaintMode)
        return TRUE;
    if (pDoc->m_posFmtPaintStart == NULL || !CanEditCurrent() || m_posCaret == NULL)
        return FALSE;
    // The paint start belongs to the source list and the caret to this view's list, so their
    // positions cannot be compared; paragraph and segment numbers can.
    const CSegment& paint = pDoc->m_SourceSegList.GetAt(pDoc->m_posFmtPaintStart);
    const CSegment& caret = GetSegList().GetAt(m_posCaret);
    return caret.m_nPara == paint.m_nPara || caret.m_nSegNum == paint.m_nSegNum;
}

// Used while a selection is being extended: a matching segment number is not enough here, the
// paragraph must agree, and the view must be the translation.
BOOL CSourceView::FmtPaintAllowsStrict()
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !pDoc->m_bFmtPaintMode)
        return TRUE;
    if (!IsTranView() || pDoc->m_posFmtPaintStart == NULL || m_posCaret == NULL)
        return FALSE;
    const CSegment& paint = pDoc->m_SourceSegList.GetAt(pDoc->m_posFmtPaintStart);
    return GetSegList().GetAt(m_posCaret).m_nPara == paint.m_nPara && CanEditCurrent();
}

// A press first decides between dragging the existing selection and starting a new one. A new one
// then goes by whole segments from the number column or by characters elsewhere, and
// OnMouseMoveSelect extends it until the button is released.
void CSourceView::OnLButtonDownSelect(UINT nFlags, CPoint point, int bNoDrag)
{
    // A press during a running selection would move its anchor.
    if (m_bMouseSelect)
        return;
    // Where the caret was before the click (the hit test below moves it).
    const CPoint ptBefore = m_ptCaret;
    const POSITION posBefore = m_posCaret;
    const int nBefore = m_nCaretOffset;
    // bNoDrag is set on the repeated call below; without it, the same point in the selection would
    // start the drag again.
    if (!bNoDrag && IsPointInSel(point)) {
        OnDragDrop();
        if (!m_bDragVisited) {
            // The drag never reached a window of ours: it was a click.
            OnLButtonDownSelect(nFlags, point, 1);
            // The release is replayed too, so that the capture taken by the repeated press does
            // not outlive the click.
            OnLButtonUpSelect(nFlags, point);
        }
        return;
    }
    const bool shift = (nFlags & MK_SHIFT) != 0 || ShiftDown();
    m_bNumberSelect = FALSE;
    SelectPoint(point, 1, 0, 0);
    // The highlight is removed while the ends are still known, then they are cleared.
    if (!shift) {
        InvertSelection(1);
        ClearSelection(0);
    }
    const bool inNumbers = !m_bSingleSegment && point.x < NUMBER_COLUMN_WIDTH;
    if (inNumbers)
        m_bNumberSelect = TRUE;
    // The hit test found no text, so there is nothing to anchor.
    if (m_posCaret == NULL)
        return;
    if (!FmtPaintAllowsClick()) {
        ::MessageBeep(0);
        return;
    }
    const int nSeg = GetSegList().GetAt(m_posCaret).m_nSegNum;
    if (inNumbers && m_bNumberSelect) {
        if (shift)
            ShiftSelectNum(nSeg);
        else
            SelectNum(nSeg);
        // Capture keeps mouse moves coming when the pointer leaves the window, which is what
        // starts the automatic scrolling.
        SetCapture();
        m_bMouseSelect = TRUE;
        return;
    }
    if (shift) {
        // Shift-click without a selection anchors it at the caret's place before the click. An
        // existing start is kept, so repeated Shift-clicks move just the end.
        if (m_posSelStart == NULL) {
            m_ptSelStart = ptBefore;
            m_posSelStart = posBefore;
            m_nSelStart = nBefore;
        }
    } else {
        // The end stays NULL after ClearSelection, so a click without movement selects nothing.
        m_ptSelStart = m_ptCaret;
        m_posSelStart = m_posCaret;
        m_nSelStart = m_nCaretOffset;
    }
    CK63SubstDoc* pDoc = GetSubstDoc();
    const bool paintStandAlone = pDoc != NULL && pDoc->m_posFmtPaintStart != NULL &&
                                 IsStandAlone(pDoc->m_SourceSegList.GetAt(pDoc->m_posFmtPaintStart).m_dwFlags);
    // For a stand-alone paint start the end is set at once, which gives a zero-length selection
    // with both ends present.
    if (shift || paintStandAlone) {
        // InvertSelection runs once with the old end and once with the new one, so both extents
        // are redrawn. The first call does nothing while the end is still NULL.
        if (shift)
            InvertSelection(0);
        m_ptSelEnd = m_ptCaret;
        m_posSelEnd = m_posCaret;
        m_nSelEnd = m_nCaretOffset;
        if (shift)
            InvertSelection(0);
    }
    SetCapture();
    m_bMouseSelect = TRUE;
}

void CSourceView::OnLButtonUpSelect(UINT, CPoint point)
{
    SetAutoScrollTimer(point, 0);
    // Capture is released just when this view took it for a selection.
    if (m_bMouseSelect)
        ::ReleaseCapture();
    m_bMouseSelect = FALSE;
}

void CSourceView::OnLRButtonUp(UINT nFlags, CPoint point)
{
    OnLButtonUpSelect(nFlags, point);
    // Ends the hold that a double click puts on OnMouseMoveSelect.
    m_bWordSelected = FALSE;
}

void CSourceView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CView::OnRButtonUp(nFlags, point);
}

void CSourceView::OnMouseMoveSelect(UINT, CPoint point)
{
    // After a double click the word stays selected even if the hand moves slightly before the
    // button goes up.
    if (m_bWordSelected || !m_bMouseSelect || m_posSelStart == NULL)
        return;
    // Comes before the bounds test, because a pointer outside the window is what has to start the
    // timer.
    SetAutoScrollTimer(point, 1);
    CRect client;
    GetClientRect(client);
    // Beyond the edge the timer handler extends the selection, step by step.
    if (point.y < client.top || point.y > client.bottom)
        return;
    SelectPoint(point, 1, 0, 0);
    UpdateWindow();
    const bool inNumbers = !m_bSingleSegment && point.x < NUMBER_COLUMN_WIDTH;
    // An unmoved caret needs no redraw. The number column is let through because ShiftSelectNum
    // makes its own comparison.
    if (m_posCaret == NULL || (m_posCaret == m_posSelEnd && m_nCaretOffset == m_nSelEnd && !inNumbers))
        return;
    if (!FmtPaintAllowsStrict())
        return;
    // Whole segments are extended just when the press began in the number column too; a character
    // selection that strays into it stays one.
    if (inNumbers && m_bNumberSelect) {
        ShiftSelectNum(GetSegList().GetAt(m_posCaret).m_nSegNum);
        return;
    }
    // The start remains the anchor and the end follows the mouse, so the end may come to lie
    // before the start.
    m_ptSelEnd = m_ptCaret;
    m_posSelEnd = m_posCaret;
    m_nSelEnd = m_nCaretOffset;
    InvertSelection(0);
}

BOOL CSourceView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CK63SubstDoc* pDoc = GetSubstDoc();
    // Over the text in format-paint mode the document's cursor stays.
    constexpr UINT HIT_CLIENT = 1;
    if (nHitTest == HIT_CLIENT && pDoc != NULL && pDoc->m_bFmtPaintMode)
        return FALSE;
    return CView::OnSetCursor(pWnd, nHitTest, message);
}

// Chooses the scroll direction from the pointer and keeps one timer for it; back inside the edges,
// the timer stops.
void CSourceView::SetAutoScrollTimer(CPoint point, int bEnable)
{
    auto stop = [this]() {
        if (m_nScrollTimer != 0 && GetSafeHwnd() != NULL)
            KillTimer(m_nScrollTimer);
        m_nScrollTimer = 0;
        m_nScrollDir = 0;
    };
    if (!bEnable) {
        stop();
        return;
    }
    CRect client;
    GetClientRect(client);
    // While selecting, the pointer must leave the window. During a drag a 10-pixel strip inside
    // counts as well: at height 400, y below 10 scrolls up and y above 390 scrolls down.
    const int margin = (m_bDragSource || m_bDragInside) ? DRAG_SCROLL_MARGIN : 0;
    WORD dir = 0;
    if (point.y < client.top + margin)
        dir = 1;
    else if (point.y > client.bottom - margin)
        dir = 2;
    if (dir == 0) {
        stop();
        return;
    }
    // The timer for the other direction is killed first, or both would go on firing.
    if (m_nScrollTimer != 0 && m_nScrollTimer != dir)
        stop();
    // A timer already running under this direction's id is not set again, so steady mouse moves do
    // not restart its 250 ms period.
    if (m_nScrollTimer != dir)
        m_nScrollTimer = SetTimer(dir, SCROLL_PERIOD, NULL);
    m_nScrollDir = dir;
    // The handler gets no pointer position, so the horizontal one is taken from here.
    m_ptScroll = point;
}

// One tick scrolls the group by one segment, or by one line in single-segment mode, places the
// caret at the edge and stretches the selection to it.
void CSourceView::OnAutoScrollTimer(UINT nIDEvent)
{
    // A tick that arrives after the drag or selection has ended is ignored.
    if (!(m_bDragInside || m_bDragSource || (m_bMouseSelect && m_posSelStart != NULL)))
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // The API is called directly here, so the mask must be set or no fields are filled.
    si.fMask = SIF_ALL;
    ::GetScrollInfo(m_hWnd, SB_VERT, &si);
    CRect client;
    GetClientRect(client);
    bool stepped = false;
    if (nIDEvent == SCROLL_UP_TIMER && si.nPos > si.nMin) {
        // Going up, the segment before the top one comes into view, so its height is the distance;
        // going down it is the top segment's own.
        const int dy = m_bSingleSegment ? m_nLineHeight : GetViewsSegSize(si.nPos - 1).bottom;
        // The pixels move before the positions, because ScrollViewsWindow compares the panes'
        // positions as they were.
        ScrollViewsWindow(0, dy);
        SetViewsScrollPos(SB_VERT, si.nPos - 1, TRUE);
        if (!m_bSingleSegment)
            UpdateWindow();
        // The pointer itself is outside the window, so its x is combined with the top edge to find
        // the text there.
        SelectPoint(CPoint(m_ptScroll.x, client.top), 1, 0, 0);
        if (!m_bSingleSegment)
            UpdateWindow();
        stepped = true;
    } else if (nIDEvent == SCROLL_DOWN_TIMER && si.nPos < si.nMax) {
        const int dy = m_bSingleSegment ? m_nLineHeight : GetViewsSegSize(si.nPos).bottom;
        ScrollViewsWindow(0, -dy);
        SetViewsScrollPos(SB_VERT, si.nPos + 1, TRUE);
        if (!m_bSingleSegment)
            UpdateWindow();
        // A point inside the lowest full line: with the bottom at 400 and a line height of 16, y
        // is 382.
        SelectPoint(CPoint(m_ptScroll.x, client.bottom - m_nLineHeight - 2), 1, 0, 0);
        if (!m_bSingleSegment)
            UpdateWindow();
        stepped = true;
    }
    // In the view a drag comes from, the selection is what is being dragged, so it must not follow
    // the caret.
    if (!m_bDragSource && m_posCaret != NULL && (m_posCaret != m_posSelEnd || m_nCaretOffset != m_nSelEnd) &&
        FmtPaintAllowsStrict()) {
        InvertSelection(0);
        m_ptSelEnd = m_ptCaret;
        m_posSelEnd = m_posCaret;
        m_nSelEnd = m_nCaretOffset;
        InvertSelection(0);
    }
    if (m_bSingleSegment && stepped)
        InvalidateViews(TRUE);
}

// Runs before the key moves the caret and OnShiftSelectAfter once it has moved. This half
// remembers the caret and sets the anchor; the other extends or drops the selection.
void CSourceView::OnShiftSelectBefore(UINT nChar)
{
    if (!IsNavigationKey(nChar))
        return;
    // Kept so that OnShiftSelectAfter can put the caret back when the move turns out not to be
    // allowed.
    m_posPrevCaret = m_posCaret;
    m_nPrevCaretOffset = m_nCaretOffset;
    if (!ShiftDown() || m_posCaret == NULL)
        return;
    if (!FmtPaintAllowsStrict()) {
        ::MessageBeep(0);
        return;
    }
    // The first Shift move anchors the selection at the caret; later ones find a start and keep
    // it.
    if (m_posSelStart == NULL) {
        m_ptSelStart = m_ptCaret;
        m_posSelStart = m_posCaret;
        m_nSelStart = m_nCaretOffset;
        CK63SubstDoc* pDoc = GetSubstDoc();
        if (pDoc != NULL && pDoc->m_posFmtPaintStart != NULL &&
            IsStandAlone(pDoc->m_SourceSegList.GetAt(pDoc->m_posFmtPaintStart).m_dwFlags)) {
            // As with a mouse press, a stand-alone paint start gets a zero-length selection with
            // both ends set.
            m_ptSelEnd = m_ptCaret;
            m_posSelEnd = m_posCaret;
            m_nSelEnd = m_nCaretOffset;
        }
    }
}

void CSourceView::OnShiftSelectAfter(UINT nChar)
{
    if (!IsNavigationKey(nChar))
        return;
    if (ShiftDown()) {
        // Nothing is anchored or the caret did not move, for example at the end of the text.
        if (m_posSelStart == NULL || m_posCaret == NULL || (m_posCaret == m_posSelEnd && m_nCaretOffset == m_nSelEnd))
            return;
        if (!FmtPaintAllowsStrict()) {
            ::MessageBeep(0);
            // The move left the paragraph being painted, so it is undone and the selection stays
            // as it was.
            m_posCaret = m_posPrevCaret;
            m_nCaretOffset = m_nPrevCaretOffset;
            return;
        }
        InvertSelection(0);
        m_ptSelEnd = m_ptCaret;
        m_posSelEnd = m_posCaret;
        m_nSelEnd = m_nCaretOffset;
        InvertSelection(0);
        return;
    }
    // Without Shift the highlight goes first, while the ends are still known; ClearSelection at
    // the bottom then forgets them.
    InvertSelection(1);
    if (m_posSelStart != NULL && m_posSelEnd != NULL && (nChar == VK_RIGHT || nChar == VK_LEFT)) {
        // Ordered first, so that Right goes to the later end even if the selection was made
        // backwards.
        NormalizeSelection(m_posSelStart, m_posSelEnd, m_nSelStart, m_nSelEnd);
        // Tested again because ordering sets both ends to NULL when the end is no longer in the
        // list.
        if (m_posSelStart != NULL && !(m_posSelStart == m_posSelEnd && m_nSelStart == m_nSelEnd)) {
            // Right and Left leave a selection at its end or its start
            // instead of moving one character.
            m_posCaret = nChar == VK_RIGHT ? m_posSelEnd : m_posSelStart;
            m_nCaretOffset = nChar == VK_RIGHT ? m_nSelEnd : m_nSelStart;
        }
    }
    ClearSelection(0);
}

// Selects from the start of the segment's first text item to the end of its last. Other items are
// passed over as ends; a segment without text items leaves no selection.
void CSourceView::SelectNum(int nSeg)
{
    CUndoSegList& list = GetSegList();
    POSITION first = NULL, last = NULL;
    POSITION pos = GetTopPosition(nSeg);
    while (pos != NULL && list.GetAt(pos).m_nSegNum == nSeg) {
        const POSITION here = pos;
        list.GetNext(pos);
        if (IsTextItem(list.GetAt(here).m_dwFlags)) {
            if (first == NULL)
                first = here;
            last = here;
        }
    }
    const int lastLength = last != NULL ? list.GetAt(last).m_strText.GetLength() : 0;
    // Mouse moves within one segment's number arrive here repeatedly; an unchanged selection is
    // not redrawn.
    if (first == m_posSelStart && last == m_posSelEnd && m_nSelStart == 0 && m_nSelEnd == lastLength)
        return;
    InvertSelection(0);
    SetSelection(first, last, 0, lastLength);
    InvertSelection(0);
}

// Extends by whole segments from the one holding the start. With the anchor in segment 5, going to
// 8 selects from the start of 5 to the end of 8, and going to 3 from the end of 5 back to the
// start of 3.
void CSourceView::ShiftSelectNum(int nSeg)
{
    if (m_posSelStart == NULL) {
        SelectNum(nSeg);
        return;
    }
    CUndoSegList& list = GetSegList();
    const int anchorSeg = list.GetAt(m_posSelStart).m_nSegNum;
    // Back on the anchor segment, the selection shrinks to that segment alone.
    if (anchorSeg == nSeg) {
        SelectNum(nSeg);
        return;
    }
    // The first and last text items of a segment.
    auto bounds = [&](int seg, POSITION& first, POSITION& last) {
        first = last = NULL;
        POSITION pos = GetTopPosition(seg);
        while (pos != NULL && list.GetAt(pos).m_nSegNum == seg) {
            const POSITION here = pos;
            list.GetNext(pos);
            if (IsTextItem(list.GetAt(here).m_dwFlags)) {
                if (first == NULL)
                    first = here;
                last = here;
            }
        }
    };
    POSITION aFirst, aLast, eFirst, eLast;
    bounds(anchorSeg, aFirst, aLast);
    bounds(nSeg, eFirst, eLast);
    const bool upwards = nSeg < anchorSeg;
    // Going upwards the anchor switches to the end of its segment, or the anchor segment itself
    // would drop out of the selection.
    POSITION anchor = upwards ? aLast : aFirst;
    int anchorOffset = upwards && aLast != NULL ? list.GetAt(aLast).m_strText.GetLength() : 0;
    // The anchor segment has no text item, so the existing start is used as it is.
    if (anchor == NULL) {
        anchor = m_posSelStart;
        anchorOffset = m_nSelStart;
    }
    const POSITION end = upwards ? eFirst : eLast;
    const int endOffset = upwards || end == NULL ? 0 : list.GetAt(end).m_strText.GetLength();
    // The target has no text item to end on; the selection stays unchanged.
    if (end == NULL)
        return;
    if (anchor == m_posSelStart && anchorOffset == m_nSelStart && end == m_posSelEnd && endOffset == m_nSelEnd)
        return;
    InvertSelection(0);
    SetSelection(anchor, end, anchorOffset, endOffset);
    InvertSelection(0);
}

// Returns Uniscribe break attributes, one entry per character, in an array the caller must free
// with delete[]. The length is cut to the item's text, and NULL comes back for an empty range or a
// failed call.
SCRIPT_LOGATTR* CSourceView::GetLogAttrs(POSITION pos, int nLength)
{
    if (pos == NULL || nLength <= 0)
        return NULL;
    const CSegment& item = GetSegList().GetAt(pos);
    const WCHAR* text = item.m_strText;
    nLength = std::min(nLength, item.m_strText.GetLength());
    if (nLength <= 0)
        return NULL;
    // There can be one item per character plus the closing entry.
    std::vector<SCRIPT_ITEM> items((size_t)nLength + 1);
    int nItems = 0;
    if (FAILED(ScriptItemize(text, nLength, nLength + 1, NULL, NULL, items.data(), &nItems)))
        return NULL;
    auto attrs = std::make_unique<SCRIPT_LOGATTR[]>((size_t)nLength);
    for (int i = 0; i < nItems; i++) {
        const int from = items[i].iCharPos;
        // The closing entry holds the text's length, so i + 1 is valid for the last item too.
        const int to = items[i + 1].iCharPos;
        // Results go to the item's own offset, so an index into the array equals the index into
        // the text: items at 0 and 5 write from entries 0 and 5.
        if (to > from && FAILED(ScriptBreak(text + from, to - from, &items[i].a, attrs.get() + from)))
            return NULL;
    }
    // Ownership passes to the caller; on the early returns above the array is freed here.
    return attrs.release();
}

// Finds the word with a jump back and a jump forward, trims separators, optionally adds
// punctuation, and leaves the caret behind the word.
void CSourceView::OnDblClkSelectWord()
{
    if (m_posCaret == NULL)
        return;
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc != NULL && pDoc->m_bFmtPaintMode && !FmtPaintAllowsStrict())
        return;
    InvertSelection(0);
    CUndoSegList& list = GetSegList();
    const int len = list.GetAt(m_posCaret).m_strText.GetLength();
    bool haveItem = true;
    // A caret at the end of an item longer than one character belongs to the word that begins in
    // the next text item.
    if (m_nCaretOffset >= len && len > 1) {
        POSITION next = m_posCaret;
        list.GetNext(next);
        while (next != NULL && !IsTextItem(list.GetAt(next).m_dwFlags))
            list.GetNext(next);
        if (next != NULL) {
            m_posCaret = next;
            m_nCaretOffset = 0;
        } else {
            // No text item follows, so the word search is skipped and the offsets are settled
            // further down.
            haveItem = false;
        }
    }
    if (haveItem && IsTextItem(list.GetAt(m_posCaret).m_dwFlags)) {
        const CSegment& item = list.GetAt(m_posCaret);
        const WCHAR* text = item.m_strText;
        const int n = item.m_strText.GetLength();
        // FindJumpWord gives a distance, not an offset. In "one two three" with the caret at 5, a
        // distance of 1 back gives 4, and 4 forward gives an end of 8.
        int start = m_nCaretOffset > 0 ? m_nCaretOffset - FindJumpWord(1, m_posCaret, m_nCaretOffset, 0) : 0;
        start = std::max(start, 0);
        int end = start < n ? start + FindJumpWord(1, m_posCaret, start, 1) : start;
        end = std::min(end, n);
        // Drops the separators the jumps took along: in the example the end goes from 8 to 7,
        // leaving "two". A range of nothing but separators becomes empty.
        while (end > start && IsWordSeparator(text[end - 1]))
            end--;
        while (start < end && IsWordSeparator(text[start]))
            start++;
        if (pDoc != NULL && pDoc->m_bDblClkIncPunct) {
            // Grows outwards over adjoining punctuation, so "word" in "(word)," becomes the whole
            // of it.
            while (end < n && IsPunctuation(text[end]))
                end++;
            while (start > 0 && IsPunctuation(text[start - 1]))
                start--;
        }
        m_posSelStart = m_posSelEnd = m_posCaret;
        m_nSelStart = start;
        m_nSelEnd = end;
    }
    // An empty range collapses to the caret, so no stale offsets remain.
    if (m_nSelStart < m_nSelEnd)
        m_nCaretOffset = m_nSelEnd;
    else
        m_nSelStart = m_nSelEnd = m_nCaretOffset;
    OnSetCaret(0);
    InvertSelection(0);
    // Keeps OnMouseMoveSelect from changing the selection until OnLRButtonUp.
    m_bWordSelected = TRUE;
}

void CSourceView::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CView::OnLButtonDblClk(nFlags, point);
    OnLRButtonDblClk(nFlags, point);
}

// After selecting the word, brings the other aligned panes of the scrolling group to the same
// segment and paints them at once.
void CSourceView::OnLRButtonDblClk(UINT, CPoint)
{
    SetCodePage();
    OnDblClkSelectWord();
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (m_posCaret == NULL || !m_bAlignHeights || pDoc == NULL)
        return;
    const long nSeg = GetSegList().GetAt(m_posCaret).m_nSegNum;
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        auto* pView = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pView != NULL && pView != this && pView->m_bAlignHeights && IsViewInSameScrollingGroup(pView)) {
            pView->DisplaySegment(nSeg);
            pView->UpdateWindow();
        }
    }
}

// Puts the caret at the start of the segment's first text item, searching from the head of the
// list or from the caret towards the segment. If it is not found, the caret keeps its place.
void CSourceView::SetCaretSegment(int nSeg, int bFromStart)
{
    CUndoSegList& list = GetSegList();
    POSITION pos = NULL;
    bool forward = true;
    if (bFromStart) {
        pos = list.GetHeadPosition();
    } else {
        if (m_posCaret == NULL)
            return;
        const int caretSeg = list.GetAt(m_posCaret).m_nSegNum;
        // Already in the segment: the caret keeps its offset instead of jumping to the start.
        if (caretSeg == nSeg)
            return;
        pos = m_posCaret;
        forward = caretSeg < nSeg;
    }
    while (pos != NULL) {
        const POSITION here = pos;
        // GetNext and GetPrev return the current item and move pos on, so its position is saved in
        // here first.
        const CSegment& item = forward ? list.GetNext(pos) : list.GetPrev(pos);
        if (forward) {
            if (item.m_nSegNum == nSeg && IsTextItem(item.m_dwFlags)) {
                m_posCaret = here;
                m_nCaretOffset = 0;
                break;
            }
        } else {
            // Going backwards, the text items of the segment are met last to first. The caret is
            // overwritten at each, and the walk ends at a lower number, which leaves it on the
            // first.
            if (item.m_nSegNum < nSeg)
                break;
            if (item.m_nSegNum == nSeg && IsTextItem(item.m_dwFlags)) {
                m_posCaret = here;
                m_nCaretOffset = 0;
            }
        }
    }
    OnSetCaret(0);
}

BOOL CSourceView::IsVisible(int nSeg)
{
    // Both bounds count as visible; they are the segment numbers recorded as drawn.
    return m_nFirstDrawn <= nSeg && nSeg <= m_nLastDrawn;
}

void CSourceView::ClearWindow()
{
    if (GetSafeHwnd() == NULL)
        return;
    CRect rect;
    GetClientorPrintRect(&rect);
    CClientDC dc(this);
    // The fill is plain white, whatever window colour the system uses.
    CBrush white(RGB(255, 255, 255));
    dc.FillRect(rect, &white);
}
