// The frame's control bars: laying them out along the edges, docking,
// floating, showing and hiding them, and the status bar's message pane.
#include "menu_bar.h"
#include "mini_dock_frame.h"

#include "afx/resources.h"
#include "afxui/afxmsg.h"
#include "afxui/afxres.h"
#include "afxui/ctrlbar.h"
#include "afxui/dockcontext.h"
#include "afxui/docview.h"


namespace {

// Lays out the frame from one list that holds docked and floating control bars alike. Docking and
// floating change a bar's parent and rewrite the side and floating bits of its style, and only
// then call RecalcLayout, which hands out the client area edge by edge and gives the pane the
// rest. A bar not yet listed joins when it docks and stays listed while it floats, which is how
// lookup by id, menu check marks and idle updates still reach it. While floating, it sits in a
// mini frame that is destroyed when it docks again.
UINT DockBarOf(DWORD align)
{
    switch (align) {
    case CBRS_ALIGN_BOTTOM: return AFX_IDW_DOCKBAR_BOTTOM;
    case CBRS_ALIGN_LEFT: return AFX_IDW_DOCKBAR_LEFT;
    case CBRS_ALIGN_RIGHT: return AFX_IDW_DOCKBAR_RIGHT;
    default: return AFX_IDW_DOCKBAR_TOP;
    }
}

} // namespace

