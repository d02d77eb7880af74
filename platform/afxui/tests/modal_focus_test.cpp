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

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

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
            while (::read(ends[0], &c, 1) > 0) {
            }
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

// The descriptors this process has open.
int OpenDescriptors()
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        count++;
    return count;
}

// Its window takes the keys, as one does on a display without a window
// manager, and when it has gone nobody passes them back but the program.
TEST(ModalFocus, AProgramStartedFromAWindowGivesItTheKeysBackWhenItEnds)
{
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    OtherProgram program;
    ASSERT_GT(program.m_pid, 0);
    AfxReturnActivationWhenProcessEnds(program.m_pid);
    {
        QWidget others;
        others.setWindowTitle("The other program's window");
        others.show();
        others.activateWindow();
        ASSERT_TRUE(uitest::WaitUntil([&others] { return QApplication::activeWindow() == &others; },
                                      "the other program's window active"));
    }
    ASSERT_TRUE(uitest::WaitUntil([] { return QApplication::activeWindow() == nullptr; }, "no window active"));

    program.End();
    EXPECT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus back in the window's field"));

    // A window closed before the program ends is not touched: the watch
    // ends with it, and with it its descriptor of the process.
    OtherProgram outlived;
    const int open = OpenDescriptors();
    {
        WorkWindow gone;
        ASSERT_TRUE(uitest::FocusComesTo(gone.m_hEdit, "the focus in the second window's field"));
        AfxReturnActivationWhenProcessEnds(outlived.m_pid);
        EXPECT_EQ(OpenDescriptors(), open + 1);
    }
    // The program's loop frees what the closed window left.
    EXPECT_TRUE(uitest::WaitUntil(
        [open] {
            MSG msg;
            ::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE);
            return OpenDescriptors() == open;
        },
        "the watch's descriptor closed"));
    QGuiApplication::sync();
    QWidget* const active = QApplication::activeWindow();
    outlived.End();
    ::waitpid(outlived.m_pid, NULL, 0);
    QGuiApplication::sync();
    EXPECT_EQ(QApplication::activeWindow(), active);
}

} // namespace
