// A modal window gives the activation and the keyboard focus back to the
// window and the control that had them, also when it was opened from
// another modal window. The offscreen display has no window manager to
// pass the activation on.
#include "fixtures/property_pages.h"
#include "fixtures/test_resource.h"
#include "ui_environment.h"
#include "user_hand.h"
#include "x_window_properties.h"

#include "afx/msgbox.h"
#include "afxui/commdlg.h"
#include "afxui/display.h"
#include "afxui/modalfocus.h"
#include "afxui/propsheet.h"
#include "afxui/qt.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>
#include <filesystem>
#include <fstream>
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

using uitest::OnARealDisplay;
using uitest::UserDoes;

// The window manager, where one runs, has taken in every window shown so
// far, and the program has heard all the display has answered.
void DisplayHasCaughtUp()
{
    if (OnARealDisplay()) {
        EXPECT_TRUE(UserDoes("answered"));
    }
    QGuiApplication::sync();
    uitest::ProcessEvents(0);
}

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
        DisplayHasCaughtUp();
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

// A window shown while a modal dialog runs, and destroyed again while it
// has the keys, leaves them to the dialog where its owner cannot take them:
// the owner is the dialog's own, disabled, or there is none.
TEST(ModalFocus, AWindowShownDuringADialogLeavesTheKeysToTheDialogWhenItGoes)
{
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned by the dialog's owner" : "top-level");
        WorkWindow work;
        ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
        bool keysBack = false;
        uitest::WhenWindowShows("Sample Dialog", [&](HWND hDlg) {
            const HWND hName = ::GetDlgItem(hDlg, IDC_NAME);
            ::SetFocus(hName);
            if (uitest::FocusComesTo(hName, "the focus in the dialog's field")) {
                {
                    WorkWindow shown(owned ? work.m_wnd.m_hWnd : NULL);
                    uitest::FocusComesTo(shown.m_hEdit, "the focus in the window shown during the dialog");
                }
                keysBack = uitest::FocusComesTo(hName, "the focus back in the dialog's field");
            }
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        CDialog dialog(IDD_SAMPLE, &work.m_wnd);
        dialog.DoModal();
        EXPECT_TRUE(keysBack);
        EXPECT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus back in the window's field"));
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
// field and its Close button (see support/program_window.h). What its
// field holds is in its text file. The program of the suite runs a display
// dialog over it too (support/suite_program.cpp).
class OtherProgramWindow {
public:
    // mode: the suite program's (support/suite_program.cpp), where given.
    explicit OtherProgramWindow(int x, const char* name = "other", const char* program = K63_OTHER_PROGRAM,
                                const char* mode = nullptr)
        : m_x(x)
    {
        m_textFile = std::string(std::getenv("K63_TEST_DIR")) + "/" + name + ".txt";
        std::filesystem::remove(m_textFile);
        std::filesystem::remove(DialogFile());
        std::string place = std::to_string(x);
        char zero[] = "0";
        char* argv[] = {const_cast<char*>(program), place.data(), zero, m_textFile.data(), const_cast<char*>(mode),
                        nullptr};
        if (posix_spawn(&m_pid, program, NULL, NULL, argv, environ) != 0)
            m_pid = -1;
    }
    ~OtherProgramWindow()
    {
        if (m_pid > 0 && ::waitpid(m_pid, NULL, WNOHANG) == 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, NULL, 0);
        }
        std::filesystem::remove(m_textFile);
        std::filesystem::remove(DialogFile());
    }
    // The X window of its display dialog, while that runs; empty else.
    std::string Dialog() const
    {
        std::ifstream in(DialogFile());
        std::string id;
        std::getline(in, id);
        return id;
    }
    QPoint Field() const { return {m_x + 150, 50}; }
    QPoint CloseButton() const { return {m_x + 150, 150}; }
    // Written once its field has had the keys.
    bool HasHadKeys() const { return std::filesystem::exists(m_textFile); }
    std::string Text() const
    {
        std::ifstream in(m_textFile);
        std::string text;
        std::getline(in, text);
        return text;
    }

    pid_t m_pid = -1;

private:
    std::string DialogFile() const { return m_textFile + ".dialog"; }

    int m_x;
    std::string m_textFile;
};

WId WindowId(HWND hWnd)
{
    return AfxWidgetFromHandle(hWnd)->winId();
}

// The user clicks into the window's field, once a window manager has
// placed the window: the focus is there after it.
bool UserComesBackTo(const WorkWindow& work)
{
    if (!UserDoes("shown " + std::to_string(WindowId(work.m_wnd.m_hWnd))))
        return false;
    DisplayHasCaughtUp();
    return UserClicks(CentreOf(work.m_hEdit)) &&
           uitest::FocusComesTo(work.m_hEdit, "the focus in the field the user clicked");
}

std::string TextOf(HWND hEdit)
{
    char text[64] = "";
    ::GetWindowTextA(hEdit, text, sizeof text);
    return text;
}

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
        EXPECT_TRUE(uitest::WaitUntil([&work] { return TextOf(work.m_hEdit) == "abc"; },
                                      "the letters typed in the window's field"));
    }
}

// The user goes on from the started program to a third one before the
// started one ends: the third keeps the keys, and what is typed there
// reaches it, not this program.
TEST(ModalFocus, AStartedProgramThatEndsLeavesTheKeysWithTheProgramTheUserWentOnTo)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs other programs and a pointer: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    OtherProgramWindow started(400, "started");
    ASSERT_GT(started.m_pid, 0);
    AfxReturnActivationWhenProcessEnds(started.m_pid);
    ASSERT_TRUE(uitest::WaitUntil(
        [] { return QApplication::activeWindow() == nullptr; }, "the started program's window active"));
    // This window, the started program, then the third one, as a user
    // clicks from window to window.
    ASSERT_TRUE(UserClicks(CentreOf(work.m_hEdit)));
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the field the user clicked"));
    ASSERT_TRUE(UserClicks(started.Field()));
    ASSERT_TRUE(uitest::WaitUntil(
        [] { return QApplication::activeWindow() == nullptr; }, "the started program's window active again"));
    OtherProgramWindow third(800, "third");
    ASSERT_GT(third.m_pid, 0);
    ASSERT_TRUE(uitest::WaitUntil([&third] { return third.HasHadKeys(); }, "the third program's window active"));
    ASSERT_TRUE(UserDoes("type q"));
    ASSERT_TRUE(uitest::WaitUntil([&third] { return third.Text() == "q"; }, "the third program's field has the keys"));

    // Ended from outside, as a program may end at any time.
    ::kill(started.m_pid, SIGTERM);
    ASSERT_EQ(::waitpid(started.m_pid, NULL, 0), started.m_pid);
    started.m_pid = -1;
    // The program's loop has heard of the end and answered it.
    QGuiApplication::sync();
    uitest::ProcessEvents(0);
    ASSERT_TRUE(UserDoes("type xyz"));
    EXPECT_TRUE(uitest::WaitUntil([&third] { return third.Text() == "qxyz"; }, "the letters in the third program"));
    EXPECT_EQ(TextOf(work.m_hEdit), "");
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

