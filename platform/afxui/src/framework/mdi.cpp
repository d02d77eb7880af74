// Frames of several documents. The client area is a plain window with the
// pane id, so the frame's layout gives it what the bars leave; the child
// frames inside it keep their own views, and the frame hands commands and
// the active document over to the active child.
#include "afxui/mdi.h"

#include "afx/app.h"
#include "afxui/afxmsg.h"
#include "afxui/afxres.h"
#include "frame_title.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(NULL) {}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*)
{
    // Children are made later by the documents; the context's view (if
    // any) belongs to the first child, not to the client area.
    LPCSTR clientClass = AfxRegisterWndClass(0, NULL, reinterpret_cast<HBRUSH>((INT_PTR)(COLOR_APPWORKSPACE + 1)));
    m_hWndMDIClient = ::CreateWindowExA(0, clientClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, m_hWnd,
                                        reinterpret_cast<HMENU>((UINT_PTR)AFX_IDW_PANE_FIRST), NULL, NULL);
    if (m_hWndMDIClient == NULL)
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (pbMaximized != NULL)
        *pbMaximized = FALSE;
    return m_children.empty() ? NULL : m_children.front();
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    auto* pChild = dynamic_cast<CMDIChildWnd*>(pWndActivate);
    const auto found = std::find(m_children.begin(), m_children.end(), pChild);
    if (found == m_children.end())
        return;
    m_children.erase(found);
    m_children.insert(m_children.begin(), pChild);
    pChild->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (CView* pView = pChild->GetActiveView())
        pView->SetFocus();
}

void CMDIFrameWnd::MDINext()
{
    if (m_children.size() > 1)
        MDIActivate(m_children.back());
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild != NULL ? static_cast<CFrameWnd*>(pChild) : this;
}

CDocument* CMDIFrameWnd::GetActiveDocument()
{
    CMDIChildWnd* pChild = MDIGetActive();
    return pChild != NULL ? pChild->GetActiveDocument() : CFrameWnd::GetActiveDocument();
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, then itself) before the frame; the child
    // does not go on to the application, the frame does.
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild != NULL) {
        CView* pView = pChild->GetActiveView();
        if (pView != NULL && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
        if (pChild->CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::ChildGone(CMDIChildWnd* pChild)
{
    const bool bWasActive = MDIGetActive() == pChild;
    m_children.erase(std::remove(m_children.begin(), m_children.end(), pChild), m_children.end());
    if (bWasActive && !m_children.empty())
        MDIActivate(m_children.front());
}

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MOUSEACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_pMDIFrame(NULL) {}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (pParentWnd == NULL)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (pParentWnd == NULL || pParentWnd->m_hWndMDIClient == NULL)
        return FALSE;
    // Each new child is placed a little below and right of the last one.
    CRect place = rect;
    if (place.left == CW_USEDEFAULT) {
        CRect client;
        ::GetClientRect(pParentWnd->m_hWndMDIClient, &client);
        const int offset = 24 * (int)(pParentWnd->m_children.size() % 8);
        place.SetRect(offset, offset, offset + client.Width() * 3 / 4, offset + client.Height() * 3 / 4);
    }
    m_pMDIFrame = pParentWnd;
    if (!CreateEx(0, lpszClassName != NULL ? lpszClassName : "AfxFrameOrView", lpszWindowName,
                  (dwStyle | WS_CHILD) & ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE | FWS_SNAPTOBARS), place.left, place.top,
                  place.Width(), place.Height(), pParentWnd->m_hWndMDIClient, NULL, static_cast<LPVOID>(pContext))) {
        m_pMDIFrame = NULL;
        return FALSE;
    }
    pParentWnd->m_children.push_back(this);
    MDIActivate();
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    if (!Create(NULL, afxui::FrameTitleOf(nIDResource), dwDefaultStyle, rectDefault, dynamic_cast<CMDIFrameWnd*>(pParentWnd), pContext))
        return FALSE;
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

void CMDIChildWnd::MDIActivate()
{
    if (m_pMDIFrame != NULL)
        m_pMDIFrame->MDIActivate(this);
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    const int result = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (m_pMDIFrame != NULL && m_pMDIFrame->MDIGetActive() != this)
        MDIActivate();
    return result;
}

void CMDIChildWnd::OnDestroy()
{
    if (m_pMDIFrame != NULL)
        m_pMDIFrame->ChildGone(this);
    m_pMDIFrame = NULL;
    CFrameWnd::OnDestroy();
}
