// Locking and unlocking segments from the translation view: the password
// that guards every change, the current segment or the selection, the
// Lock Segments dialog, and when the commands are offered.
#include "tran_fixture.h"

#include "dialogs_editor.h"
#include "tranview_ids.h"
#include "ui_environment.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Replaces the text of a dialog field through real key events, so the dialog reacts as it would to
// a user. A failed assertion here leaves only this helper, not the calling test.
void TypeInto(HWND hDlg, int id, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, id));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    edit->selectAll();
    // Deleting first matters for an empty text, where no key follows that would replace the old
    // contents.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

void Click(HWND hDlg, int id)
{
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton);
}

bool Enabled(HWND hDlg, int id)
{
    return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE;
}

// Answers the new-password dialog with the same text twice.
void AnswerNewPassword(const char* password, int* pShown = nullptr)
{
    // Must be set up before the command that opens the dialog, as that command waits for the
    // answer. The handler keeps the pointers, not copies, so the password text and the counter
    // have to live until the dialog has shown.
    uitest::WhenWindowShows("Enter new password", [password, pShown](HWND hDlg) {
        if (pShown != nullptr)
            ++*pShown;
        TypeInto(hDlg, IDC_PASSWORD_NEW, password);
        TypeInto(hDlg, IDC_PASSWORD_CONFIRM, password);
        Click(hDlg, IDOK);
    });
}

// Stands in for a menu item or button during an update request and remembers what the view passed
// to Enable.
struct Enabled_ : CCmdUI {
    BOOL on = -1;
    void Enable(BOOL b) override { on = b; }
};

// Five segments whose translation equals their source. Entry 0 of the texts, positions and records
// is unused, so each index is the segment number.
struct Doc {
    TranViewFixture f{380, 220};
    POSITION seg[6] = {};
    Doc()
    {
        const char16_t* texts[] = {u"", u"Eins", u"Zwei", u"Drei", u"Vier", u"Fuenf"};
        for (int i = 1; i <= 5; i++) {
            f.Add(i, texts[i], false);
            seg[i] = f.Add(i, texts[i], true);
        }
        f.m_doc->m_SegDataArr.SetSize(6);
        f.Open();
    }
    CTranView* v() { return f.m_pTran; }
    CK63SubstDoc& doc() { return *f.m_doc; }
    bool Locked(int n) { return (f.Record(n).m_nFlags & SD_LOCKED) != 0; }
    // One character per segment in order: with segments 2 and 4 locked the result is "-L-L-".
    std::string LockedSet()
    {
        std::string s;
        for (int n = 1; n <= 5; n++)
            s += Locked(n) ? 'L' : '-';
        return s;
    }
    BOOL IsEnabled(UINT id)
    {
        // Asks the view the way the framework does before it draws a command, without running the
        // command.
        Enabled_ state;
        v()->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, NULL);
        return state.on;
    }
    // Straight to the handler, as a caller that skips the update check.
    void Command(UINT id)
    {
        v()->OnCmdMsg(id, CN_COMMAND, NULL, NULL);
        f.Paint();
    }
    // A password already set and typed in this run.
    void KnownPassword(const char* password)
    {
        // All three fields belong together: a password exists, this is it, and the user has
        // already typed the same one. Locking then opens no dialog.
        doc().m_dwPasswordSet = 1;
        doc().m_strLockPassword = password;
        doc().m_strEnteredPassword = password;
    }
};