// Asked of the display alone, as by a busy program that reads none of its
// events meanwhile: the keys are with a window that is none of this
// program's, within a bound.
bool DisplayGaveTheKeysAway()
{
    const auto ours = [](unsigned long focus) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(),
                           [focus](const QWidget* w) { return w->internalWinId() == focus; });
    };
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        const unsigned long focus = uitest::InputFocus();
        if (focus > 1 && focus != uitest::RootWindow() && !ours(focus))
            return true;
        QThread::msleep(10);
    }
    ADD_FAILURE() << "the display never gave the keys to another program";
    return false;
}

// The user's steps in another program while this one shows or ends its
// windows: a click into the other program's field, then letters typed
// after each change of this program's, which must all reach that field.
class AwayInAnotherProgram {
public:
    explicit AwayInAnotherProgram(OtherProgramWindow& other) : m_other(other), m_typed(other.Text()) {}

    // Once a window manager has made the other program's window active,
    // as the click asked it to. The letters typed there go after those
    // typed before, wherever the click put the caret.
    bool GoAway()
    {
        if (!UserClicks(m_other.Field()) || !UserDoes("key End") ||
            !uitest::WaitUntil([] { return QApplication::activeWindow() == nullptr; },
                               "the other program's window active"))
            return false;
        DisplayHasCaughtUp();
        return true;
    }
    // Then the hand passes back over a window of this program without a
    // click, and the program hears of it: it has heard of a moment after
    // the other program took the keys, and a request of its own dated by
    // it would take them back.
    bool PassBackOver(QPoint global)
    {
        if (!UserDoes("move " + std::to_string(global.x()) + " " + std::to_string(global.y())))
            return false;
        DisplayHasCaughtUp();
        return true;
    }
    // The same while this program, busy, hears nothing of it: once the
    // display has given the other program the keys.
    bool GoAwayUnheard() { return UserClicks(m_other.Field()) && DisplayGaveTheKeysAway(); }
    // Nothing but the letters typed there reached the other program.
    bool KeptEveryKey() const { return m_other.Text() == m_typed; }
    std::string Text() const { return m_other.Text(); }
    // Typed once the display and a window manager have caught up with
    // the change; true when the letters reached the other program.
    bool TypeThere(const std::string& letters)
    {
        m_typed += letters;
        DisplayHasCaughtUp();
        if (!UserDoes("type " + letters))
            return false;
        return uitest::WaitUntil([this] { return m_other.Text() == m_typed; }, "the letters in the other program");
    }

private:
    OtherProgramWindow& m_other;
    std::string m_typed;
};

// A window manager may give a dialog the keys only once it has taken it
// in: the user's click away comes after that.
bool DialogHasTheKeys(HWND hDlg)
{
    const HWND hName = ::GetDlgItem(hDlg, IDC_NAME);
    ::SetFocus(hName);
    return uitest::FocusComesTo(hName, "the focus in the dialog's field");
}

// A modal dialog over the work window, ended while the user is in the
// other program: what is typed after it reaches that program.
void EndDialogWhileAway(WorkWindow& work, AwayInAnotherProgram& away, const std::function<void(HWND)>& end)
{
    uitest::WhenWindowShows("Sample Dialog", [&away, end](HWND hDlg) {
        EXPECT_TRUE(DialogHasTheKeys(hDlg));
        EXPECT_TRUE(away.GoAway());
        EXPECT_TRUE(away.PassBackOver(CentreOf(::GetDlgItem(hDlg, IDC_NAME))));
        end(hDlg);
    });
    CDialog dialog(IDD_SAMPLE, &work.m_wnd);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(away.TypeThere("ab"));
}

