// The user's sizing of a floating bar's frame by one of its edges: the
// dragged edge follows the mouse, the opposite edge stays where it was.
#pragma once

#include "afxui/wincursor.h"
#include "afxui/wnd.h"

class CMiniFrameSizing {
public:
    CMiniFrameSizing();

    // The edge (HTLEFT, HTTOP, HTRIGHT, HTBOTTOM) whose strip of nBorder
    // pixels inside the client rectangle holds the point, else HTNOWHERE.
    // A corner belongs to the top or bottom edge.
    static UINT EdgeAt(const CRect& client, CPoint point, int nBorder);
    // The stock cursor shown over that edge.
    static LPCSTR CursorOf(UINT nEdge);

    void Start(UINT nEdge, const CRect& rectWindow, CPoint ptScreen);
    void Stop() { m_nEdge = HTNOWHERE; }
    BOOL IsSizing() const { return m_nEdge != HTNOWHERE; }
    // The height changes, else the width.
    BOOL IsVertical() const { return m_nEdge == HTTOP || m_nEdge == HTBOTTOM; }
    CPoint StartPoint() const { return m_ptStart; }

    // The window rectangle the mouse at ptScreen asks for.
    CRect Requested(CPoint ptScreen) const;
    // The window rectangle of that size, the opposite edge kept.
    CRect Placed(CSize sizeWindow) const;

private:
    UINT m_nEdge;
    CRect m_rectStart; // the window when the press came
    CPoint m_ptStart;
};
