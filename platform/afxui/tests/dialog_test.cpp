// Dialogs from templates: geometry in dialog units, the modal loop and
// its ending by OK, Cancel, Enter and Escape, timers while it runs,
// modeless dialogs, and dialogs of the system's own procedures.
#include "fixtures/test_resource.h"
#include "ui_environment.h"

#include "afx/msgbox_capture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The MFC dialog most tests here open. It exchanges one member with the name edit and can end
// itself from its own timer, so a test needs either a limit or a callback that closes it.
class SampleDialog : public CDialog {
public:
    SampleDialog() : CDialog(IDD_SAMPLE) {}

    CString m_strName;
    int m_nTicks = 0;
    int m_nTimerLimit = 0; // > 0: end with IDOK after that many ticks
    BOOL m_bInitDone = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Text(pDX, IDC_NAME, m_strName);
    }

    BOOL OnInitDialog() override
    {
        // The base call runs the exchange that puts m_strName into the edit, so a string set
        // before DoModal or Create is on screen once m_bInitDone is TRUE.
        CDialog::OnInitDialog();
        m_bInitDone = TRUE;
        // With the default limit of 0 no timer starts, and the dialog stays open until a command
        // ends it.
        if (m_nTimerLimit > 0)
            SetTimer(1, 10, NULL);
        return TRUE;
    }

    afx_msg void OnTimer(UINT)
    {
        // Counts first, then compares: with a limit of 3 the ticks reach 1, 2 and 3, and the third
        // stops the timer before ending the dialog, so the count stays at 3.
        if (++m_nTicks == m_nTimerLimit) {
            KillTimer(1);
            EndDialog(IDOK);
        }
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SampleDialog, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

RECT DialogUnitsToPixels(HWND hDlg, int x, int y, int cx, int cy)
{
    // MapDialogRect scales corners, not sizes, so the far corner is worked out first: 48, 4, 100,
    // 12 becomes the corners (48, 4) and (148, 16).
    RECT rect{x, y, x + cx, y + cy};
    MapDialogRect(hDlg, &rect);
    return rect;
}

RECT ClientRectOfChild(HWND hDlg, int id)
{
    RECT rect;
    GetWindowRect(GetDlgItem(hDlg, id), &rect);
    // GetWindowRect answers in screen coordinates. Mapping from NULL to the dialog as two points
    // converts both corners of the rectangle at once.
    MapWindowPoints(NULL, hDlg, reinterpret_cast<LPPOINT>(&rect), 2);
    return rect;
}

TEST(Dialog, TemplateGeometryIsInDialogUnitsOfTheDialogFont)
{
    SampleDialog dialog;
    // The callback is registered first because DoModal does not return until the dialog ends, and
    // the command that ends it is sent from inside the callback.
    uitest::WhenWindowShows("Sample Dialog", [](HWND hDlg) {
        const RECT expected = DialogUnitsToPixels(hDlg, 48, 4, 100, 12);
        const RECT actual = ClientRectOfChild(hDlg, IDC_NAME);
        EXPECT_EQ(expected.left, actual.left);
        EXPECT_EQ(expected.top, actual.top);
        EXPECT_EQ(expected.right - expected.left, actual.right - actual.left);
        RECT client;
        GetClientRect(hDlg, &client);
        // The rectangle starts at 0, 0, so its right and bottom are the width and height and
        // compare directly with the client rectangle.
        const RECT whole = DialogUnitsToPixels(hDlg, 0, 0, 200, 120);
        EXPECT_EQ(whole.right, client.right);
        EXPECT_EQ(whole.bottom, client.bottom);
        // A bigger font gives bigger units.
        RECT unit{0, 0, 4, 8};
        // Four by eight dialog units are one horizontal and one vertical base unit, so the result
        // is the size in pixels of the font's average cell.
        MapDialogRect(hDlg, &unit);
        EXPECT_GT(unit.right, 2);
        EXPECT_GT(unit.bottom, 6);
        uitest::SaveScreenshot(hDlg, "sample_dialog");
        SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(IDCANCEL, dialog.DoModal());
    EXPECT_TRUE(dialog.m_bInitDone);
}

TEST(Dialog, TypingAndClickingOkTakesTheValueBack)
{
    SampleDialog dialog;
    dialog.m_strName = "old";
    uitest::WhenWindowShows("Sample Dialog", [](HWND hDlg) {
        auto* name = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, IDC_NAME));
        ASSERT_NE(nullptr, name);
        EXPECT_EQ("old", name->text().toStdString());
        SetFocus(GetDlgItem(hDlg, IDC_NAME));
        uitest::ProcessEvents(10);
        // Selecting the old text makes the typing replace it; otherwise "old" would remain part of
        // the result.
        name->selectAll();
        QTest::keyClicks(name, "Ada");
        // OK copies the edit into the member before the dialog ends, so m_strName can be read
        // after the window is gone.
        QTest::mouseClick(uitest::DialogItemWidget(hDlg, IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("Ada", dialog.m_strName);
    EXPECT_EQ(NULL, dialog.m_hWnd);
}

TEST(Dialog, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    // A fresh dialog is opened for either key. The lambda copies key through an initialiser, since
    // C++17 does not let a structured binding be captured by name.
    for (const auto& [key, expected] : {std::pair{Qt::Key_Return, IDOK}, std::pair{Qt::Key_Escape, IDCANCEL}}) {
        SampleDialog dialog;
        uitest::WhenWindowShows("Sample Dialog", [key = key](HWND hDlg) {
            SetFocus(GetDlgItem(hDlg, IDC_NAME));
            uitest::PressKey(GetDlgItem(hDlg, IDC_NAME), key);
        });
        EXPECT_EQ(expected, dialog.DoModal()) << "key " << key;
    }
}

TEST(Dialog, TimerFiresWhileTheModalDialogRuns)
{
    SampleDialog dialog;
    dialog.m_nTimerLimit = 3;
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(3, dialog.m_nTicks);
}

TEST(Dialog, TabMovesAlongTheTabStopsInTemplateOrder)
{
    SampleDialog dialog;
    uitest::WhenWindowShows("Sample Dialog", [](HWND hDlg) {
        // The first tab stop has the focus after WM_INITDIALOG.
        uitest::PressKey(GetDlgItem(hDlg, IDC_NAME), Qt::Key_Tab);
        EXPECT_EQ(GetDlgItem(hDlg, IDC_COUNT), GetFocus());
        uitest::PressKey(GetDlgItem(hDlg, IDC_COUNT), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(GetDlgItem(hDlg, IDC_NAME), GetFocus());
        EndDialog(hDlg, IDCANCEL);
        SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    });
    dialog.DoModal();
}

// Alt with a letter chooses the control a label marks ("&Name:" the edit
// after it) or a button ("&Enabled"); a letter that marks nothing does
// nothing. None is ever typed into an edit.
TEST(Dialog, AltWithALetterChoosesByMnemonicAndNeverTypes)
{
    SampleDialog dialog;
    dialog.m_strName = "old";
    uitest::WhenWindowShows("Sample Dialog", [](HWND hDlg) {
        const HWND hName = GetDlgItem(hDlg, IDC_NAME);
        const HWND hCount = GetDlgItem(hDlg, IDC_COUNT);
        SetFocus(hCount);
        uitest::PressKey(hCount, Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(hName, GetFocus());
        // EM_GETSEL packs the start into the low word and the end into the high word, so 0 and 3
        // cover the three letters of "old".
        EXPECT_EQ(MAKELRESULT(0, 3), SendMessageA(hName, EM_GETSEL, 0, 0)); // all of it, as Tab selects it
        SetFocus(hName);
        // An empty selection at the end means a stray letter would be added to "old" and show up
        // in the last check.
        SendMessageA(hName, EM_SETSEL, 3, 3);
        for (const Qt::Key key : {Qt::Key_Q, Qt::Key_E})
            uitest::PressKey(hName, key, Qt::AltModifier);
        // The display clicks a button its letter chose a moment later.
        uitest::WaitUntil([hDlg] { return IsDlgButtonChecked(hDlg, IDC_ENABLED) == BST_CHECKED; }, "Alt+E to check");
        SetFocus(hName);
        uitest::PressKey(hName, Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
        // Ending with OK rather than Cancel brings the edit's text back into m_strName, which is
        // what the final comparison looks at.
        SendMessageA(hDlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("old", dialog.m_strName);
}

TEST(Dialog, ModelessDialogLivesUntilDestroyed)
{
    SampleDialog dialog;
    ASSERT_TRUE(dialog.Create(IDD_SAMPLE));
    EXPECT_TRUE(dialog.m_bInitDone);
    EXPECT_FALSE(dialog.IsWindowVisible()); // the template has no WS_VISIBLE
    dialog.ShowWindow(SW_SHOW);
    EXPECT_TRUE(dialog.IsWindowVisible());
    char caption[64] = "";
    dialog.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ("Sample Dialog", caption);
    // The handle is kept because DestroyWindow clears m_hWnd, and IsWindow needs the old value.
    HWND hDlg = dialog.m_hWnd;
    EXPECT_TRUE(dialog.DestroyWindow());
    EXPECT_FALSE(IsWindow(hDlg));
    EXPECT_EQ(NULL, dialog.m_hWnd);
}

// A plain dialog procedure without a CDialog: it puts the caller's string into the edit, reads it
// back and ends with its length.
INT_PTR CALLBACK CountingDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(hDlg, IDC_NAME, reinterpret_cast<LPCSTR>(lParam));
        // Posted, not sent, so the command is handled after WM_INITDIALOG has returned.
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            char text[32];
            GetDlgItemTextA(hDlg, IDC_NAME, text, sizeof text);
            EndDialog(hDlg, (INT_PTR)std::strlen(text));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

TEST(Dialog, DialogBoxRunsTheSystemsDialogProcedure)
{
    const INT_PTR result = DialogBoxParamA(AfxThisModule(), MAKEINTRESOURCEA(IDD_SAMPLE), NULL, &CountingDialogProc,
                                           reinterpret_cast<LPARAM>("seven!!"));
    // "seven!!" has seven characters, counted after the round trip through the edit.
    EXPECT_EQ(7, result);
    EXPECT_EQ(-1, DialogBoxParamA(AfxThisModule(), MAKEINTRESOURCEA(999), NULL, &CountingDialogProc, 0));
}

// Ends with 42, which differs from IDCANCEL, so the caller can tell that the result came from this
// procedure.
INT_PTR CALLBACK EndOnCancelProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
        EndDialog(hDlg, 42);
        return TRUE;
    }
    return FALSE;
}

TEST(Dialog, DialogBoxGivesItsDialogTheKeyboard)
{
    uitest::WhenWindowShows(
        "Sample Dialog", [](HWND hDlg) { uitest::PressKey(GetDlgItem(hDlg, IDC_NAME), Qt::Key_Escape); });
    EXPECT_EQ(42, DialogBoxParamA(AfxThisModule(), MAKEINTRESOURCEA(IDD_SAMPLE), NULL, &EndOnCancelProc, 0));
}

TEST(Dialog, ExtendedTemplateKeepsStylesFontAndHelpIds)
{
    HWND hDlg = CreateDialogParamA(AfxThisModule(), MAKEINTRESOURCEA(IDD_SAMPLE_EX), NULL, NULL, 0);
    ASSERT_NE(nullptr, hDlg);
    EXPECT_TRUE(GetWindowLongA(hDlg, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongA(hDlg, GWL_STYLE) & DS_CENTER);
    HWND label = GetDlgItem(hDlg, IDC_LABEL);
    ASSERT_NE(nullptr, label);
    EXPECT_TRUE(GetWindowLongA(label, GWL_STYLE) & SS_RIGHT);
    EXPECT_TRUE(GetWindowLongA(label, GWL_EXSTYLE) & WS_EX_RIGHT);
    char text[16];
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ("Right", text);
    // Controls get the dialog's font.
    EXPECT_EQ(SendMessageA(hDlg, WM_GETFONT, 0, 0), SendMessageA(label, WM_GETFONT, 0, 0));
    // The dialog is modeless, so no loop ends it and the test destroys it itself.
    DestroyWindow(hDlg);
}

} // namespace
