// Modal loops of framework windows and the owner of modal windows.
#include "modal_windows.h"
#include "window_record.h"

#include "afx/winthread.h"
#include "afxui/wnd.h"
#include "win/system.h"

namespace {

// A thread without a framework object of its own still runs modal loops.
CWinThread* ThreadOrStandIn()
{
    static thread_local CWinThread standIn;
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL ? pThread : &standIn;
}

} // namespace

BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    // A message makes sure a waiting loop looks again. It goes to the
    // window's thread, not the window: the window may be going, and the
    // messages waiting for it with it.
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        const HWND__* record = afxui::Lookup(m_hWnd);
        ::PostThreadMessageA(record != nullptr ? record->threadId : ::GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

void CWnd::EndModalLoopAsWindowGoes()
{
    // Its owner took it along, say: the loop ends as a cancelled dialog.
    if ((m_nFlags & WF_MODALLOOP) && (m_nFlags & WF_CONTINUEMODAL))
        EndModalLoop(IDCANCEL);
}

int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    const afxui::ModalLoopScope running(m_hWnd);
    CWinThread* pThread = ThreadOrStandIn();
    MSG* pMsg = &pThread->m_msgCur;

    for (;;) {
        // Idle: show the window when the queue first runs dry, tell the owner.
        while (bIdle && !::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!ContinueModal())
                goto ExitModal;
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != NULL && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(m_hWnd));
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            if (!ContinueModal())
                goto ExitModal;
            if (!pThread->PumpMessage()) {
                ::PostQuitMessage(0);
                return -1;
            }
            if (bShowIdle && (pMsg->message == WM_SYSTIMER || pMsg->message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal())
                goto ExitModal;
            if (pThread->IsIdleMessage(pMsg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(pMsg, NULL, 0, 0, PM_NOREMOVE));
    }

ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    // The given window's top-level window, else the main window.
    HWND hWnd = AfxGetSafeHwnd(pParent);
    if (hWnd == NULL) {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWnd = AfxGetSafeHwnd(pMainWnd);
    }
    while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    if (pWndTop != NULL)
        *pWndTop = NULL;
    return CWnd::FromHandle(hWnd);
}
