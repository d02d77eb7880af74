// Calling window procedures: SendMessage, CallWindowProc, DispatchMessage.
#include "dispatch_scope.h"
#include "input_bridge.h"
#include "message_queue.h"
#include "window_record.h"

#include "afxui/winqueue.h"
#include "afxui/winwindow.h"
#include "win/errors.h"
#include "win/system.h"

namespace afxui {

namespace {

// How many window and timer procedures are on this thread's stack; FreeRetiredWidgets frees
// nothing until it is back at zero.
thread_local int t_depth = 0;

} // namespace

DispatchScope::DispatchScope() : m_savedWaits(ThreadQueue::Current().m_nFrameworkWaits)
{
    // The outer loop cannot take messages until this procedure returns, so its wait must not count
    // if the procedure runs a display loop of its own. The destructor puts the saved count back.
    ThreadQueue::Current().m_nFrameworkWaits = 0;
    t_depth++;
}

DispatchScope::~DispatchScope()
{
    t_depth--;
    ThreadQueue::Current().m_nFrameworkWaits = m_savedWaits;
}

int DispatchScope::Depth()
{
    return t_depth;
}

} // namespace afxui

using namespace afxui;

LRESULT CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (lpPrevWndFunc == nullptr)
        return 0;
    DispatchScope scope;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // On the window's own thread the procedure is called directly, past the queue. From another
    // thread the caller blocks until that thread has handled the message.
    if (record->threadId != GetCurrentThreadId()) {
        std::shared_ptr<ThreadQueue> queue = ThreadQueue::ForThread(record->threadId);
        return queue ? queue->SendFromOtherThread(hWnd, Msg, wParam, lParam) : 0;
    }
    return CallWindowProcA(record->proc, hWnd, Msg, wParam, lParam);
}

LRESULT DispatchMessageA(const MSG* lpMsg)
{
    if (lpMsg == nullptr)
        return 0;
    // A timer message with a procedure carries its address in lParam. It is called without a
    // window lookup, so a timer without a window works too; with lParam zero the window's
    // procedure gets the message.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        DispatchScope scope;
        proc(lpMsg->hwnd, WM_TIMER, (UINT_PTR)lpMsg->wParam, GetTickCount());
        return 0;
    }
    HWND__* record = Lookup(lpMsg->hwnd);
    // The window may have gone since the message was taken, and the message is then dropped.
    if (record == nullptr)
        return 0;
    return CallWindowProcA(record->proc, lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (lpMsg == nullptr)
        return FALSE;
    switch (lpMsg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Only key presses are noted; releases just report TRUE as key messages.
        NoteTranslated(lpMsg);
        return TRUE;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}
