// The password dialogs as the user fills them, and Encrypt's numbers.
#include "views/passdlg.h"

#include "dialog_driver.h"
#include "dialogs_editor.h"

#include "afx/msgbox_capture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using dialogtest::Click;
using dialogtest::Enabled;
using dialogtest::Type;

// A stored number of 0 means that there is no password, so no text but the empty one may give 0.
// The dialogs compare numbers, so equal texts also have to give equal numbers.
TEST(EncryptTest, ZeroOnlyForTheEmptyTextAndTheSameNumberEveryTime)
{
    EXPECT_EQ(0, Encrypt(""));
    EXPECT_EQ(Encrypt("secret"), Encrypt("secret"));
    EXPECT_NE(Encrypt("secret"), Encrypt("Secret"));
    // The weights are the squares of the places, so order counts: "ab" sums to 97 + 98 * 4 = 489,
    // "ba" to 98 + 97 * 4 = 486.
    EXPECT_NE(Encrypt("ab"), Encrypt("ba"));
    // Texts whose weighted characters cancel out still get a number.
    const char* tricky[] = {"\x80", "\x80\x80\x80\x80", "\xff\x01", "a\xc0\x10", "12345678901234567890"};
    // Bytes from 0x80 up count as negative, so a sum can fall below zero or cancel. The top byte,
    // made from the length and between 1 and 127, keeps the result above 0 all the same.
    for (const char* text : tricky)
        EXPECT_NE(0, Encrypt(text)) << text;
    std::set<LONG> numbers;
    // The 95 characters from space to '~' have weight 1 and the same length byte, so each number
    // differs by its character code alone: "A" gives 0x01000041.
    for (char c = ' '; c < 127; c++)
        numbers.insert(Encrypt(CString(c, 1)));
    EXPECT_EQ(95u, numbers.size());
}

