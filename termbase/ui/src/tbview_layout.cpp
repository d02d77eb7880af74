// CTermBaseView: the language blocks stacked from the top, and scrolling them.
#include "tbview.h"

#include <algorithm>

#include "afxui/afxwin.h"
#include "tblayoutctrl.h"

int CTermBaseView::TotalHeight() const
{
    int total = 0;
    for (const auto& block : m_Blocks)
        total += block->m_pCtrl->Height();
    return total;
}

// Stacks the blocks without redrawing and returns the scroll position to the top. The scroll range
// is left as it was; RecalcLayout sets that.
void CTermBaseView::StackPanes()
{
    if (m_Blocks.empty() || m_hWnd == NULL)
        return;
    CRect client;
    GetClientRect(&client);
    int y = client.top;
    for (auto& block : m_Blocks) {
        // SWP_NOSIZE makes the zero sizes ignored. Blocks 120, 80 and 50 high land at 0, 120 and
        // 200.
        block->m_pCtrl->SetWindowPos(NULL, client.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        y += block->m_pCtrl->Height();
    }
    SetScrollPos(SB_VERT, 0, TRUE);
}

void CTermBaseView::RecalcLayout(BOOL bRedraw)
{
    if (m_hWnd == NULL)
        return;
    // Read before the range changes, since a shorter range can pull the position back.
    const int pos = GetScrollPos(SB_VERT);
    CRect client;
    GetClientRect(&client);
    int y = client.top;
    // Blocks are placed as if unscrolled; the ScrollWindow call below then shifts them all
    // together.
    for (auto& block : m_Blocks) {
        block->m_pCtrl->SetWindowPos(NULL, client.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        y += block->m_pCtrl->Height();
    }
    const int total = TotalHeight();
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = total;
    info.nPage = static_cast<UINT>(total / 100);
    SetScrollInfo(SB_VERT, &info, TRUE);
    // Back where the user had scrolled to, within the new range.
    SetScrollPos(SB_VERT, pos, TRUE);
    // Read back because the position is limited to the new range: if 900 was wanted and 600 is the
    // limit, the blocks must move up by 600.
    const int kept = GetScrollPos(SB_VERT);
    if (kept != 0)
        ScrollWindow(0, -kept);
    if (bRedraw)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CTermBaseView::OnSize(UINT nType, int cx, int cy)
{
    // Narrower windows lay the blocks out as for the smallest width.
    const int width = cx < kMinimumBlockWidth ? kMinimumBlockWidth : cx;
    // Heights depend on the width, so they are renewed before RecalcLayout stacks the blocks by
    // them.
    for (auto& block : m_Blocks)
        block->m_pCtrl->RecalcHeight(width, FALSE);
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout(TRUE);
}

void CTermBaseView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    // A line step is a tenth of the visible height: 40 for a window 400 high.
    const int line = client.Height() / 10;
    const int pos = GetScrollPos(SB_VERT);
    const int limit = GetScrollLimit(SB_VERT);
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE;
    GetScrollInfo(SB_VERT, &info);
    const int page = static_cast<int>(info.nPage);
    int next = pos;
    switch (nSBCode) {
    // The steps stop at the ends: from 30, a line of 40 up gives 0, not -10.
    case SB_LINEUP: next = std::max(pos - line, 0); break;
    case SB_LINEDOWN: next = std::min(pos + line, limit); break;
    case SB_PAGEUP: next = std::max(pos - page, 0); break;
    case SB_PAGEDOWN: next = std::min(pos + page, limit); break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = limit; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = static_cast<int>(nPos); break;
    // Other codes, such as the end of scrolling, carry no new position.
    default: return;
    }
    SetScrollPos(SB_VERT, next, TRUE);
    // Content moves against the position: going from 100 to 140 shifts the child windows by -40,
    // which is upwards.
    ScrollWindow(0, pos - next);
}
