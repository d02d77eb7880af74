// What the window tests rely on from their support: a key waits for the
// focus to reach its window, and a modal loop left unanswered ends at its
// bound with a failure instead of holding the program.
#include "fixtures/test_resource.h"
#include "modal_bound.h"
#include "ui_environment.h"

#include "afx/msgbox.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// A dialog just shown gets the focus a moment later, when the display
// activates its window: a key pressed in between must not go astray.
TEST(TestSupport, AKeyPressedBeforeTheDialogHasTheFocusWaitsForIt)
{
    CDialog dialog(IDD_SAMPLE);
    uitest::WhenWindowShows("Sample Dialog", [](HWND hDlg) {
        QWidget* window = uitest::Widget(hDlg);
        QApplication::setActiveWindow(nullptr);
        QMetaObject::invokeMethod(
            window, [window] { QApplication::setActiveWindow(window); }, Qt::QueuedConnection);
        uitest::PressKey(::GetDlgItem(hDlg, IDC_NAME), Qt::Key_Escape);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
}

int g_result = 0;

TEST(TestSupport, AFrameworkDialogLeftUnansweredEndsAtTheBoundAndFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            const uitest::ModalBound bound(200ms);
            CDialog dialog(IDD_SAMPLE);
            g_result = static_cast<int>(dialog.DoModal());
        },
        "\"Sample Dialog\" was still up after 0.2 s in TestSupport.AFrameworkDialogLeftUnanswered");
    EXPECT_EQ(IDABORT, g_result);
}

TEST(TestSupport, ADisplayMessageBoxLeftUnansweredEndsAtTheBoundAndFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            const uitest::ModalBound bound(200ms);
            const uitest::BoxesOnDisplay boxes;
            g_result = AfxMessageBox("Left unanswered", MB_YESNOCANCEL);
        },
        "was still up after 0.2 s in TestSupport.ADisplayMessageBoxLeftUnanswered");
    EXPECT_EQ(IDCANCEL, g_result);
}

} // namespace
