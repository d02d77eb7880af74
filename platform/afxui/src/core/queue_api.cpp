// The queue calls of the system over the thread queues.
#include "display.h"
#include "input_bridge.h"
#include "message_queue.h"
#include "retired_widgets.h"
#include "window_record.h"

#include "afxui/winqueue.h"
#include "win/errors.h"
#include "win/system.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

using namespace afxui;

namespace {

// Lets the display handle what is pending without waiting, so input and
// painting go on while a long loop peeks. Posted messages stay in the
// queue for the caller meanwhile.
void RunPendingDisplayEvents(ThreadQueue& queue)
{
    // Only the display's thread may run the display's event loop; a peek on another thread goes
    // straight to its queue.
    if (!OnDisplayThread())
        return;
    // The raised count marks a framework loop that takes posted messages itself, so they are left
    // for the Take that follows in PeekMessageA. A window procedure called during processEvents
    // sees zero instead, because DispatchScope clears the count while it runs.
    queue.m_nFrameworkWaits++;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    queue.m_nFrameworkWaits--;
}

} // namespace

BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    MSG msg{hWnd, Msg, wParam, lParam, (DWORD)NowMs(), LastMessagePos()};
    // Without a window the message goes to the caller's own queue, never to another thread;
    // PostThreadMessageA is the call for that.
    if (hWnd == nullptr) {
        ThreadQueue::Current().Post(msg);
        return TRUE;
    }
    HWND__* record = Lookup(hWnd);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The window's thread owns the message, whichever thread posts it. The shared pointer holds
    // the queue until Post has returned.
    std::shared_ptr<ThreadQueue> queue = ThreadQueue::ForThread(record->threadId);
    if (!queue)
        return FALSE;
    queue->Post(msg);
    return TRUE;
}

BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> queue = ThreadQueue::ForThread(idThread);
    if (!queue) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    queue->Post(MSG{nullptr, Msg, wParam, lParam, (DWORD)NowMs(), {}});
    return TRUE;
}

BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (lpMsg == nullptr)
        return FALSE;
    ThreadQueue& queue = ThreadQueue::Current();
    FreeRetiredWidgets();
    // Display events run before Take, so input they put in the queue can be returned by this same
    // call.
    RunPendingDisplayEvents(queue);
    if (!queue.Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0))
        return FALSE;
    NoteMessageTaken(lpMsg);
    return TRUE;
}

// The result has three values: -1 for a bad argument, 0 once WM_QUIT is taken and 1 for other
// messages. A caller that tests only for non-zero treats -1 as a message.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (lpMsg == nullptr)
        return -1;
    // The value -1 is no window handle but is let through, as a filter for Take.
    if (hWnd != nullptr && hWnd != (HWND)-1 && Lookup(hWnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    ThreadQueue& queue = ThreadQueue::Current();
    for (;;) {
        // Done on each pass, because handlers that ran during the wait may have destroyed windows.
        // Inside a window procedure it frees nothing.
        FreeRetiredWidgets();
        if (queue.Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
            NoteMessageTaken(lpMsg);
            return lpMsg->message != WM_QUIT;
        }
        // The wait may end for something the filter rejects, so the loop asks Take again instead
        // of trusting the wake.
        queue.Wait();
    }
}

BOOL WaitMessage()
{
    ThreadQueue& queue = ThreadQueue::Current();
    MSG msg;
    // Take only looks here, so the message stays queued for the caller's next GetMessageA or
    // PeekMessageA, and the local copy is dropped.
    while (!queue.Take(&msg, nullptr, 0, 0, false))
        queue.Wait();
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    ThreadQueue::Current().PostQuit(nExitCode);
}

UINT RegisterWindowMessageA(LPCSTR lpString)
{
    static std::mutex lock;
    static std::map<std::string, UINT> messages;
    if (lpString == nullptr || *lpString == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key = lpString;
    // Names that differ only in case share one number, so the key is made upper case before the
    // lookup.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    // Held over both the search and the insertion, so two threads that register the same new name
    // get the same number.
    std::lock_guard<std::mutex> guard(lock);
    auto found = messages.find(key);
    if (found != messages.end())
        return found->second;
    // Entries are never removed, so the map's size gives the next free number: the first name gets
    // 0xC000, the second 0xC001.
    const UINT message = 0xC000 + (UINT)messages.size();
    messages[key] = message;
    return message;
}

DWORD GetMessageTime()
{
    return LastMessageTime();
}

DWORD GetMessagePos()
{
    const POINT pt = LastMessagePos();
    // Each coordinate keeps its low 16 bits, x in the low word and y in the high one. For x = -5
    // and y = 10 the result is 0x000AFFFB, so callers must read both halves as signed.
    return (DWORD)MAKELONG((SHORT)pt.x, (SHORT)pt.y);
}

BOOL InSendMessage()
{
    return HandlingSentMessage() ? TRUE : FALSE;
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd != nullptr) {
        HWND__* record = Lookup(hWnd);
        // The timer is kept in the calling thread's queue, so a window of another thread is
        // refused.
        if (record == nullptr || record->threadId != GetCurrentThreadId()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
    }
    return ThreadQueue::Current().SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    return ThreadQueue::Current().KillTimer(hWnd, uIDEvent) ? TRUE : FALSE;
}
