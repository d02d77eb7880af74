/*
 * Builds a termbase file named after the running test, adds two fields with values, and opens it
 * in a real main window that the tests then drive. The functions outside the class act on a dialog
 * by sending it the messages a user's action would cause, or read back what its controls hold.
 * They work on any window handle and share no state with the fixture. Rows looks past the window
 * into the database, so a test can compare what was stored with what was shown.
 */
#include "structure_fixture.h"

#include <pwd.h>
#include <unistd.h>

#include "afxui/controls.h"
#include "resource.h"
#include "tb_sample.h"
#include "ui_environment.h"

namespace structure_test {

void MainWindow::SetUp()
{
    // The test's name in the path keeps tests from sharing a file. K63_TEST_DIR must be set, since
    // a null cannot become a string.
    m_path = std::string(std::getenv("K63_TEST_DIR")) + "/" +
             testing::UnitTest::GetInstance()->current_test_info()->name() + ".tdb";
    // The termbase's user must carry the login name, because the program opens a termbase as that
    // user.
    ASSERT_TRUE(MakeSampleTermBase(m_path, ::getpwuid(::geteuid())->pw_name));
    {
        // This connection lives in a block of its own and is closed before the main window opens
        // the same file through the session.
        CDaoDatabase db;
        db.Open(m_path.c_str());
        for (const char* sql :
             {"INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (1, 'Note', 0, 250, 0)",
              "INSERT INTO GDFields (FieldID, FieldName, FieldType, FieldLength, AllowMultiple) VALUES (2, 'Status', 1, 50, 0)",
              "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (2, 1, 'approved')",
              "INSERT INTO GDAttributes (FieldID, ValueID, AttributeValue) VALUES (2, 2, 'R&amp;D')",
              "INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1033, 1, 2, 1)",
              "INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (3, 1033, 1, 2, 2)"})
            db.Execute(sql);
        db.Close();
    }
    // Made with new because the frame deletes itself when its window is destroyed; a member or
    // local object would be deleted twice.
    m_pFrame = new CMainFrame;
    m_pFrame->m_wndView.m_pSession = &m_session;
    ASSERT_TRUE(m_pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW));
    m_pFrame->MoveWindow(0, 0, 640, 400);
    m_pFrame->ShowWindow(SW_SHOW);
    uitest::App().m_pMainWnd = m_pFrame;
    ASSERT_TRUE(View().OpenFromCommandLine(m_path.c_str()));
}

void MainWindow::TearDown()
{
    // Closed while the view still exists. After DestroyWindow below, m_pFrame points to a deleted
    // object and must not be used.
    m_pFrame->m_wndView.CloseTermBase();
    // Cleared first, so the application never holds a pointer to the destroyed frame.
    uitest::App().m_pMainWnd = NULL;
    m_pFrame->DestroyWindow();
}

std::string MainWindow::Rows(const char* sql)
{
    CDaoRecordset set(&m_session.m_DB);
    set.Open(dbOpenSnapshot, sql);
    std::string value;
    for (; !set.IsEOF(); set.MoveNext()) {
        COleVariant v = set.GetFieldValue(0);
        // The string is taken by its byte length, so its size doesn't depend on a terminator.
        // Types not handled below show as "?" and make a comparison fail visibly.
        if (v.vt == VT_BSTR)
            value += std::string(V_BSTRT(&v), SysStringByteLen(v.bstrVal));
        else if (v.vt == VT_I4)
            value += std::to_string(v.lVal);
        else if (v.vt == VT_I2)
            value += std::to_string(v.iVal);
        else if (v.vt == VT_BOOL)
            value += v.boolVal ? "1" : "0";
        else if (v.vt == VT_NULL)
            value += "null";
        else
            value += "?";
        // The mark follows every value, so one empty text gives ";" while no rows at all give an
        // empty string.
        value += ";";
    }
    set.Close();
    return value;
}

std::vector<std::string> MainWindow::Messages() const
{
    std::vector<std::string> texts;
    for (const auto& box : m_boxes.Boxes())
        texts.push_back(box.text);
    return texts;
}

void Click(HWND hDlg, int id)
{
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

// Picks the entry by its full text, searching from the top (-1). LB_SETCURSEL sends no
// notification of its own, so LBN_SELCHANGE is sent by hand; without it the dialog would not react
// to the new selection. A missing entry records a failure and leaves this function only, so the
// calling test goes on.
void SelectListEntry(HWND hDlg, int id, const char* text)
{
    HWND hList = ::GetDlgItem(hDlg, id);
    const LRESULT entry = ::SendMessage(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(entry, LB_ERR) << text;
    ::SendMessage(hList, LB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}

// The combo box counterpart of SelectListEntry: CB_SETCURSEL is silent as well, so the dialog has
// to be told by hand.
void SelectComboEntry(HWND hDlg, int id, const char* text)
{
    HWND hCombo = ::GetDlgItem(hDlg, id);
    const LRESULT entry =
        ::SendMessage(hCombo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(entry, CB_ERR) << text;
    ::SendMessage(hCombo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hCombo));
}

std::vector<std::string> ListEntries(HWND hList)
{
    std::vector<std::string> entries;
    // An error result is negative, so the loop doesn't run and the list comes back empty.
    const int count = static_cast<int>(::SendMessage(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[1024] = "";
        ::SendMessage(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

std::vector<std::string> ComboEntries(HWND hCombo)
{
    std::vector<std::string> entries;
    const int count = static_cast<int>(::SendMessage(hCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[1024] = "";
        ::SendMessage(hCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

bool Enabled(HWND hDlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE;
}

// True only if the parent windows are visible too, so a control in a hidden dialog counts as not
// visible.
bool Visible(HWND hDlg, int id)
{
    return ::IsWindowVisible(::GetDlgItem(hDlg, id)) != FALSE;
}

// Returns once its rounds are done, without waiting for a message to come. Several rounds are run
// because handling one message can cause display events or post further messages, which the next
// round then picks up.
void Pause()
{
    // What a modal loop would do meanwhile: the display's events and the
    // messages posted to the windows (a menu's command, for one).
    for (int round = 0; round < 3; ++round) {
        uitest::ProcessEvents(5);
        MSG msg;
        while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

} // namespace structure_test
