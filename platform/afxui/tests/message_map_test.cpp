// Message maps: window messages reach the mapped handlers with their
// arguments unpacked, derived maps come before their bases, and input from
// the display arrives as the messages a window expects.
#include "ui_environment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Windows of a small recording class are created for real, and each test drives them by sending
// messages, moving them, shifting the focus or simulating input on the widget behind the handle.
// Handlers turn their unpacked arguments into short text entries in a log that the tests read
// directly. A test therefore clears the log after setup, acts, and compares what was added,
// checking return values separately.
const UINT kPingMessage = WM_APP + 7;
// The number is assigned at run time, so the map refers to this variable through
// ON_REGISTERED_MESSAGE.
const UINT kRegisteredPing = RegisterWindowMessageA("afxui.test.ping");

class RecordingWnd : public CWnd {
public:
    std::vector<std::string> log;

    BOOL CreatePopup(const char* caption)
    {
        return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                        200, 150, NULL, NULL);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct)
    {
        // The caption must not be null, since it is appended to a std::string. The base's result
        // is passed on because it decides whether creation goes ahead.
        log.push_back(std::string("create ") + lpCreateStruct->lpszName);
        return CWnd::OnCreate(lpCreateStruct);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        // A press at (30, 12) with MK_LBUTTON and MK_SHIFT set gives "lbutton 30,12 left shift".
        log.push_back("lbutton " + std::to_string(point.x) + "," + std::to_string(point.y) +
                      ((nFlags & MK_LBUTTON) ? " left" : "") + ((nFlags & MK_SHIFT) ? " shift" : ""));
    }
    afx_msg void OnChar(UINT nChar, UINT, UINT) { log.push_back(std::string("char ") + (char)nChar); }
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { log.push_back("key " + std::to_string(nChar)); }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam)
    {
        log.push_back("ping " + std::to_string(wParam) + " " + std::to_string(lParam));
        return 42;
    }
    // Logs nothing, so tests see it only through the result: 5 gives 10.
    afx_msg LRESULT OnRegisteredPing(WPARAM wParam, LPARAM) { return (LRESULT)wParam * 2; }
    afx_msg void OnTimer(UINT nIDEvent) { log.push_back("timer " + std::to_string(nIDEvent)); }
    afx_msg void OnSetFocus(CWnd*) { log.push_back("setfocus"); }
    afx_msg void OnKillFocus(CWnd*) { log.push_back("killfocus"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(kPingMessage, OnPing)
    ON_REGISTERED_MESSAGE(kRegisteredPing, OnRegisteredPing)
END_MESSAGE_MAP()

// A derived map takes the message first; what it leaves goes to the base's.
class DerivedWnd : public RecordingWnd {
protected:
    // Returns 7 where the base's handler returns 42, and does not call it, so both result and log
    // show which one ran.
    afx_msg LRESULT OnPingAgain(WPARAM, LPARAM)
    {
        log.push_back("derived ping");
        return 7;
    }
    DECLARE_MESSAGE_MAP()
};

// The second argument names the map searched next; naming CWnd here would lose RecordingWnd's
// handlers.
BEGIN_MESSAGE_MAP(DerivedWnd, RecordingWnd)
    ON_MESSAGE(kPingMessage, OnPingAgain)
END_MESSAGE_MAP()

class MessageMapTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The handle is still NULL when creation failed.
        if (m_wnd.m_hWnd != NULL)
            m_wnd.DestroyWindow();
    }
    RecordingWnd m_wnd;
};

TEST_F(MessageMapTest, CreationAndSizeReachTheirHandlers)
{
    ASSERT_TRUE(m_wnd.CreatePopup("Recorder"));
    // Stops the test before the indexing below could run past the end.
    ASSERT_GE(m_wnd.log.size(), 2u);
    EXPECT_EQ("create Recorder", m_wnd.log[0]);
    EXPECT_EQ("size 200x150", m_wnd.log[1]);
    m_wnd.log.clear();
    m_wnd.MoveWindow(10, 10, 120, 80);
    ASSERT_FALSE(m_wnd.log.empty());
    // Only the last entry counts, so further entries before it do no harm.
    EXPECT_EQ("size 120x80", m_wnd.log.back());
}

TEST_F(MessageMapTest, MappedMessagesReturnTheHandlersResult)
{
    ASSERT_TRUE(m_wnd.CreatePopup("Recorder"));
    m_wnd.log.clear();
    EXPECT_EQ(42, m_wnd.SendMessage(kPingMessage, 3, 4));
    EXPECT_EQ(std::vector<std::string>{"ping 3 4"}, m_wnd.log);
    EXPECT_EQ(10, m_wnd.SendMessage(kRegisteredPing, 5, 0));
    // Not in the map: the window's own procedure answers.
    EXPECT_EQ(0, m_wnd.SendMessage(WM_APP + 99, 0, 0));
}

TEST(MessageMapDerived, DerivedEntryWinsOverTheBase)
{
    DerivedWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup("Derived"));
    wnd.log.clear();
    EXPECT_EQ(7, wnd.SendMessage(kPingMessage, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"derived ping"}, wnd.log);
    // Messages only the base maps still reach it.
    EXPECT_EQ(8, wnd.SendMessage(kRegisteredPing, 4, 0));
    wnd.DestroyWindow();
}

TEST_F(MessageMapTest, DisplayInputBecomesMouseAndKeyMessages)
{
    ASSERT_TRUE(m_wnd.CreatePopup("Input"));
    // Lets events pending from creation reach the log before it is cleared.
    uitest::ProcessEvents(20);
    m_wnd.log.clear();
    QWidget* widget = uitest::Widget(m_wnd.m_hWnd);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 12));
    ASSERT_FALSE(m_wnd.log.empty());
    EXPECT_EQ("lbutton 30,12 left shift", m_wnd.log.front());

    m_wnd.SetFocus();
    uitest::ProcessEvents(20);
    m_wnd.log.clear();
    QTest::keyClick(widget, Qt::Key_A);
    // Key code 65 stands for the A key in either case; the character is lower case as no Shift is
    // held. The extra parentheses keep the macro from splitting at the comma.
    EXPECT_EQ((std::vector<std::string>{"key 65", "char a"}), m_wnd.log);
}

TEST_F(MessageMapTest, FocusMovingBetweenWindowsIsToldToBoth)
{
    ASSERT_TRUE(m_wnd.CreatePopup("First"));
    RecordingWnd other;
    ASSERT_TRUE(other.CreatePopup("Second"));
    m_wnd.SetFocus();
    uitest::ProcessEvents(20);
    // Without the focus here first, this window would have none to lose and log no "killfocus".
    ASSERT_EQ(m_wnd.m_hWnd, GetFocus());
    m_wnd.log.clear();
    other.log.clear();
    other.SetFocus();
    uitest::ProcessEvents(20);
    EXPECT_EQ(other.m_hWnd, GetFocus());
    EXPECT_EQ(std::vector<std::string>{"killfocus"}, m_wnd.log);
    EXPECT_EQ(std::vector<std::string>{"setfocus"}, other.log);
    other.DestroyWindow();
}

} // namespace
