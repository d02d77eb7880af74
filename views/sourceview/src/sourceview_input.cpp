// CSourceView: the caret, the focus, the cursor keys and the mouse, and
// bringing a segment into view.
#include "views/sourceview.h"

#include "document/k63substdoc.h"
#include "textcore/segnav.h"

#include <algorithm>

namespace {

bool IsTextItem(DWORD flags)
{
    return (flags & 0x20000020) == 0x20;
}

// The search includes pos itself and gives NULL when no text item follows.
POSITION FirstTextItem(CUndoSegList& list, POSITION pos)
{
    while (pos != NULL && !IsTextItem(list.GetAt(pos).m_dwFlags))
        list.GetNext(pos);
    return pos;
}

POSITION LastTextItem(CUndoSegList& list)
{
    POSITION pos = list.GetTailPosition();
    while (pos != NULL && !IsTextItem(list.GetAt(pos).m_dwFlags))
        list.GetPrev(pos);
    return pos;
}

bool ControlDown()
{
    // The high bit tells that the key is down; the low bit is only its toggle state.
    return (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

} // namespace

void CSourceView::SetCodePage()
{
    g_mbcp = 0;
}

// Remakes the caret from m_posCaret and m_nCaretOffset. A nonzero bCancelIME first ends a running
// composition, so callers that act for the composition pass 0. A missing caret item is set to the
// first text item even without the focus, so the position is ready when the focus comes.
void CSourceView::OnSetCaret(int bCancelIME)
{
    if (bCancelIME)
        CancelComposition();
    SetCodePage();
    CUndoSegList& list = GetSegList();
    if (m_posCaret == NULL) {
        m_posCaret = FirstTextItem(list, list.GetHeadPosition());
        m_nCaretOffset = 0;
    }
    if (!m_bHasFocus || GetSafeHwnd() == NULL)
        return;
    ::DestroyCaret();
    // The old caret is already gone here, so a document without text items shows none.
    if (m_posCaret == NULL)
        return;
    CreateSolidCaret(2, m_nLineHeight);
    m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, -1);
    SetCaretPos(m_ptCaret);
    // A newly created caret is hidden until it is shown. It stays so while a composition has it
    // hidden.
    if (!m_bCaretHidden)
        ShowCaret();
}

void CSourceView::OnSetFocus(CWnd* pOldWnd)
{
    CView::OnSetFocus(pOldWnd);
    // Must be set before OnSetCaret, which makes no caret without it.
    m_bHasFocus = TRUE;
    OnSetCaret(0);
}

void CSourceView::OnKillFocus(CWnd* pNewWnd)
{
    CView::OnKillFocus(pNewWnd);
    // Windows has one caret for each message queue, so it is given up here for the window that
    // takes the focus. The item and offset stay, and OnSetFocus puts the caret back there.
    if (m_bHasFocus)
        ::DestroyCaret();
    m_bHasFocus = FALSE;
}

void CSourceView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CView::OnChar(nChar, nRepCnt, nFlags);
    ::MessageBeep(0); // the source is read-only
}

