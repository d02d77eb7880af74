// The field order dialog: the stored order read back, fields moved by
// double clicks and buttons, and the new order written as ids.
#include "views/fieldorderdlg.h"

#include "../../editordlg/tests/dialog_driver.h"
#include "dialogs_files.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dialogtest::Click;

std::vector<std::string> Items(HWND hDlg, int id)
{
    std::vector<std::string> items;
    const HWND hList = ::GetDlgItem(hDlg, id);
    for (int i = 0; i < (int)::SendMessageA(hList, LB_GETCOUNT, 0, 0); i++) {
        char text[128] = "";
        ::SendMessageA(hList, LB_GETTEXT, (WPARAM)i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

int Selected(HWND hDlg, int id)
{
    return (int)::SendDlgItemMessageA(hDlg, id, LB_GETCURSEL, 0, 0);
}

void DoubleClick(HWND hDlg, int id, int index)
{
    auto* list = qobject_cast<QListWidget*>(uitest::DialogItemWidget(hDlg, id));
    ASSERT_NE(nullptr, list);
    const QRect item = list->visualItemRect(list->item(index));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    uitest::ProcessEvents(10);
}

TEST(FieldOrderDialogTest, TheStoredOrderComesFirstAndTheUsersOrderGoesBack)
{
    CFieldOrderDlg dialog;
    dialog.m_bAnalyse = TRUE;
    dialog.m_strOrder = "3,1,99,0,14";
    uitest::WhenWindowShows("CSV Export", [&](HWND hDlg) {
        // Ids out of the catalogue and 0 are left out; the last id has no comma.
        EXPECT_EQ((std::vector<std::string>{"Repetitions", "Filename"}), Items(hDlg, IDC_FIELDS_SELECTED));
        const std::vector<std::string> available = Items(hDlg, IDC_FIELDS_AVAILABLE);
        ASSERT_EQ(13u, available.size());
        EXPECT_EQ("Total Words", available.front());
        EXPECT_EQ("FOU (Segments)", available.back());
        EXPECT_EQ(0, Selected(hDlg, IDC_FIELDS_AVAILABLE));
        uitest::SaveScreenshot(hDlg, "field_order_dialog");

        DoubleClick(hDlg, IDC_FIELDS_AVAILABLE, 2); // "100% (TM)" goes to the end, selected
        EXPECT_EQ((std::vector<std::string>{"Repetitions", "Filename", "100% (TM)"}), Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ(2, Selected(hDlg, IDC_FIELDS_SELECTED));
        Click(hDlg, IDC_FIELDS_UP);
        Click(hDlg, IDC_FIELDS_UP);
        Click(hDlg, IDC_FIELDS_UP); // not above the first
        EXPECT_EQ((std::vector<std::string>{"100% (TM)", "Repetitions", "Filename"}), Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ(0, Selected(hDlg, IDC_FIELDS_SELECTED));
        Click(hDlg, IDC_FIELDS_DOWN);
        EXPECT_EQ((std::vector<std::string>{"Repetitions", "100% (TM)", "Filename"}), Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ(1, Selected(hDlg, IDC_FIELDS_SELECTED));

        // The selected field goes back to the end of the available ones.
        Click(hDlg, IDC_FIELDS_REMOVE);
        EXPECT_EQ((std::vector<std::string>{"Repetitions", "Filename"}), Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ("100% (TM)", Items(hDlg, IDC_FIELDS_AVAILABLE).back());
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("3,1,", (LPCSTR)dialog.m_strOrder);
}

TEST(FieldOrderDialogTest, TheTranslationCatalogueAndAnOrderThatStartsWithAComma)
{
    CFieldOrderDlg dialog;
    dialog.m_bTranslate = TRUE;
    dialog.m_strOrder = ",9,";
    uitest::WhenWindowShows("CSV Export", [&](HWND hDlg) {
        EXPECT_TRUE(Items(hDlg, IDC_FIELDS_SELECTED).empty());
        EXPECT_EQ(9u, Items(hDlg, IDC_FIELDS_AVAILABLE).size());
        EXPECT_EQ("Translated", Items(hDlg, IDC_FIELDS_AVAILABLE).back());
        Click(hDlg, IDC_FIELDS_ADD); // the selected first field
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("1,", (LPCSTR)dialog.m_strOrder);
}

} // namespace