TEST(TranViewLocking, TheFirstLockSetsThePasswordAndLaterOnesAskNothing)
{
    Doc d;
    int asked = 0;
    AnswerNewPassword("pw", &asked);
    d.f.PlaceCaret(d.seg[2], 1);
    d.Command(ID_EDIT_LOCK_CUR_SEG);
    EXPECT_EQ(1, asked);
    EXPECT_EQ("-L---", d.LockedSet());
    EXPECT_TRUE(d.doc().m_dwPasswordSet);
    EXPECT_EQ("pw", std::string(d.doc().m_strLockPassword));
    EXPECT_EQ(1, d.doc().m_nLockedSegs);
    EXPECT_TRUE(d.doc().IsModified());
    d.f.Save("tranview_locked_segment");

    // No dialog now: one would wait for an answer and fail the test.
    d.v()->SetFocus(); // back from the password dialog
    d.f.PlaceCaret(d.seg[4], 0);
    d.Command(ID_EDIT_LOCK_CUR_SEG);
    EXPECT_EQ("-L-L-", d.LockedSet());
    EXPECT_EQ(2, d.doc().m_nLockedSegs);

    // Each lock is its own undo step, so the later one, segment 4, is released first.
    d.doc().Undo();
    EXPECT_EQ("-L---", d.LockedSet());
    d.doc().Undo();
    EXPECT_EQ("-----", d.LockedSet());
}

// Only the first lock has a dialog answer prepared. The second gets through only if an empty
// password counts as set and entered, not as missing.
TEST(TranViewLocking, AnEmptyNewPasswordIsAcceptedAndNotAskedAgain)
{
    Doc d;
    AnswerNewPassword("");
    d.v()->LockRange(1, 1, TRUE);
    EXPECT_EQ("L----", d.LockedSet());
    d.v()->LockRange(5, 5, TRUE);
    EXPECT_EQ("L---L", d.LockedSet());
}

TEST(TranViewLocking, ASelectionAcrossSegmentsLocksThemAllInOneStepEvenWithoutFocus)
{
    Doc d;
    d.KnownPassword("pw");
    // The anchor is in segment 4 and the other end in segment 2. Both end segments are locked
    // whole, although the selection covers only part of their text.
    d.v()->SetSelection(d.seg[4], d.seg[2], 2, 1); // made backwards
    d.v()->m_posCaret = d.seg[2];
    d.v()->m_bHasFocus = FALSE;
    d.Command(ID_EDIT_LOCK_CUR_SEG);
    EXPECT_EQ("-LLL-", d.LockedSet());
    EXPECT_EQ(3, d.doc().m_nLockedSegs);
    // One undo has to release all three segments.
    d.doc().Undo();
    EXPECT_EQ("-----", d.LockedSet());
    // With nothing locked any more the password is off: the next lock
    // sets one anew.
    EXPECT_EQ(0u, d.doc().m_dwPasswordSet);
    // The undo switched the password off, so it is put back to keep the next commands from opening
    // a dialog.
    d.KnownPassword("pw");

    // Inside one segment only the caret's segment counts, and only with
    // the focus.
    d.v()->SetSelection(d.seg[3], d.seg[3], 0, 2);
    d.v()->m_posCaret = d.seg[3];
    // Same command and same caret, first without and then with the focus: only the second may lock
    // segment 3.
    d.Command(ID_EDIT_LOCK_CUR_SEG);
    EXPECT_EQ("-----", d.LockedSet());
    d.v()->m_bHasFocus = TRUE;
    d.Command(ID_EDIT_LOCK_CUR_SEG);
    EXPECT_EQ("--L--", d.LockedSet());
}

TEST(TranViewLocking, AWrongOrCancelledPasswordChangesNothing)
{
    Doc d;
    d.KnownPassword("secret");
    // The password exists but has not been typed in this run, which is the case where locking has
    // to ask for it.
    d.doc().m_strEnteredPassword = "";
    uitest::WhenWindowShows("Enter Password", [](HWND hDlg) {
        // Here an existing password is only being confirmed, so the field for a new one must be
        // closed.
        EXPECT_FALSE(Enabled(hDlg, IDC_PASSWORD_NEW));
        TypeInto(hDlg, IDC_PASSWORD_ENTERED, "Secret"); // case counts
        Click(hDlg, IDOK);
    });
    d.v()->LockRange(1, 3, TRUE);
    EXPECT_EQ("-----", d.LockedSet());
    // Stops the test here if no message appeared, since back() may not be called on an empty list.
    ASSERT_FALSE(d.f.m_boxes.Boxes().empty());
    EXPECT_EQ("Incorrect Password", d.f.m_boxes.Boxes().back().text);
    EXPECT_EQ(MB_ICONEXCLAMATION, d.f.m_boxes.Boxes().back().type & MB_ICONMASK);
    EXPECT_FALSE(d.doc().IsModified());

    uitest::WhenWindowShows("Enter Password", [](HWND hDlg) { Click(hDlg, IDCANCEL); });
    d.v()->LockRange(1, 3, TRUE);
    EXPECT_EQ("-----", d.LockedSet());

    // The dialog has to come a third time: neither the wrong nor the cancelled attempt may count
    // as having entered the password.
    uitest::WhenWindowShows("Enter Password", [](HWND hDlg) {
        TypeInto(hDlg, IDC_PASSWORD_ENTERED, "secret");
        Click(hDlg, IDOK);
    });
    d.v()->LockRange(3, 1, TRUE); // the ends in either order
    EXPECT_EQ("LLL--", d.LockedSet());
}

