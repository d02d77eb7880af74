// CConResltDlgBar: the "Concordance Search" bar. Its two panes side by
// side show the hits of the last concordance search, the source language
// on the left and the translation language on the right; the caption
// counts the hits. The frame makes it once, hidden, floats it where it
// last floated on its first show, and the bar keeps its float position
// and its two sizes in six settings.
#pragma once

#include <memory>

#include "afxui/afxwin.h"

struct CCreateContext;
class CRatioSplitterWnd;
class CConPaneView;

class CConResltDlgBar : public CDialogBar {
    DECLARE_DYNAMIC(CConResltDlgBar)
public:
    CConResltDlgBar();
    ~CConResltDlgBar() override;

    // The bar from template nIDTemplate with bar id nID, its panes on the
    // document of pContext.
    BOOL Create(CFrameWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID, BOOL bChangeDockedSize,
                CCreateContext* pContext);
    // "Concordance Search (n hits)", on the floating frame too.
    void SetHitCount(int n);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // The six settings, each with its default; a float position off the
    // screen is pulled back.
    void LoadPlacement();
    void SavePlacement();

    // Column 0 the source pane, column 1 the translation pane.
    CConPaneView* GetPane(int column) const;

    CSize m_sizeDocked;
    CSize m_sizeFloating;
    BOOL m_bChangeDockedSize;
    CPoint m_ptFloatPos;

protected:
    void LayoutPanes(int cx, int cy);

    std::unique_ptr<CRatioSplitterWnd> m_pSplitter;
    CSize m_sizeLaidOut; // the bar size the panes were last placed for

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