// A window shown during a modal dialog over the work window goes while
// the user is in the other program: the dialog does not take the keys back.
void DestroyedDuringADialog(WorkWindow& work, AwayInAnotherProgram& away, HWND hOwner)
{
    uitest::WhenWindowShows("Sample Dialog", [&away, hOwner](HWND hDlg) {
        if (DialogHasTheKeys(hDlg)) {
            WorkWindow going(hOwner);
            EXPECT_TRUE(uitest::FocusComesTo(going.m_hEdit, "the focus in the window that goes"));
            EXPECT_TRUE(away.GoAway());
            EXPECT_TRUE(away.PassBackOver(CentreOf(::GetDlgItem(hDlg, IDC_NAME))));
            going.m_wnd.DestroyWindow();
            EXPECT_TRUE(away.TypeThere("cd"));
        }
        EXPECT_EQ(TextOf(::GetDlgItem(hDlg, IDC_NAME)), "");
        ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    CDialog dialog(IDD_SAMPLE, &work.m_wnd);
    dialog.DoModal();
}

// A job started by the Return that ends its dialog, the user going on to
// the other program at once, before the program has read that Return: the
// box the job shows as it ends takes no keys.
void BoxAtTheEndOfAJobTheUserLeftAtOnce(WorkWindow& work, AwayInAnotherProgram& away)
{
    CWnd* const pMainWnd = uitest::App().m_pMainWnd;
    uitest::App().m_pMainWnd = &work.m_wnd;
    uitest::WhenWindowShows("Sample Dialog", [&away](HWND hDlg) {
        if (DialogHasTheKeys(hDlg)) {
            DisplayHasCaughtUp();
            EXPECT_TRUE(UserDoes("key Return"));
            EXPECT_TRUE(away.GoAwayUnheard());
        } else {
            ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        }
    });
    CDialog dialog(IDD_SAMPLE, &work.m_wnd);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The job, which hears of the display as it goes.
    QGuiApplication::sync();
    uitest::ProcessEvents(0);
    {
        const uitest::BoxesOnDisplay boxes;
        uitest::WhenDisplayDialogShows("QMessageBox", [&away](QWidget* box) {
            EXPECT_TRUE(away.TypeThere("ab"));
            static_cast<QDialog*>(box)->done(0);
        });
        AfxMessageBox("The job is done.", MB_OK | MB_ICONINFORMATION);
    }
    uitest::App().m_pMainWnd = pMainWnd;
    EXPECT_TRUE(away.TypeThere("cd"));
}

// Another program of the suite started from the other one, as from a
// terminal, shows a box, its main window and a box over that, the user
// answering each box by Return as it comes: each box has the keys, no
// Return reaches the other program, and the main window has the keys after.
void BoxesAtStartAnsweredByReturn(AwayInAnotherProgram& away)
{
    ASSERT_TRUE(away.GoAway());
    OtherProgramWindow started(400, "started", K63_SUITE_PROGRAM, "start");
    ASSERT_GT(started.m_pid, 0);
    std::string answered;
    for (const char* box : {"the box before the main window", "the box over the main window"}) {
        SCOPED_TRACE(box);
        std::string shown;
        ASSERT_TRUE(uitest::WaitUntil(
            [&] {
                shown = started.Dialog();
                return !shown.empty() && shown != answered;
            },
            "the box shown"));
        ASSERT_TRUE(UserDoes("shown " + shown));
        const unsigned long id = std::stoul(shown);
        ASSERT_TRUE(uitest::WaitUntil([id] { return uitest::InputFocus() == id; }, "the box with the keys"));
        ASSERT_TRUE(UserDoes("key Return"));
        answered = shown;
    }
    EXPECT_TRUE(uitest::WaitUntil([&started] { return started.HasHadKeys(); }, "the main window active"));
    EXPECT_TRUE(away.KeptEveryKey()) << "the other program's field holds " << away.Text();
}

// A way a window comes or goes while the user is, or goes, elsewhere.
struct ComesOrGoes {
    const char* name;
    std::function<void(WorkWindow&, AwayInAnotherProgram&)> run;
};

// Each case with the other program beside this program's windows, the user
// back in this program's window as it starts.
void RunComesOrGoes(const std::vector<ComesOrGoes>& cases)
{
    // Beside this program's windows, not over them.
    OtherProgramWindow other(800);
    ASSERT_GT(other.m_pid, 0);
    ASSERT_TRUE(uitest::WaitUntil([&other] { return other.HasHadKeys(); }, "the other program's window active"));
    for (const ComesOrGoes& c : cases) {
        SCOPED_TRACE(c.name);
        WorkWindow work;
        // The user comes back to this program first.
        ASSERT_TRUE(UserComesBackTo(work));
        AwayInAnotherProgram away(other);
        c.run(work, away);
        EXPECT_EQ(TextOf(work.m_hEdit), "");
    }
}

// A window of this program that shows or goes after the user went on to
// another program, in each way it can, leaves the keys there: the letters
// typed after it reach the other program, never a window of this one.
TEST(ModalFocus, AWindowThatComesOrGoesWhileAnotherProgramHasTheKeysLeavesThemThere)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs other programs and a pointer: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    RunComesOrGoes({
        {"a window shown and given the focus",
         [](WorkWindow& work, AwayInAnotherProgram& away) {
             ASSERT_TRUE(away.GoAway());
             WorkWindow shown(work.m_wnd.m_hWnd);
             EXPECT_TRUE(away.TypeThere("ab"));
         }},
        {"a window shown, the user leaving between the show and the display's answer",
         [](WorkWindow& work, AwayInAnotherProgram& away) {
             WorkWindow shown(work.m_wnd.m_hWnd);
             // On the screen, and the user in the other program, before the
             // program has heard of either.
             ASSERT_TRUE(UserDoes("shown " + std::to_string(WindowId(shown.m_wnd.m_hWnd))));
             ASSERT_TRUE(away.GoAwayUnheard());
             QGuiApplication::sync();
             uitest::ProcessEvents(0);
             EXPECT_TRUE(away.TypeThere("ab"));
             EXPECT_EQ(TextOf(shown.m_hEdit), "");
         }},
        {"a box shown at the end of a long job, then ended by the program",
         [](WorkWindow& work, AwayInAnotherProgram& away) {
             // Over the program's main window, as nothing of it is active.
             CWnd* const pMainWnd = uitest::App().m_pMainWnd;
             uitest::App().m_pMainWnd = &work.m_wnd;
             ASSERT_TRUE(away.GoAway());
             const uitest::BoxesOnDisplay boxes;
             uitest::WhenDisplayDialogShows("QMessageBox", [&away](QWidget* box) {
                 EXPECT_TRUE(away.TypeThere("ab"));
                 static_cast<QDialog*>(box)->done(0);
             });
             AfxMessageBox("The job is done.", MB_OK | MB_ICONINFORMATION);
             uitest::App().m_pMainWnd = pMainWnd;
             EXPECT_TRUE(away.TypeThere("cd"));
         }},
        {"a window hidden, then destroyed",
         [](WorkWindow& work, AwayInAnotherProgram& away) {
             WorkWindow going(work.m_wnd.m_hWnd);
             ASSERT_TRUE(uitest::FocusComesTo(going.m_hEdit, "the focus in the window that goes"));
             ASSERT_TRUE(away.GoAway());
             going.m_wnd.ShowWindow(SW_HIDE);
             EXPECT_TRUE(away.TypeThere("ab"));
             going.m_wnd.DestroyWindow();
             EXPECT_TRUE(away.TypeThere("cd"));
         }},
        {"an owned window destroyed during a dialog",
         [](WorkWindow& work, AwayInAnotherProgram& away) { DestroyedDuringADialog(work, away, work.m_wnd.m_hWnd); }},
        {"a top-level window destroyed during a dialog",
         [](WorkWindow& work, AwayInAnotherProgram& away) { DestroyedDuringADialog(work, away, NULL); }},
        {"a modal dialog ended by the program",
         [](WorkWindow& work, AwayInAnotherProgram& away) {
             EndDialogWhileAway(work, away, [](HWND hDlg) { ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
         }},
        {"a modal dialog closed from outside, as a task bar does",
         [](WorkWindow& work, AwayInAnotherProgram& away) {
             EndDialogWhileAway(work, away, [](HWND hDlg) {
                 EXPECT_TRUE(UserDoes("close " + std::to_string(WindowId(hDlg))));
             });
         }},
        {"a box over a display dialog ended by the program, then the dialog",
         [](WorkWindow& work, AwayInAnotherProgram& away) {
             QDialog dialog(AfxWidgetFromHandle(work.m_wnd.m_hWnd));
             dialog.setWindowTitle("Display dialog");
             dialog.resize(200, 100);
             QMessageBox box(QMessageBox::Warning, "Box", "Over the dialog", QMessageBox::Ok, &dialog);
             box.setWindowModality(Qt::NonModal);
             QTimer::singleShot(0, &dialog, [&] {
                 if (!uitest::WaitUntil([&dialog] { return QApplication::activeWindow() == &dialog; },
                                        "the dialog active"))
                     return;
                 box.show();
                 box.activateWindow();
                 if (!uitest::WaitUntil([&box] { return QApplication::activeWindow() == &box; }, "the box active") ||
                     !away.GoAway())
                     ADD_FAILURE() << "the box never had the keys, or the other program never took them";
                 box.hide();
                 EXPECT_TRUE(away.TypeThere("ab"));
                 dialog.done(QDialog::Rejected);
             });
             AfxExecModal(dialog);
             EXPECT_TRUE(away.TypeThere("cd"));
         }},
        {"a dialog with no owner run modally",
         [](WorkWindow&, AwayInAnotherProgram& away) {
             ASSERT_TRUE(away.GoAway());
             QDialog dialog;
             dialog.setWindowTitle("Ownerless dialog");
             dialog.resize(200, 100);
             QLineEdit field(&dialog);
             uitest::WhenDisplayDialogShows("QDialog", [&away](QWidget* shown) {
                 EXPECT_TRUE(away.TypeThere("ab"));
                 static_cast<QDialog*>(shown)->done(QDialog::Rejected);
             });
             AfxExecModal(dialog);
             EXPECT_EQ(field.text(), "");
             EXPECT_TRUE(away.TypeThere("cd"));
         }},
    });
}

// The same at the edges of a job and of a start: a window shown after the
// user went on at once leaves the keys there, and windows shown one after
// another while the user answers them, never having left, keep them.
// Apart from the table above, whose run on a display is long already.
TEST(ModalFocus, AWindowThatComesOrGoesAtAJobsEndOrAStartLeavesTheKeysWhereTheUserIs)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs other programs and a pointer: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    RunComesOrGoes({
        {"a box at a job's end, the user gone at once after starting it",
         [](WorkWindow& work, AwayInAnotherProgram& away) { BoxAtTheEndOfAJobTheUserLeftAtOnce(work, away); }},
        {"boxes shown one after another at start, answered by Return alone",
         [](WorkWindow&, AwayInAnotherProgram& away) { BoxesAtStartAnsweredByReturn(away); }},
    });
}

// The display may turn the program's request for the keys down (X does
// when it is dated before another program moved them). The letters typed
// after it land in the window the display shows active, whichever that is.
TEST(ModalFocus, LettersTypedAfterARefusedActivationLandInTheWindowShownActive)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs another program on the display: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    WorkWindow asked;
    WorkWindow shown;
    ASSERT_TRUE(uitest::FocusComesTo(shown.m_hEdit, "the focus in the window shown last"));
    // Another program gives the window the keys: the display's last change
    // of their owner is later than anything this program has heard.
    QWidget* shownTop = AfxWidgetFromHandle(shown.m_wnd.m_hWnd);
    ASSERT_TRUE(UserDoes("focus " + std::to_string(shownTop->winId())));
    ASSERT_TRUE(uitest::WaitUntil([shownTop] { return QApplication::activeWindow() == shownTop; },
                                  "the window given the keys by another program active"));

    ::SetFocus(asked.m_hEdit);
    ASSERT_TRUE(UserDoes("type abc"));
    ASSERT_TRUE(uitest::WaitUntil(
        [&] { return TextOf(asked.m_hEdit) == "abc" || TextOf(shown.m_hEdit) == "abc"; }, "the letters typed"));
    // Every answer of the display is in.
    QGuiApplication::sync();
    uitest::ProcessEvents(0);
    const HWND hActive = ::GetActiveWindow();
    EXPECT_EQ(TextOf(hActive == asked.m_wnd.m_hWnd ? asked.m_hEdit : shown.m_hEdit), "abc")
        << (hActive == asked.m_wnd.m_hWnd ? "the asked window is active" : "the window shown before is active");
}

// A window hidden again as soon as it showed (a dialog ended by a key typed
// right after the one that opened it), before the display had put it on the
// screen, never takes the keys once the display gets to it: what is typed
// after it reaches the window that had the keys before.
TEST(ModalFocus, AWindowHiddenAsSoonAsItShowedNeverTakesTheKeysLater)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs a display that puts windows on the screen: runs on a real display";
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    {
        WorkWindow brief(work.m_wnd.m_hWnd);
        // On the screen while the program, busy, has not heard of it yet.
        const WId shown = AfxWidgetFromHandle(brief.m_wnd.m_hWnd)->winId();
        ASSERT_TRUE(UserDoes("shown " + std::to_string(shown)));
        brief.m_wnd.ShowWindow(SW_HIDE);
        QGuiApplication::sync();
        uitest::ProcessEvents(0);
        DisplayHasCaughtUp();
        ASSERT_TRUE(UserDoes("type abc"));
        ASSERT_TRUE(uitest::WaitUntil([&] { return TextOf(work.m_hEdit) == "abc" || TextOf(brief.m_hEdit) == "abc"; },
                                      "the letters typed"));
        EXPECT_EQ(TextOf(brief.m_hEdit), "") << "the letters went into the hidden window";
    }
    EXPECT_EQ(TextOf(work.m_hEdit), "abc");
}

