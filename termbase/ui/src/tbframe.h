// CMainFrame: the termbase program's window; commands reach the view first.
#pragma once

#include "afxui/controls.h"
#include "afxui/ctrlbar.h"
#include "afxui/docview.h"
#include "afxui/mrulist.h"
#include "tbview.h"

#include <functional>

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
    // opened leaves the list. FALSE when nothing was opened (also when the
    // open termbase could not be closed).
    afx_msg BOOL OnOpenRecentFile(UINT nID);

    // The help page the help commands show (empty: none is installed) and
    // how they show it; both are set at construction.
    CString m_strHelpPage;
    std::function<BOOL(const CString&)> m_openHelp;

protected:
    BOOL CreateFilterBar();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg void OnHelp();
    afx_msg void OnAppExit();
    afx_msg void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};
