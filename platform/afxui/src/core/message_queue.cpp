// The per-thread message queues and their registry.
#include "message_queue.h"

#include "display.h"
#include "window_layer.h"
#include "window_record.h"

#include "afxui/winwindow.h"
#include "win/system.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <chrono>
#include <map>

namespace afxui {

// One call from another thread, shared by the sender that waits and the receiver that answers.
// Once it is queued, result and done are written under the receiving queue's lock.
struct SentMessage {
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
};

namespace {

// Queues by thread id. The shared pointers let a thread that has looked up a queue go on using it
// after the owning thread has ended and removed its entry.
struct QueueRegistry {
    std::mutex lock;
    std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

QueueRegistry& Registry()
{
    // Allocated once and not freed, so a thread that ends late during exit can still lock it and
    // take its entry out.
    static QueueRegistry* registry = new QueueRegistry;
    return *registry;
}

// Threads that end take their queue with them.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;
    ~QueueOwner()
    {
        // A thread that never asked for its queue has no entry to remove.
        if (!queue)
            return;
        QueueRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.queues.erase(queue->ThreadId());
    }
};

thread_local QueueOwner t_owner;

bool InFilter(const MSG& msg, HWND hWndFilter, UINT filterMin, UINT filterMax)
{
    // Two zeros mean no range. Otherwise both ends are included, so WM_TIMER for both lets only
    // timer messages through.
    if (filterMin != 0 || filterMax != 0) {
        if (msg.message < filterMin || msg.message > filterMax)
            return false;
    }
    // The value -1 asks for messages of the thread itself, those without a window.
    if (hWndFilter == (HWND)-1)
        return msg.hwnd == nullptr;
    if (hWndFilter != nullptr)
        return msg.hwnd == hWndFilter || IsChild(hWndFilter, msg.hwnd);
    return true;
}

} // namespace

uint64_t NowMs()
{
    using namespace std::chrono;
    // The steady clock is not moved by changes to the system time, which would otherwise make
    // timers fire early or stall.
    return (uint64_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ThreadQueue& ThreadQueue::Current()
{
    if (!t_owner.queue) {
        // Runs before the registry lock is taken, so whatever it does cannot meet that lock
        // already held by this thread.
        EnsureWindowLayer();
        auto queue = std::make_shared<ThreadQueue>(GetCurrentThreadId());
        QueueRegistry& registry = Registry();
        std::lock_guard<std::mutex> guard(registry.lock);
        registry.queues[queue->ThreadId()] = queue;
        t_owner.queue = queue;
    }
    return *t_owner.queue;
}

std::shared_ptr<ThreadQueue> ThreadQueue::ForThread(DWORD threadId)
{
    QueueRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    auto found = registry.queues.find(threadId);
    // The pointer is copied while the lock is held, so the queue cannot go between lookup and use.
    // A thread without a queue gives null.
    return found != registry.queues.end() ? found->second : nullptr;
}

ThreadQueue::ThreadQueue(DWORD threadId) : m_threadId(threadId) {}

ThreadQueue::~ThreadQueue()
{
    // Senders still waiting get 0, as for a window that went away.
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto& sent : m_sent)
        sent->done = true;
    m_arrived.notify_all();
}

void ThreadQueue::Wake()
{
    // An ordinary thread sleeps on this condition, the display thread in the display's event loop,
    // so the latter needs its own call. Senders waiting for a reply share the condition, hence
    // notify_all.
    m_arrived.notify_all();
    if (m_threadId == DisplayThreadId())
        WakeDisplay();
}

void ThreadQueue::Post(const MSG& msg)
{
    {
        // The lock covers only the push and is released before Wake, so the woken thread can take
        // it at once.
        std::lock_guard<std::mutex> guard(m_lock);
        m_posted.push_back(msg);
    }
    Wake();
}

void ThreadQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Quitting is a flag and not an entry in the list: a second call only replaces the exit
        // code, and Take delivers it after the posted messages.
        m_quit = true;
        m_exitCode = exitCode;
    }
    Wake();
}