// A key the display gave to no live window of the program, typed before
// the program's next window had the keys, reaches that window: one typed
// to a window that is gone by the time the program reads it (a display
// dialog ended and freed by the key before), and, on a display without a
// manager, one typed while the keys were with the root window, where the
// window that had them left them as it went: to the root itself, or to
// the pointer's root, as a manager that gave the window the keys leaves
// them until it gives them to another window. The program reads the key
// only after its next window shows, as a busy program does.
TEST(ModalFocus, KeysTypedToNoLiveWindowReachTheWindowThatTakesTheKeysNext)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs a display that gives the keys to windows: runs on a real display";
    enum class TypedTo { AWindowThatWent, Nobody, NobodyByThePointersRoot };
    const struct {
        const char* name;
        TypedTo typedTo;
    } rows[] = {{"typed to a window that went", TypedTo::AWindowThatWent},
                {"typed to nobody", TypedTo::Nobody},
                {"typed to nobody, the keys gone back to the pointer's root", TypedTo::NobodyByThePointersRoot}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Where a manager runs, it gives the keys to a window of its choice.
        if (row.typedTo != TypedTo::AWindowThatWent && uitest::UnderAWindowManager())
            continue;
        // A window of the display library's own, as a display dialog is.
        auto went = std::make_unique<QLineEdit>();
        went->setGeometry(20, 20, 200, 30);
        went->show();
        went->activateWindow();
        ASSERT_TRUE(uitest::WaitUntil([&went] { return QApplication::focusWidget() == went.get(); },
                                      "the keys in the first window"));
        DisplayHasCaughtUp();
        if (row.typedTo != TypedTo::AWindowThatWent) {
            // The pointer rests off the program's windows: the keys with
            // the root window go to none of them.
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            ASSERT_TRUE(UserDoes("click " + std::to_string(screen.right() - 5) + " " +
                                 std::to_string(screen.bottom() - 5)));
            if (row.typedTo == TypedTo::NobodyByThePointersRoot)
                ASSERT_TRUE(UserDoes("focus-pointer-root " + std::to_string(went->winId())));
            // The window that had the keys hides: with no manager, the
            // display gives them to the root window.
            went->hide();
            QGuiApplication::sync();
            ASSERT_TRUE(uitest::WaitUntil([] { return QGuiApplication::focusWindow() == nullptr; },
                                          "the keys gone from the program"));
        }
        ASSERT_TRUE(UserDoes("type x"));
        went.reset();
        WorkWindow next;
        EXPECT_TRUE(uitest::WaitUntil([&next] { return TextOf(next.m_hEdit) == "x"; }, "the letter in the next window"));
    }
}

