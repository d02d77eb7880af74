// CFrameWnd: the window around views; commands go to the active view
// first, then the frame, then the application.
#include "afx/app.h"
#include "afx/resdata.h"
#include "afx/resources.h"
#include "afxui/afxmsg.h"
#include "afxui/afxres.h"
#include "afxui/docview.h"
#include "afxui/menu.h"
#include "frame_title.h"

// Runs the window around a document's views: it is built from resources, makes its first view,
// tracks the active one and routes commands. LoadFrame finds title, menu and accelerators under
// one resource id; the CCreateContext given to it travels as the creation parameter to OnCreate
// and OnCreateClient, which makes the view. InitialUpdateFrame comes after that, picks the active
// view and can show the frame. Closing asks the active document first and ends in PostNcDestroy,
// where the frame deletes itself.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ENABLE()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

CString afxui::FrameTitleOf(UINT nIDResource)
{
    // The resource string holds several parts separated by line breaks, and the title is the
    // first: "Planner\nPlan" gives "Planner".
    CString title;
    title.LoadString(nIDResource);
    const int lineBreak = title.Find('\n');
    return lineBreak >= 0 ? title.Left(lineBreak) : title;
}

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() : m_hAccelTable(NULL), m_bAutoMenuEnable(TRUE), m_nIDHelp(0), m_pViewActive(NULL), m_dwDockStyle(0) {}

CFrameWnd::~CFrameWnd()
{
    if (m_hAccelTable != NULL)
        DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = NULL;
    if (lpszMenuName != NULL)
        hMenu = ::LoadMenuA(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
    // The left edge alone marks a default rectangle. All four values are then passed as
    // CW_USEDEFAULT, because a width computed from rectDefault, 0 - CW_USEDEFAULT, does not fit an
    // int.
    const bool useDefault = rect.left == CW_USEDEFAULT;
    // The FWS_ styles have meaning only for frame classes, so their bits are taken out before the
    // window system sees them.
    if (!CreateEx(dwExStyle, lpszClassName != NULL ? lpszClassName : "AfxFrameOrView", lpszWindowName,
                  dwStyle & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS), rect.left,
                  useDefault ? CW_USEDEFAULT : rect.top, useDefault ? CW_USEDEFAULT : rect.right - rect.left,
                  useDefault ? CW_USEDEFAULT : rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd), hMenu,
                  static_cast<LPVOID>(pContext))) {
        // No window is left to own the menu, so it is released here.
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    const CString title = afxui::FrameTitleOf(nIDResource);
    const LPCSTR name = MAKEINTRESOURCEA(nIDResource);
    // The menu is optional: without a resource under this id the frame is created with none.
    const bool hasMenu = FindResourceA(AfxFindResourceHandle(name, RT_MENU), name, RT_MENU) != NULL;
    // After a failure the frame may already have deleted itself, so this returns without touching
    // a member.
    if (!Create(NULL, title, dwDefaultStyle, rectDefault, pParentWnd, hasMenu ? name : NULL, 0, pContext))
        return FALSE;
    // A table that is already loaded is kept, so it is neither replaced nor leaked.
    if (m_hAccelTable == NULL)
        m_hAccelTable = ::LoadAcceleratorsA(AfxFindResourceHandle(name, RT_ACCELERATOR), name);
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // Returning -1 makes the window's creation fail, so a frame whose view could not be made does
    // not stay behind.
    return OnCreateClient(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams)) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a context or a view class is valid; it simply starts with no view.
    if (pContext != NULL && pContext->m_pNewViewClass != NULL)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != NULL;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    CWnd* pView = static_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (pView == NULL)
        return NULL;
    if (!pView->Create(NULL, NULL, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 0, 0), this, nID, pContext)) {
        // A view that failed has deleted itself (PostNcDestroy) when it got a window.
        return NULL;
    }
    // The view was created with an empty rectangle and gets its real size from the layout.
    RecalcLayout();
    return pView;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, so the views keep their layout until it is
    // restored.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The frame hands the focus on, so that typing reaches the active view.
    if (m_pViewActive != NULL)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    // While the old view is told it loses its place, no view is active; the new one is recorded
    // before it is notified, so its handler already finds itself active.
    m_pViewActive = NULL;
    if (pViewOld != NULL && bNotify)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (pViewNew != NULL && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != NULL ? pView->GetDocument() : NULL;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    // The first view becomes the active one, then every view is brought up to date.
    if (GetActiveView() == NULL) {
        // The first pane, inside a splitter too.
        CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST);
        // A splitter gives its first pane the same id, so the search goes down from pane to pane
        // until it meets a view or finds no such child. With one splitter it takes a single step.
        while (pPane != NULL && dynamic_cast<CView*>(pPane) == NULL)
            pPane = pPane->GetDlgItem(AFX_IDW_PANE_FIRST);
        if (CView* pView = dynamic_cast<CView*>(pPane))
            SetActiveView(pView, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    // An untitled document leaves the caption that LoadFrame took from the resources.
    if (pDoc != NULL && pDoc->GetTitle().IsEmpty() == FALSE)
        SetWindowText(pDoc->GetTitle());
    if (bMakeVisible) {
        CWinThread* pThread = AfxGetThread();
        // The main window follows the show state the program was started with; other frames are
        // just shown.
        ShowWindow(pThread != NULL && pThread->m_pMainWnd == this ? AfxGetApp()->m_nCmdShow : SW_SHOW);
        UpdateWindow();
    }
}

void CFrameWnd::OnClose()
{
    // A close procedure that returns 0 stops the close before the document is asked.
    if (m_lpfnCloseProc != NULL && !(*m_lpfnCloseProc)(this))
        return;
    // The document decides whether its frame may close.
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != NULL && !pDocument->CanCloseFrame(this))
        return;
    // The frame is deleted during this call by way of PostNcDestroy, so nothing may follow it.
    DestroyWindow();
}

