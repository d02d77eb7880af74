// The thread's message queue: posting and peeking, the framework's pump
// inside long loops, timers, WM_QUIT, other threads, and the display's own
// event loop taking the framework's messages.
#include "ui_environment.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

const UINT kWork = WM_APP + 1;

// A window that counts what reaches it.
class CountingWnd : public CWnd {
public:
    std::vector<UINT> received;
    std::vector<UINT> timers;
    BOOL CreateHidden() { return CreateEx(0, "AfxWnd", "Counter", WS_POPUP, 0, 0, 50, 50, NULL, NULL); }

protected:
    afx_msg LRESULT OnWork(WPARAM wParam, LPARAM)
    {
        received.push_back((UINT)wParam);
        return (LRESULT)wParam + 1;
    }
    afx_msg void OnTimer(UINT nIDEvent) { timers.push_back(nIDEvent); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CountingWnd, CWnd)
    ON_MESSAGE(kWork, OnWork)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class QueueTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.CreateHidden());
        // Nothing left over from earlier tests.
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    // What the long operations do between items: run every waiting message.
    static void PumpWaitingMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE))
            AfxGetThread()->PumpMessage();
    }

    CountingWnd m_wnd;
};

TEST_F(QueueTest, PeekTakesOnlyWhatTheFiltersLetThrough)
{
    PostMessageA(NULL, WM_APP + 3, 0, 0);
    m_wnd.PostMessage(kWork, 1);
    MSG msg;
    // Window filter: only the window's message.
    ASSERT_TRUE(PeekMessageA(&msg, m_wnd.m_hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(kWork, msg.message);
    EXPECT_EQ(m_wnd.m_hWnd, msg.hwnd);
    // Range filter: nothing between WM_USER and WM_APP.
    EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_USER, WM_APP, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_APP + 3, WM_APP + 3, PM_REMOVE));
    EXPECT_EQ(nullptr, msg.hwnd);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_TRUE(m_wnd.received.empty()); // peeking runs nothing
}

TEST_F(QueueTest, MessagePostedDuringLongLoopIsHandledBeforeTheLoopEnds)
{
    size_t handledAt = 0;
    for (size_t item = 1; item <= 50; item++) {
        if (item == 10)
            m_wnd.PostMessage(kWork, 77);
        PumpWaitingMessages();
        if (handledAt == 0 && !m_wnd.received.empty())
            handledAt = item;
    }
    ASSERT_EQ(std::vector<UINT>{77}, m_wnd.received);
    EXPECT_EQ(10u, handledAt);
}

TEST_F(QueueTest, PumpingAnEmptyQueueReturnsAtOnce)
{
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
    PumpWaitingMessages();
    EXPECT_TRUE(m_wnd.received.empty());
}

TEST_F(QueueTest, TimerFiresRepeatedlyUntilKilled)
{
    ASSERT_NE(0u, m_wnd.SetTimer(5, 15, NULL));
    MSG msg;
    while (m_wnd.timers.size() < 3 && GetMessageA(&msg, NULL, 0, 0))
        DispatchMessageA(&msg);
    EXPECT_EQ((std::vector<UINT>{5, 5, 5}), m_wnd.timers);
    m_wnd.KillTimer(5);
    uitest::ProcessEvents(60);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, WM_TIMER, WM_TIMER, PM_NOREMOVE));
}

TEST_F(QueueTest, QuitEndsGetMessageAfterWhatWasPostedBefore)
{
    m_wnd.PostMessage(kWork, 1);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ(kWork, msg.message);
    EXPECT_FALSE(GetMessageA(&msg, NULL, 0, 0));
    EXPECT_EQ((UINT)WM_QUIT, msg.message);
    EXPECT_EQ(3u, msg.wParam);
}

TEST_F(QueueTest, OtherThreadsPostAndSendToTheWindowsThread)
{
    std::atomic<LRESULT> sent{0};
    std::thread worker([&] {
        PostMessageA(m_wnd.m_hWnd, kWork, 1, 0);
        // Waits until the window's thread has handled it.
        sent = SendMessageA(m_wnd.m_hWnd, kWork, 2, 0);
    });
    // Sent messages are handled inside the queue calls, as the system does;
    // GetMessage would go on waiting for a posted one afterwards.
    MSG msg;
    while (sent == 0) {
        if (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    worker.join();
    EXPECT_EQ(3, sent.load());
    // A sent message goes before the posted ones waiting, so the order
    // depends on when the window's thread looked.
    std::sort(m_wnd.received.begin(), m_wnd.received.end());
    EXPECT_EQ((std::vector<UINT>{1, 2}), m_wnd.received);
}

TEST_F(QueueTest, DisplaysOwnEventLoopAlsoRunsFrameworkMessagesAndTimers)
{
    // A system dialog or menu runs the display's loop, not the framework's:
    // posted messages and timers must not wait for it to end.
    m_wnd.PostMessage(kWork, 9);
    m_wnd.SetTimer(1, 10, NULL);
    QEventLoop loop;
    QTimer::singleShot(100, &loop, &QEventLoop::quit);
    loop.exec();
    m_wnd.KillTimer(1);
    EXPECT_EQ(std::vector<UINT>{9}, m_wnd.received);
    EXPECT_GE(m_wnd.timers.size(), 2u);
}

TEST_F(QueueTest, MessagesOfADestroyedWindowAreDropped)
{
    CountingWnd other;
    ASSERT_TRUE(other.CreateHidden());
    other.PostMessage(kWork, 1);
    other.SetTimer(2, 10, NULL);
    other.DestroyWindow();
    uitest::ProcessEvents(30);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
}

} // namespace