// Keys the display gives to no window (the focus on the root, put there
// by another program, and the pointer on the desktop) are nobody's: not
// this program's, nor another program's of the suite, though each runs a
// display dialog and holds the keys typed ahead of it: neither one's window
// gets them once its dialog has ended. (A window manager may give the keys
// on the root to a window of its choice: the other program's dialog, shown
// last.)
TEST(ModalFocus, KeysToNobodyWhileTwoProgramsRunDisplayDialogsReachNeither)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs other programs and a pointer: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    OtherProgramWindow other(400, "suite", K63_SUITE_PROGRAM);
    ASSERT_GT(other.m_pid, 0);
    ASSERT_TRUE(uitest::WaitUntil([&other] { return !other.Dialog().empty(); }, "the other program's dialog running"));
    ASSERT_TRUE(UserDoes("shown " + other.Dialog()));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(UserDoes("move " + std::to_string(screen.right() - 5) + " " + std::to_string(screen.bottom() - 5)));
    QDialog dialog(AfxWidgetFromHandle(work.m_wnd.m_hWnd));
    dialog.setWindowTitle("Display dialog");
    dialog.resize(200, 100);
    const QLineEdit* dialogField = new QLineEdit(&dialog);
    bool typedToNobody = false;
    QTimer::singleShot(0, &dialog, [&] {
        typedToNobody = UserDoes("focus " + std::to_string(uitest::RootWindow())) && UserDoes("type abc") &&
                        UserDoes("close " + other.Dialog());
        // Every key typed has reached this program.
        QGuiApplication::sync();
        uitest::ProcessEvents(0);
        dialog.done(QDialog::Rejected);
    });
    AfxExecModal(dialog);
    ASSERT_TRUE(typedToNobody);
    EXPECT_EQ(dialogField->text().toStdString(), "");
    // The other program has given its window the keys back, if it does.
    ASSERT_TRUE(uitest::WaitUntil([&other] { return other.Dialog().empty(); }, "the other program's dialog ended"));

    // The user types into each program's window. The other program may
    // take the keys back from the click a moment later: each letter is
    // waited for where it lands.
    const auto landed = [&work, &other](char letter) {
        return uitest::WaitUntil(
            [&] { return (TextOf(work.m_hEdit) + other.Text()).find(letter) != std::string::npos; },
            "the letter typed in a program's field");
    };
    ASSERT_TRUE(UserClicks(CentreOf(work.m_hEdit)));
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the field the user clicked"));
    ASSERT_TRUE(UserDoes("type z"));
    ASSERT_TRUE(landed('z'));
    ASSERT_TRUE(UserClicks(other.Field()));
    ASSERT_TRUE(UserDoes("type y"));
    ASSERT_TRUE(landed('y'));
    EXPECT_EQ(TextOf(work.m_hEdit).find_first_of("abc"), std::string::npos) << TextOf(work.m_hEdit);
    EXPECT_EQ(other.Text().find_first_of("abc"), std::string::npos) << other.Text();
}

// The user clicks into the field of a window of the program, puts the
// caret at the end of what it holds and types there: the letters arrive
// at once, after what the field held.
bool UserTypesInto(const WorkWindow& work, const std::string& letters)
{
    const std::string before = TextOf(work.m_hEdit);
    return UserComesBackTo(work) && UserDoes("key End") && UserDoes("type " + letters) &&
           uitest::WaitUntil([&] { return TextOf(work.m_hEdit).size() >= before.size() + letters.size(); },
                             "the letters typed after coming back") &&
           TextOf(work.m_hEdit) == before + letters;
}

// Keys typed into a window while the program is busy with it disabled
// wait for the run's end. Where the user has gone on to another program
// by then, they go to the window typed in at once if it still takes keys,
// else nowhere: never to a window the user comes back to later, another
// one first, then that one, and they hold back none of the keys typed
// then.
TEST(ModalFocus, KeysHeldThroughABusyRunTheUserLeftReachNoWindowTheUserComesBackTo)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs other programs and a pointer: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    const struct {
        const char* name;
        bool hiddenDuringTheRun;
        const char* landed;
    } rows[] = {{"the window typed in still shown", false, "ab"},
                {"the window typed in hidden during the run", true, ""}};
    // Beside this program's windows, not over them.
    OtherProgramWindow other(800);
    ASSERT_GT(other.m_pid, 0);
    ASSERT_TRUE(uitest::WaitUntil([&other] { return other.HasHadKeys(); }, "the other program's window active"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WorkWindow another;
        another.m_wnd.MoveWindow(0, 400, 300, 200);
        WorkWindow typedIn;
        ASSERT_TRUE(UserComesBackTo(typedIn));
        AwayInAnotherProgram away(other);
        {
            // As the editor's long runs hold the keys, its frame disabled.
            const CKeysHeldWhileBusy busy;
            typedIn.m_wnd.EnableWindow(FALSE);
            ASSERT_TRUE(UserDoes("type ab"));
            DisplayHasCaughtUp();
            EXPECT_EQ(TextOf(typedIn.m_hEdit), "") << "the keys typed during the run were not held";
            ASSERT_TRUE(away.GoAway());
            if (row.hiddenDuringTheRun)
                typedIn.m_wnd.ShowWindow(SW_HIDE);
            typedIn.m_wnd.EnableWindow(TRUE);
        }
        EXPECT_TRUE(uitest::WaitUntil([&] { return TextOf(typedIn.m_hEdit) == row.landed; },
                                      "the held keys where they belong once the run has ended"));
        if (row.hiddenDuringTheRun)
            typedIn.m_wnd.ShowWindow(SW_SHOW);
        EXPECT_TRUE(away.TypeThere("cd"));
        DisplayHasCaughtUp();
        EXPECT_TRUE(UserTypesInto(another, "x")) << "the other window's field: " << TextOf(another.m_hEdit);
        EXPECT_TRUE(UserTypesInto(typedIn, "y")) << "the field typed in: " << TextOf(typedIn.m_hEdit);
        EXPECT_EQ(TextOf(typedIn.m_hEdit), std::string(row.landed) + "y");
    }
}

// A pane of the program's own (an editor's segment) that takes what is
// typed through the window's messages alone.
class TypingPane : public CWnd {
public:
    explicit TypingPane(CWnd& parent)
    {
        Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 80, 210, 130), &parent, 1);
        SetFocus();
    }

    std::string m_typed;

