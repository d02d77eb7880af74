// The alignment go-to, lock segments and select language dialogs.
#include "views/gotodlg.h"

#include "dialog_driver.h"
#include "dialogs_editor.h"

#include "afx/msgbox_capture.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <string>

namespace {

using dialogtest::Click;
using dialogtest::Enabled;
using dialogtest::Type;

// DoModal does not return until the dialog closes, so the user's steps are handed to
// WhenWindowShows beforehand and run while it is open. The capture records message boxes, so the
// refusal can be counted.
TEST(AlignGotoDlgTest, TakesANumberAndRefusesText)
{
    CMessageBoxCapture capture;
    CAlignGotoDlg dialog;
    uitest::WhenWindowShows("Go To...", [&capture](HWND hDlg) {
        char shown[16] = "";
        GetDlgItemTextA(hDlg, IDC_GOTO_SEGMENT, shown, sizeof shown);
        EXPECT_STREQ("1", shown);
        SetDlgItemTextA(hDlg, IDC_GOTO_SEGMENT, "twelve");
        Click(hDlg, IDOK);
        EXPECT_EQ(1u, capture.Boxes().size()); // the framework's number message
        EXPECT_TRUE(IsWindowVisible(hDlg));
        Type(hDlg, IDC_GOTO_SEGMENT, "42");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(42u, dialog.m_nSegment);
}

// One range as typed and what should come of it. wantFrom and wantTo are compared only for
// accepted ranges, so the refused cases leave them at 0.
struct LockCase {
    const char* from;
    const char* to;
    const char* message; // empty: accepted
    UINT wantFrom;
    UINT wantTo;
};

TEST(LockSegmentsDlgTest, RangeIsOrderedAndCheckedAgainstTheLastSegment)
{
    // A reversed range is put in order, a lower end of 0 is refused, and 121 is one past the last
    // segment. The last case uses both limits themselves, 1 and 120, which are allowed.
    const LockCase cases[] = {
        {"30", "10", "", 10, 30},
        {"0", "10", "Lower range value should be a positive integer", 0, 0},
        {"5", "121", "Top limit is out of range, max value is 120", 0, 0},
        {"1", "120", "", 1, 120},
    };
    // Each case has its own capture and dialog, so the message count starts from zero and no
    // earlier range is left over.
    for (const LockCase& c : cases) {
        CMessageBoxCapture capture;
        CLockSegmentsDlg dialog;
        dialog.m_bRangeAllowed = TRUE;
        dialog.m_nMaxSegment = 120;
        bool refused = false;
        uitest::WhenWindowShows("Lock segments", [&](HWND hDlg) {
            // Only a range or all segments: the range is chosen, its edits open.
            EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_LOCK_RANGE));
            EXPECT_TRUE(Enabled(hDlg, IDC_LOCK_FROM));
            EXPECT_FALSE(Enabled(hDlg, IDC_LOCK_FUZZY));
            EXPECT_TRUE(Enabled(hDlg, IDC_LOCK_ALL));
            Type(hDlg, IDC_LOCK_FROM, c.from);
            Type(hDlg, IDC_LOCK_TO, c.to);
            Click(hDlg, IDOK);
            // A dialog still showing after OK has refused the range. It is then cancelled, as
            // DoModal would otherwise not return.
            if (IsWindow(hDlg) && IsWindowVisible(hDlg)) {
                refused = true;
                ASSERT_EQ(1u, capture.Boxes().size());
                EXPECT_EQ(c.message, capture.Boxes()[0].text);
                EXPECT_EQ("Lock segments", capture.Boxes()[0].caption);
                Click(hDlg, IDCANCEL);
            }
        });
        const int result = dialog.DoModal();
        if (*c.message == '\0') {
            EXPECT_EQ(IDOK, result) << c.from << "-" << c.to;
            EXPECT_EQ(4, dialog.m_nChoice);
            EXPECT_EQ(c.wantFrom, dialog.m_nFrom);
            EXPECT_EQ(c.wantTo, dialog.m_nTo);
        } else {
            EXPECT_TRUE(refused) << c.from << "-" << c.to;
            EXPECT_EQ(IDCANCEL, result);
        }
    }
}

TEST(LockSegmentsDlgTest, OpensOnTheFirstKindThereIsAndUnlockHasItsOwnCaption)
{
    CLockSegmentsDlg dialog;
    // Fuzzy comes before untranslated in the dialog's order, so with both present fuzzy is the one
    // checked on opening.
    dialog.m_bHasFuzzy = TRUE;
    dialog.m_bHasUntranslated = TRUE;
    // The constructor already loads a default caption; one set before DoModal replaces it, in the
    // title bar and in the message boxes.
    dialog.m_strTitle = "Unlock Segments";
    uitest::WhenWindowShows("Unlock Segments", [](HWND hDlg) {
        EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_LOCK_FUZZY));
        EXPECT_FALSE(Enabled(hDlg, IDC_LOCK_TRANSLATED));
        EXPECT_FALSE(Enabled(hDlg, IDC_LOCK_RANGE));
        EXPECT_FALSE(Enabled(hDlg, IDC_LOCK_FROM));
        Click(hDlg, IDC_LOCK_ALL);
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    // The button for all segments is the sixth of the group, counted from 0.
    EXPECT_EQ(5, dialog.m_nChoice);
}

TEST(SelectLanguageDlgTest, OkNeedsAChoiceAndGivesItsCode)
{
    CSelectLanguageDlg dialog;
    uitest::WhenWindowShows("Select Language", [](HWND hDlg) {
        auto* combo = qobject_cast<QComboBox*>(uitest::DialogItemWidget(hDlg, IDC_LANGUAGE_LIST));
        ASSERT_NE(nullptr, combo);
        // The list is filled but nothing is selected, which is why the first OK leaves the dialog
        // open.
        EXPECT_EQ(-1, combo->currentIndex());
        EXPECT_GE(combo->findText(QString::fromUtf8("Norwegian (Bokmål)")), 0);
        Click(hDlg, IDOK); // nothing chosen: stays open
        EXPECT_TRUE(IsWindowVisible(hDlg));
        const int german = combo->findText("German (Germany)");
        ASSERT_GE(german, 0);
        combo->setCurrentIndex(german);
        // In Qt, setCurrentIndex does not send activated, which stands for a choice by the user,
        // so the test sends it itself.
        combo->activated(german);
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("DE", std::string(dialog.m_strLangCode));

    // Cancel does not pass through OnOK, so the code stays as the constructor left it, empty.
    CSelectLanguageDlg cancelled;
    uitest::WhenWindowShows("Select Language", [](HWND hDlg) { Click(hDlg, IDCANCEL); });
    EXPECT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_TRUE(cancelled.m_strLangCode.IsEmpty());
}

} // namespace
