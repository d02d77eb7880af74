// CMainFrame: the view as the one client window, and the status bar.
#include "tbframe.h"

#include <unistd.h>

#include <iterator>

#include "afxui/afxwin.h"
#include "afxui/menu.h"
#include "afxui/winiconmsg.h"
#include "resource.h"
#include "tbhelp.h"
#include "tbsettings.h"
#include "termbase/tbstrings.h"

namespace {

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// The toolbar's slots; the images of toolbar.bmp follow the non-separators.
const UINT kToolbarButtons[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_SEPARATOR, ID_TB_FILTER_COMBO, ID_TB_REFRESH_FILTER, ID_SEPARATOR,
    ID_EDIT_UNDO, ID_SEPARATOR, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_TB_EDIT_DELETE, ID_SEPARATOR,
    ID_EDIT_FIND, ID_TB_ADD_CONCEPT, ID_TB_SAVE_CONCEPT, ID_TB_DELETE_CONCEPT, ID_SEPARATOR, ID_TB_ADD_LANGUAGE,
    ID_SEPARATOR, ID_TB_CREATE_LINK, ID_SEPARATOR, ID_TB_FIRST_CONCEPT, ID_TB_PREV_CONCEPT, ID_TB_NEXT_CONCEPT,
    ID_TB_LAST_CONCEPT, ID_SEPARATOR, ID_APP_ABOUT};

// The slot whose button gives way to the filter combo box.
constexpr int kFilterComboSlot = 4;

// Zero-based, so the menu bar needs at least seven entries before OnCreate removes this one.
constexpr UINT kDebugMenuPosition = 6;
constexpr int kRecentFiles = 4;
constexpr int kFilterComboWidth = 150;
// The combo box's height includes its drop-down list, so this leaves room for the list, not for a
// taller toolbar.
constexpr int kFilterDropHeight = 100;

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SETFOCUS()
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, OnOpenRecentFile)
    ON_COMMAND(ID_HELP_FINDER, OnHelp)
    ON_COMMAND(ID_DEFAULT_HELP, OnHelp)
    ON_COMMAND(ID_HELP, OnHelp)
    ON_COMMAND(ID_CONTEXT_HELP, OnHelp)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_RecentFiles(ID_FILE_MRU_FILE1, "Recent File List", "File%d", kRecentFiles),
      m_strHelpPage(FindTermBaseHelpPage()), m_openHelp(OpenWithDesktopViewer)
{
    // The view shares the frame's list through this pointer; the frame remains the owner.
    m_wndView.m_pRecentFiles = &m_RecentFiles;
}

// Every help command shows the one help page; without one the user is told so.
void CMainFrame::OnHelp()
{
    // Tested on each request, because the page found at construction may have been removed or
    // become unreadable since.
    if (m_strHelpPage.IsEmpty() || ::access(m_strHelpPage, R_OK) != 0) {
        AfxMessageBox(TermBaseString(IDS_TB_NO_HELP), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // An empty function and a FALSE result end in the same message, which names the page.
    // OpenWithDesktopViewer only reports whether xdg-open could be started, so a viewer that fails
    // later goes unnoticed here.
    if (!m_openHelp || !m_openHelp(m_strHelpPage)) {
        CString text;
        AfxFormatString1(text, IDS_TB_NO_HELP_VIEWER, m_strHelpPage);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

void CMainFrame::OnAppAbout()
{
    CDialog about(IDD_TB_ABOUT);
    about.DoModal();
}

void CMainFrame::OnAppExit()
{
    // Posted, not sent, so this command handler returns before the window starts to close; the
    // message then takes the same path through OnClose as the window's own close.
    PostMessage(WM_CLOSE);
}

// Exit and the window's own close end here: the termbase closes first, and
// the window stays when the shown concept could not be saved.
void CMainFrame::OnClose()
{
    if (!m_wndView.CloseTermBase())
        return;
    CFrameWnd::OnClose();
}

// Builds the window's parts in order: the view must exist before CreateFilterBar hands it the
// combo box. Returning -1 makes the creation of the frame fail.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_RecentFiles.ReadList();
    // The empty rectangle is enough, because the frame's layout gives the pane with
    // AFX_IDW_PANE_FIRST the area the bars leave free.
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
            // The menu bar does not repaint by itself after a change, hence DrawMenuBar.
            pMenu->RemoveMenu(kDebugMenuPosition, MF_BYPOSITION);
            DrawMenuBar();
        }
    SendMessage(WM_SETICON, ICON_BIG,
                reinterpret_cast<LPARAM>(::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TB_MAINFRAME))));
    CenterWindow();
    return 0;
}

