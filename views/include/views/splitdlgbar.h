// CSplitDlgBar: a dialog bar whose panes sit in a splitter filling it. It
// keeps its float position and its docked and floating sizes, lays the
// splitter out whenever its size changes (or when it is first drawn),
// saves its place when it goes, and leaves the arrow keys to a focused
// pane. The bars of the comparison panes and of the concordance hits are
// made so.
#pragma once

#include "afxui/afxwin.h"

class CSplitterWnd;

class CSplitDlgBar : public CDialogBar {
    DECLARE_DYNAMIC(CSplitDlgBar)
public:
    ~CSplitDlgBar() override;

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Docked: the whole edge along, the docked size across; floating: the
    // floating size, which a length the user gives changes.
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

    virtual void LoadPlacement() = 0;
    virtual void SavePlacement() = 0;

    CSize m_sizeDocked;
    CSize m_sizeFloating;
    BOOL m_bChangeDockedSize;
    CPoint m_ptFloatPos;

protected:
    explicit CSplitDlgBar(CPoint ptFloatPos);

    // The bar's splitter; null until it is made.
    virtual CSplitterWnd* Splitter() const = 0;
    // Shares the splitter's rectangle between the panes.
    virtual void SplitPanes(const CRect& inner) = 0;
    // Places the panes inside a bar of cx by cy.
    void LayoutPanes(int cx, int cy);

    CSize m_sizeLaidOut; // the bar size the panes were last placed for

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