// Moves by the distance FindJumpWord gives, a character or a word, and crosses into the next text
// item when that passes the end of this one. m_posCaret must not be NULL; OnKeyDown checks this
// before each step.
void CSourceView::StepRight(BOOL bWord)
{
    CUndoSegList& list = GetSegList();
    POSITION pos = m_posCaret;
    const CSegment& item = list.GetAt(pos);
    const int len = item.m_strText.GetLength();
    const int n = FindJumpWord(bWord, pos, m_nCaretOffset, 1);
    if (m_nCaretOffset + n <= len) {
        m_nCaretOffset += n;
        m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, 1);
        return;
    }
    // Into the next text item: its start and the end of this one are one
    // caret place, unless a segment border or a stand-alone item lies between.
    POSITION next = pos;
    list.GetNext(next);
    bool blocked = false;
    while (next != NULL && !IsTextItem(list.GetAt(next).m_dwFlags)) {
        // Such an item stands between the two texts, so the places before and after it differ.
        if ((list.GetAt(next).m_dwFlags & 0x60000000) == 0x40000000)
            blocked = true;
        list.GetNext(next);
    }
    // Nothing follows: the caret goes to the end of the last text item.
    if (next == NULL) {
        m_posCaret = LastTextItem(list);
        m_nCaretOffset = m_posCaret != NULL ? list.GetAt(m_posCaret).m_strText.GetLength() : 0;
        return;
    }
    const CSegment& to = list.GetAt(next);
    m_posCaret = next;
    const bool sameSeg = to.m_nSegNum == item.m_nSegNum;
    // With "ab" and "cd" side by side in one segment, the end of "ab" is also the start of "cd",
    // so the step goes to offset 1, behind the c. Offset 0 would look like no movement. In another
    // segment, or past a blocking item, offset 0 is a place of its own.
    m_nCaretOffset = (sameSeg && !blocked && to.m_strText.GetLength() > 0 && len > 0) ? std::min(1, to.m_strText.GetLength()) : 0;
    m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, m_nCaretOffset > 0);
}

// The mirror of StepRight, with the same need for a caret item. Of two offsets that mean one
// place, it prefers the end of the earlier item to the start of the later one.
void CSourceView::StepLeft(BOOL bWord)
{
    CUndoSegList& list = GetSegList();
    const CSegment& item = list.GetAt(m_posCaret);
    const int n = FindJumpWord(bWord, m_posCaret, m_nCaretOffset, 0);
    // True while the step stays in this item: from offset 3 a step of 1 gives 2, from offset 1 it
    // gives 0. A caret already at 0 has to leave the item.
    if (m_nCaretOffset - n > 0 || (m_nCaretOffset - n == 0 && m_nCaretOffset > 0)) {
        m_nCaretOffset -= n;
        // At offset 0, the end of an earlier text item of the segment is the
        // same place: the caret goes there.
        if (m_nCaretOffset == 0) {
            POSITION prev = m_posCaret;
            list.GetPrev(prev);
            bool blocked = false;
            while (prev != NULL && !IsTextItem(list.GetAt(prev).m_dwFlags)) {
                if ((list.GetAt(prev).m_dwFlags & 0x60000000) == 0x40000000)
                    blocked = true;
                list.GetPrev(prev);
            }
            if (prev != NULL && !blocked && list.GetAt(prev).m_nSegNum == item.m_nSegNum &&
                list.GetAt(prev).m_strText.GetLength() > 0) {
                m_posCaret = prev;
                m_nCaretOffset = list.GetAt(prev).m_strText.GetLength();
                m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, 1);
                return;
            }
        }
        m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, 0);
        return;
    }
    POSITION prev = m_posCaret;
    list.GetPrev(prev);
    while (prev != NULL && !IsTextItem(list.GetAt(prev).m_dwFlags))
        list.GetPrev(prev);
    if (prev == NULL) {
        m_posCaret = FirstTextItem(list, list.GetHeadPosition());
        m_nCaretOffset = 0;
        return;
    }
    const CSegment& to = list.GetAt(prev);
    m_posCaret = prev;
    const int len = to.m_strText.GetLength();
    // Entering "abc" from the same segment gives offset 2, since its end is where the caret
    // already stood; from another segment it gives 3. An empty item gives 0.
    m_nCaretOffset = to.m_nSegNum == item.m_nSegNum ? std::max(len - 1, 0) : len;
    m_ptCaret = GetTextPos(m_posCaret, m_nCaretOffset, m_nCaretOffset == len);
}

