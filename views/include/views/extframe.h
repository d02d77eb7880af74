// The base of the editor's main frame, over a frame of one document
// (CExtFrameWnd) or of several (CExtMDIFrameWnd), with the same members
// and code. It owns the views' colour table and the palette built from
// it, runs the auto-save timer, keeps the memory toolbar's combo box of
// recently used memories and updates the language and overwrite
// indicators of the status bar.
#pragma once

#include "afxui/afxwin.h"
#include "views/appcolours.h"

// What the palette routine and the views need of either frame base.
class CExtPaletteOwner {
public:
    virtual CAppColours& AppColours() = 0;
    virtual CPalette* GetAppPalette() const = 0;
    virtual CPalette* SetPalette(CPalette* pPalette) = 0;
    virtual void SetAppPalette() = 0;

protected:
    ~CExtPaletteOwner() = default;
};

// The frame base the window is, or the one around it (a view's frame may
// be a child frame of the main one); NULL when there is none.
CExtPaletteOwner* ExtFrameOf(CWnd* pWnd);

template <class TFrame>
class CExtFrameBase : public TFrame, public CExtPaletteOwner {
public:
    CExtFrameBase();
    ~CExtFrameBase() override;

    CAppColours m_appColours;
    CPalette* m_pAppPalette; // owned; rebuilt by SetAppPalette
    UINT_PTR m_nTimer;
    CToolBar m_wndTMBar;
    CComboBox m_wndTMCombo;
    CFont m_fontTMCombo;
    BOOL m_bTMOpen;
    CPalette* m_pPalette; // not owned

    CAppColours& AppColours() override { return m_appColours; }
    CPalette* GetAppPalette() const override { return m_pAppPalette; }
    CPalette* SetPalette(CPalette* pPalette) override;
    void SetAppPalette() override;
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
};

extern template class CExtFrameBase<CFrameWnd>;
extern template class CExtFrameBase<CMDIFrameWnd>;

class CExtFrameWnd : public CExtFrameBase<CFrameWnd> {
    DECLARE_DYNCREATE(CExtFrameWnd)
    DECLARE_MESSAGE_MAP()
};

// Nothing in the suite opens several documents in one frame; programs
// built on the shared library may.
class CExtMDIFrameWnd : public CExtFrameBase<CMDIFrameWnd> {
    DECLARE_DYNCREATE(CExtMDIFrameWnd)
    DECLARE_MESSAGE_MAP()
};
