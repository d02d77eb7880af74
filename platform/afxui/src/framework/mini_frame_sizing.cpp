// CMiniFrameSizing: the geometry of sizing a floating frame by an edge.
#include "mini_frame_sizing.h"

#include "afxui/wincursor.h"

CMiniFrameSizing::CMiniFrameSizing() : m_nEdge(HTNOWHERE), m_rectStart(0, 0, 0, 0), m_ptStart(0, 0)
{}

UINT CMiniFrameSizing::EdgeAt(const CRect& client, CPoint point, int nBorder)
{
    if (!client.PtInRect(point))
        return HTNOWHERE;
    if (point.y < client.top + nBorder)
        return HTTOP;
    if (point.y >= client.bottom - nBorder)
        return HTBOTTOM;
    if (point.x < client.left + nBorder)
        return HTLEFT;
    if (point.x >= client.right - nBorder)
        return HTRIGHT;
    return HTNOWHERE;
}

LPCSTR CMiniFrameSizing::CursorOf(UINT nEdge)
{
    return nEdge == HTTOP || nEdge == HTBOTTOM ? IDC_SIZENS : IDC_SIZEWE;
}

void CMiniFrameSizing::Start(UINT nEdge, const CRect& rectWindow, CPoint ptScreen)
{
    m_nEdge = nEdge;
    m_rectStart = rectWindow;
    m_ptStart = ptScreen;
}

CRect CMiniFrameSizing::Requested(CPoint ptScreen) const
{
    CRect rect = m_rectStart;
    const CSize moved = ptScreen - m_ptStart;
    switch (m_nEdge) {
    case HTLEFT:
        rect.left += moved.cx;
        break;
    case HTRIGHT:
        rect.right += moved.cx;
        break;
    case HTTOP:
        rect.top += moved.cy;
        break;
    case HTBOTTOM:
        rect.bottom += moved.cy;
        break;
    default:
        break;
    }
    return rect;
}

CRect CMiniFrameSizing::Placed(CSize sizeWindow) const
{
    const int left = m_nEdge == HTLEFT ? m_rectStart.right - sizeWindow.cx : m_rectStart.left;
    const int top = m_nEdge == HTTOP ? m_rectStart.bottom - sizeWindow.cy : m_rectStart.top;
    return CRect(left, top, left + sizeWindow.cx, top + sizeWindow.cy);
}
