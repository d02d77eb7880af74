// CSrcDiffDlgBar: the "TM Difference View" bar. Two comparison panes one
// above the other show the looked-up segment's source and the selected
// memory hit's source with the words that differ marked. The frame makes
// it once, floats it on first show, and the bar keeps its float position
// and sizes in the setting ViewSrcDifference.
#pragma once

#include "afxui/afxwin.h"

#include <memory>

struct CCreateContext;
class CSplitterWnd;

class CSrcDiffDlgBar : public CDialogBar {
    DECLARE_DYNAMIC(CSrcDiffDlgBar)
public:
    CSrcDiffDlgBar();
    ~CSrcDiffDlgBar() override;

    // The bar from template nIDTemplate with bar id nID, its panes on the
    // document of pContext.
    BOOL Create(CFrameWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize,
                CCreateContext* pContext);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The six numbers of the setting, or the defaults (all six together)
    // when it does not hold six numbers; a float position off the screen
    // is pulled back.
    void LoadPlacement();
    void SavePlacement();

    CWnd* GetPane(int row) const;
    CSplitterWnd* GetSplitter() const { return m_pSplitter.get(); }

    CSize m_sizeDocked;
    CSize m_sizeFloating;
    BOOL m_bChangeDockedSize;
    CPoint m_ptFloatPos;

protected:
    // Places the panes inside a bar of cx by cy.
    void LayoutPanes(int cx, int cy);

    std::unique_ptr<CSplitterWnd> m_pSplitter;
    CSize m_sizeLaidOut; // the bar size the panes were last placed for

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