bool ThreadQueue::HasPosted() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Sent messages and due timers do not count here.
    return !m_posted.empty() || m_quit;
}

LRESULT ThreadQueue::SendFromOtherThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto sent = std::make_shared<SentMessage>(SentMessage{hWnd, message, wParam, lParam});
    std::unique_lock<std::mutex> guard(m_lock);
    m_sent.push_back(sent);
    guard.unlock();
    Wake();
    guard.lock();
    // The condition tests done itself, so a reply that came between unlock and lock is not missed,
    // and wakes meant for others are slept through. The receiver must be another thread: a thread
    // sending to its own queue would wait for itself.
    m_arrived.wait(guard, [&] { return sent->done; });
    return sent->result;
}

namespace {

// A depth and not a flag: a handler may take messages itself and so handle further sent ones, and
// the end of an inner one must not clear the outer.
thread_local int t_handlingSent = 0;

} // namespace

bool HandlingSentMessage()
{
    return t_handlingSent > 0;
}

void ThreadQueue::HandleSentMessages()
{
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            // Held only to take one entry. The mutex is not recursive, and the handler called
            // below may post, set timers or take messages on this same queue.
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_sent.empty())
                return;
            sent = m_sent.front();
            m_sent.pop_front();
        }
        t_handlingSent++;
        const LRESULT result = SendMessageA(sent->hWnd, sent->message, sent->wParam, sent->lParam);
        t_handlingSent--;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            sent->result = result;
            sent->done = true;
        }
        m_arrived.notify_all();
    }
}

bool ThreadQueue::Take(MSG* pMsg, HWND hWndFilter, UINT filterMin, UINT filterMax, bool remove)
{
    // Sent messages are handled before anything is looked for, even on a mere peek, because their
    // senders are blocked.
    HandleSentMessages();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The oldest posted message that passes the filter wins; those skipped keep their places.
        for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
            if (!InFilter(*it, hWndFilter, filterMin, filterMax))
                continue;
            *pMsg = *it;
            if (remove)
                m_posted.erase(it);
            return true;
        }
        // WM_QUIT comes once nothing else is waiting, whatever the filter.
        if (m_quit && m_posted.empty()) {
            *pMsg = MSG{};
            pMsg->message = WM_QUIT;
            pMsg->wParam = (WPARAM)m_exitCode;
            pMsg->time = (DWORD)NowMs();
            // On a peek the flag stays set, so the same WM_QUIT is found again.
            if (remove)
                m_quit = false;
            return true;
        }
    }
    // Timers come last, when no posted message fits and no quit is due. The call is outside the
    // block above because TakeTimer takes the same lock.
    return TakeTimer(pMsg, hWndFilter, filterMin, filterMax, remove);
}

bool ThreadQueue::TakeTimer(MSG* pMsg, HWND hWndFilter, UINT filterMin, UINT filterMax, bool remove)
{
    const uint64_t now = NowMs();
    std::lock_guard<std::mutex> guard(m_lock);
    Timer* first = nullptr;
    for (Timer& timer : m_timers) {
        if (timer.due > now)
            continue;
        // WM_TIMER is never queued by a timer: it is made here on demand, so a slow thread finds
        // at most one tick per timer.
        MSG candidate{timer.hWnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc), (DWORD)now, {}};
        if (!InFilter(candidate, hWndFilter, filterMin, filterMax))
            continue;
        // The longest overdue timer goes first; of two due at the same time, the one earlier in
        // the list.
        if (first == nullptr || timer.due < first->due)
            first = &timer;
    }
    if (first == nullptr)
        return false;
    *pMsg = MSG{first->hWnd, WM_TIMER, first->id, reinterpret_cast<LPARAM>(first->proc), (DWORD)now, {}};
    if (remove) {
        // Counted from now and not from the missed time: a timer due at 1000 with period 100,
        // taken at 1350, is next due at 1450, and the ticks between are dropped.
        first->due = now + first->elapse;
        if (m_threadId == DisplayThreadId())
            ScheduleDisplayTimer(MillisecondsToNextTimer());
    }
    return true;
}