// Moves the caret for one key, then brings it into view and redraws it once at the end. The moves
// call CScribeView::SelectPoint directly, because this class's own version would scroll and reset
// the caret at each step, before the shift selection is complete.
void CSourceView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // A modifier on its own must not hide the tip, scroll or disturb a composition.
    if (nChar == VK_CONTROL || nChar == VK_SHIFT) {
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    if (m_toolTip.GetSafeHwnd() != NULL)
        m_toolTip.Pop(); // a key hides the tip
    // Kept to tell at the end whether the key moved the caret.
    m_posPrevCaret = m_posCaret;
    m_nPrevCaretOffset = m_nCaretOffset;
    SetCodePage();
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
    int nMin = 0, nMax = 0;
    GetScrollRange(SB_VERT, &nMin, &nMax);
    const int nPos = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(client);
    // Without strict fitting a line may run past the window, so End aims at an x far to the right
    // of it.
    const int right = m_bStrictFit ? client.right : 100000;
    const int left = m_bSingleSegment ? 0 : NUMBER_COLUMN_WIDTH;
    const bool ctrl = ControlDown();
    OnShiftSelectBefore(nChar);
    CUndoSegList& list = GetSegList();
    // Only the left and right arrows repeat here; the other keys run once, so the scroll position
    // read above holds for them.
    const int repeat = (nChar == VK_LEFT || nChar == VK_RIGHT) ? std::max<int>(nRepCnt, 1) : 1;
    for (int i = 0; i < repeat; i++) {
        if (m_posCaret == NULL)
            return;
        const int h = m_nLineHeight;
        switch (nChar) {
        case VK_PRIOR:
            if (!ctrl && nPos > nMin) {
                ScrollView(SB_PAGEUP);
                // The scrolled page is painted before the point is looked up on it.
                UpdateWindow();
                CScribeView::SelectPoint(CPoint(left, 0), 1, 0, 0);
            } else if (ctrl)
                CScribeView::SelectPoint(CPoint(left, 0), 1, 0, 0);
            break;
        case VK_NEXT:
            if (!ctrl && nPos < nMax) {
                ScrollView(SB_PAGEDOWN);
                UpdateWindow();
                CScribeView::SelectPoint(CPoint(left, 0), 1, 0, 0);
            } else if (ctrl)
                CScribeView::SelectPoint(CPoint(right, client.bottom - h - 2), 1, 0, 0);
            break;
        case VK_HOME:
            // With Ctrl, a single-segment view stays inside its segment; otherwise the caret goes
            // to the start of the document.
            if (ctrl) {
                m_posCaret = m_bSingleSegment ? FirstTextItem(list, FirstInSegment(list, m_posCaret))
                                              : FirstTextItem(list, list.GetHeadPosition());
                m_nCaretOffset = 0;
            } else
                CScribeView::SelectPoint(CPoint(left, m_ptCaret.y + h / 2), 1, 0, 0);
            break;
        case VK_END:
            if (ctrl) {
                m_posCaret = LastTextItem(list);
                m_nCaretOffset = list.GetAt(m_posCaret).m_strText.GetLength();
                m_bCaretTrailing = TRUE;
            } else
                CScribeView::SelectPoint(CPoint(right, m_ptCaret.y + h / 2), 1, 0, 0);
            break;
        case VK_DOWN:
            if (ctrl) {
                const int seg = list.GetAt(m_posCaret).m_nSegNum;
                POSITION pos = m_posCaret;
                // Skips the rest of this segment and any items without text. After the last
                // segment pos is NULL and the caret stays.
                while (pos != NULL && (list.GetAt(pos).m_nSegNum == seg || !IsTextItem(list.GetAt(pos).m_dwFlags)))
                    list.GetNext(pos);
                if (pos != NULL) {
                    m_posCaret = pos;
                    m_nCaretOffset = 0;
                }
            } else {
                // The middle of the next line: y 40 and height 16 give 64.
                const CPoint pt(m_ptCaret.x, m_ptCaret.y + h + h / 2);
                CScribeView::SelectPoint(pt, 1, 0, 0);
                if (pt.y > client.bottom && (!m_bSingleSegment || nPos < nMax)) {
                    ScrollView(SB_LINEDOWN);
                    UpdateWindow();
                    OnSetCaret(1);
                }
            }
            break;
        case VK_UP:
            if (ctrl) {
                const int seg = list.GetAt(m_posCaret).m_nSegNum;
                POSITION pos = m_posCaret;
                while (pos != NULL && (list.GetAt(pos).m_nSegNum == seg || !IsTextItem(list.GetAt(pos).m_dwFlags)))
                    list.GetPrev(pos);
                if (pos != NULL) {
                    // Going backwards meets the last text item of the earlier segment first, so
                    // the search returns to that segment's start.
                    m_posCaret = FirstTextItem(list, FirstInSegment(list, pos));
                    m_nCaretOffset = 0;
                }
            } else {
                // The middle of the line above: y 40 and height 16 give 32. A caret in the top
                // line gives a negative y, and the view has to scroll first.
                const CPoint pt(m_ptCaret.x, m_ptCaret.y - h / 2);
                if (pt.y < 0) {
                    if (nPos > nMin) {
                        ScrollView(SB_LINEUP);
                        Invalidate(TRUE);
                        UpdateWindow();
                    }
                    const int seg = list.GetAt(m_posCaret).m_nSegNum;
                    // In the first segment, or while lines of this one are still hidden above, the
                    // target is the window's top line. Otherwise it is the last line of the
                    // segment before: a bottom of 48 and a height of 16 give y 40.
                    if (seg == 1 || m_nFirstLine > 0) {
                        CScribeView::SelectPoint(CPoint(pt.x, h / 2), 1, 0, 0);
                    } else {
                        DisplaySegment(seg - 1);
                        CRect size;
                        GetSegSize(seg - 1, &size, NULL);
                        CScribeView::SelectPoint(CPoint(pt.x, size.bottom - h / 2), 1, 0, 0);
                    }
                } else
                    CScribeView::SelectPoint(pt, 1, 0, 0);
            }
            break;
        case VK_RIGHT:
            StepRight(ctrl);
            break;
        case VK_LEFT:
            StepLeft(ctrl);
            break;
        default:
            break;
        }
    }
    OnShiftSelectAfter(nChar);
    if (m_posCaret != NULL) {
        // The segment comes first, then the line within it, as the line's visibility is worked out
        // from where the segment lies.
        DisplaySegment(list.GetAt(m_posCaret).m_nSegNum);
        ScrollToCurLine();
    }
    // A composition is cancelled only when the caret has really moved, so keys that leave it in
    // place do not end the typing.
    OnSetCaret(m_posCaret != m_posPrevCaret || m_nCaretOffset != m_nPrevCaretOffset);
}

