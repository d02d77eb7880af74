// Joins the framework's queue with the display's event loop. A framework
// loop waiting in the display's loop is woken when a message arrives or a
// timer falls due; when the display runs a loop of its own instead (a
// system dialog, a menu), the framework's messages are handled from there.
#include "message_queue.h"

#include "display.h"

#include "afx/winthread.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace afxui {

namespace {

const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 0x6B3);

class DisplayWaker : public QObject {
public:
    DisplayWaker()
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Drain(); });
    }

    void Wake()
    {
        if (!m_wakePending.exchange(true))
            QCoreApplication::postEvent(this, new QEvent(kWakeEvent));
    }

    void Schedule(int milliseconds)
    {
        if (milliseconds < 0)
            m_timer.stop();
        else
            m_timer.start(milliseconds);
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != kWakeEvent)
            return QObject::event(e);
        m_wakePending = false;
        Drain();
        return true;
    }

private:
    // Handles what is waiting unless a framework loop is about to take it.
    void Drain()
    {
        ThreadQueue& queue = ThreadQueue::Current();
        if (queue.m_nFrameworkWaits > 0 || m_draining)
            return;
        m_draining = true;
        MSG msg;
        // WM_QUIT stays: only a framework loop ends on it.
        while (queue.Take(&msg, nullptr, 0, 0, false) && msg.message != WM_QUIT) {
            queue.Take(&msg, nullptr, 0, 0, true);
            CWinThread* pThread = AfxGetThread();
            if (pThread == nullptr || !pThread->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        m_draining = false;
        Schedule(queue.MillisecondsToNextTimer());
    }

    QTimer m_timer;
    std::atomic<bool> m_wakePending{false};
    bool m_draining = false;
};

DisplayWaker* Waker()
{
    static DisplayWaker* waker = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        waker = new DisplayWaker;
        if (QCoreApplication* app = QCoreApplication::instance())
            waker->moveToThread(app->thread());
    });
    return waker;
}

} // namespace

void WakeDisplay()
{
    if (QCoreApplication::instance() != nullptr)
        Waker()->Wake();
}

void ScheduleDisplayTimer(int milliseconds)
{
    if (OnDisplayThread())
        Waker()->Schedule(milliseconds);
}

} // namespace afxui
