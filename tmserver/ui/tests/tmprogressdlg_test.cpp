// The memory's progress window: made from dialog IDD_TM_PROGRESS over the active
// window, centred on it, showing the text and position it is given; the
// long operations get it through the engine's window factory.
#include "tmserver/tmprogressdlg.h"

#include "ui_environment.h"

#include <gtest/gtest.h>

namespace {

TEST(TMProgressDialog, ShowsItsTextAndPositionCentredOnTheActiveWindow)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, "AfxWnd", "Client", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 400, 300, NULL, NULL));
    owner.SetActiveWindow();
    uitest::ProcessEvents(20);

    CTMProgressDialog dialog;
    ASSERT_TRUE(dialog.Create());
    char caption[64] = "";
    dialog.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ("Translation Memory", caption);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(owner.m_hWnd, ::GetWindow(dialog.m_hWnd, GW_OWNER));

    CRect ownerRect;
    CRect dialogRect;
    owner.GetWindowRect(&ownerRect);
    dialog.GetWindowRect(&dialogRect);
    EXPECT_NEAR(ownerRect.CenterPoint().x, dialogRect.CenterPoint().x, 1);
    EXPECT_NEAR(ownerRect.CenterPoint().y, dialogRect.CenterPoint().y, 1);

    dialog.SetText("Checking EN-US data");
    dialog.SetPos(40);
    char text[64] = "";
    dialog.GetDlgItemText(IDC_TM_PROGRESS_TEXT, text, sizeof text);
    EXPECT_STREQ("Checking EN-US data", text);
    EXPECT_EQ(40, dialog.SendDlgItemMessage(IDC_TM_PROGRESS_BAR, PBM_GETPOS));
    dialog.SetPos(100);
    EXPECT_EQ(100, dialog.SendDlgItemMessage(IDC_TM_PROGRESS_BAR, PBM_GETPOS));
    uitest::SaveScreenshot(dialog.m_hWnd, "tm_progress");

    HWND hDialog = dialog.m_hWnd;
    dialog.DestroyWindow();
    EXPECT_FALSE(IsWindow(hDialog));
    owner.DestroyWindow();
}

TEST(TMProgressDialog, LongOperationsGetTheWindowOnceInstalled)
{
    TMInstallProgressWindow();
    std::unique_ptr<ITMProgressWindow> window = TMCreateProgressWindow();
    auto* dialog = dynamic_cast<CTMProgressDialog*>(window.get());
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(::IsWindow(dialog->m_hWnd));
    window.reset(); // the operation's end takes the window away
    TMSetProgressWindowFactory(NULL);
}

} // namespace
