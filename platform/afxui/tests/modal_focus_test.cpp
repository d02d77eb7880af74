// A modal window gives the activation and the keyboard focus back to the
// window and the control that had them, also when it was opened from
// another modal window. The offscreen display has no window manager to
// pass the activation on.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include "afx/msgbox.h"
#include "afxui/display.h"
#include "afxui/modalfocus.h"
#include "afxui/qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A window with two text fields, the second one with the focus, as a
// program's.
class WorkWindow {
public:
    explicit WorkWindow(HWND hOwner = NULL)
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Work", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, hOwner, NULL);
        AddField(10);
        m_hEdit = AddField(40);
        m_wnd.ShowWindow(SW_SHOW);
        ::SetFocus(m_hEdit);
    }
    ~WorkWindow() { m_wnd.DestroyWindow(); }

    CWnd m_wnd;
    HWND m_hEdit = NULL;

private:
    HWND AddField(int y)
    {
        return ::CreateWindowExA(
            0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, y, 200, 24, m_wnd.m_hWnd, NULL, NULL, NULL);
    }
};

TEST(ModalFocus, ABoxOpenedFromAModalDialogGivesTheFocusBackToThatDialogThenTheDialogToItsOwner)
{
    const uitest::BoxesOnDisplay boxes;
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));

    bool backInTheDialog = false;
    uitest::WhenWindowShows("Sample Dialog", [&backInTheDialog](HWND hDlg) {
        const HWND hCount = ::GetDlgItem(hDlg, IDC_COUNT);
        ::SetFocus(hCount);
        if (uitest::FocusComesTo(hCount, "the focus in the dialog's field")) {
            uitest::WhenDisplayDialogShows(
                "QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); });
            AfxMessageBox("From the dialog.", MB_OK);
            backInTheDialog = uitest::FocusComesTo(hCount, "the focus back in the dialog's field");
        }
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    CDialog dialog(IDD_SAMPLE, &work.m_wnd);
    dialog.DoModal();
    EXPECT_TRUE(backInTheDialog);
    EXPECT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus back in the window's field"));
}

// A dialog that shows another window and ends (a search showing its
// results): that window has the keys after it, not the dialog's owner.
TEST(ModalFocus, AWindowShownFromADialogKeepsTheKeysWhenTheDialogEnds)
{
    WorkWindow shown;
    shown.m_wnd.ShowWindow(SW_HIDE);
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));

    uitest::WhenWindowShows("Sample Dialog", [&shown](HWND hDlg) {
        shown.m_wnd.ShowWindow(SW_SHOW);
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    CDialog dialog(IDD_SAMPLE, &work.m_wnd);
    dialog.DoModal();
    QWidget* window = AfxWidgetFromHandle(shown.m_wnd.m_hWnd);
    // Every activation asked for so far has reached the display and come back.
    QGuiApplication::sync();
    EXPECT_TRUE(uitest::WaitUntil(
        [window] { return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->window() == window; },
        "the focus in the window shown from the dialog"));
    EXPECT_EQ(QApplication::activeWindow(), window);
}

// A dialog over the main window, opened while another window has the keys:
// they go back to that window, whoever gave them to it and whatever owns
// it, not to the main window that the closing dialog leaves active.
TEST(ModalFocus, ADialogOverTheMainWindowGivesTheKeysBackToTheWindowThatHadThem)
{
    struct Case {
        const char* name;
        bool ownedByMain;
        bool focusedByProgram;
    };
    const Case cases[] = {
        {"owned window, clicked by the user", true, false},
        {"owned window, focused by the program", true, true},
        {"top-level window, clicked by the user", false, false},
        {"top-level window, focused by the program", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkWindow main;
        WorkWindow other(c.ownedByMain ? main.m_wnd.m_hWnd : NULL);
        ASSERT_TRUE(uitest::FocusComesTo(other.m_hEdit, "the focus in the other window, shown last"));
        ::SetFocus(main.m_hEdit);
        ASSERT_TRUE(uitest::FocusComesTo(main.m_hEdit, "the focus in the main window's field"));
        if (c.focusedByProgram) {
            ::SetFocus(other.m_hEdit);
        } else {
            // The display's own activation, as a click gives it.
            uitest::Widget(other.m_hEdit)->setFocus(Qt::MouseFocusReason);
            AfxWidgetFromHandle(other.m_wnd.m_hWnd)->activateWindow();
        }
        ASSERT_TRUE(uitest::FocusComesTo(other.m_hEdit, "the focus in the other window's field"));

        uitest::WhenWindowShows("Sample Dialog", [](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
        CDialog dialog(IDD_SAMPLE, &main.m_wnd);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // Every activation asked for so far has reached the display and come back.
        QGuiApplication::sync();
        EXPECT_TRUE(uitest::FocusComesTo(other.m_hEdit, "the focus back in the other window's field"));
        EXPECT_EQ(QApplication::activeWindow(), AfxWidgetFromHandle(other.m_wnd.m_hWnd));
    }
}

// A busy window is disabled while it works, as a modal window's owner is;
// the focus it had is there again once it is enabled.
TEST(ModalFocus, AWindowDisabledAndEnabledAgainKeepsItsFocus)
{
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    work.m_wnd.EnableWindow(FALSE);
    work.m_wnd.EnableWindow(TRUE);
    EXPECT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus back in the window's field"));
}

// Another program, started from this one, that runs until it is told to end.
class OtherProgram {
public:
    OtherProgram()
    {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            char c;
            ::close(ends[1]);
            while (::read(ends[0], &c, 1) > 0) {}
            ::_exit(0);
        }
        ::close(ends[0]);
        m_end = ends[1];
    }
    ~OtherProgram()
    {
        End();
        if (m_pid > 0)
            ::waitpid(m_pid, NULL, 0);
    }
    void End()
    {
        if (m_end >= 0)
            ::close(m_end);
        m_end = -1;
    }

    pid_t m_pid = -1;

private:
    int m_end = -1;
};

// The descriptors of processes this process has open: the display's own
// connection and files come and go on a real display.
int OpenDescriptors()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path(), gone) == "anon_inode:[pidfd]")
            count++;
    }
    return count;
}