protected:
    afx_msg void OnChar(UINT nChar, UINT, UINT) { m_typed += (char)nChar; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TypingPane, CWnd)
    ON_WM_CHAR()
END_MESSAGE_MAP()

// With no window manager, another program's window that had the keys goes
// and leaves them with the root window: the display gives what is typed to
// the window under the pointer. A window of this program there takes it,
// into the pane that has its focus.
TEST(ModalFocus, KeysGivenToAWindowUnderThePointerReachItsPane)
{
    if (!OnARealDisplay() || uitest::UnderAWindowManager())
        GTEST_SKIP() << "keys follow the pointer only with no window manager: runs bare";
    WorkWindow work;
    TypingPane pane(work.m_wnd);
    ASSERT_TRUE(uitest::FocusComesTo(pane.m_hWnd, "the focus in the window's pane"));
    OtherProgramWindow other(400);
    ASSERT_GT(other.m_pid, 0);
    ASSERT_TRUE(uitest::WaitUntil([&other] { return other.HasHadKeys(); }, "the other program's window active"));
    ASSERT_TRUE(UserClicks(other.CloseButton()));
    ASSERT_TRUE(uitest::WaitUntil([&other] { return ::waitpid(other.m_pid, NULL, WNOHANG) == other.m_pid; },
                                  "the other program ended"));
    other.m_pid = -1;
    DisplayHasCaughtUp();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const QPoint over = CentreOf(pane.m_hWnd);
    ASSERT_TRUE(UserDoes("move " + std::to_string(over.x()) + " " + std::to_string(over.y())));
    ASSERT_TRUE(UserDoes("type abc"));
    EXPECT_TRUE(uitest::WaitUntil([&pane] { return pane.m_typed == "abc"; }, "the letters in the pane"))
        << "typed: " << pane.m_typed;
    pane.DestroyWindow();
}

// With no window manager, a window of the program loses the keys to
// another program, then hides and goes while the user is there; later the
// other program's window goes and the keys fall to the pointer's root.
// What the user types on the desktop then is nobody's: the program's
// field, once the user comes back to it, holds only what is typed after.
TEST(ModalFocus, KeysAnotherProgramLeftOnTheDesktopAreNotTheProgramsLater)
{
    if (!OnARealDisplay() || uitest::UnderAWindowManager())
        GTEST_SKIP() << "keys fall to the pointer's root only with no window manager: runs bare";
    WorkWindow work;
    auto going = std::make_unique<WorkWindow>();
    going->m_wnd.MoveWindow(0, 400, 300, 200);
    ASSERT_TRUE(UserComesBackTo(*going));
    // Beside this program's windows, not over them.
    OtherProgramWindow other(400);
    ASSERT_GT(other.m_pid, 0);
    ASSERT_TRUE(uitest::WaitUntil([&other] { return other.HasHadKeys(); }, "the other program's window active"));
    ASSERT_TRUE(uitest::WaitUntil([] { return QApplication::activeWindow() == nullptr; },
                                  "the program told that the other program has the keys"));
    // Given them as a window manager gives them: when its window goes, the
    // display gives them to the pointer's root.
    ASSERT_TRUE(UserDoes("focus-pointer-root " + std::to_string(uitest::InputFocus())));
    going->m_wnd.ShowWindow(SW_HIDE);
    going.reset();
    DisplayHasCaughtUp();
    ASSERT_TRUE(UserClicks(other.CloseButton()));
    ASSERT_TRUE(uitest::WaitUntil([&other] { return ::waitpid(other.m_pid, NULL, WNOHANG) == other.m_pid; },
                                  "the other program ended"));
    other.m_pid = -1;
    // The pointer rests on the desktop, off the program's windows.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(UserDoes("move " + std::to_string(screen.right() - 5) + " " + std::to_string(screen.bottom() - 5)));
    ASSERT_TRUE(UserDoes("type xyz"));
    // Every key typed has reached the program, if it takes them.
    DisplayHasCaughtUp();
    EXPECT_TRUE(UserTypesInto(work, "q")) << "the field: " << TextOf(work.m_hEdit);
}

// The display has the window on the screen.
bool OnTheScreen(HWND hWnd)
{
    const QWindow* handle = AfxWidgetFromHandle(hWnd)->windowHandle();
    return handle != nullptr && handle->isExposed();
}

// Windows hidden as soon as they showed (a dialog ended by a key typed at
// once after the one that opened it), while a window manager is taking
// them in, stay off the screen once it has: a manager may drop a request
// to withdraw a window it does not know yet and put the window up all the
// same. The keys stay with the window that had them.
TEST(ModalFocus, WindowsHiddenWhileTheManagerTakesThemInStayOffTheScreen)
{
    if (!OnARealDisplay() || !uitest::UnderAWindowManager())
        GTEST_SKIP() << "taken in by a window manager: runs under one (afxui_tests.Modal.UnderAWindowManager)";
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    DisplayHasCaughtUp();
    // Whether the request comes while the manager is amid taking a window
    // in turns on timing: many windows give it many chances.
    std::vector<std::unique_ptr<CWnd>> windows;
    for (int i = 0; i < 16; ++i) {
        windows.push_back(std::make_unique<CWnd>());
        CWnd& window = *windows.back();
        window.CreateEx(0, AfxRegisterWndClass(0), "Brief", WS_OVERLAPPEDWINDOW, 20 * i, 250, 200, 100,
                        work.m_wnd.m_hWnd, NULL);
        window.ShowWindow(SW_SHOW);
        window.SetFocus();
        window.ShowWindow(SW_HIDE);
    }
    DisplayHasCaughtUp();
    const auto onTheScreen = [&windows] {
        return std::count_if(windows.begin(), windows.end(),
                             [](const std::unique_ptr<CWnd>& window) { return OnTheScreen(window->m_hWnd); });
    };
    EXPECT_TRUE(uitest::WaitUntil([&] { return onTheScreen() == 0 && ::GetFocus() == work.m_hEdit; },
                                  "the hidden windows off the screen and the keys in the field"))
        << onTheScreen() << " hidden windows on the screen";
    ASSERT_TRUE(UserDoes("type abc"));
    EXPECT_TRUE(uitest::WaitUntil([&work] { return TextOf(work.m_hEdit) == "abc"; }, "the letters in the field"));
    for (const auto& window : windows)
        window->DestroyWindow();
}

