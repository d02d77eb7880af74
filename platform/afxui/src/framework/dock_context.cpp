// CDockContext: the user's docking and floating of one bar.
#include "afxui/dockcontext.h"

#include "menu_bar.h"
#include "mini_dock_frame.h"

#include "afxui/afxres.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"

#include <cstdlib>

namespace {

// How near a side of the frame a drop docks there.
constexpr int kDockBand = 32;
// A press that moves less than this is a click.
constexpr int kDragStart = 4;

constexpr struct {
    UINT nDockBarID;
    DWORD dwAlign;
} kSides[] = {{AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP}, {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT}, {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT}};

DWORD AlignOf(UINT nDockBarID)
{
    for (const auto& side : kSides) {
        if (side.nDockBarID == nDockBarID)
            return side.dwAlign;
    }
    return 0;
}

} // namespace

CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar), m_ptMRUFloatPos(0, 0), m_bMRUFloatPos(FALSE), m_uMRUDockID(0), m_pCapture(NULL), m_ptStart(0, 0),
      m_ptGrab(0, 0), m_bMoved(FALSE)
{}

CFrameWnd* CDockContext::DockSite() const
{
    return m_pBar->m_pDockSite;
}

CWnd* CDockContext::FloatingFrame() const
{
    return m_pBar->IsFloating() ? m_pBar->GetParent() : NULL;
}

void CDockContext::NoteFloated(CPoint ptScreen)
{
    m_ptMRUFloatPos = ptScreen;
    m_bMRUFloatPos = TRUE;
}

BOOL CDockContext::AllowsSide(UINT nDockBarID) const
{
    const DWORD align = AlignOf(nDockBarID);
    const CFrameWnd* pFrame = DockSite();
    return align != 0 && pFrame != NULL && (m_pBar->m_dwDockStyle & align) != 0 && (pFrame->m_dwDockStyle & align) != 0;
}

UINT CDockContext::SideAt(CPoint ptScreen) const
{
    CFrameWnd* pFrame = DockSite();
    if (pFrame == NULL || pFrame->m_hWnd == NULL)
        return 0;
    // The frame's client area under its menu bar, where bars dock.
    CRect area;
    pFrame->GetClientRect(&area);
    area.top += afxui::PlaceMenuBar(pFrame->m_hWnd);
    pFrame->ClientToScreen(&area);
    CRect reach = area;
    reach.InflateRect(kDockBand, kDockBand);
    if (!reach.PtInRect(ptScreen))
        return 0;
    const int distances[] = {std::abs(ptScreen.y - area.top), std::abs(ptScreen.y - area.bottom),
        std::abs(ptScreen.x - area.left), std::abs(ptScreen.x - area.right)};
    int nearest = 0;
    for (int i = 1; i < 4; i++) {
        if (distances[i] < distances[nearest])
            nearest = i;
    }
    return distances[nearest] <= kDockBand ? kSides[nearest].nDockBarID : 0;
}

void CDockContext::StartDrag(CWnd* pCapture, CPoint ptScreen)
{
    CRect rect;
    pCapture->GetWindowRect(&rect);
    m_ptStart = ptScreen;
    m_ptGrab = ptScreen - rect.TopLeft();
    m_bMoved = FALSE;
    m_pCapture = pCapture;
    pCapture->SetCapture();
}

void CDockContext::Track(CPoint ptScreen)
{
    if (m_pCapture == NULL)
        return;
    if (!m_bMoved && std::abs(ptScreen.x - m_ptStart.x) < kDragStart && std::abs(ptScreen.y - m_ptStart.y) < kDragStart)
        return;
    m_bMoved = TRUE;
    // A floating frame follows the mouse; a docked bar stays until the drop.
    if (CWnd* pFloating = FloatingFrame()) {
        const CPoint topLeft = ptScreen - m_ptGrab;
        pFloating->SetWindowPos(NULL, topLeft.x, topLeft.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CDockContext::CancelDrag()
{
    m_pCapture = NULL;
    m_bMoved = FALSE;
}

void CDockContext::EndDrag(CPoint ptScreen)
{
    if (m_pCapture == NULL)
        return;
    Track(ptScreen);
    const BOOL moved = m_bMoved;
    m_pCapture = NULL; // before the capture goes: its loss is no cancel
    m_bMoved = FALSE;
    ::ReleaseCapture();
    CFrameWnd* pFrame = DockSite();
    if (!moved || pFrame == NULL)
        return;
    const UINT side = SideAt(ptScreen);
    if (side != 0 && AllowsSide(side)) {
        pFrame->DockControlBar(m_pBar, side);
        return;
    }
    if (CWnd* pFloating = FloatingFrame()) {
        CRect rect;
        pFloating->GetWindowRect(&rect);
        NoteFloated(rect.TopLeft());
        return;
    }
    pFrame->FloatControlBar(m_pBar, ptScreen - m_ptGrab, CBRS_ALIGN_TOP);
}

void CDockContext::ToggleDocking()
{
    // The press of the double-click began a drag that is no drag.
    if (m_pCapture != NULL) {
        m_pCapture = NULL;
        m_bMoved = FALSE;
        ::ReleaseCapture();
    }
    CFrameWnd* pFrame = DockSite();
    if (pFrame == NULL)
        return;
    if (m_pBar->IsFloating()) {
        // Back to the side it came from, else the first it may dock at.
        pFrame->DockControlBar(m_pBar, AllowsSide(m_uMRUDockID) ? m_uMRUDockID : 0);
        return;
    }
    if (!m_bMRUFloatPos) {
        CRect rect;
        m_pBar->GetWindowRect(&rect);
        NoteFloated(rect.TopLeft() + CPoint(kDockBand, kDockBand));
    }
    pFrame->FloatControlBar(m_pBar, m_ptMRUFloatPos, CBRS_ALIGN_TOP);
}
