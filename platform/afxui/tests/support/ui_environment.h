// What the window tests share: the application object they run under, and
// helpers that drive windows as a user would.
#pragma once

#include "afxui/afxwin.h"

#include <QPoint>
#include <QtCore/qnamespace.h>

#include <functional>
#include <vector>

class QWidget;

struct IMessageBoxSink;

namespace uitest {

// The application object of the tests: it takes the commands 0x9000 to
// 0x90FF, the end of every command route.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Window Tests") {}
    std::vector<UINT> commands;

protected:
    void OnAppCommand(UINT nID) { commands.push_back(nID); }
    DECLARE_MESSAGE_MAP()
};

TestApp& App();

// The tests' display runs a window manager (K63_WINDOW_MANAGER names it).
bool UnderAWindowManager();

// Runs the display's pending events (a user's pause).
void ProcessEvents(int milliseconds = 0);
// Runs the display's events until condition holds. A busy machine may
// take seconds; after a generous bound the test fails (false) instead of
// waiting for ever.
bool WaitUntil(const std::function<bool()>& condition, const char* what);
// Waits until the window (a control, a pane) has the keyboard focus.
bool FocusComesTo(HWND hWnd, const char* what);
// Message boxes show on the display while one of these lives, to be
// answered there; the sink before it comes back after.
class BoxesOnDisplay {
public:
    BoxesOnDisplay();
    ~BoxesOnDisplay();
    BoxesOnDisplay(const BoxesOnDisplay&) = delete;
    BoxesOnDisplay& operator=(const BoxesOnDisplay&) = delete;

private:
    IMessageBoxSink* m_pPrevious;
};
// Closing a program's main window asks its loop to quit. A test goes on
// after that: the thread's waiting messages are handled and the quit is
// taken back, so that no later modal loop ends on it.
void TakeBackQuit();
// Runs action as soon as a visible top-level window with this caption
// exists (a modal dialog's loop is running then); gives up after a while.
void WhenWindowShows(const char* caption, std::function<void(HWND)> action);
// The same for the display's own dialogs (QMessageBox, QFileDialog ...):
// action gets the first visible top-level widget that inherits the class.
void WhenDisplayDialogShows(const char* className, std::function<void(QWidget*)> action);
// A key pressed in the window as a user would: once the window has the
// keyboard focus, since the display gives keys to the focus alone and a
// dialog just shown gets its focus a moment later; a key sent before
// would go nowhere. False, and the test fails, if the focus never comes.
bool PressKey(HWND hWnd, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key pressed and released through the display with Ctrl and Shift
// held as asked, so handlers read the keyboard state a user leaves.
void SendKey(HWND hWnd, UINT vk, bool ctrl, bool shift);
// The mouse moved over the widget's point, as the display reports it (the
// pointer's position included).
void MoveMouse(QWidget* widget, QPoint at);
// The left button pressed at the widget's point, the mouse moved in steps
// to a point of the screen and released there: the widget that took the
// press keeps the mouse until the release, as the display's grab does.
void DragMouse(QWidget* widget, QPoint from, QPoint toScreen);
// A double-click at the widget's point as the display reports one: press,
// release, the double-click's press, release.
void DoubleClickMouse(QWidget* widget, QPoint at);
// The control's widget, for the display's own test input.
QWidget* Widget(HWND hWnd);
QWidget* DialogItemWidget(HWND hDlg, int id);
// Saves what the window shows as a PNG under the build tree.
void SaveScreenshot(HWND hWnd, const char* name);

} // namespace uitest
