// The framework's thread and its message loop over the window library's queue.
#include "afx/winthread.h"

#include "afx/app.h"
#include "win/system.h"

#include <atomic>

// Runs a thread's message loop, reaching the queue, dispatching and idle work through the function
// table set by AfxSetWindowLayer. Run does idle work while the queue is empty, then lets
// PumpMessage fetch into m_msgCur, offer the message to PreTranslateMessage and dispatch it if it
// was not taken. Without a table, Run goes straight to ExitInstance. The thread object is found
// through a thread-local pointer, which AfxSetThread must set on the thread concerned.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

std::atomic<const AFX_WINDOW_LAYER*> g_windowLayer{NULL};
thread_local CWinThread* t_pThread = NULL;

// PM_REMOVE / PM_NOREMOVE of the window library's queue.
constexpr UINT kPeekNoRemove = 0x0000;

} // namespace

void AfxSetWindowLayer(const AFX_WINDOW_LAYER* pLayer)
{
    g_windowLayer = pLayer;
}

const AFX_WINDOW_LAYER* AfxGetWindowLayer()
{
    return g_windowLayer;
}

CWinThread* AfxGetThread()
{
    return t_pThread;
}

void AfxSetThread(CWinThread* pThread)
{
    t_pThread = pThread;
}

CWnd* AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL ? pThread->GetMainWnd() : NULL;
}

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE), m_nThreadID(GetCurrentThreadId()), m_msgCur(),
      m_ptCursorLast(), m_nMsgLast(0)
{
}

CWinThread::~CWinThread()
{
    // Clears the pointer only if it names this object, so destroying another CWinThread leaves the
    // current one registered.
    if (t_pThread == this)
        t_pThread = NULL;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    // The exit code is the wParam of the last message fetched, normally that of WM_QUIT. It is 0
    // if nothing was fetched, because the constructor zeroes m_msgCur.
    return (int)m_msgCur.wParam;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pActiveWnd != NULL ? m_pActiveWnd : m_pMainWnd;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer();
    return pLayer != NULL && pLayer->pfnPreTranslateMessage(this, pMsg);
}

BOOL CWinThread::PumpMessage()
{
    const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer();
    if (pLayer == NULL || !pLayer->pfnGetMessage(&m_msgCur))
        return FALSE;
    if (!PreTranslateMessage(&m_msgCur))
        pLayer->pfnTranslateAndDispatch(&m_msgCur);
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer();
    return pLayer != NULL && pLayer->pfnOnIdle(this, lCount);
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    // Repeated mouse moves at the same place and the caret's blink timer
    // (WM_TIMER 0x0118 is the system's) do not restart idle work.
    constexpr UINT kMouseMove = 0x0200;
    constexpr UINT kNcMouseMove = 0x00A0;
    constexpr UINT kSysTimer = 0x0118;
    constexpr UINT kPaint = 0x000F;
    if (pMsg->message == kMouseMove || pMsg->message == kNcMouseMove) {
        // Place and kind must both match: a second move at (10, 10) is ignored, while one at (11,
        // 10) restarts idle work.
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    // Painting is excluded too, or idle work that causes a repaint would keep restarting itself.
    return pMsg->message != kPaint && pMsg->message != kSysTimer;
}

int CWinThread::Run()
{
    const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer();
    if (pLayer == NULL)
        return ExitInstance();

    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // OnIdle gets 0, 1, 2 and so on until it returns FALSE or a message arrives.
        while (bIdle && !pLayer->pfnPeekMessage(&m_msgCur, kPeekNoRemove)) {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        // Pumps at least once, even with an empty queue, so a finished idle phase moves on to
        // fetching the next message.
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (pLayer->pfnPeekMessage(&m_msgCur, kPeekNoRemove));
    }
}
