// The keyboard's state follows the keys wherever their events land: a
// modifier released while another window (a closing dialog) had the focus
// is up again for the window that gets the focus back.
#include "ui_environment.h"

#include "../src/core/activation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class KeyWnd : public CWnd {
public:
    BOOL CreatePopup(int x)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 10, 200, 100, NULL,
                        NULL);
    }
};

void SendKeyEvent(HWND hWnd, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(uitest::Widget(hWnd), &event);
}

TEST(KeyboardStateTest, ACtrlReleasedOverAWindowWithoutTheFocusIsUpAgain)
{
    KeyWnd focused, other;
    ASSERT_TRUE(focused.CreatePopup(10));
    ASSERT_TRUE(other.CreatePopup(300));
    QWidget* widget = uitest::Widget(focused.m_hWnd);
    focused.SetForegroundWindow();
    focused.SetFocus();
    // On a real display, once it has answered: keys sent before wait for
    // the window the program asked for.
    ASSERT_TRUE(uitest::WaitUntil([widget] { return QApplication::focusWidget() == widget && !afxui::KeysAwaited(); },
                                  "the focus in the window"));

    SendKeyEvent(focused.m_hWnd, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_NE(::GetKeyState(VK_CONTROL) & 0x8000, 0);
    // The release reaches a window that does not have the focus.
    SendKeyEvent(other.m_hWnd, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(::GetKeyState(VK_CONTROL) & 0x8000, 0);

    other.DestroyWindow();
    focused.DestroyWindow();
}

} // namespace
