// CMiniFrameSizing: the geometry of sizing a floating frame by an edge.
#include "mini_frame_sizing.h"

#include "afxui/wincursor.h"

// HTNOWHERE for the edge means that no sizing is going on; IsSizing tests nothing else.
CMiniFrameSizing::CMiniFrameSizing() : m_nEdge(HTNOWHERE), m_rectStart(0, 0, 0, 0), m_ptStart(0, 0)
{}

namespace {

// A corner answers to two of these four tests, HTTOPLEFT to left and top, so the code below treats
// it as two edges at once.
BOOL MovesLeft(UINT nEdge)
{
    return nEdge == HTLEFT || nEdge == HTTOPLEFT || nEdge == HTBOTTOMLEFT;
}

BOOL MovesRight(UINT nEdge)
{
    return nEdge == HTRIGHT || nEdge == HTTOPRIGHT || nEdge == HTBOTTOMRIGHT;
}

BOOL MovesTop(UINT nEdge)
{
    return nEdge == HTTOP || nEdge == HTTOPLEFT || nEdge == HTTOPRIGHT;
}

BOOL MovesBottom(UINT nEdge)
{
    return nEdge == HTBOTTOM || nEdge == HTBOTTOMLEFT || nEdge == HTBOTTOMRIGHT;
}

} // namespace

UINT CMiniFrameSizing::EdgeAt(const CRect& client, CPoint point, int nBorder)
{
    if (!client.PtInRect(point))
        return HTNOWHERE;
    const bool top = point.y < client.top + nBorder;
    const bool bottom = point.y >= client.bottom - nBorder;
    const bool left = point.x < client.left + nBorder;
    const bool right = point.x >= client.right - nBorder;
    if (!top && !bottom && !left && !right)
        return HTNOWHERE;
    // Near an end of its edge the strip is the corner's.
    const bool nearTop = point.y < client.top + kCornerLength;
    const bool nearBottom = point.y >= client.bottom - kCornerLength;
    const bool nearLeft = point.x < client.left + kCornerLength;
    const bool nearRight = point.x >= client.right - kCornerLength;
    // Corners come before edges. With a border of 4 in a client of 200 by 100, (8, 2) is HTTOPLEFT
    // and (50, 2) is HTTOP. In a frame under 24 pixels wide or high the corners overlap, and the
    // first test that fits wins.
    if ((top || left) && nearTop && nearLeft)
        return HTTOPLEFT;
    if ((top || right) && nearTop && nearRight)
        return HTTOPRIGHT;
    if ((bottom || left) && nearBottom && nearLeft)
        return HTBOTTOMLEFT;
    if ((bottom || right) && nearBottom && nearRight)
        return HTBOTTOMRIGHT;
    if (top)
        return HTTOP;
    if (bottom)
        return HTBOTTOM;
    return left ? HTLEFT : HTRIGHT;
}

LPCSTR CMiniFrameSizing::CursorOf(UINT nEdge)
{
    switch (nEdge) {
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    default:
        return IDC_SIZEWE;
    }
}

BOOL CMiniFrameSizing::SizesWidth() const
{
    return MovesLeft(m_nEdge) || MovesRight(m_nEdge);
}

BOOL CMiniFrameSizing::SizesHeight() const
{
    return MovesTop(m_nEdge) || MovesBottom(m_nEdge);
}

void CMiniFrameSizing::Start(UINT nEdge, const CRect& rectWindow, CPoint ptScreen)
{
    // Rectangle and point are both in screen coordinates and stay fixed until the next Start;
    // every later size is worked out from them.
    m_nEdge = nEdge;
    m_rectStart = rectWindow;
    m_ptStart = ptScreen;
}

CRect CMiniFrameSizing::Requested(CPoint ptScreen) const
{
    CRect rect = m_rectStart;
    // Counted from the press, not from the last move, so steps don't add up errors. The rectangle
    // may come out inverted; StretchTo limits the lengths.
    const CSize moved = ptScreen - m_ptStart;
    if (MovesLeft(m_nEdge))
        rect.left += moved.cx;
    if (MovesRight(m_nEdge))
        rect.right += moved.cx;
    if (MovesTop(m_nEdge))
        rect.top += moved.cy;
    if (MovesBottom(m_nEdge))
        rect.bottom += moved.cy;
    return rect;
}

CRect CMiniFrameSizing::Placed(CSize sizeWindow) const
{
    // With a start from 100 to 300 and a new width of 150, dragging the left edge gives 150 to
    // 300, dragging the right one 100 to 250.
    const int left = MovesLeft(m_nEdge) ? m_rectStart.right - sizeWindow.cx : m_rectStart.left;
    const int top = MovesTop(m_nEdge) ? m_rectStart.bottom - sizeWindow.cy : m_rectStart.top;
    return CRect(left, top, left + sizeWindow.cx, top + sizeWindow.cy);
}