// The program's loop runs until the watches that went have let their
// descriptors go.
bool DescriptorsComeBackTo(int open, const char* what)
{
    return uitest::WaitUntil(
        [open] {
            MSG msg;
            ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
            return OpenDescriptors() == open;
        },
        what);
}

// Its window takes the keys, as one does on a display without a window
// manager, and when it has gone nobody passes them back but the program.
TEST(ModalFocus, AProgramStartedFromAWindowGivesItTheKeysBackWhenItEnds)
{
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    OtherProgram program;
    ASSERT_GT(program.m_pid, 0);
    const int open = OpenDescriptors();
    AfxReturnActivationWhenProcessEnds(program.m_pid);
    {
        QWidget others;
        others.setWindowTitle("The other program's window");
        others.show();
        others.activateWindow();
        ASSERT_TRUE(uitest::WaitUntil(
            [&others] { return QApplication::activeWindow() == &others; }, "the other program's window active"));
    }
    ASSERT_TRUE(uitest::WaitUntil([] { return QApplication::activeWindow() == nullptr; }, "no window active"));

    program.End();
    EXPECT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus back in the window's field"));
    // The watch that has done its work lets its descriptor go.
    ASSERT_TRUE(DescriptorsComeBackTo(open, "the ended program's descriptor closed"));

    // A window closed before the program ends is not touched: the watch
    // ends with it, and with it its descriptor of the process.
    OtherProgram outlived;
    {
        WorkWindow gone;
        ASSERT_TRUE(uitest::FocusComesTo(gone.m_hEdit, "the focus in the second window's field"));
        AfxReturnActivationWhenProcessEnds(outlived.m_pid);
        EXPECT_EQ(OpenDescriptors(), open + 1);
    }
    // The program's loop frees what the closed window left.
    EXPECT_TRUE(DescriptorsComeBackTo(open, "the watch's descriptor closed"));
    QGuiApplication::sync();
    QWidget* const active = QApplication::activeWindow();
    outlived.End();
    ::waitpid(outlived.m_pid, NULL, 0);
    QGuiApplication::sync();
    EXPECT_EQ(QApplication::activeWindow(), active);
}

