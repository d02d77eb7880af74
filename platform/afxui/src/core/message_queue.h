// The message queue of one thread: posted messages, the quit request,
// window timers and messages sent from other threads. The display's thread
// waits in the display's event loop, so windows keep painting and taking
// input while the framework waits; other threads wait on a condition.
#pragma once

#include "afxui/winqueue.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace afxui {

struct SentMessage;

class ThreadQueue {
public:
    // The calling thread's queue, made on first use.
    static ThreadQueue& Current();
    // The queue of a thread that has one, else nullptr.
    static std::shared_ptr<ThreadQueue> ForThread(DWORD threadId);

    explicit ThreadQueue(DWORD threadId);
    ~ThreadQueue();

    DWORD ThreadId() const { return m_threadId; }

    // Any thread.
    void Post(const MSG& msg);
    // Any thread: runs the message on this queue's thread and waits.
    LRESULT SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The owning thread only.
    void PostQuit(int exitCode);
    // The next message that passes the filter: posted ones, then WM_QUIT,
    // then a due timer. Messages sent from other threads are handled first.
    bool Take(MSG* pMsg, HWND hWndFilter, UINT filterMin, UINT filterMax, bool remove);
    bool HasPosted() const;
    // Blocks until something arrives or a timer falls due.
    void Wait();
    void HandleSentMessages();

    UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
    bool KillTimer(HWND hWnd, UINT_PTR id);
    // Drops the messages and timers of a window that is being destroyed.
    void ForgetWindow(HWND hWnd);
    // Milliseconds until the next timer falls due; -1 without timers.
    int MillisecondsToNextTimer() const;

    // Whether a framework loop is waiting in the display's event loop right
    // now (then it takes posted messages itself when the wait returns).
    int m_nFrameworkWaits = 0;

private:
    struct Timer {
        HWND hWnd;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC proc;
        uint64_t due;
    };

    void Wake();
    bool TakeTimer(MSG* pMsg, HWND hWndFilter, UINT filterMin, UINT filterMax, bool remove);

    const DWORD m_threadId;
    mutable std::mutex m_lock;
    std::condition_variable m_arrived;
    std::deque<MSG> m_posted;
    std::deque<std::shared_ptr<SentMessage>> m_sent;
    std::vector<Timer> m_timers;
    bool m_quit = false;
    int m_exitCode = 0;
    UINT_PTR m_nextThreadTimerId = 1;
};

// Whether a message sent from another thread is being handled (InSendMessage).
bool HandlingSentMessage();

// Milliseconds since an arbitrary start, for message times and timers.
uint64_t NowMs();

// The display side of the queue of the display's thread: wakes the
// display's event loop when a message arrives or a timer falls due, and
// when the display runs a loop of its own (a system dialog) handles the
// framework's messages there.
void WakeDisplay();
void ScheduleDisplayTimer(int milliseconds);

} // namespace afxui
