// CMainFrame: the termbase program's window; commands reach the view first.
#pragma once

#include "afxui/controls.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"
#include "afxui/mrulist.h"
#include "tbview.h"

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CTermBaseView m_wndView;
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CComboBox m_wndFilterCombo;
    // The four termbases opened last, under the TermBase menu.
    CMruFileList m_RecentFiles;

    // Opens the recent-file entry of the command; an entry that cannot be
    // opened leaves the list. FALSE when nothing was opened.
    afx_msg BOOL OnOpenRecentFile(UINT nID);

protected:
    BOOL CreateFilterBar();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
