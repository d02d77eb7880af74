// CMainFrame: the view as the one client window, and the status bar.
#include "tbframe.h"

#include "afxui/afxwin.h"
#include "afxui/menu.h"
#include "resource.h"
#include "tbsettings.h"
#include "termbase/tbstrings.h"

namespace {

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

constexpr UINT kDebugMenuPosition = 6;
constexpr int kFilterComboWidth = 150;
constexpr int kFilterDropHeight = 100;

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    const RECT none = {0, 0, 0, 0};
    if (!m_wndView.CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW), NULL,
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL, none, this, AFX_IDW_PANE_FIRST))
        return -1;
    if (!CreateFilterBar())
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof kIndicators / sizeof kIndicators[0])))
        return -1;
    // The Debug menu is for support only: shown when the setting asks for it.
    if (GetTermBaseSetting("ShowDebugMenu", 0) == 0)
        if (CMenu* pMenu = GetMenu(); pMenu != NULL && pMenu->GetMenuItemCount() > kDebugMenuPosition) {
            pMenu->RemoveMenu(kDebugMenuPosition, MF_BYPOSITION);
            DrawMenuBar();
        }
    CenterWindow();
    return 0;
}

BOOL CMainFrame::CreateFilterBar()
{
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS,
                               CRect(1, 1, 1, 1)))
        return FALSE;
    const UINT slots[] = {ID_SEPARATOR};
    if (!m_wndToolBar.SetButtons(slots, 1))
        return FALSE;
    m_wndToolBar.SetButtonInfo(0, ID_TB_FILTER_COMBO, TBBS_SEPARATOR, kFilterComboWidth);
    CRect rect;
    m_wndToolBar.GetItemRect(0, &rect);
    rect.top = 0;
    rect.bottom = rect.top + kFilterDropHeight;
    if (!m_wndFilterCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST |
                                     CBS_AUTOHSCROLL,
                                 rect, &m_wndToolBar, ID_TB_FILTER_COMBO))
        return FALSE;
    m_wndFilterCombo.SetItemDataPtr(m_wndFilterCombo.AddString(TermBaseString(IDS_TB_NONE)), nullptr);
    m_wndFilterCombo.SetCurSel(0);
    m_wndView.SetFilterCombo(&m_wndFilterCombo);
    return TRUE;
}

void CMainFrame::OnSetFocus(CWnd*)
{
    m_wndView.SetFocus();
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_wndView.m_hWnd != NULL && m_wndView.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
