// The user's sizing of a floating bar's frame by one of its edges or
// corners: the dragged edges follow the mouse, the opposite ones stay
// where they were.
#pragma once

#include "afxui/wincursor.h"
#include "afxui/wnd.h"

class CMiniFrameSizing {
public:
    CMiniFrameSizing();

    // The edge (HTLEFT, HTTOP, HTRIGHT, HTBOTTOM) whose strip of nBorder
    // pixels inside the client rectangle holds the point, or the corner
    // (HTTOPLEFT ... HTBOTTOMRIGHT) where the strip is within kCornerLength
    // of the frame's end; else HTNOWHERE.
    static UINT EdgeAt(const CRect& client, CPoint point, int nBorder);
    // The stock cursor shown over that edge or corner.
    static LPCSTR CursorOf(UINT nEdge);

    // How far along an edge from the frame's end its corner reaches.
    static constexpr int kCornerLength = 12;

    void Start(UINT nEdge, const CRect& rectWindow, CPoint ptScreen);
    void Stop() { m_nEdge = HTNOWHERE; }
    BOOL IsSizing() const { return m_nEdge != HTNOWHERE; }
    // The width changes (a left or right edge, or a corner).
    BOOL SizesWidth() const;
    // The height changes (a top or bottom edge, or a corner).
    BOOL SizesHeight() const;
    CPoint StartPoint() const { return m_ptStart; }
    // The window when the press came.
    CRect StartRect() const { return m_rectStart; }

    // The window rectangle the mouse at ptScreen asks for.
    CRect Requested(CPoint ptScreen) const;
    // The window rectangle of that size, the opposite edge kept.
    CRect Placed(CSize sizeWindow) const;

private:
    UINT m_nEdge;
    CRect m_rectStart; // the window when the press came
    CPoint m_ptStart;
};