// Creates the toolbar and places the filter combo box over one of its slots. FALSE makes OnCreate
// fail.
BOOL CMainFrame::CreateFilterBar()
{
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC,
                               CRect(1, 1, 1, 1), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadBitmap(IDR_TB_MAINFRAME) ||
        !m_wndToolBar.SetButtons(kToolbarButtons, static_cast<int>(std::size(kToolbarButtons))))
        return FALSE;
    // Must follow SetButtons, which fills the slots. Slot 4 is ID_TB_FILTER_COMBO, counted from 0
    // with the separator at 3; as a separator its last argument is a width, so it becomes a gap of
    // 150 pixels.
    m_wndToolBar.SetButtonInfo(kFilterComboSlot, ID_TB_FILTER_COMBO, TBBS_SEPARATOR, kFilterComboWidth);
    CRect rect;
    // Read after the slot was widened, so the rectangle has the combo box's full width; only top
    // and bottom are replaced, by 0 and 100.
    m_wndToolBar.GetItemRect(kFilterComboSlot, &rect);
    rect.top = 0;
    rect.bottom = rect.top + kFilterDropHeight;
    if (!m_wndFilterCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST |
                                     CBS_AUTOHSCROLL,
                                 rect, &m_wndToolBar, ID_TB_FILTER_COMBO))
        return FALSE;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    // Both the toolbar and the frame must allow docking before DockControlBar is called.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    // The entry for no filter carries a null pointer as its data, and it is already selected when
    // the view receives the combo box.
    m_wndFilterCombo.SetItemDataPtr(m_wndFilterCombo.AddString(TermBaseString(IDS_TB_NONE)), nullptr);
    m_wndFilterCombo.SetCurSel(0);
    m_wndView.SetFilterCombo(&m_wndFilterCombo);
    return TRUE;
}

// The frame passes the focus on to the view, so that keyboard input goes there when the window is
// activated.
void CMainFrame::OnSetFocus(CWnd*)
{
    m_wndView.SetFocus();
}

// A command the view handles does not reach the frame's own message map. The handle is tested
// because commands can be routed while the view's window does not exist.
BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (m_wndView.m_hWnd != NULL && m_wndView.OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    m_RecentFiles.UpdateMenu(pCmdUI);
}

BOOL CMainFrame::OnOpenRecentFile(UINT nID)
{
    // The first recent-file command gives index 0, the second 1. The command range may be wider
    // than the list is filled, so an index at or past the count is refused.
    const int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_RecentFiles.GetCount())
        return FALSE;
    // Held as a copy, so the path stays valid whatever happens to the list entry while termbases
    // are closed and opened.
    const CString path = m_RecentFiles[index];
    // A termbase that cannot be closed stops the command before the list is touched, so the entry
    // stays.
    if (!m_wndView.CloseTermBase())
        return FALSE;
    // The open has told the user why (a cancelled user choice says nothing).
    if (!m_wndView.OpenTermBase(path)) {
        m_RecentFiles.Remove(index);
        return FALSE;
    }
    // Loading is a separate step, taken only after the open has succeeded.
    m_wndView.LoadOpenedTermBase();
    return TRUE;
}
