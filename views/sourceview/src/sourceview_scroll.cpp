// CSourceView: scrolling by segments, by lines inside a segment taller
// than the window, and the scroll group that moves together.
#include "views/sourceview.h"

#include "document/k63substdoc.h"

#include <algorithm>

namespace {

// The views the document scrolls together with pView (pView first).
template <typename F>
void ForGroup(CSourceView* pView, F action)
{
    // The view itself is handled first and without a window check; the others follow just when
    // both scrolling together and aligned heights are on.
    action(pView);
    if (!pView->IsScrollTogether() || !pView->m_bAlignHeights)
        return;
    CDocument* pDoc = pView->GetDocument();
    POSITION pos = pDoc->GetFirstViewPosition();
    while (pos != NULL) {
        auto* pOther = dynamic_cast<CSourceView*>(pDoc->GetNextView(pos));
        if (pOther != NULL && pOther != pView && pOther->GetSafeHwnd() != NULL && pOther->m_bAlignHeights &&
            pView->IsViewInSameScrollingGroup(pOther))
            action(pOther);
    }
}

} // namespace

void CSourceView::ScrollViewsWindow(int dx, int dy)
{
    // Panes are compared by their present positions, so this has to run before SetViewsScrollPos
    // changes them.
    const int mine = GetScrollPos(SB_VERT);
    ForGroup(this, [=, this](CSourceView* v) {
        if (v == this) {
            ScrollWindow(dx, dy);
            return;
        }
        // A pane further down is repainted whole; one further up stays.
        int nMin = 0, nMax = 0;
        v->GetScrollRange(SB_VERT, &nMin, &nMax);
        const int pos = v->GetScrollPos(SB_VERT);
        if (pos > mine)
            v->Invalidate(TRUE);
        else if (pos == mine) {
            // A pane standing at its maximum is also marked for a full repaint, without erasing.
            if (pos == nMax)
                v->Invalidate(FALSE);
            v->ScrollWindow(dx, dy);
        }
    });
}

void CSourceView::SetViewsScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    ForGroup(this, [=, this](CSourceView* v) {
        if (v == this)
            return;
        int nMin = 0, nMax = 0;
        v->GetScrollRange(nBar, &nMin, &nMax);
        // With a maximum of 40, a request for 45 puts the shorter pane at 41, unless it already
        // stands at 40, where it is left.
        if (nBar == SB_VERT && nPos > nMax) {
            // A shorter pane stops one past its end.
            if (v->GetScrollPos(nBar) != nMax)
                v->SetScrollPos(nBar, nMax + 1, bRedraw);
            return;
        }
        v->SetScrollPos(nBar, nPos, bRedraw);
    });
    SetScrollPos(nBar, nPos, bRedraw);
}

void CSourceView::InvalidateViews(BOOL bErase)
{
    ForGroup(this, [bErase](CSourceView* v) {
        if (v->GetSafeHwnd() == NULL)
            return;
        // The qualified call runs the base class update directly and bypasses the override in
        // CSourceView.
        v->CScribeView::OnUpdate(v, 0, NULL);
        v->Invalidate(bErase);
    });
}

// The position in the message is ignored: it has 16 bits, and DoVScroll reads the full track
// position from the scroll info.
void CSourceView::OnVScroll(UINT nSBCode, UINT, CScrollBar*)
{
    DoVScroll(nSBCode);
}

BOOL CSourceView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    if (zDelta == 0)
        return TRUE;
    const bool page = (nFlags & MK_SHIFT) != 0;
    // Just the sign of the delta counts, so a delta of 240 moves one step like 120. Shift turns
    // the step into a page.
    DoVScroll(zDelta < 0 ? (page ? SB_PAGEDOWN : SB_LINEDOWN) : (page ? SB_PAGEUP : SB_LINEUP));
    return TRUE;
}

BOOL CSourceView::DoVScroll(UINT nCode)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    // The MFC wrapper fills in the mask itself, asking for all fields by default.
    GetScrollInfo(SB_VERT, &si);
    // The caret is hidden before pixels move, since scrolling would otherwise carry its image
    // along. It is set again below if its segment is in view.
    HideCaret();
    bool go = false;
    switch (nCode) {
    // Line steps are stopped at the range ends here in single-segment mode alone; otherwise
    // ScrollView decides, because a tall segment can still have lines to show at the last
    // position.
    case SB_LINEUP: go = !(m_bSingleSegment && si.nPos <= si.nMin); break;
    case SB_LINEDOWN: go = !(m_bSingleSegment && si.nPos >= si.nMax); break;
    case SB_PAGEUP: go = si.nPos > si.nMin; break;
    case SB_PAGEDOWN: go = si.nPos < si.nMax; break;
    case SB_THUMBTRACK: go = si.nTrackPos != m_nFirstDrawn; break;
    default: break;
    }
    if (go)
        ScrollView(nCode);
    UpdateWindow();
    if (m_posCaret != NULL) {
        const int nSeg = GetSegList().GetAt(m_posCaret).m_nSegNum;
        if (nSeg >= GetScrollPos(SB_VERT) && nSeg <= GetLastVisibleSegment())
            OnSetCaret(0);
    }
    return TRUE;
}