// Windows hidden and shown again at once (a dialog ended and opened again)
// come on the screen: a manager may still be letting a window go as the
// program asks for it again, and drop that request. The keys stay with
// the window shown last, also where an earlier one comes on the screen
// after it.
TEST(ModalFocus, WindowsHiddenAndShownAgainAtOnceComeOnTheScreen)
{
    if (!OnARealDisplay() || !uitest::UnderAWindowManager())
        GTEST_SKIP() << "taken in by a window manager: runs under one (afxui_tests.Modal.UnderAWindowManager)";
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    DisplayHasCaughtUp();
    // Whether the request comes while the manager is letting the window go
    // turns on timing: many windows give it many chances.
    std::vector<std::unique_ptr<WorkWindow>> windows;
    for (int i = 0; i < 16; ++i) {
        windows.push_back(std::make_unique<WorkWindow>(work.m_wnd.m_hWnd));
        windows.back()->m_wnd.ShowWindow(SW_HIDE);
        windows.back()->m_wnd.ShowWindow(SW_SHOW);
    }
    DisplayHasCaughtUp();
    const auto offTheScreen = [&windows] {
        return std::count_if(windows.begin(), windows.end(),
                             [](const std::unique_ptr<WorkWindow>& window) { return !OnTheScreen(window->m_wnd.m_hWnd); });
    };
    const auto keysIn = [&windows] {
        const auto holder = std::find_if(windows.begin(), windows.end(), [](const std::unique_ptr<WorkWindow>& window) {
            return ::GetFocus() == window->m_hEdit;
        });
        return holder != windows.end() ? std::to_string(holder - windows.begin()) : std::string("none");
    };
    const HWND last = windows.back()->m_hEdit;
    ASSERT_TRUE(uitest::WaitUntil([&] { return offTheScreen() == 0 && ::GetFocus() == last; },
                                  "the windows on the screen and the keys in the last one's field"))
        << offTheScreen() << " shown windows off the screen, the keys in window " << keysIn() << " of "
        << windows.size();
    ASSERT_TRUE(UserDoes("type abc"));
    EXPECT_TRUE(uitest::WaitUntil([last] { return TextOf(last) == "abc"; }, "the letters in the last window's field"));
}

// The display gives another window the keys while a popup of the program
// is open (a dialog ended with its completion list still shown gives them
// back to its owner): once the popup has closed and that window can take
// the keys (the owner is enabled only after its dialog has gone), it is the
// active one, and what is typed goes to its focus, not to the window before.
TEST(ModalFocus, AWindowGivenTheKeysWhileAPopupWasOpenHasThemWhenThePopupClosesAndItCanTakeThem)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs another program on the display: runs on a real display";
    const struct {
        const char* name;
        bool enabledAfterThePopup;
    } rows[] = {{"enabled all along", false}, {"enabled once the popup has closed", true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        WorkWindow given;
        WorkWindow work;
        ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window shown last"));
        DisplayHasCaughtUp();
        QWidget* workTop = AfxWidgetFromHandle(work.m_wnd.m_hWnd);
        QWidget* givenTop = AfxWidgetFromHandle(given.m_wnd.m_hWnd);
        QMenu popup(workTop);
        popup.addAction("Item");
        popup.popup(workTop->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(
            uitest::WaitUntil([&popup] { return QApplication::activePopupWidget() == &popup; }, "the popup open"));
        if (row.enabledAfterThePopup)
            given.m_wnd.EnableWindow(FALSE);
        ASSERT_TRUE(UserDoes("focus " + std::to_string(givenTop->winId())));
        ASSERT_TRUE(uitest::WaitUntil([givenTop] { return QGuiApplication::focusWindow() == givenTop->windowHandle(); },
                                      "the display's keys with the other window"));
        popup.close();
        if (row.enabledAfterThePopup) {
            // All the program does once the popup has gone, before the window can take the keys.
            uitest::ProcessEvents(0);
            given.m_wnd.EnableWindow(TRUE);
        }
        EXPECT_TRUE(uitest::WaitUntil([givenTop] { return QApplication::activeWindow() == givenTop; },
                                      "the window that has the display's keys active"));
        EXPECT_EQ(::GetFocus(), given.m_hEdit);
        ASSERT_TRUE(UserDoes("type abc"));
        EXPECT_TRUE(uitest::WaitUntil([&given] { return TextOf(given.m_hEdit) == "abc"; }, "the letters in its field"));
        EXPECT_EQ(TextOf(work.m_hEdit), "");
    }
}

// The user makes the window that a modal window runs for active: through
// the window manager (a click on its title bar, the task switcher), or,
// with none, as another program gives it the keys. The modal window is
// active after it, and what the user types goes there; the modal window
// runs until then. A manager keeps the owner from the user by what it is
// told of the modal window: modal (_NET_WM_STATE_MODAL) and transient for
// the owner's top-level window. A table over the framework's dialog, a
// message box, a property sheet and the display's file dialog.
struct ModalOverOwner {
    const char* name;
    // Runs the modal window over the owner; whenShown gets it, with the
    // text of its field (nullptr where it has none), while it runs.
    std::function<void(CWnd& owner, std::function<void(QWidget*, std::function<std::string()>)> whenShown)> run;
};

std::string TextOfItem(HWND hDlg, int id)
{
    return TextOf(::GetDlgItem(hDlg, id));
}

const ModalOverOwner kModalsOverOwners[] = {
    {"dialog",
     [](CWnd& owner, auto whenShown) {
         uitest::WhenWindowShows("Sample Dialog", [whenShown](HWND hDlg) {
             ::SetFocus(::GetDlgItem(hDlg, IDC_NAME));
             whenShown(AfxWidgetFromHandle(hDlg), [hDlg] { return TextOfItem(hDlg, IDC_NAME); });
             ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
         });
         CDialog dialog(IDD_SAMPLE, &owner);
         dialog.DoModal();
     }},
    {"message box",
     [](CWnd&, auto whenShown) {
         const uitest::BoxesOnDisplay boxes;
         uitest::WhenDisplayDialogShows("QMessageBox", [whenShown](QWidget* box) {
             whenShown(box, nullptr);
             static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
         });
         AfxMessageBox("Over its owner.", MB_OKCANCEL);
     }},
    {"property sheet",
     [](CWnd& owner, auto whenShown) {
         CPropertySheet sheet("Settings", &owner);
         CPropertyPage page(IDD_PAGE_LAST);
         sheet.AddPage(&page);
         uitest::WhenWindowShows("Settings", [whenShown, &page](HWND hSheet) {
             ::SetFocus(::GetDlgItem(page.m_hWnd, IDC_PAGE_NOTE));
             whenShown(AfxWidgetFromHandle(hSheet), [&page] { return TextOfItem(page.m_hWnd, IDC_PAGE_NOTE); });
             ::PostMessage(hSheet, WM_COMMAND, IDCANCEL, 0);
         });
         sheet.DoModal();
     }},
    {"file dialog",
     [](CWnd& owner, auto whenShown) {
         CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY, NULL, &owner);
         const std::string folder = std::getenv("K63_TEST_DIR");
         dialog.m_ofn.lpstrInitialDir = folder.c_str();
         uitest::WhenDisplayDialogShows("QFileDialog", [whenShown](QWidget* fileDialog) {
             const auto* name = fileDialog->findChild<QLineEdit*>("fileNameEdit");
             whenShown(fileDialog, [name] { return name->text().toStdString(); });
             static_cast<QDialog*>(fileDialog)->reject();
         });
         dialog.DoModal();
     }},
};