void CFrameWnd::RecalcLayout(BOOL)
{
    if (m_hWnd == NULL)
        return;
    CRect rect;
    GetClientRect(&rect);
    // What PlaceMenuBar returns comes off the top first, so bars and pane start below it.
    rect.top += afxui::PlaceMenuBar(m_hWnd);

    // Status bars sit outermost at the bottom; the other bars stack inwards
    // from their edge in the order they joined the frame.
    for (int pass = 0; pass < 2; pass++) {
        POSITION pos = m_listControlBars.GetHeadPosition();
        while (pos != NULL) {
            auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
            const bool isStatus = pBar->IsKindOf(RUNTIME_CLASS(CStatusBar));
            // In pass 0 a toolbar gives true != false and is skipped; in pass 1 a status bar gives
            // false != true. Floating and hidden bars take no strip, so their space goes to the
            // others and the pane.
            if ((pass == 0) != isStatus || pBar->IsFloating() || !pBar->IsVisible())
                continue;
            const DWORD align = pBar->GetBarStyle() & CBRS_ALIGN_ANY;
            const BOOL bHorz = (align & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
            const CSize size =
                pBar->CalcDynamicLayout(-1, LM_STRETCH | (bHorz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK));
            // The bar keeps the full remaining length, and only its thickness comes from size.
            // With rect 0,0 to 800,600 and a bottom bar 20 high, place is 0,580 to 800,600 and
            // rect then ends at 580, so the next bottom bar lands above it.
            CRect place = rect;
            if (align & CBRS_ALIGN_BOTTOM) {
                place.top = rect.bottom - size.cy;
                rect.bottom = place.top;
            } else if (align & CBRS_ALIGN_LEFT) {
                place.right = rect.left + size.cx;
                rect.left = place.right;
            } else if (align & CBRS_ALIGN_RIGHT) {
                place.left = rect.right - size.cx;
                rect.right = place.left;
            } else {
                place.bottom = rect.top + size.cy;
                rect.top = place.bottom;
            }
            pBar->MoveWindow(&place);
        }
    }
    // The pane fills what is left.
    if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST)) {
        // Bars taller than the client area would leave a negative height; the pane gets zero
        // instead.
        if (rect.bottom < rect.top)
            rect.bottom = rect.top;
        pPane->MoveWindow(&rect);
    }
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    // Zero here later counts as every side when DockControlBar has to choose one.
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT)
{
    if (pBar == NULL)
        return;
    // The edge: the one asked for, else the first the bar and the frame allow.
    DWORD align = 0;
    switch (nDockBarID) {
    case AFX_IDW_DOCKBAR_TOP: align = CBRS_ALIGN_TOP; break;
    case AFX_IDW_DOCKBAR_BOTTOM: align = CBRS_ALIGN_BOTTOM; break;
    case AFX_IDW_DOCKBAR_LEFT: align = CBRS_ALIGN_LEFT; break;
    case AFX_IDW_DOCKBAR_RIGHT: align = CBRS_ALIGN_RIGHT; break;
    default: {
        // A bar that allows left and right in a frame that allows top and left ends up on the
        // left. With no side in common align stays 0, which both the layout and DockBarOf treat as
        // top.
        const DWORD allowed = (pBar->m_dwDockStyle != 0 ? pBar->m_dwDockStyle : CBRS_ALIGN_ANY) &
                              (m_dwDockStyle != 0 ? m_dwDockStyle : CBRS_ALIGN_ANY);
        for (DWORD edge : {(DWORD)CBRS_ALIGN_TOP, (DWORD)CBRS_ALIGN_BOTTOM, (DWORD)CBRS_ALIGN_LEFT,
                           (DWORD)CBRS_ALIGN_RIGHT}) {
            if (allowed & edge) {
                align = edge;
                break;
            }
        }
    }
    }
    CWnd* pMiniFrame = pBar->IsFloating() ? pBar->GetParent() : NULL;
    if (pMiniFrame != NULL) {
        if (pBar->m_pDockContext != NULL) {
            // The position must be read while the mini frame still exists.
            CRect rect;
            pMiniFrame->GetWindowRect(&rect);
            pBar->m_pDockContext->NoteFloated(rect.TopLeft());
        }
        // The bar has to leave the mini frame first, because destroying a window destroys its
        // children too.
        pBar->SetParent(this);
        pMiniFrame->DestroyWindow();
    }
    pBar->SetBarStyle((pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align);
    // A bar back from floating is still listed, so it keeps its place in the stacking order and is
    // not laid out twice.
    if (m_listControlBars.Find(pBar) == NULL) {
        m_listControlBars.AddTail(pBar);
        pBar->m_pDockSite = this;
    }
    if (pBar->m_pDockContext != NULL)
        pBar->m_pDockContext->NoteDocked(DockBarOf(align));
    RecalcLayout();
    // The bar's look (its gripper, its buttons' run) follows its side.
    pBar->Invalidate();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (pBar == NULL)
        return;
    if (pBar->m_pDockContext != NULL)
        pBar->m_pDockContext->NoteFloated(point);
    if (pBar->IsFloating()) {
        // SWP_NOSIZE makes the two zero sizes ignored; a bar that already floats only moves.
        pBar->GetParent()->SetWindowPos(NULL, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    auto* pMiniFrame = new CMiniDockFrameWnd(this, pBar);
    // The bar's parent and style change only after this succeeds, so on failure it stays where it
    // is docked.
    if (!pMiniFrame->Create(point)) {
        delete pMiniFrame;
        return;
    }
    pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | CBRS_FLOATING | (dwStyle & CBRS_ALIGN_ANY));
    pBar->SetParent(pMiniFrame);
    // The parent is now the mini frame, but the owner is this frame, so what the bar sends to its
    // owner still comes here.
    pBar->SetOwner(this);
    pMiniFrame->RecalcLayout();
    pBar->Invalidate();
    if (pBar->IsVisible())
        pMiniFrame->ShowWindow(SW_SHOWNA);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (pBar == NULL)
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    // The mini frame follows its bar, or hiding the bar would leave an empty window behind.
    if (pBar->IsFloating())
        pBar->GetParent()->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != NULL) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if ((UINT)pBar->GetDlgCtrlID() == nID)
            return pBar;
    }
    return NULL;
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetControlBar(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    // The cast gives NULL both when no bar has the id and when that bar is of another class; the
    // text is then dropped.
    if (auto* pStatusBar = dynamic_cast<CStatusBar*>(GetMessageBar()))
        pStatusBar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    char text[512] = "";
    AfxLoadString(nID, text, sizeof text);
    SetMessageText(text);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    // FALSE tells the command routing that the command was not handled, so another handler may
    // take it.
    if (pBar == NULL)
        return FALSE;
    ShowControlBar(pBar, !pBar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar == NULL) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(pBar->IsVisible());
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Floating bars are not the frame's children and get their turn here.
    POSITION pos = m_listControlBars.GetHeadPosition();
    while (pos != NULL) {
        auto* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->IsFloating() && pBar->IsVisible())
            pBar->OnUpdateCmdUI(this, (BOOL)wParam);
    }
    return 0;
}
