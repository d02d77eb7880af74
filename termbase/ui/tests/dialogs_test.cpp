// The User name dialog and the input dialog, driven as a user would.
#include <gtest/gtest.h>


#include <string>

#include "afx/msgbox_capture.h"
#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "dao/dao.h"
#include "resource.h"
#include "tb_sample.h"
#include "tbconceptinfodlg.h"
#include "tbinputdlg.h"
#include "tboptionsdlg.h"
#include "tbusers.h"
#include "termbase/tbsession.h"
#include "ui_environment.h"

namespace {

// Drives the termbase's small modal dialogs through window messages and checks what they leave
// behind. Each test registers a handler for a window title and then calls DoModal, which blocks
// until that handler has read the controls, changed them and sent OK or Cancel. Values seen inside
// the handler go into captured locals and are compared after DoModal returns. The user dialog
// tests share a sample termbase and an open session, whose user id is the outcome they look at.
std::string DlgText(HWND hDlg, int id)
{
    // Starting empty, the buffer gives "" if the control has no text. Longer texts are cut to 511
    // characters and the terminating null.
    char text[512] = "";
    ::GetDlgItemTextA(hDlg, id, text, sizeof text);
    return text;
}

bool ItemEnabled(HWND hDlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(hDlg, id)) != FALSE;
}

class UserDialog : public testing::Test {
protected:
    // Builds a sample termbase with one given user name and opens it. The user id is then set to
    // 0, so each test starts with nobody chosen, whatever opening the file did. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void Open(const char* name, const char* user)
    {
        m_path = TestPath(name);
        ASSERT_TRUE(MakeSampleTermBase(m_path, user));
        ASSERT_TRUE(m_session.Open(m_path.c_str()));
        m_session.m_nUserID = 0;
    }
    void TearDown() override { m_session.Close(); }

    std::string m_path;
    CTermBaseSession m_session;
    CMessageBoxCapture m_boxes;
};

TEST_F(UserDialog, ANameThatDiffersFromTheLoginInCaseIsAskedFor)
{
    std::string other = LoginName();
    // The new first character makes the name unequal to the login: 'X' becomes 'x' and anything
    // else becomes 'X', so "anna" turns into "Xnna".
    other[0] = static_cast<char>(other[0] == 'X' ? 'x' : 'X');
    Open("case.tdb", other.c_str());
    bool shown = false;
    // The start values are the opposite of what is expected, so a handler that never ran cannot
    // pass the checks below.
    bool okAtStart = true;
    // CB_SETCURSEL does not notify the parent window, so the handler sends CBN_SELCHANGE itself,
    // as a user's choice in the list would.
    uitest::WhenWindowShows("User name", [&](HWND hDlg) {
        shown = true;
        okAtStart = ItemEnabled(hDlg, IDOK);
        ::SendMessage(::GetDlgItem(hDlg, IDC_TB_USER_COMBO), CB_SETCURSEL, 0, 0);
        ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TB_USER_COMBO, CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_TB_USER_COMBO)));
        uitest::SaveScreenshot(hDlg, "user_name_dialog");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    CUserDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(okAtStart); // nothing chosen yet
    EXPECT_EQ(m_session.m_nUserID, 1);
}