int ThreadQueue::MillisecondsToNextTimer() const
{
    // Called with or without the lock: the timer list only changes on the
    // owning thread, which is the caller.
    if (m_timers.empty())
        return -1;
    uint64_t next = UINT64_MAX;
    for (const Timer& timer : m_timers)
        next = std::min(next, timer.due);
    const uint64_t now = NowMs();
    // 0 means one is due already, and -1 above means there are none. A longer wait is capped at
    // the largest int: due at 1450 and now 1400 gives 50.
    return next <= now ? 0 : (int)std::min<uint64_t>(next - now, 0x7FFFFFFF);
}

void ThreadQueue::Wait()
{
    if (OnDisplayThread()) {
        // Set before sleeping, so that the next due timer wakes the event loop too.
        ScheduleDisplayTimer(MillisecondsToNextTimer());
        // A count and not a flag, because an event handled inside may wait again before this wait
        // ends.
        m_nFrameworkWaits++;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_nFrameworkWaits--;
        return;
    }
    std::unique_lock<std::mutex> guard(m_lock);
    const int timeout = MillisecondsToNextTimer();
    // Tested before sleeping as well, so a message that came before the lock was taken is not
    // slept through. A timeout also returns, and the caller then finds the timer with Take.
    auto ready = [&] { return !m_posted.empty() || !m_sent.empty() || m_quit; };
    if (timeout < 0)
        m_arrived.wait(guard, ready);
    else
        m_arrived.wait_for(guard, std::chrono::milliseconds(timeout), ready);
}

UINT_PTR ThreadQueue::SetTimer(HWND hWnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    // The system clamps intervals to at least 10 ms.
    elapse = std::max<UINT>(elapse, 10);
    UINT_PTR result = id;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Without a window, the caller's id counts only if it names a timer already running;
        // otherwise a new id is given out and returned.
        if (hWnd == nullptr) {
            auto known = std::find_if(m_timers.begin(), m_timers.end(),
                                      [&](const Timer& t) { return t.hWnd == nullptr && t.id == id && id != 0; });
            if (known == m_timers.end())
                result = id = m_nextThreadTimerId++;
        }
        // The same window and id replace the timer in place, which restarts its period instead of
        // adding a second one.
        auto existing = std::find_if(m_timers.begin(), m_timers.end(),
                                     [&](const Timer& t) { return t.hWnd == hWnd && t.id == id; });
        const Timer timer{hWnd, id, elapse, proc, NowMs() + elapse};
        if (existing != m_timers.end())
            *existing = timer;
        else
            m_timers.push_back(timer);
        // A return of 0 would read as failure, so a window timer with id 0 reports 1. It is stored
        // under 0, and KillTimer must be given 0.
        if (hWnd != nullptr && result == 0)
            result = 1;
    }
    if (m_threadId == DisplayThreadId())
        ScheduleDisplayTimer(MillisecondsToNextTimer());
    return result;
}

bool ThreadQueue::KillTimer(HWND hWnd, UINT_PTR id)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hWnd == hWnd && t.id == id; });
    if (it == m_timers.end())
        return false;
    // No tick is left behind, since TakeTimer makes WM_TIMER only from timers still in this list.
    m_timers.erase(it);
    return true;
}

void ThreadQueue::ForgetWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Drops what is addressed to the window, so that no message or tick reaches a handle that has
    // gone. Messages sent by other threads stay in m_sent, as their senders still wait for an
    // answer.
    m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(), [&](const MSG& m) { return m.hwnd == hWnd; }),
                   m_posted.end());
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& t) { return t.hWnd == hWnd; }),
                   m_timers.end());
}

} // namespace afxui
