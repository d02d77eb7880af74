// The editor's small dialogs filled in as a user would.
#include "views/editorsmalldlgs.h"

#include "ui_environment.h"

#include "resource.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the small dialogs modally, with a lambda queued beforehand to fill each one in and close
// it, and then reads the result from the dialog object's members. Text is replaced by selecting
// all and deleting before the new keys are sent, so nothing of the proposed value remains. The
// members are read only after DoModal has returned.
void TypeLine(HWND hDlg, int id, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, id));
    ASSERT_NE(nullptr, edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

void Click(HWND hDlg, int id)
{
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton);
    uitest::ProcessEvents();
}

TEST(ApplyOptionDlgTest, ShowsTheProposedNumberAndTakesAnyTyped)
{
    CApplyOptionDlg dialog;
    // The proposal must be set before DoModal, since the field is filled from it when the dialog
    // opens.
    dialog.m_nOption = 11;
    uitest::WhenWindowShows("Apply Option Number", [](HWND hDlg) {
        char text[16] = "";
        GetDlgItemTextA(hDlg, IDC_APPLY_OPTION_NUMBER, text, sizeof text);
        EXPECT_STREQ("11", text);
        TypeLine(hDlg, IDC_APPLY_OPTION_NUMBER, "25"); // no range of its own
        uitest::SaveScreenshot(hDlg, "apply_option_number");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(25u, dialog.m_nOption);
}

TEST(SelectSubDocDlgTest, OffersTheNamesInOrderWithTheFirstChosenAndWideNamesScroll)
{
    CStringList names;
    names.AddTail("chapter1.duv");
    names.AddTail("appendix-with-a-very-long-name-that-does-not-fit-the-list-box-at-all.duv");
    names.AddTail("index.duv");
    CSelectSubDocDlg dialog(NULL, names);
    uitest::WhenWindowShows("Select sub document to open", [](HWND hDlg) {
        EXPECT_EQ(3, (int)SendDlgItemMessageA(hDlg, IDC_SUBDOC_LIST, LB_GETCOUNT, 0, 0));
        EXPECT_EQ(0, (int)SendDlgItemMessageA(hDlg, IDC_SUBDOC_LIST, LB_GETCURSEL, 0, 0));
        auto* list = qobject_cast<QAbstractScrollArea*>(uitest::DialogItemWidget(hDlg, IDC_SUBDOC_LIST));
        ASSERT_NE(nullptr, list);
        // The scroll range is known only after the list has been laid out, so pending events are
        // run before it is read.
        uitest::ProcessEvents();
        EXPECT_GT(list->horizontalScrollBar()->maximum(), 0); // the long name scrolls into view
        uitest::SaveScreenshot(hDlg, "select_sub_document");
        // LB_SETCURSEL sends the dialog no selection notice, so the choice reaches m_strChosen and
        // m_nChosen only if OK reads the list itself. Index 2 is the third name, "index.duv".
        SendDlgItemMessageA(hDlg, IDC_SUBDOC_LIST, LB_SETCURSEL, 2, 0);
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("index.duv", std::string(dialog.m_strChosen));
    EXPECT_EQ(2, dialog.m_nChosen);

    // Nothing to offer: nothing chosen.
    CStringList none;
    // OK is accepted with an empty list as well; the caller tells this case by the index -1 and
    // the empty name.
    CSelectSubDocDlg empty(NULL, none);
    uitest::WhenWindowShows("Select sub document to open", [](HWND hDlg) { Click(hDlg, IDOK); });
    ASSERT_EQ(IDOK, empty.DoModal());
    EXPECT_TRUE(empty.m_strChosen.IsEmpty());
    EXPECT_EQ(-1, empty.m_nChosen);
}

TEST(SegCommentDlgTest, TheTypedCommentComesBackOnOkOnly)
{
    CSegCommentDlg dialog;
    uitest::WhenWindowShows("Segment Comment", [](HWND hDlg) {
        QWidget* edit = uitest::DialogItemWidget(hDlg, IDC_SEG_COMMENT);
        edit->setFocus();
        QTest::keyClicks(edit, "Check the term");
        uitest::SaveScreenshot(hDlg, "segment_comment");
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("Check the term", std::string(dialog.m_strComment));

    // A fresh dialog is used, so the comment accepted above cannot be mistaken for one that Cancel
    // let through.
    CSegCommentDlg cancelled;
    uitest::WhenWindowShows("Segment Comment", [](HWND hDlg) {
        QTest::keyClicks(uitest::DialogItemWidget(hDlg, IDC_SEG_COMMENT), "dropped");
        Click(hDlg, IDCANCEL);
    });
    ASSERT_EQ(IDCANCEL, cancelled.DoModal());
    EXPECT_TRUE(cancelled.m_strComment.IsEmpty());
}

} // namespace