TEST(ModalFocus, TheOwnerOfAModalWindowMadeActiveLeavesTheModalWindowActiveWithTheKeys)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs a user's hand on the display: runs on a real display (afxui_tests.Modal.OnARealDisplay)";
    for (const ModalOverOwner& modal : kModalsOverOwners) {
        SCOPED_TRACE(modal.name);
        WorkWindow work;
        ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
        QWidget* owner = AfxWidgetFromHandle(work.m_wnd.m_hWnd);
        bool active = false;
        bool toldModal = false;
        unsigned long transientFor = 0;
        std::string typed = "(nothing typed)";
        modal.run(work.m_wnd, [&](QWidget* window, std::function<std::string()> fieldText) {
            if (!uitest::WaitUntil([window] { return QApplication::activeWindow() == window; },
                                   "the modal window active"))
                return;
            // A manager states a mapped window's modality itself, once it
            // has taken the request.
            toldModal = uitest::WaitUntil(
                [window] { return uitest::HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_MODAL"); },
                "the modal window's state modal");
            transientFor = uitest::TransientFor(window);
            if (!UserDoes("activate " + std::to_string(owner->winId())))
                return;
            // The display's answers are in.
            QGuiApplication::sync();
            uitest::ProcessEvents(0);
            active = uitest::WaitUntil([window] { return QApplication::activeWindow() == window; },
                                       "the modal window active after its owner was made active");
            if (!active || !fieldText)
                return;
            UserDoes("type word");
            uitest::WaitUntil([&fieldText] { return fieldText() == "word"; }, "the word in the modal window");
            typed = fieldText();
        });
        EXPECT_TRUE(toldModal) << "_NET_WM_STATE_MODAL";
        EXPECT_EQ(transientFor, owner->winId()) << "WM_TRANSIENT_FOR";
        EXPECT_TRUE(active);
        if (std::string(modal.name) != "message box") {
            EXPECT_EQ(typed, "word");
        }
        EXPECT_EQ(TextOf(work.m_hEdit), "");
    }
}

// A window the program shows without activation (a floating bar a command
// shows) leaves the keys with the window the user types in, also under a
// window manager that activates the windows a program shows as they map.
TEST(ModalFocus, AWindowShownWithoutActivationLeavesTheKeysWhereTheUserTypes)
{
    if (!OnARealDisplay())
        GTEST_SKIP() << "needs a display that puts windows on the screen: runs on a real display";
    WorkWindow work;
    ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
    DisplayHasCaughtUp();
    CWnd bar;
    bar.CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), "Bar", WS_POPUP | WS_CLIPCHILDREN, 400, 300, 200, 100,
                 work.m_wnd.m_hWnd, NULL);
    bar.ShowWindow(SW_SHOWNA);
    ASSERT_TRUE(UserDoes("shown " + std::to_string(AfxWidgetFromHandle(bar.m_hWnd)->winId())));
    DisplayHasCaughtUp();
    ASSERT_TRUE(UserDoes("type abc"));
    EXPECT_TRUE(uitest::WaitUntil([&work] { return TextOf(work.m_hEdit) == "abc"; }, "the letters in the field"));
    EXPECT_NE(QApplication::activeWindow(), AfxWidgetFromHandle(bar.m_hWnd));
    bar.DestroyWindow();
}

// A modal window minimised from outside, as a task bar's minimise asks
// the window manager, comes back when the user turns to its owner: shown,
// active, and what the user types goes there. A manager that minimises it
// alone leaves its owner shown and disabled, and the user clicks into the
// owner or on its title bar (one such manager makes the owner active on
// neither: it gives the activation to the minimised modal window, that
// is, to none); one that takes the owner along has the user make the owner
// active again from the task bar. The message box is left out: it asks
// for no minimise, and managers differ in what they do with the request.
TEST(ModalFocus, AModalWindowMinimisedFromOutsideComesBackActiveWhenItsOwnerIsMadeActive)
{
    if (!OnARealDisplay() || !uitest::UnderAWindowManager())
        GTEST_SKIP() << "minimised by a window manager: runs under one (afxui_tests.Modal.UnderAWindowManager)";
    struct Turn {
        const char* name;
        bool onTheTitleBar;
    };
    const Turn kTurns[] = {{"a click into the owner", false}, {"a click on the owner's title bar", true}};
    for (const ModalOverOwner& modal : kModalsOverOwners) {
        if (std::string(modal.name) == "message box")
            continue;
        for (const Turn& turnTo : kTurns) {
            SCOPED_TRACE(std::string(modal.name) + ", " + turnTo.name);
            WorkWindow work;
            ASSERT_TRUE(uitest::FocusComesTo(work.m_hEdit, "the focus in the window's field"));
            QWidget* owner = AfxWidgetFromHandle(work.m_wnd.m_hWnd);
            bool minimised = false;
            bool back = false;
            std::string typed = "(nothing typed)";
            modal.run(work.m_wnd, [&](QWidget* window, std::function<std::string()> fieldText) {
                if (!uitest::WaitUntil([window] { return QApplication::activeWindow() == window; },
                                       "the modal window active"))
                    return;
                if (!UserDoes("minimise " + std::to_string(window->winId())))
                    return;
                minimised = uitest::WaitUntil([window] { return window->isMinimized(); }, "the modal window minimised");
                if (!minimised)
                    return;
                const QRect frame = owner->frameGeometry();
                const QPoint titleBar(frame.center().x(), (frame.top() + owner->geometry().top()) / 2);
                const QPoint inside = owner->mapToGlobal(QPoint(owner->width() / 2, owner->height() - 20));
                const QPoint at = turnTo.onTheTitleBar ? titleBar : inside;
                const std::string turn = owner->isMinimized()
                                             ? "activate " + std::to_string(owner->winId())
                                             : "click " + std::to_string(at.x()) + " " + std::to_string(at.y());
                if (!UserDoes(turn))
                    return;
                back = uitest::WaitUntil(
                    [window] {
                        return !window->isMinimized() && window->isVisible() && QApplication::activeWindow() == window;
                    },
                    "the modal window shown and active after the user turned to its owner");
                if (!back)
                    return;
                UserDoes("type word");
                uitest::WaitUntil([&fieldText] { return fieldText() == "word"; }, "the word in the modal window");
                typed = fieldText();
            });
            EXPECT_TRUE(minimised);
            EXPECT_TRUE(back);
            EXPECT_EQ(typed, "word");
            EXPECT_EQ(TextOf(work.m_hEdit), "");
        }
    }
}

} // namespace
