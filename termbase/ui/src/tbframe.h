// CMainFrame: the termbase program's window; commands reach the view first.
#pragma once

#include "afxui/controls.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"
#include "tbview.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CTermBaseView m_wndView;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CComboBox m_wndFilterCombo;

protected:
    BOOL CreateFilterBar();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()
};
