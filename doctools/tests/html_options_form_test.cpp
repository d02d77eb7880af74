// The HTML options form driven as a user would: the validator's list shown,
// tags added, removed and flagged, OK handing the list back and Cancel not.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "ZefTools/resource.h"
#include "htmlvalidate/cls_html_validate.h"
#include "ui_environment.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Registers a callback with WhenWindowShows and then calls DisplayOptions, which opens the form.
// The callback works the controls with simulated clicks and keys and closes the form with OK or
// Cancel; afterwards the test reads the outcome from the validator's Tags. The order matters,
// since the callback has to be waiting before the form appears. The helpers find the controls by
// their dialog identifiers, so the tests do not depend on the layout.
QListWidget* TagList(HWND hDlg)
{
    return qobject_cast<QListWidget*>(uitest::DialogItemWidget(hDlg, IDC_ZEF_LSTTAGS));
}

bool OverlapChecked(HWND hDlg)
{
    return IsDlgButtonChecked(hDlg, IDC_ZEF_CHKOVERLAP) == BST_CHECKED;
}

void Click(HWND hDlg, int id)
{
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton);
}

void ChooseRow(HWND hDlg, int row)
{
    QListWidget* list = TagList(hDlg);
    // List rows are not widgets of their own. The click therefore goes to the viewport, at the
    // centre of the row's rectangle, which is in viewport coordinates; the row has to be in view.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

TEST(HtmlOptionsFormTest, EditingTheListAndPressingOkGivesTheValidatorTheNewList)
{
    Held<clsHTMLValidate> validator;
    // The checks inside the callback do not run if the form never appears. This flag keeps the
    // test from passing in that case.
    bool shown = false;
    uitest::WhenWindowShows("HTML Options", [&](HWND hDlg) {
        shown = true;
        QListWidget* list = TagList(hDlg);
        ASSERT_NE(list, nullptr);
        // The default list as the validator holds it (its text has 27 entries).
        EXPECT_EQ(list->count(), 27);
        EXPECT_EQ(list->currentRow(), 0);
        EXPECT_FALSE(OverlapChecked(hDlg));
        uitest::SaveScreenshot(hDlg, "zeftools_html_options");

        ChooseRow(hDlg, 4); // FONT may nest
        EXPECT_TRUE(OverlapChecked(hDlg));
        // Takes the flag off FONT, which is why the list handed back below has FONT|0.
        Click(hDlg, IDC_ZEF_CHKOVERLAP);
        EXPECT_FALSE(OverlapChecked(hDlg));

        auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, IDC_ZEF_TXTTAG));
        // The spaces are trimmed and the letter is put in capitals, so the new row reads "Q". It
        // goes to the end of the list and becomes the current row.
        QTest::keyClicks(edit, "  q  ");
        Click(hDlg, IDC_ZEF_CMDADD);
        EXPECT_EQ(list->count(), 28);
        EXPECT_EQ(list->item(27)->text(), "Q");
        EXPECT_EQ(list->currentRow(), 27);
        Click(hDlg, IDC_ZEF_CMDADD); // already listed
        EXPECT_EQ(list->count(), 28);

        ChooseRow(hDlg, 0);
        Click(hDlg, IDC_ZEF_CMDREMOVE); // B goes, I is chosen in its place
        EXPECT_EQ(list->count(), 27);
        EXPECT_EQ(list->currentItem()->text(), "I");
        Click(hDlg, IDOK);
    });
    validator->DisplayOptions();
    ASSERT_TRUE(shown);
    const ZString tags = validator->Tags().Get();
    EXPECT_TRUE(StartsWith(tags, u"I|0,U|0,A|0,FONT|0,STRONG|0,")) << ToAnsi(tags);
    // An added tag starts without the overlap flag, and the last entry ends with a comma like the
    // others.
    EXPECT_TRUE(EndsWith(tags, u",H6|0,Q|0,")) << ToAnsi(tags);
}

TEST(HtmlOptionsFormTest, ClearThenCancelKeepsTheOldList)
{
    Held<clsHTMLValidate> validator;
    uitest::WhenWindowShows("HTML Options", [&](HWND hDlg) {
        Click(hDlg, IDC_ZEF_CMDCLEAR);
        EXPECT_EQ(TagList(hDlg)->count(), 0);
        Click(hDlg, IDCANCEL);
    });
    validator->DisplayOptions();
    EXPECT_EQ(validator->Tags().Get(), CRecognisedTags::DefaultText());

    // An emptied list confirmed with OK is a valid choice: it is taken over as an empty text and
    // not replaced by the default list.
    uitest::WhenWindowShows("HTML Options", [&](HWND hDlg) {
        Click(hDlg, IDC_ZEF_CMDCLEAR);
        Click(hDlg, IDOK);
    });
    validator->DisplayOptions();
    EXPECT_EQ(validator->Tags().Get(), u"");
}

} // namespace