// A real display, with other programs and a pointer on it; the offscreen
// one has neither.
bool OnARealDisplay()
{
    return QGuiApplication::platformName() == "xcb";
}

// What a user's hand does on the display: "click <x> <y>", "type <letters>".
bool UserDoes(const std::string& action)
{
    return std::system(("python3 '" K63_X_INPUT "' " + action).c_str()) == 0;
}

bool UserClicks(QPoint global)
{
    return UserDoes("click " + std::to_string(global.x()) + " " + std::to_string(global.y()));
}

QPoint CentreOf(HWND hWnd)
{
    QWidget* widget = uitest::Widget(hWnd);
    return widget->mapToGlobal(widget->rect().center());
}

// Another program with a window of its own on the display, at (x, 0): its
// field and its Close button (see support/other_program.cpp).
class OtherProgramWindow {
public:
    explicit OtherProgramWindow(int x) : m_x(x)
    {
        std::string place = std::to_string(x);
        char zero[] = "0";
        char* argv[] = {const_cast<char*>(K63_OTHER_PROGRAM), place.data(), zero, nullptr};
        if (posix_spawn(&m_pid, K63_OTHER_PROGRAM, NULL, NULL, argv, environ) != 0)
            m_pid = -1;
    }
    ~OtherProgramWindow()
    {
        if (m_pid > 0 && ::waitpid(m_pid, NULL, WNOHANG) == 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, NULL, 0);
        }
    }
    QPoint Field() const { return {m_x + 150, 25}; }
    QPoint CloseButton() const { return {m_x + 150, 80}; }

    pid_t m_pid = -1;

private:
    int m_x;
};

// With no window manager, a started program's window takes the keys; the
// user may click from it into this program's window and back before
// closing it. Once it has ended the keys are back here at once, and the
// letters the user types reach the field.
TEST(ModalFocus, AStartedProgramGivesTheKeysBackWhenItEndsAlsoAfterTheUserClickedBetweenTheWindows)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs other programs and a pointer: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    for (const bool clickedBetween : {false, true}) {
        SCOPED_TRACE(clickedBetween ? "clicked between the windows" : "closed at once");
        WorkWindow work;
        ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
        // Beside the window (at 0, 0, 300 wide), not over it.
        OtherProgramWindow other(400);
        ASSERT_GT(other.m_pid, 0);
        AfxReturnActivationWhenProcessEnds(other.m_pid);
        ASSERT_TRUE(uitest::WaitUntil(
            [] { return QApplication::activeWindow() == nullptr; }, "the other program's window active"));
        if (clickedBetween) {
            ASSERT_TRUE(UserClicks(CentreOf(work.m_hEdit)));
            ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the field the user clicked"));
            ASSERT_TRUE(UserClicks(other.Field()));
            ASSERT_TRUE(uitest::WaitUntil(
                [] { return QApplication::activeWindow() == nullptr; }, "the other program's window active again"));
        }
        ASSERT_TRUE(UserClicks(other.CloseButton()));

        EXPECT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus back in the window's field"));
        ASSERT_TRUE(UserDoes("type abc"));
        EXPECT_TRUE(uitest::WaitUntil(
            [&work] {
                char text[16] = "";
                ::GetWindowTextA(work.m_hEdit, text, sizeof text);
                return std::string(text) == "abc";
            },
            "the letters typed in the window's field"));
    }
}

} // namespace
