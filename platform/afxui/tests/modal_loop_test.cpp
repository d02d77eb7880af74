// A modal loop ends when its window goes: a dialog (the framework's or
// the system's), a property sheet, a message box or a file dialog
// destroyed together with its owner returns as cancelled, and the code
// that ran it goes on.
#include "fixtures/property_pages.h"
#include "fixtures/test_resource.h"
#include "modal_bound.h"
#include "ui_environment.h"

#include "afx/msgbox.h"
#include "afxui/commdlg.h"
#include "afxui/qt.h"
#include "afxui/propsheet.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The window a modal window is opened over.
class OwnerWindow {
public:
    OwnerWindow()
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, NULL, NULL);
        m_wnd.ShowWindow(SW_SHOW);
    }
    ~OwnerWindow()
    {
        if (m_wnd.m_hWnd != NULL)
            m_wnd.DestroyWindow();
    }

    CWnd m_wnd;
};

// A loop that outlives its window shows nothing that the modal bound of
// the tests could see: this one ends it, failing the test. A quit ends
// the framework's loops; a display dialog still up is closed.
class LoopWithoutWindowBound {
public:
    LoopWithoutWindowBound()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            ADD_FAILURE() << "the modal loop still ran long after its window went";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            ::PostQuitMessage(0);
        });
        m_timer.start(uitest::ModalBound::Default() / 4);
    }

private:
    QTimer m_timer;
};

struct Case {
    const char* name;
    // The framework window's caption, or the display dialog's class.
    const char* caption;
    const char* displayClass;
    // Shows the modal window and runs its loop until it ends.
    std::function<int(CWnd& owner)> run;
};

TEST(ModalLoop, AModalWindowDestroyedWithItsOwnerEndsAsCancelled)
{
    const uitest::BoxesOnDisplay boxes;
    const Case cases[] = {
        {"dialog", "Sample Dialog", nullptr,
            [](CWnd& owner) {
                CDialog dialog(IDD_SAMPLE, &owner);
                return dialog.DoModal();
            }},
        {"dialog box of the system's", "Sample Dialog", nullptr,
            [](CWnd& owner) {
                const DLGPROC proc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; };
                return (int)::DialogBoxParamA(
                    AfxGetResourceHandle(), MAKEINTRESOURCEA(IDD_SAMPLE), owner.m_hWnd, proc, 0);
            }},
        {"property sheet", "Settings", nullptr,
            [](CWnd& owner) {
                CPropertyPage page(IDD_PAGE_NUMBER);
                CPropertySheet sheet("Settings", &owner);
                sheet.AddPage(&page);
                return sheet.DoModal();
            }},
        {"message box", nullptr, "QMessageBox", [](CWnd&) { return AfxMessageBox("Go on?", MB_OKCANCEL); }},
        {"file dialog", nullptr, "QFileDialog",
            [](CWnd& owner) {
                CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY, NULL, &owner);
                return dialog.DoModal();
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerWindow owner;
        QWidget* ownerWidget = AfxWidgetFromHandle(owner.m_wnd.m_hWnd);
        // A message box comes over the active window.
        ASSERT_TRUE(uitest::WaitUntil(
            [ownerWidget] { return QApplication::activeWindow() == ownerWidget; }, "the owner active"));
        // Gone as soon as the modal window is up: from the display's own
        // events, with no message waiting that would wake the loop.
        const auto destroyOwner = [&owner] { owner.m_wnd.DestroyWindow(); };
        if (c.caption != nullptr)
            uitest::WhenWindowShows(c.caption, [destroyOwner](HWND) { destroyOwner(); });
        else
            uitest::WhenDisplayDialogShows(c.displayClass, [destroyOwner](QWidget*) { destroyOwner(); });
        const LoopWithoutWindowBound bound;
        EXPECT_EQ(c.run(owner.m_wnd), IDCANCEL);
        EXPECT_EQ(owner.m_wnd.m_hWnd, (HWND)NULL);
        // The bound's quit, where it came, ends no later loop.
        uitest::TakeBackQuit();
    }
}

} // namespace
