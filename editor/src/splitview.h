// CSplitView: the pane that holds the inner splitter with the source pane
// and the translation pane, stacked or side by side.
#pragma once

#include "afxui/docview.h"
#include "ratiosplitter.h"

class CSplitView : public CView {
    DECLARE_DYNCREATE(CSplitView)
public:
    enum { kStacked = 0, kSideBySide = 1 };

    // Builds the inner splitter: the source pane above the translation pane.
    BOOL CreateSplitter(CCreateContext* pContext);
    // Puts the translation pane below (kStacked) or beside (kSideBySide)
    // the source pane; nothing when it already is there.
    void SetOrientation(int nOrientation);
    int GetOrientation() const { return m_nOrientation; }
    // The translation pane at its current place.
    CView* GetTranslationPane() const;
    CView* GetSourcePane() const;

    CPaneSplitterWnd m_wndSplitter;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    void OnDraw(CDC* pDC) override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;

    int m_nOrientation = kStacked;
    int m_bPrinting = 0;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
