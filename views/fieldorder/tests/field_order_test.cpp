// The field order dialog: the stored order read back, fields moved by
// double clicks, buttons and dragging, and the new order written as ids;
// the right-to-left warning beside it.
#include "views/fieldorderdlg.h"

#include "../../editordlg/tests/dialog_driver.h"
#include "dialogs_files.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>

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

QListWidget* List(HWND hDlg, int id)
{
    return qobject_cast<QListWidget*>(uitest::DialogItemWidget(hDlg, id));
}

QPoint ItemCentre(HWND hDlg, int id, int index)
{
    QListWidget* list = List(hDlg, id);
    return list->visualItemRect(list->item(index)).center();
}

// Below the last item of a list that does not fill its window.
QPoint BelowItems(HWND hDlg, int id)
{
    QListWidget* list = List(hDlg, id);
    return QPoint(10, list->viewport()->height() - 4);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses on an item, moves the mouse off it with the button down and lets
// go over a point of a list, as the user drags a field.
void Drag(HWND hDlg, int fromId, int index, int toId, QPoint to)
{
    QWidget* from = List(hDlg, fromId)->viewport();
    QWidget* target = List(hDlg, toId)->viewport();
    const QPoint start = ItemCentre(hDlg, fromId, index);
    SendMouse(from, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The drag runs its own loop: the rest of the gesture comes from there.
    QTimer::singleShot(0, [=] {
        SendMouse(target, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        SendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    });
    SendMouse(from, QEvent::MouseMove, start + QPoint(0, 24), Qt::NoButton, Qt::LeftButton);
    uitest::ProcessEvents(10);
}

TEST(FieldOrderDialogTest, FieldsDraggedBetweenAndWithinTheListsLandWhereTheyAreDropped)
{
    CFieldOrderDlg dialog;
    dialog.m_bAnalyse = TRUE;
    dialog.m_strOrder = "3,1,";
    uitest::WhenWindowShows("CSV Export", [&](HWND hDlg) {
        // Onto the first selected field: it goes in before it.
        Drag(hDlg, IDC_FIELDS_AVAILABLE, 0, IDC_FIELDS_SELECTED, ItemCentre(hDlg, IDC_FIELDS_SELECTED, 0));
        EXPECT_EQ((std::vector<std::string>{"Total Words", "Repetitions", "Filename"}),
                  Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ("Untranslated", Items(hDlg, IDC_FIELDS_AVAILABLE).front());
        EXPECT_EQ(12u, Items(hDlg, IDC_FIELDS_AVAILABLE).size());

        // Up within the list: the field leaves its old place and stays selected.
        Drag(hDlg, IDC_FIELDS_SELECTED, 2, IDC_FIELDS_SELECTED, ItemCentre(hDlg, IDC_FIELDS_SELECTED, 0));
        EXPECT_EQ((std::vector<std::string>{"Filename", "Total Words", "Repetitions"}),
                  Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ(0, Selected(hDlg, IDC_FIELDS_SELECTED));

        // Down, below the last field: to the end.
        Drag(hDlg, IDC_FIELDS_SELECTED, 0, IDC_FIELDS_SELECTED, BelowItems(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ((std::vector<std::string>{"Total Words", "Repetitions", "Filename"}),
                  Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ(2, Selected(hDlg, IDC_FIELDS_SELECTED));

        // Back to the available fields.
        Drag(hDlg, IDC_FIELDS_SELECTED, 1, IDC_FIELDS_AVAILABLE, ItemCentre(hDlg, IDC_FIELDS_AVAILABLE, 0));
        EXPECT_EQ((std::vector<std::string>{"Total Words", "Filename"}), Items(hDlg, IDC_FIELDS_SELECTED));
        EXPECT_EQ("Repetitions", Items(hDlg, IDC_FIELDS_AVAILABLE).front());
        uitest::SaveScreenshot(hDlg, "field_order_dragged");

        // A press and release without moving is a click, not a drag.
        const QPoint at = ItemCentre(hDlg, IDC_FIELDS_SELECTED, 1);
        SendMouse(List(hDlg, IDC_FIELDS_SELECTED)->viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton,
                  Qt::LeftButton);
        SendMouse(List(hDlg, IDC_FIELDS_SELECTED)->viewport(), QEvent::MouseButtonRelease, at, Qt::LeftButton,
                  Qt::NoButton);
        uitest::ProcessEvents(10);
        EXPECT_EQ(2u, Items(hDlg, IDC_FIELDS_SELECTED).size());
        EXPECT_EQ(1, Selected(hDlg, IDC_FIELDS_SELECTED));
        Click(hDlg, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_STREQ("2,1,", (LPCSTR)dialog.m_strOrder);
}

TEST(BiDiWarningTest, TheCheckBoxTellsTheCallerNotToWarnAgain)
{
    for (const bool bTick : {false, true}) {
        CBiDiWarning dialog;
        uitest::WhenWindowShows("Warning", [&](HWND hDlg) {
            EXPECT_EQ(BST_UNCHECKED, (int)::SendDlgItemMessageA(hDlg, IDC_BIDI_DONT_SHOW, BM_GETCHECK, 0, 0));
            EXPECT_EQ((LRESULT)::LoadIcon(NULL, IDI_EXCLAMATION),
                      ::SendDlgItemMessageA(hDlg, IDC_BIDI_ICON, STM_GETICON, 0, 0));
            if (bTick) {
                Click(hDlg, IDC_BIDI_DONT_SHOW);
                uitest::SaveScreenshot(hDlg, "bidi_warning");
            }
            Click(hDlg, IDOK);
        });
        ASSERT_EQ(IDOK, dialog.DoModal());
        EXPECT_EQ(bTick ? TRUE : FALSE, dialog.m_bDontShow);
    }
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