TEST_F(UserDialog, AReopenedTermBaseOffersTheUserChosenLast)
{
    Open("again.tdb", "somebody else");
    m_session.m_nUserID = 1; // chosen when the termbase was open before
    // -1 is also CB_ERR, the answer for a list without a selection, so only a real selection of
    // the first entry gives the 0 expected below.
    LRESULT chosen = -1;
    bool okAtStart = false;
    uitest::WhenWindowShows("User name", [&](HWND hDlg) {
        chosen = ::SendMessage(::GetDlgItem(hDlg, IDC_TB_USER_COMBO), CB_GETCURSEL, 0, 0);
        okAtStart = ItemEnabled(hDlg, IDOK);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    CUserDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(okAtStart);
    EXPECT_EQ(m_session.m_nUserID, 1);
}

TEST_F(UserDialog, CancelLeavesTheUserUnchosen)
{
    Open("cancel.tdb", "somebody else");
    uitest::WhenWindowShows("User name", [](HWND hDlg) { ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0); });
    CUserDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Still the 0 that Open put there.
    EXPECT_EQ(m_session.m_nUserID, 0);
}

TEST_F(UserDialog, ATermBaseWithoutUsersCreatesTheFirstFromTheProposedLoginName)
{
    Open("nousers.tdb", "x");
    // The sample always comes with a user, so the table is emptied by hand. The dialog then asks
    // for a new name under another title instead of offering a list.
    m_session.m_DB.Execute("DELETE FROM GDUser");
    std::string proposed;
    uitest::WhenWindowShows("New user name", [&](HWND hDlg) {
        proposed = DlgText(hDlg, IDC_TB_INPUT_EDIT);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    CUserDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(proposed, LoginName());
    EXPECT_EQ(m_session.m_nUserID, 1);
    // Reading the table as well as the session shows that the new user was stored and not merely
    // chosen.
    CUserSet users(&m_session.m_DB);
    users.Open();
    ASSERT_FALSE(users.IsEOF());
    EXPECT_EQ(users.m_UserID, 1);
    EXPECT_EQ(std::string(users.m_Username), LoginName());
    users.Close();
}

// One row of the table below: the dialog's rules and first text, what is typed over it, and what
// must follow. okEnabled is the state of OK after typing, and boxes counts the message boxes.
// nMaxLen is -1 in the rows that are about empty text rather than length.
struct InputCase {
    const char* name;
    BOOL bNotEmpty;
    int nMaxLen;
    std::string initial;
    std::string typed;
    bool okEnabled;
    std::string result;
    int boxes;
};

class InputDialog : public testing::TestWithParam<InputCase> {};

TEST_P(InputDialog, KeepsTheTextWithinItsRules)
{
    const InputCase& c = GetParam();
    CMessageBoxCapture boxes;
    bool okEnabled = false;
    bool okAtStart = true;
    uitest::WhenWindowShows("Caption", [&](HWND hDlg) {
        // Read before the text is replaced, since setting it makes the dialog decide about OK
        // again.
        okAtStart = ItemEnabled(hDlg, IDOK);
        ::SetDlgItemTextA(hDlg, IDC_TB_INPUT_EDIT, c.typed.c_str());
        // This also decides how the dialog is left: by OK if that is on, otherwise by Cancel, so
        // that DoModal returns in the refused case too.
        okEnabled = ItemEnabled(hDlg, IDOK);
        EXPECT_EQ(DlgText(hDlg, IDC_TB_INPUT_LABEL), "Caption");
        ::SendMessage(hDlg, WM_COMMAND, okEnabled ? IDOK : IDCANCEL, 0);
    });
    CInputDlg dlg("Caption", c.initial.c_str(), c.bNotEmpty, c.nMaxLen);
    dlg.DoModal();
    // OK starts off only where text is required and none was given, as in EmptyRefused and
    // FirstCharacterEnables.
    EXPECT_EQ(okAtStart, !(c.bNotEmpty && c.initial.empty()));
    EXPECT_EQ(okEnabled, c.okEnabled);
    EXPECT_EQ(std::string(dlg.m_strText), c.result);
    // An ASSERT, because the first box is read below and must exist.
    ASSERT_EQ(static_cast<int>(boxes.Boxes().size()), c.boxes);
    if (c.boxes > 0) {
        EXPECT_EQ(boxes.Boxes()[0].text, "Maximum Length(50) has been exceeded. Truncating string.");
    }
}

// Fifty characters fit a limit of 50 without a message; eighty are cut to 50 with exactly one, so
// putting the cut text back must not raise a second. The first field becomes part of the test's
// name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, InputDialog,
    testing::Values(InputCase{"FiftyFit", FALSE, 50, "", std::string(50, 'a'), true, std::string(50, 'a'), 0},
                    InputCase{"PasteIsCutOnce", FALSE, 50, "", std::string(80, 'b'), true, std::string(50, 'b'), 1},
                    InputCase{"EmptyRefused", TRUE, -1, "", "", false, "", 0},
                    InputCase{"FirstCharacterEnables", TRUE, -1, "", "n", true, "n", 0},
                    InputCase{"EmptyAllowed", FALSE, -1, "old", "", true, "", 0}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

TEST(OptionsDialog, ShowsBothSwitchesAndReturnsWhatTheUserChose)
{
    // Both start as the opposite of what the dialog should show, so the checks fail if the handler
    // never runs.
    bool synonymsShown = false;
    bool relsShown = true;
    uitest::WhenWindowShows("Options", [&](HWND hDlg) {
        synonymsShown = ::IsDlgButtonChecked(hDlg, IDC_TB_SHOW_SYNONYMS) == BST_CHECKED;
        relsShown = ::IsDlgButtonChecked(hDlg, IDC_TB_SHOW_RELS) == BST_CHECKED;
        ::CheckDlgButton(hDlg, IDC_TB_SHOW_SYNONYMS, BST_UNCHECKED);
        ::CheckDlgButton(hDlg, IDC_TB_SHOW_RELS, BST_CHECKED);
        uitest::SaveScreenshot(hDlg, "options_dialog");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    COptionsDlg dlg(NULL);
    // One switch starts on and the other off, and the user swaps them. Mixing up the two controls
    // or losing a change would show in the checks.
    dlg.m_bShowSynonyms = TRUE;
    dlg.m_bShowRels = FALSE;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(synonymsShown);
    EXPECT_FALSE(relsShown);
    EXPECT_FALSE(dlg.m_bShowSynonyms);
    EXPECT_TRUE(dlg.m_bShowRels);
}

TEST(ConceptInfoDialog, ShowsTheFourTextsItWasGiven)
{
    std::string texts;
    uitest::WhenWindowShows("Concept Information", [&](HWND hDlg) {
        // The separator after each text keeps the four apart, so an empty or misplaced one changes
        // the joined string.
        for (int id : {IDC_TB_CREATED_BY, IDC_TB_CREATED_ON, IDC_TB_MODIFIED_BY, IDC_TB_MODIFIED_ON})
            texts += DlgText(hDlg, id) + "|";
        uitest::SaveScreenshot(hDlg, "concept_info_dialog");
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    CConceptInfoDlg dlg;
    dlg.m_strCreatedBy = "anna";
    dlg.m_strCreatedOn = "03/04/2026 10:11:12";
    dlg.m_strModifiedBy = "ben";
    dlg.m_strModifiedOn = "05/06/2026 13:14:15";
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(texts, "anna|03/04/2026 10:11:12|ben|05/06/2026 13:14:15|");
}

} // namespace