void CFrameWnd::PostNcDestroy()
{
    // Frames are made on the heap.
    delete this;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The first target to return TRUE ends the route, so a handler in the active view hides one
    // for the same command in the frame or the application.
    CView* pView = GetActiveView();
    if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // Accelerators come before the base handling. A key that matches one has become a command, and
    // TRUE keeps it from being dispatched as a key as well.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != NULL &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu)
{
    // The items of the system menu are not the program's commands, so they are left alone.
    if (bSysMenu || pMenu == NULL)
        return;
    // Each item's state comes from the update handlers along the route.
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0)
            continue; // separator
        if (state.m_nID == (UINT)-1) {
            // A popup: its first item stands for it.
            state.m_pSubMenu = pMenu->GetSubMenu((int)state.m_nIndex);
            // An empty popup, or one that begins with a separator or another popup, has no command
            // to stand for it and is skipped.
            if (state.m_pSubMenu == NULL || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == (UINT)-1)
                continue;
            // FALSE keeps a popup from being greyed just because its first command has no handler.
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = NULL;
            // Commands without a handler are greyed when m_bAutoMenuEnable is set. Ids from 0xF000
            // up are exempt, since system commands such as SC_SIZE begin there.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
    }
}

// The frame a window sits in: the first frame among its parents.
CFrameWnd* CWnd::GetParentFrame() const
{
    // The search starts at the parent, so a frame asked for its parent frame does not find itself.
    for (CWnd* pParent = GetParent(); pParent != NULL; pParent = pParent->GetParent()) {
        if (auto* pFrame = dynamic_cast<CFrameWnd*>(pParent))
            return pFrame;
    }
    return NULL;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    // A frame starts the climb at itself, another window at the frame around it. For a view in a
    // frame nested in a main frame, the result is the main frame; with no frame around, it is
    // NULL.
    CFrameWnd* pFrame = const_cast<CWnd*>(this)->IsKindOf(RUNTIME_CLASS(CFrameWnd))
                            ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                            : GetParentFrame();
    while (pFrame != NULL) {
        CFrameWnd* pOuter = pFrame->GetParentFrame();
        if (pOuter == NULL)
            break;
        pFrame = pOuter;
    }
    return pFrame;
}
