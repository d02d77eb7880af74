// A modal window over a frame keeps the user from all of the frame's
// windows: its modeless dialogs and floating bars are disabled while it
// runs, and those that were enabled are enabled again after. A long job
// that disables the frame keeps its own windows (a progress window's
// Cancel) usable.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include "afx/msgbox.h"
#include "afxui/docview.h"
#include "afxui/modalfocus.h"
#include "afxui/qt.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The struct opens a frame with two popups owned by it, one enabled and one disabled from the
// start, and takes them down again with the popups first. The first test runs a table of ways to
// go modal over such a frame. Each way registers a callback, then enters the modal call, which
// returns only after the callback has closed the window, so the checks in the callback see the
// state in the middle of the run. The second test disables the frame directly, with no modal
// window.
struct FrameWithOwnedWindows {
    FrameWithOwnedWindows()
    {
        // A frame deletes itself as its window goes.
        pFrame = new CFrameWnd;
        pFrame->Create(NULL, "Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300));
        pFrame->ShowWindow(SW_SHOW);
        modeless.CreateEx(0, AfxRegisterWndClass(0), "Find", WS_POPUP | WS_CAPTION | WS_VISIBLE, 420, 0, 150, 80,
                          pFrame->m_hWnd, NULL);
        keptDisabled.CreateEx(0, AfxRegisterWndClass(0), "Off", WS_POPUP | WS_CAPTION | WS_VISIBLE | WS_DISABLED,
                              420, 100, 150, 80, pFrame->m_hWnd, NULL);
    }
    ~FrameWithOwnedWindows()
    {
        modeless.DestroyWindow();
        keptDisabled.DestroyWindow();
        pFrame->DestroyWindow();
    }

    CFrameWnd* pFrame;
    CWnd modeless;
    CWnd keptDisabled;
};

} // namespace

TEST(FrameModalState, AModalRunOverTheFrameDisablesItsOtherWindowsAndEnablesThemAfter)
{
    const uitest::BoxesOnDisplay boxes;
    struct Case {
        const char* name;
        std::function<void(FrameWithOwnedWindows&, std::function<void()>)> runModal;
    };
    // The callback must be registered before the modal call in each case, since the call does not
    // return until something closes its window.
    const Case cases[] = {
        {"a framework dialog",
         [](FrameWithOwnedWindows& frame, std::function<void()> whileItRuns) {
             uitest::WhenWindowShows("Sample Dialog", [whileItRuns](HWND hDlg) {
                 // The checks run first, while the dialog is still up. The cancel is posted, so
                 // the dialog handles it from its own loop after this callback has returned.
                 whileItRuns();
                 ::PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
             });
             CDialog dialog(IDD_SAMPLE, frame.pFrame);
             dialog.DoModal();
         }},
        {"a message box",
         [](FrameWithOwnedWindows& frame, std::function<void()> whileItRuns) {
             CWnd* const pMainWnd = uitest::App().m_pMainWnd;
             // AfxMessageBox takes no owner, so the application's main window is pointed at the
             // frame for the length of the call and put back after it.
             uitest::App().m_pMainWnd = frame.pFrame;
             uitest::WhenDisplayDialogShows("QMessageBox", [whileItRuns](QWidget* box) {
                 whileItRuns();
                 // The box is a Qt dialog, so it is ended through QDialog and not with a posted
                 // WM_COMMAND.
                 static_cast<QDialog*>(box)->done(0);
             });
             AfxMessageBox("Over the frame", MB_OK);
             uitest::App().m_pMainWnd = pMainWnd;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new frame for each case, so the enabled state left by one way of going modal cannot
        // affect the next.
        FrameWithOwnedWindows frame;
        // The checks sit in a callback. Without this flag a modal window that was never seen would
        // skip them and the test could still pass.
        bool ran = false;
        // Capturing locals by reference works because runModal comes back only when the modal
        // window is done, with frame and ran still alive.
        c.runModal(frame, [&] {
            ran = true;
            EXPECT_FALSE(::IsWindowEnabled(frame.modeless.m_hWnd)) << "the modeless window while the modal one runs";
            EXPECT_TRUE(frame.pFrame->InModalState());
        });
        EXPECT_TRUE(ran) << "the modal window never showed";
        EXPECT_TRUE(::IsWindowEnabled(frame.modeless.m_hWnd)) << "the modeless window after";
        // Enabling the frame's windows wholesale after the run would pass the check on modeless
        // and fail here.
        EXPECT_FALSE(::IsWindowEnabled(frame.keptDisabled.m_hWnd)) << "a window disabled before stays so";
        EXPECT_FALSE(frame.pFrame->InModalState());
    }
}

TEST(FrameModalState, AFrameDisabledForALongJobLeavesItsOtherWindowsUsable)
{
    FrameWithOwnedWindows frame;
    {
        // The scope keeps busy alive over both EnableWindow calls and ends it before the final
        // checks.
        const CKeysHeldWhileBusy busy;
        frame.pFrame->EnableWindow(FALSE);
        EXPECT_TRUE(::IsWindowEnabled(frame.modeless.m_hWnd));
        frame.pFrame->EnableWindow(TRUE);
    }
    EXPECT_TRUE(::IsWindowEnabled(frame.modeless.m_hWnd));
    // Disabling and enabling the frame must balance out and leave no modal state behind.
    EXPECT_FALSE(frame.pFrame->InModalState());
}
