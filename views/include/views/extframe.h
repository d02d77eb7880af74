// CExtFrameWnd: the base of the editor's main frame. It owns the views'
// colour table and the palette built from it, runs the auto-save timer,
// keeps the memory toolbar's combo box of recently used memories and
// updates the language and overwrite indicators of the status bar.
#pragma once

#include "afxui/afxwin.h"
#include "views/appcolours.h"

#include <memory>

class CExtFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CExtFrameWnd)
public:
    CExtFrameWnd();
    ~CExtFrameWnd() override;

    CAppColours m_appColours;
    CPalette* m_pAppPalette; // owned; rebuilt by SetAppPalette
    UINT_PTR m_nTimer;
    CToolBar m_wndTMBar;
    CComboBox m_wndTMCombo;
    CFont m_fontTMCombo;
    BOOL m_bTMOpen;
    CPalette* m_pPalette; // not owned

    CPalette* SetPalette(CPalette* pPalette);
    void SetAppPalette();
    BOOL CreateTMBar();
    // Refills the memory combo box from the active document's recent list:
    // item 0 "<none>", then the memories, the open one (item 1) selected.
    void UpdateRecentTMList();

    virtual BOOL LoadTMBitmap();
    virtual BOOL LoadTMButtons();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg BOOL OnQueryNewPalette();
    afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
    afx_msg void OnViewTmToolbar();
    afx_msg void OnUpdateTmToolbar(CCmdUI* pCmdUI);
    afx_msg void OnTimer(UINT nIDEvent);
    afx_msg void OnSelChangeTM();
    afx_msg void OnUpdateLangIndicator(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOvrIndicator(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
