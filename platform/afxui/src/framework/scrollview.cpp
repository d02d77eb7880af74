// CScrollView: a view that scrolls over a drawing larger than its window.
#include "afxui/afxmsg.h"
#include "afxui/docview.h"
#include "afxui/wininput.h"

#include <algorithm>
#include <cstdlib>

// Keeps the size of a drawing in logical units and in device pixels, and uses the window's scroll
// bars as the store for the current position. SetScrollSizes converts the sizes and UpdateBars
// sets the bar ranges from them and the client area. Bar messages, the wheel and ScrollToPosition
// all become pixel offsets passed to OnScrollBy, which limits them and moves the window contents.
// OnPrepareDC then shifts the drawing origin by the same position, so painting agrees with the
// bars.
IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault = {0, 0};

namespace {

constexpr int kWheelDelta = 120;
constexpr int kLinesPerNotch = 3;

} // namespace

// Map mode 0 means that no sizes have been set yet; OnSize and OnPrepareDC test for it and leave
// the bars and the mapping mode alone.
CScrollView::CScrollView() : m_nMapMode(0), m_totalLog(0, 0), m_totalDev(0, 0), m_pageDev(0, 0), m_lineDev(0, 0)
{
}

CScrollView::~CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // Logical sizes in pixels of this display.
    CClientDC dc(NULL);
    dc.SetMapMode(nMapMode);
    auto toDevice = [&dc](SIZE size) {
        CRect rect(0, 0, size.cx, size.cy);
        dc.LPtoDP(&rect);
        // In the metric modes y grows upward, so a positive logical height converts to a negative
        // one. In MM_LOENGLISH at 96 dpi a height of 100 becomes -96, stored as 96.
        return CSize(std::abs(rect.Width()), std::abs(rect.Height()));
    };
    m_totalDev = toDevice(sizeTotal);
    m_pageDev = toDevice(sizePage);
    m_lineDev = toDevice(sizeLine);
    if (m_hWnd != NULL) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

// In a mode whose y axis points up, the result has a negative y once the view is scrolled down.
CPoint CScrollView::GetScrollPosition() const
{
    CPoint point = GetDeviceScrollPosition();
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CClientDC dc(NULL);
        dc.SetMapMode(m_nMapMode);
        dc.DPtoLP(&point);
    }
    return point;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    CPoint device = pt;
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0) {
        CClientDC dc(NULL);
        dc.SetMapMode(m_nMapMode);
        dc.LPtoDP(&device);
    }
    const CPoint now = GetDeviceScrollPosition();
    // Taking absolute values lets the negative y from GetScrollPosition be passed back in.
    // OnScrollBy expects a distance, hence the subtraction of the present position.
    OnScrollBy(CSize(std::abs(device.x) - now.x, std::abs(device.y) - now.y), TRUE);
}

void CScrollView::UpdateBars()
{
    CRect client;
    GetClientRect(&client);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
    // The range is inclusive, so a total of 1000 gives a maximum of 999; with a page of 300 the
    // last reachable position is 700, where the end of the drawing meets the window edge.
    info.nMax = m_totalDev.cx - 1;
    info.nPage = (UINT)std::max(client.Width(), 0);
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    GetClientRect(&client); // the other bar may have taken room
    info.nMax = m_totalDev.cy - 1;
    info.nPage = (UINT)std::max(client.Height(), 0);
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CView::OnPrepareDC(pDC, pInfo);
    if (m_nMapMode != 0)
        pDC->SetMapMode(m_nMapMode);
    // On paper the view starts at the top; on screen where it is scrolled to.
    if (pInfo == NULL) {
        const CPoint position = GetDeviceScrollPosition();
        // The viewport origin is in device units, so the bar positions can be used directly
        // whatever the mapping mode.
        pDC->SetViewportOrg(-position.x, -position.y);
    }
}

// Returns FALSE when the limits leave the position unchanged. With bDoScroll FALSE it only answers
// whether a scroll would move anything.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const CPoint old = GetDeviceScrollPosition();
    // The inner max keeps the upper bound from falling below zero, which std::clamp requires.
    const int x = std::clamp(old.x + sizeScroll.cx, 0, std::max(GetScrollLimit(SB_HORZ), 0));
    const int y = std::clamp(old.y + sizeScroll.cy, 0, std::max(GetScrollLimit(SB_VERT), 0));
    if (x == old.x && y == old.y)
        return FALSE;
    if (bDoScroll) {
        // Contents move opposite to the position: going from 0 to 50 shifts them by -50.
        ScrollWindow(old.x - x, old.y - y);
        SetScrollPos(SB_HORZ, x);
        SetScrollPos(SB_VERT, y);
    }
    return TRUE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_nMapMode != 0)
        UpdateBars();
}

namespace {

// How far one scroll code moves: a line, a page or to the thumb.
int ScrollAmount(UINT nSBCode, UINT nPos, int current, int line, int page, int limit)
{
    // The horizontal codes share these numeric values, so both bars use this function. Each result
    // is relative to the current position, and codes such as SB_ENDSCROLL give 0, which OnScrollBy
    // treats as no move.
    switch (nSBCode) {
    case SB_LINEUP: return -line;
    case SB_LINEDOWN: return line;
    case SB_PAGEUP: return -page;
    case SB_PAGEDOWN: return page;
    case SB_TOP: return -current;
    case SB_BOTTOM: return limit - current;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return (int)nPos - current;
    default: return 0;
    }
}

} // namespace

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    // Without a line size a step is a tenth of the window, at least one pixel so that a tiny
    // window still scrolls; without a page size it is the full window.
    const int line = m_lineDev.cy > 0 ? m_lineDev.cy : std::max(client.Height() / 10, 1);
    const int page = m_pageDev.cy > 0 ? m_pageDev.cy : client.Height();
    OnScrollBy(CSize(0, ScrollAmount(nSBCode, nPos, GetScrollPos(SB_VERT), line, page, GetScrollLimit(SB_VERT))));
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    CRect client;
    GetClientRect(&client);
    const int line = m_lineDev.cx > 0 ? m_lineDev.cx : std::max(client.Width() / 10, 1);
    const int page = m_pageDev.cx > 0 ? m_pageDev.cx : client.Width();
    OnScrollBy(CSize(ScrollAmount(nSBCode, nPos, GetScrollPos(SB_HORZ), line, page, GetScrollLimit(SB_HORZ)), 0));
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint)
{
    CRect client;
    GetClientRect(&client);
    const int line = m_lineDev.cy > 0 ? m_lineDev.cy : std::max(client.Height() / 10, 1);
    // Multiplying before dividing keeps partial notches: with a line of 20, a delta of 120 moves
    // 60 pixels and a delta of 40 moves 20. Rolling forward is positive and must scroll up, hence
    // the minus.
    return OnScrollBy(CSize(0, -zDelta * kLinesPerNotch * line / kWheelDelta));
}
