// The small frame a floating bar sits in. It draws its own caption with
// the bar's title and a close box, so that it can be moved, docked and
// closed with or without a window manager; toward a manager it is a tool
// window. Around a bar of a dynamic size its border is wider, and dragging
// an edge or a corner of it sizes the frame to what the bar's layout
// makes of it.
#pragma once

#include "mini_frame_sizing.h"

#include "afxui/ctrlbar.h"

class CMiniDockFrameWnd : public CWnd {
public:
    CMiniDockFrameWnd(CFrameWnd* pDockSite, CControlBar* pBar);

    // Made at ptScreen (its top left) around the bar, hidden.
    BOOL Create(CPoint ptScreen);
    // Fits the frame around the size the bar floats with.
    void RecalcLayout();
    CControlBar* GetBar() const { return m_pBar; }

    CRect GetCaptionRect() const;
    CRect GetCloseBoxRect() const;

protected:
    CFrameWnd* m_pDockSite;
    CControlBar* m_pBar;
    BOOL m_bClosePressed; // the close box is held down
    CMiniFrameSizing m_sizing;

    BOOL IsSizable() const;
    int Border() const;
    // Sizes the frame for the mouse at ptScreen; LM_COMMIT in dwCommit
    // when the size is taken.
    void Stretch(CPoint ptScreen, DWORD dwCommit);
    // Sizes the frame as near sizeWindow as the bar's layout allows, by
    // the edges being dragged; with bWidthLast the width is asked last.
    void StretchTo(CSize sizeWindow, BOOL bWidthLast, DWORD dwCommit);
    // The frame's window size around a bar of that size.
    CSize WindowSizeAround(CSize sizeBar) const;
    void PlaceBar();

    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
