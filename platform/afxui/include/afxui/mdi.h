// Frames of several documents: the main frame's client area holds child
// frames, one of them active; commands and the active document are the
// active child's.
#pragma once

#include "afxui/docview.h"

#include <vector>

class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();

    // The window that holds the child frames (it fills the frame's pane).
    HWND m_hWndMDIClient;

    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = NULL) const;
    // Makes the child frame the active one and brings it to the top.
    void MDIActivate(CWnd* pWndActivate);
    // Activates the child frame after the active one, round the list.
    void MDINext();

    CFrameWnd* GetActiveFrame() override;
    CDocument* GetActiveDocument() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;

private:
    friend class CMDIChildWnd;
    // The child frames in the order they were activated, last first.
    std::vector<CMDIChildWnd*> m_children;
    void ChildGone(CMDIChildWnd* pChild);
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();

    // A child frame of pParentWnd's client area; the frame becomes the
    // active one.
    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CMDIFrameWnd* pParentWnd = NULL, CCreateContext* pContext = NULL);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = NULL, CCreateContext* pContext = NULL) override;

    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    void MDIDestroy();

protected:
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CMDIFrameWnd* m_pMDIFrame;
};