// Scrolls by lines inside a segment, just far enough to show the caret's line; it applies only to
// line scrolling and single-segment views.
void CSourceView::ScrollToCurLine()
{
    if (!(m_bLineScroll || m_bSingleSegment) || m_posCaret == NULL)
        return;
    const int line = GetLineInSeg(m_posCaret, m_nCaretOffset);
    if (line < m_nFirstLine) {
        m_nFirstLine = line;
        Invalidate(TRUE);
        return;
    }
    CSegUniData* ud = FindSegUData(GetSegList().GetAt(m_posCaret).m_nSegNum, NULL);
    // Without stored positions there is nothing to measure, and the height is the divisor below.
    if (ud == NULL || m_nCharHeight < 1)
        return;
    CRect area;
    GetDrawingArea(area);
    const int visible = (int)((area.bottom - ud->m_y) / m_nCharHeight);
    if (m_nFirstLine + visible - 1 < line) {
        m_nFirstLine = line - visible + 1;
        Invalidate(TRUE);
    }
}

// The base class finds the caret place; with bDisplay set, its segment is then brought into view
// and a running composition is cancelled. A point above the window counts as its top edge.
void CSourceView::SelectPoint(CPoint pt, int bDisplay, int nWithMarkers, int n)
{
    SetCodePage();
    if (pt.y < 0)
        pt.y = 0;
    CScribeView::SelectPoint(pt, bDisplay, nWithMarkers, n);
    if (bDisplay && m_posCaret != NULL) {
        DisplaySegment(GetSegList().GetAt(m_posCaret).m_nSegNum);
        OnSetCaret(1);
    }
}

