// The framework's thread: its message loop, idle time and message
// filtering. The message queue itself and the windows belong to the window
// library, which plugs in through AfxSetWindowLayer when it is linked in;
// without it a thread's queue is always empty and Run ends at once.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/windef.h"

class CWinThread;

// The calls through which the core's thread reaches the window library.
struct AFX_WINDOW_LAYER {
    BOOL (*pfnGetMessage)(LPMSG lpMsg);                  // FALSE for WM_QUIT
    BOOL (*pfnPeekMessage)(LPMSG lpMsg, UINT wRemoveMsg); // PM_NOREMOVE / PM_REMOVE
    void (*pfnTranslateAndDispatch)(const MSG* pMsg);
    // Gives the windows from the message's target up to the main window
    // their PreTranslateMessage; TRUE when one took the message.
    BOOL (*pfnPreTranslateMessage)(CWinThread* pThread, MSG* pMsg);
    // Idle work of one idle step; TRUE when more is wanted.
    BOOL (*pfnOnIdle)(CWinThread* pThread, LONG lCount);
    // +1 begins the wait cursor, -1 ends it, 0 shows it again.
    void (*pfnWaitCursor)(int nCode);
};

void AfxSetWindowLayer(const AFX_WINDOW_LAYER* pLayer);
const AFX_WINDOW_LAYER* AfxGetWindowLayer(); // NULL until the window library starts

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd;   // the thread's main window; closing it ends the thread
    CWnd* m_pActiveWnd; // the main window of an in-place active server, else NULL
    BOOL m_bAutoDelete;
    DWORD m_nThreadID;
    MSG m_msgCur;       // the message being handled
    POINT m_ptCursorLast;
    UINT m_nMsgLast;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: idle work while the queue is empty, then one
    // message at a time until WM_QUIT.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes one message (waiting for it) and handles it; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    // Whether the message should start a new round of idle work.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual CWnd* GetMainWnd();
};

// The framework object of the calling thread: the application object on the
// thread that made it, the thread's own object elsewhere, else NULL.
CWinThread* AfxGetThread();
// Makes pThread the framework object of the calling thread.
void AfxSetThread(CWinThread* pThread);
CWnd* AfxGetMainWnd();