TEST(TranViewLocking, RangesBeyondTheTranslationDoNothing)
{
    Doc d;
    d.KnownPassword("pw");
    // Valid numbers are 1 to 5, and each pair has at least one end outside. Such a range is
    // refused whole, not cut to fit: trimming 4..6 would have locked segments 4 and 5.
    const int ranges[][2] = {{0, 2}, {4, 6}, {-1, 1}};
    for (const auto& r : ranges) {
        d.v()->LockRange(r[0], r[1], TRUE);
        EXPECT_EQ("-----", d.LockedSet()) << r[0] << ".." << r[1];
    }
}

TEST(TranViewLocking, UnlockingTheLastSegmentDropsThePasswordAndItsCommands)
{
    Doc d;
    d.KnownPassword("pw");
    d.v()->LockRange(2, 2, TRUE);
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_UNLOCK_SEGMENTS));
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_CHANGE_PASS));
    // With the caret in a locked segment the two commands for the current segment swap: locking is
    // withdrawn and unlocking offered.
    d.f.PlaceCaret(d.seg[2], 0);
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_LOCK_CUR_SEG));
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_UNLOCK_CUR_SEG));

    d.Command(ID_EDIT_UNLOCK_CUR_SEG);
    EXPECT_EQ("-----", d.LockedSet());
    // Segment 2 was the only locked one, so releasing it clears the password, and the commands
    // that depend on locked segments go with it.
    EXPECT_FALSE(d.doc().m_dwPasswordSet);
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_UNLOCK_SEGMENTS));
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_CHANGE_PASS));
    EXPECT_TRUE(d.IsEnabled(ID_EDIT_LOCK_CUR_SEG));

    // The old password must not come back: the next lock asks once and takes the new text.
    int asked = 0;
    AnswerNewPassword("new", &asked);
    d.Command(ID_EDIT_LOCK_CUR_SEG);
    EXPECT_EQ(1, asked);
    EXPECT_EQ("new", std::string(d.doc().m_strLockPassword));
}