// The vertical scroll position is a segment number, that of the segment at the top. Scrolls no
// further than needed: an earlier segment comes to the top, a later one to the bottom.
void CSourceView::DisplaySegment(long nSeg)
{
    // With segments 10 to 20 drawn, 10 to 16 count as visible at once; 17 to 20 are measured
    // below, since the last ones may be cut off.
    if (m_bSingleSegment || (nSeg >= m_nFirstDrawn && nSeg <= m_nLastDrawn - 4) || GetSafeHwnd() == NULL)
        return;
    // A segment shown whole needs no scrolling.
    if (nSeg >= m_nFirstDrawn && nSeg <= m_nLastDrawn) {
        CSegUniData* ud = FindSegUData((int)nSeg, NULL);
        CRect client;
        GetClientRect(client);
        if (ud != NULL && ud->m_y + ud->m_nHeight <= client.bottom)
            return;
    }
    int nMin = 0, nMax = 0;
    GetScrollRange(SB_VERT, &nMin, &nMax);
    const int p = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(client);
    nSeg = std::max<long>(std::min<long>(nSeg, nMax), nMin);
    if (nSeg < p) {
        // The heights of the segments coming in at the top are the distance the present picture
        // moves down: 30 and 40 pixels move it by 70. Once they fill the window nothing of it is
        // left, and everything is repainted.
        long sum = 0;
        for (long s = nSeg; s < p && sum < client.bottom; s++)
            sum += GetViewsSegSize((int)s).bottom;
        if (sum < client.bottom)
            ScrollViewsWindow(0, (int)sum);
        else
            InvalidateViews(TRUE);
        SetViewsScrollPos(SB_VERT, (int)nSeg, TRUE);
    } else if (nSeg > p) {
        long sum = 0;
        long t = nSeg;
        // Goes back from the wanted segment until the window is full, to find the earliest top
        // segment that still shows it whole. With p 5, nSeg 8, heights of 40 and a window of 100,
        // segments 8 and 7 fit and 6 does not, so t is 7.
        for (long s = nSeg; s >= p; s--) {
            sum += GetViewsSegSize((int)s).bottom;
            if (sum > client.bottom) {
                // A segment taller than the window is shown from its top.
                t = std::min(s + 1, nSeg);
                break;
            }
            t = s;
        }
        // When t comes back to p, the segment already fits below the present top and no scrolling
        // is needed.
        if (t > p) {
            InvalidateViews(TRUE);
            SetViewsScrollPos(SB_VERT, (int)t, TRUE);
        }
    }
    UpdateWindow();
}

void CSourceView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CView::OnLButtonDown(nFlags, point);
    OnLRButtonDown(nFlags, point);
}

void CSourceView::OnLRButtonDown(UINT nFlags, CPoint point)
{
    // The focus comes first, because OnSetCaret makes no caret without it.
    if (!m_bHasFocus && GetSafeHwnd() != NULL)
        SetFocus();
    CK63SubstDoc* pDoc = GetSubstDoc();
    // In this mode a click picks a group and places the caret, but starts no mouse selection;
    // OnMouseMove leaves out dragging for the same reason.
    if (pDoc != NULL && pDoc->m_bFmtPaintMode) {
        SelectPaintGroup(point);
        SelectPoint(point, 1, 0, 0);
        return;
    }
    OnLButtonDownSelect(nFlags, point, 0);
}

void CSourceView::OnMouseMove(UINT nFlags, CPoint point)
{
    CView::OnMouseMove(nFlags, point);
    CK63SubstDoc* pDoc = GetSubstDoc();
    if (pDoc == NULL || !pDoc->m_bFmtPaintMode)
        OnMouseMoveSelect(nFlags, point);
}

void CSourceView::OnLButtonUp(UINT nFlags, CPoint point)
{
    CView::OnLButtonUp(nFlags, point);
    OnLRButtonUp(nFlags, point);
}
