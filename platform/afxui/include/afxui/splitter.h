// Splitter windows: panes in rows and columns with bars between them that
// the user drags. A static splitter has its panes from the start; a
// dynamic one splits and joins while the program runs, each new pane a
// view of the first pane's class on the same document.
#pragma once

#include "afxui/docview.h"

#include <vector>

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    ~CSplitterWnd() override;

    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = 0xE900 /* AFX_IDW_PANE_FIRST */);
    BOOL Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin, CCreateContext* pContext,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = 0xE900 /* AFX_IDW_PANE_FIRST */);
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    virtual void DeleteView(int row, int col);

    int GetRowCount() const { return (int)m_rows.size(); }
    int GetColumnCount() const { return (int)m_cols.size(); }
    int GetMaxRowCount() const { return m_nMaxRows; }
    int GetMaxColumnCount() const { return m_nMaxCols; }
    CWnd* GetPane(int row, int col) const;
    int IdFromRowCol(int row, int col) const;
    BOOL IsChildPane(CWnd* pWnd, int* pRow, int* pCol);
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    CWnd* GetActivePane(int* pRow = NULL, int* pCol = NULL);
    void SetActivePane(int row, int col, CWnd* pWnd = NULL);
    virtual void RecalcLayout();

    // Dynamic splitters: a new row (column) below (right of) the first,
    // the first keeping cyBefore (cxBefore) pixels.
    virtual BOOL SplitRow(int cyBefore);
    virtual BOOL SplitColumn(int cxBefore);
    virtual void DeleteRow(int rowDelete);
    virtual void DeleteColumn(int colDelete);

    // The width of the bars between panes.
    int m_cxSplitter;
    int m_cySplitter;

protected:
    struct CRowColInfo {
        int nMinSize;
        int nIdealSize;
        int nCurSize;
    };
    std::vector<CRowColInfo> m_rows;
    std::vector<CRowColInfo> m_cols;
    int m_nMaxRows;
    int m_nMaxCols;
    BOOL m_bHasHScroll;
    BOOL m_bHasVScroll;
    CRuntimeClass* m_pDynamicViewClass;
    // The bar being dragged: 0 none, 1 + row index of a row bar, -(1 + column) of a column bar.
    int m_nTracking;
    int m_nTrackOffset; // where in the bar the mouse took hold of it

    BOOL CreateCommon(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID);
    // The bar under the point, as m_nTracking names bars.
    int HitTestBar(CPoint point) const;
    void PostNcDestroy() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