void CSourceView::ScrollView(UINT nCode)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    GetScrollInfo(SB_VERT, &si);
    const int p = si.nPos;
    CRect area;
    GetDrawingArea(area);
    // Keeps the division below valid while the line height is still zero.
    const int lineHeight = std::max(m_nLineHeight, 1);
    const int perPage = area.Height() / lineHeight;
    bool lines = m_bSingleSegment != FALSE;
    if (!lines && m_bLineScroll) {
        CRect seg;
        GetSegSize(m_nLineSegment, &seg, NULL);
        const int segLines = seg.bottom / lineHeight;
        // For a segment of 30 lines and a window of 10, line-down stays inside while the first
        // line is at most 20, and line-up until it is 1. Past that, scrolling goes on by segments.
        lines = (nCode == SB_LINEUP && m_nFirstLine > 1) ||
                (nCode == SB_LINEDOWN && m_nFirstLine + perPage <= segLines);
    }
    if (lines) {
        switch (nCode) {
        case SB_LINEDOWN:
            ScrollWindow(0, -m_nLineHeight);
            // Inside a tall segment the scroll bar counts segments and stays put; in
            // single-segment mode its position counts lines.
            if (m_bLineScroll && !m_bSingleSegment)
                m_nFirstLine++;
            else
                SetScrollPos(SB_VERT, p + 1, TRUE);
            break;
        case SB_LINEUP:
            ScrollWindow(0, m_nLineHeight);
            if (m_bLineScroll && !m_bSingleSegment)
                m_nFirstLine--;
            else
                SetScrollPos(SB_VERT, p - 1, TRUE);
            break;
        case SB_PAGEDOWN:
            Invalidate(TRUE);
            SetScrollPos(SB_VERT, std::min(p + std::max(perPage, 1), si.nMax), TRUE);
            break;
        case SB_PAGEUP:
            Invalidate(TRUE);
            SetScrollPos(SB_VERT, std::max(p - std::max(perPage, 1), si.nMin), TRUE);
            break;
        case SB_THUMBTRACK:
            Invalidate(TRUE);
            SetScrollPos(SB_VERT, si.nTrackPos, TRUE);
            break;
        default:
            Invalidate(TRUE);
            break;
        }
        if (m_bLineScroll)
            HighlightSegNum(p, 0);
        return;
    }
    // Ends of the range, including a lone segment with range 1 to 2, which does not scroll away
    // from position 1.
    if ((nCode == SB_LINEDOWN && p >= si.nMax) ||
        (nCode == SB_LINEDOWN && GetNumSegments() == 1 && si.nMin == 1 && si.nMax == 2 && p == 1) ||
        (nCode == SB_LINEUP && p <= 1))
        return;
    // The next segment starts at its first line, with line scrolling off until it is turned on
    // again.
    m_nFirstLine = 1;
    m_bLineScroll = FALSE;
    switch (nCode) {
    case SB_LINEDOWN: {
        // The height is taken across the group, so aligned panes move by the same distance.
        // Scrolling down removes the segment at p; scrolling up brings in p - 1.
        const int h = GetViewsSegSize(p).bottom;
        ScrollViewsWindow(0, -h);
        SetViewsScrollPos(SB_VERT, p + 1, TRUE);
        break;
    }
    case SB_LINEUP: {
        const int h = GetViewsSegSize(p - 1).bottom;
        ScrollViewsWindow(0, h);
        SetViewsScrollPos(SB_VERT, p - 1, TRUE);
        break;
    }
    case SB_PAGEDOWN: {
        int n = 0;
        long sum = 0;
        // Counts the segments that fit whole: heights 100, 150 and 200 in an area of 300 give 2,
        // so position 7 becomes 9 and the cut-off segment moves to the top.
        for (int s = p; s <= si.nMax; s++) {
            sum += GetViewsSegSize(s).bottom;
            if (sum > area.bottom)
                break;
            n++;
        }
        InvalidateViews(TRUE);
        // At least one step is taken, or a segment taller than the window would block paging.
        SetViewsScrollPos(SB_VERT, std::min(p + std::max(n, 1), si.nMax), TRUE);
        break;
    }
    case SB_PAGEUP: {
        int n = 0;
        long sum = 0;
        // Counts upwards from the segment before the top one, so the old top follows right after
        // the page shown.
        for (int s = p - 1; s >= si.nMin; s--) {
            sum += GetViewsSegSize(s).bottom;
            if (sum > area.bottom)
                break;
            n++;
        }
        InvalidateViews(TRUE);
        SetViewsScrollPos(SB_VERT, std::max(p - std::max(n, 1), si.nMin), TRUE);
        break;
    }
    case SB_THUMBTRACK:
        InvalidateViews(TRUE);
        SetViewsScrollPos(SB_VERT, si.nTrackPos, TRUE);
        break;
    default:
        InvalidateViews(TRUE);
        break;
    }
}