TEST(TranViewLocking, LockSegmentsOffersTheKindsLeftAndFuzzyTakesFullMatchesToo)
{
    Doc d;
    d.KnownPassword("pw");
    // Unlocked are only two 100% matches and one fuzzy match.
    d.f.Record(1).m_dScore = 100.0;
    // These locks are written straight into the records and bypass LockRange, so the document's
    // count of locked segments has to be set to 2 by hand below.
    d.f.Record(2).m_dScore = 100.0;
    d.f.Record(3).m_dScore = 80.0;
    d.f.Record(4).m_nFlags = SD_LOCKED;
    d.f.Record(5).m_nFlags = SD_LOCKED;
    d.doc().m_nLockedSegs = 2;
    uitest::WhenWindowShows("Lock segments", [](HWND hDlg) {
        // The choices follow what is still unlocked: segments 1 to 3 are all matches, so the kinds
        // for translated and untranslated segments are closed, and 100% matches are preselected.
        EXPECT_FALSE(Enabled(hDlg, IDC_LOCK_RANGE));
        EXPECT_FALSE(Enabled(hDlg, IDC_LOCK_TRANSLATED));
        EXPECT_FALSE(Enabled(hDlg, IDC_LOCK_UNTRANSLATED));
        EXPECT_TRUE(Enabled(hDlg, IDC_LOCK_ALL));
        EXPECT_EQ((UINT)BST_CHECKED, IsDlgButtonChecked(hDlg, IDC_LOCK_100));
        uitest::SaveScreenshot(hDlg, "tranview_lock_segments_dialog");
        // Fuzzy has to take segments 1 and 2 at 100 as well as segment 3 at 80. Taking segment 3
        // alone would give "--LLL" instead of five locks.
        Click(hDlg, IDC_LOCK_FUZZY);
        Click(hDlg, IDOK);
    });
    d.Command(ID_EDIT_LOCK_SEGMENTS);
    EXPECT_EQ("LLLLL", d.LockedSet());
    EXPECT_EQ(5, d.doc().m_nLockedSegs);

    // Everything locked: the command is withdrawn and says why when run.
    EXPECT_FALSE(d.IsEnabled(ID_EDIT_LOCK_SEGMENTS));
    // Command skips the update check, so the handler itself must cope with having nothing left to
    // lock.
    d.Command(ID_EDIT_LOCK_SEGMENTS);
    ASSERT_FALSE(d.f.m_boxes.Boxes().empty());
    EXPECT_EQ("All segments are locked", d.f.m_boxes.Boxes().back().text);
}

TEST(TranViewLocking, UnlockSegmentsByRangeKeepsThePasswordWhileSomeStayLocked)
{
    Doc d;
    d.KnownPassword("pw");
    d.v()->LockRange(1, 5, TRUE);
    uitest::WhenWindowShows("Unlock Segments", [](HWND hDlg) {
        EXPECT_TRUE(Enabled(hDlg, IDC_LOCK_RANGE));
        Click(hDlg, IDC_LOCK_RANGE);
        // The range is typed backwards and must still mean 2 to 4. That releases three of the five
        // locks, leaving segments 1 and 5, and with two still locked the password stays.
        TypeInto(hDlg, IDC_LOCK_FROM, "4");
        TypeInto(hDlg, IDC_LOCK_TO, "2");
        Click(hDlg, IDOK);
    });
    d.Command(ID_EDIT_UNLOCK_SEGMENTS);
    EXPECT_EQ("L---L", d.LockedSet());
    EXPECT_EQ(2, d.doc().m_nLockedSegs);
    EXPECT_TRUE(d.doc().m_dwPasswordSet);
    d.doc().Undo();
    EXPECT_EQ("LLLLL", d.LockedSet());

    // A second, untouched document, where the handler is run with no locks at all and must answer
    // with a message instead of the dialog.
    Doc none;
    none.Command(ID_EDIT_UNLOCK_SEGMENTS);
    ASSERT_FALSE(none.f.m_boxes.Boxes().empty());
    EXPECT_EQ("There are no Locked Segments", none.f.m_boxes.Boxes().back().text);
}

TEST(TranViewLocking, ChangingThePasswordNeedsTheOldOneAndMarksNothing)
{
    Doc d;
    d.KnownPassword("old");
    // The old password is typed again although it was already entered in this run.
    uitest::WhenWindowShows("Change Password", [](HWND hDlg) {
        TypeInto(hDlg, IDC_PASSWORD_ENTERED, "old");
        TypeInto(hDlg, IDC_PASSWORD_NEW, "new");
        TypeInto(hDlg, IDC_PASSWORD_CONFIRM, "new");
        Click(hDlg, IDOK);
    });
    d.Command(ID_EDIT_CHANGE_PASS);
    EXPECT_EQ("new", std::string(d.doc().m_strLockPassword));
    // The entered password changes along with the stored one; if it stayed "old", the two would no
    // longer match.
    EXPECT_EQ("new", std::string(d.doc().m_strEnteredPassword));
    EXPECT_FALSE(d.doc().IsModified());
}

} // namespace