TEST(PassDlgTest, ChangingChecksTheCurrentPasswordThenTheConfirmation)
{
    CMessageBoxCapture capture;
    CPassDlg dialog;
    // Mode 3 opens all three fields and checks the entered text against m_strPassword, which the
    // caller has to set.
    dialog.m_nMode = 3;
    dialog.m_strTitle = "Change Password";
    dialog.m_strPassword = "old";
    uitest::WhenWindowShows("Change Password", [&capture](HWND hDlg) {
        EXPECT_TRUE(Enabled(hDlg, IDC_PASSWORD_ENTERED));
        EXPECT_TRUE(Enabled(hDlg, IDC_PASSWORD_NEW));
        // Both the current password, wrong only in its case, and the confirmation are wrong here.
        // Only one message appears, because the first refusal ends the exchange.
        Type(hDlg, IDC_PASSWORD_ENTERED, "OLD");
        Type(hDlg, IDC_PASSWORD_NEW, "new1");
        Type(hDlg, IDC_PASSWORD_CONFIRM, "new2");
        Click(hDlg, IDOK);
        ASSERT_EQ(1u, capture.Boxes().size());
        EXPECT_EQ("Incorrect Password", capture.Boxes()[0].text);
        EXPECT_EQ("Change Password", capture.Boxes()[0].caption);
        // The refused fields keep their texts, so with this one put right the next OK gets as far
        // as comparing "new1" with "new2".
        Type(hDlg, IDC_PASSWORD_ENTERED, "old");
        Click(hDlg, IDOK);
        ASSERT_EQ(2u, capture.Boxes().size());
        EXPECT_EQ("Passwords do not match", capture.Boxes()[1].text);
        Type(hDlg, IDC_PASSWORD_CONFIRM, "new1");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("old", std::string(dialog.m_strEntered));
    EXPECT_EQ("new1", std::string(dialog.m_strNew));
}

TEST(PassDlgTest, EnteringAcceptsAnyTextAndSettingNeedsNoCurrentOne)
{
    // The constructor leaves m_nMode at 1, where only the entered field is open and the dialog
    // compares nothing.
    CPassDlg enter;
    enter.m_strTitle = "Enter Password";
    uitest::WhenWindowShows("Enter Password", [](HWND hDlg) {
        EXPECT_FALSE(Enabled(hDlg, IDC_PASSWORD_NEW));
        EXPECT_FALSE(Enabled(hDlg, IDC_PASSWORD_CONFIRM));
        Click(hDlg, IDOK); // empty is fine: the caller compares
    });
    EXPECT_EQ(IDOK, enter.DoModal());
    EXPECT_TRUE(enter.m_strEntered.IsEmpty());

    CPassDlg set;
    // Mode 2 checks the new text against its confirmation only. The title is not set, so the
    // window is found by the constructor's default caption.
    set.m_nMode = 2;
    uitest::WhenWindowShows("Enter new password", [](HWND hDlg) {
        EXPECT_FALSE(Enabled(hDlg, IDC_PASSWORD_ENTERED));
        Type(hDlg, IDC_PASSWORD_NEW, "pw");
        Type(hDlg, IDC_PASSWORD_CONFIRM, "pw");
        Click(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, set.DoModal());
    EXPECT_EQ("pw", std::string(set.m_strNew));
}

TEST(EnterPasswordDlgTest, OkOnlyWithTheTextOfTheStoredNumberAndNothingKept)
{
    CMessageBoxCapture capture;
    CEnterPasswordDlg dialog;
    dialog.m_strTitle = "Overwrite Existing Translation Memory";
    dialog.m_strPrompt = "This memory is protected.";
    // The dialog is given the number, not the text, and encrypts what is typed in order to
    // compare. With 0 here it would accept anything.
    dialog.m_nStoredPassword = Encrypt("letmein");
    uitest::WhenWindowShows("Overwrite Existing Translation Memory", [&capture](HWND hDlg) {
        char prompt[64] = "";
        GetDlgItemTextA(hDlg, IDC_ENTER_PASSWORD_PROMPT, prompt, sizeof prompt);
        EXPECT_STREQ("This memory is protected.", prompt);
        // No more than twenty characters go in.
        Type(hDlg, IDC_ENTER_PASSWORD_EDIT, "123456789012345678901234");
        char typed[64] = "";
        GetDlgItemTextA(hDlg, IDC_ENTER_PASSWORD_EDIT, typed, sizeof typed);
        EXPECT_EQ(20u, std::strlen(typed));
        Click(hDlg, IDOK);
        ASSERT_EQ(1u, capture.Boxes().size());
        EXPECT_EQ("The password entered is incorrect.\nPlease re-enter the password correctly.",
                  capture.Boxes()[0].text);
        Type(hDlg, IDC_ENTER_PASSWORD_EDIT, "letmein");
        uitest::SaveScreenshot(hDlg, "enter_password_dialog");
        Click(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, dialog.DoModal());
    // OnOK wipes the member after the exchange has compared it, so the caller has only the IDOK to
    // go by.
    EXPECT_TRUE(dialog.m_strPassword.IsEmpty()); // the text is not kept
}

TEST(SetPasswordDlgTest, OldPasswordIsCheckedAgainstTheStoredNumberAndOnlyTheNumberComesBack)
{
    CMessageBoxCapture capture;
    CSetPasswordDlg dialog;
    dialog.m_nPassword = Encrypt("first");
    uitest::WhenWindowShows("Set Password", [&capture](HWND hDlg) {
        EXPECT_TRUE(Enabled(hDlg, IDC_OLD_TM_PASSWORD));
        Type(hDlg, IDC_OLD_TM_PASSWORD, "wrong");
        Type(hDlg, IDC_NEW_TM_PASSWORD, "second");
        Type(hDlg, IDC_CONFIRM_TM_PASSWORD, "second");
        Click(hDlg, IDOK);
        // Corrects the old password and spoils the confirmation in one go, so the second OK passes
        // the first check and stops at the next.
        Type(hDlg, IDC_OLD_TM_PASSWORD, "first");
        Type(hDlg, IDC_CONFIRM_TM_PASSWORD, "secnod");
        Click(hDlg, IDOK);
        ASSERT_EQ(2u, capture.Boxes().size());
        EXPECT_EQ("The current password entered is incorrect.\nPlease re-enter the password correctly.",
                  capture.Boxes()[0].text);
        EXPECT_EQ("The 'New' and 'Confirm' passwords are not the same.\nPlease re-enter the passwords correctly.",
                  capture.Boxes()[1].text);
        Type(hDlg, IDC_CONFIRM_TM_PASSWORD, "second");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The same member carries the old number in and the new one out. It changes only after an
    // exchange without refusal.
    EXPECT_EQ(Encrypt("second"), dialog.m_nPassword);
    EXPECT_TRUE(dialog.m_strOld.IsEmpty());
    EXPECT_TRUE(dialog.m_strNew.IsEmpty());

    // A memory without a password: no old one to give; empty removes protection.
    CSetPasswordDlg none;
    // m_nPassword is 0, so the old password is neither asked for nor checked. The two empty new
    // texts match, and Encrypt turns them into 0 again.
    uitest::WhenWindowShows("Set Password", [](HWND hDlg) {
        EXPECT_FALSE(Enabled(hDlg, IDC_OLD_TM_PASSWORD));
        EXPECT_FALSE(Enabled(hDlg, IDC_OLD_TM_PASSWORD_LABEL));
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, none.DoModal());
    EXPECT_EQ(0, none.m_nPassword);
}

} // namespace
