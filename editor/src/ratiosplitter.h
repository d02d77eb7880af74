// CRatioSplitterWnd: a splitter whose first row (or first column, when it
// has several) keeps its share of the window when the window is resized,
// and whose panes can be replaced by a view of another class.
// CPaneSplitterWnd: the inner splitter of the document panes.
#pragma once

#include "afxui/splitter.h"

class CRatioSplitterWnd : public CSplitterWnd {
    DECLARE_DYNAMIC(CRatioSplitterWnd)
public:
    // The closest a splitter bar comes to either edge on resizing.
    static constexpr int kEdgeMargin = 50;

    // Puts a view of pViewClass on the same document at that place; FALSE
    // (nothing changed) when the pane already is of that class.
    BOOL ReplaceView(int row, int col, CRuntimeClass* pViewClass, SIZE size);

    // The size a first row or column of cur pixels takes when the total
    // goes from oldTotal to newTotal.
    static int ScaledFirstSize(int cur, int oldTotal, int newTotal);

    // The first row or column scaled from the size it was last laid out
    // for to the window's present size, as a size message does. A window
    // moved while hidden hears of its size only when it is shown.
    void ScaleToWindow();

    int m_nLastWidth = 0;
    int m_nLastHeight = 0;

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CSplitView;

class CPaneSplitterWnd : public CRatioSplitterWnd {
    DECLARE_DYNAMIC(CPaneSplitterWnd)
public:
    CSplitView* m_pOwnerView = nullptr;

protected:
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()
};
