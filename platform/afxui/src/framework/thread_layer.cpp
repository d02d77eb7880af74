// The window half of the framework's thread (CWinThread in the core):
// the queue, pre-translation from the target up to the main window, idle
// work (command states of the main window) and the wait cursor.
#include "cursors.h"
#include "framework_strings.h"
#include "window_layer.h"

#include "afx/winthread.h"
#include "afxui/wnd.h"

#include <QApplication>
#include <QCursor>

namespace {

BOOL LayerGetMessage(LPMSG lpMsg)
{
    return ::GetMessageA(lpMsg, NULL, 0, 0);
}

BOOL LayerPeekMessage(LPMSG lpMsg, UINT wRemoveMsg)
{
    return ::PeekMessageA(lpMsg, NULL, 0, 0, wRemoveMsg);
}

void LayerTranslateAndDispatch(const MSG* pMsg)
{
    ::TranslateMessage(pMsg);
    ::DispatchMessageA(pMsg);
}

BOOL LayerPreTranslateMessage(CWinThread*, MSG* pMsg)
{
    if (pMsg->hwnd == NULL)
        return FALSE;
    CWnd* pMainWnd = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(pMainWnd), pMsg))
        return TRUE;
    // A modeless window outside the main window: the main window's
    // accelerators still apply.
    if (pMainWnd != NULL) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd != NULL && pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL LayerOnIdle(CWinThread* pThread, LONG lCount)
{
    if (lCount <= 0) {
        // The main window and its descendants bring their command states up to date.
        CWnd* pMainWnd = pThread->GetMainWnd();
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible()) {
            pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    }
    return lCount < 0;
}

// The wait cursor is the display layer's own (cursors.cpp), so GetCursor
// and SetCursor see it.
void LayerWaitCursor(int nCode)
{
    afxui::WaitCursor(nCode);
}

const AFX_WINDOW_LAYER kLayer = {
    &LayerGetMessage,         &LayerPeekMessage, &LayerTranslateAndDispatch,
    &LayerPreTranslateMessage, &LayerOnIdle,      &LayerWaitCursor,
};

} // namespace

namespace afxui {

void EnsureWindowLayer()
{
    if (AfxGetWindowLayer() == &kLayer)
        return;
    AfxSetWindowLayer(&kLayer);
    RegisterFrameworkStrings();
}

} // namespace afxui
