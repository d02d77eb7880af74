// The field manager driven as a user would: right-button menus, label
// edits, the Allow Multiple box, and what reaches the termbase on Close.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTest>

#include <filesystem>
#include <functional>

#include "afxui/commctrls.h"
#include "resource.h"
#include "structure_dialogs_ids.h"
#include "structure_fixture.h"
#include "tbfieldtree.h"
#include "ui_environment.h"

using namespace structure_test;

namespace {

// FromHandlePermanent hands back the object the dialog has already attached to the control and
// makes no temporary one, so the downcast holds only for a real CFieldTreeCtrl. The reference is
// good while the dialog is open, which is why the tests fetch it inside their steps.
CFieldTreeCtrl& TreeOf(HWND hDlg)
{
    return *static_cast<CFieldTreeCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDC_TB_FIELD_TREE)));
}

// "label" for a root item, "label/child" below it; root items and children
// in the order the tree shows them.
std::string Shown(CTreeCtrl& tree)
{
    std::string shown;
    for (HTREEITEM hRoot = tree.GetRootItem(); hRoot != NULL; hRoot = tree.GetNextSiblingItem(hRoot)) {
        shown += std::string(tree.GetItemText(hRoot)) + "|";
        // A root Status with the one child draft gives "Status|Status/draft|". Only two levels are
        // walked, which is all a field with its values needs.
        for (HTREEITEM hChild = tree.GetChildItem(hRoot); hChild != NULL; hChild = tree.GetNextSiblingItem(hChild))
            shown += std::string(tree.GetItemText(hRoot)) + "/" + std::string(tree.GetItemText(hChild)) + "|";
    }
    return shown;
}

// Looks through one level only: the root items, or the children of hParent. The first exact match
// wins and NULL means none, so a value is found only when its field is passed as hParent.
HTREEITEM FindItem(CTreeCtrl& tree, const char* label, HTREEITEM hParent = NULL)
{
    HTREEITEM hItem = hParent == NULL ? tree.GetRootItem() : tree.GetChildItem(hParent);
    for (; hItem != NULL; hItem = tree.GetNextSiblingItem(hItem))
        if (tree.GetItemText(hItem) == label)
            return hItem;
    return NULL;
}

// The dialog with the open menu drawn where it is, saved beside the other screenshots.
void SaveWithMenu(HWND hDlg, QMenu* menu, const char* name)
{
    QWidget* dialog = uitest::Widget(hDlg);
    // The menu is a window of its own and missing from the dialog's picture, so it is grabbed
    // separately and painted in.
    QPixmap shot = dialog->grab();
    QPainter painter(&shot);
    // menu->pos() is in screen coordinates: with the dialog's corner at (100, 50) and the menu at
    // (130, 90), the menu is drawn at (30, 40).
    painter.drawPixmap(menu->pos() - dialog->mapToGlobal(QPoint(0, 0)), menu->grab());
    painter.end();
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "screenshots";
    std::filesystem::create_directories(folder);
    shot.save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
}

// The menu entries in their order, without separators. chosenEnabled stays false both for a
// disabled entry and for one the menu does not have.
struct MenuSeen {
    std::vector<std::string> items;
    bool chosenEnabled = false;
};

// A right click on the item's label (or, without an item, below the last
// one); the pop-up that opens is read and the named item chosen when it is
// enabled (the menu is closed otherwise).
MenuSeen RightClick(CFieldTreeCtrl& tree, HTREEITEM hItem, const char* choose, const char* screenshot = nullptr)
{
    MenuSeen seen;
    // Set up before the clicks, as the menu opens in the course of them. The handler writes to
    // seen by reference, so it must have run before this function returns.
    uitest::WhenDisplayDialogShows("QMenu", [&](QWidget* w) {
        auto* menu = static_cast<QMenu*>(w);
        if (screenshot != nullptr)
            SaveWithMenu(::GetParent(tree.m_hWnd), menu, screenshot);
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            seen.items.push_back(action->text().toStdString());
            if (action->text() == choose)
                wanted = action;
        }
        seen.chosenEnabled = wanted != nullptr && wanted->isEnabled();
        // A disabled entry would not end the menu when clicked, so the menu is closed instead;
        // otherwise it would stay open over the next step.
        if (seen.chosenEnabled)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(wanted).center());
        else
            menu->close();
    });
    CPoint point;
    if (hItem != NULL) {
        // A value below a collapsed field has no rectangle to click on; EnsureVisible expands the
        // parent first, and the pause lets the tree lay itself out before it is measured.
        tree.EnsureVisible(hItem); // its field opened, as a user would
        Pause();
        CRect label;
        // TRUE asks for the rectangle of the text alone, so the centre lies on the label and not
        // somewhere along the line.
        tree.GetItemRect(hItem, &label, TRUE);
        point = label.CenterPoint();
    } else {
        CRect client;
        tree.GetClientRect(&client);
        // Four pixels above the lower edge is empty space only while the items do not fill the
        // tree; with more fields this point would land on an item and open the other menu.
        point = CPoint(client.left + 20, client.bottom - 4);
    }
    tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(point.x, point.y));
    tree.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    Pause();
    return seen;
}

// Types into the open label edit and ends it with Enter (or Escape).
void TypeLabel(CFieldTreeCtrl& tree, const char* text, Qt::Key end = Qt::Key_Return)
{
    // There is an edit control only while a label is being edited. The assertion leaves just this
    // helper, so the calling test goes on after the failure.
    CEdit* pEdit = tree.GetEditControl();
    ASSERT_NE(pEdit, nullptr);
    QWidget* editor = uitest::Widget(pEdit->m_hWnd);
    // Selecting everything first makes the typed text replace the old label instead of being added
    // to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    // Typing an empty string sends no key at all, so the selected text is removed with Delete.
    if (*text != '\0')
        QTest::keyClicks(editor, text);
    else
        QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, end);
    Pause();
}

// The steps run while the command is still being handled: the handler is set up first, SendMessage
// opens the dialog, and the IDOK after the steps ends it. On return the changes have been written
// and can be queried.
void RunFieldManager(CMainFrame* pFrame, std::function<void(HWND)> steps)
{
    bool shown = false;
    uitest::WhenWindowShows("Define Structure", [&](HWND hDlg) {
        shown = true;
        Pause();
        steps(hDlg);
        ::SendMessage(hDlg, WM_COMMAND, IDOK, 0);
    });
    pFrame->SendMessage(WM_COMMAND, ID_TB_FIELD_MANAGER, 0);
    // If the dialog never opened, none of the expectations in steps would run and the test would
    // pass without this check.
    EXPECT_TRUE(shown);
}

class FieldManager : public MainWindow {};

TEST_F(FieldManager, NewFieldsAndValuesAreNamedInTheirLabelsAndWrittenOnClose)
{
    RunFieldManager(m_pFrame, [&](HWND hDlg) {
        CFieldTreeCtrl& tree = TreeOf(hDlg);
        // Note has no values and Status has two. The labels show the stored text as it is, so the
        // entity in R&amp;D stays, while the filter dialog lists the same value as R&D.
        EXPECT_EQ(Shown(tree), "Note|Status|Status/approved|Status/R&amp;D|");

        MenuSeen fields = RightClick(tree, NULL, "Add Text Field");
        EXPECT_EQ(fields.items, (std::vector<std::string>{"Add Text Field", "Add Attributes Field"}));
        TypeLabel(tree, "Context");

        // A new pick-list field starts with several values allowed, and only
        // a new one may change that.
        RightClick(tree, NULL, "Add Attributes Field");
        TypeLabel(tree, "Domain");
        tree.SelectItem(FindItem(tree, "Domain"));
        EXPECT_TRUE(Enabled(hDlg, IDC_TB_ALLOW_MULTIPLE));
        EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_TB_ALLOW_MULTIPLE), BST_CHECKED);
        ::CheckDlgButton(hDlg, IDC_TB_ALLOW_MULTIPLE, BST_UNCHECKED);
        // CheckDlgButton changes only the mark and notifies nobody; the click message is what
        // tells the dialog about the new state.
        Click(hDlg, IDC_TB_ALLOW_MULTIPLE);
        tree.SelectItem(FindItem(tree, "Status"));
        EXPECT_FALSE(Enabled(hDlg, IDC_TB_ALLOW_MULTIPLE));
        tree.SelectItem(FindItem(tree, "Note"));
        EXPECT_FALSE(Enabled(hDlg, IDC_TB_ALLOW_MULTIPLE));

        // A new pick-list field offers both entries. A new value also opens its label edit, so
        // TypeLabel can follow at once.
        MenuSeen item = RightClick(tree, FindItem(tree, "Domain"), "Add Attribute", "field_manager_item_menu");
        EXPECT_EQ(item.items, (std::vector<std::string>{"Add Attribute", "Delete Field"}));
        TypeLabel(tree, "legal");
        RightClick(tree, FindItem(tree, "Status"), "Add Attribute");
        TypeLabel(tree, "draft");

        // Left empty or cancelled, a new field or value goes again.
        RightClick(tree, NULL, "Add Text Field");
        TypeLabel(tree, "", Qt::Key_Return);
        RightClick(tree, FindItem(tree, "Status"), "Add Attribute");
        TypeLabel(tree, "gone", Qt::Key_Escape);
        // New items come in sorted by their empty labels: first, where they stay.
        EXPECT_EQ(Shown(tree), "Domain|Domain/legal|Context|Note|Status|Status/draft|Status/approved|Status/R&amp;D|");
        uitest::SaveScreenshot(hDlg, "field_manager_dialog");
    });
    EXPECT_TRUE(Messages().empty());
    // IDs follow the order of creation and not that of the tree: Context becomes 3 and Domain 4,
    // although Domain is shown first. The abandoned field leaves no row.
    EXPECT_EQ(Rows("SELECT FieldName FROM GDFields ORDER BY FieldID"), "Note;Status;Context;Domain;");
    EXPECT_EQ(Rows("SELECT FieldType FROM GDFields WHERE FieldName = 'Domain'"), "1;");
    EXPECT_EQ(Rows("SELECT AllowMultiple FROM GDFields WHERE FieldName = 'Domain'"), "0;");
    // Field 2 is Status. Its new value draft stands first in the tree but last here, as it has the
    // highest ValueID.
    EXPECT_EQ(Rows("SELECT AttributeValue FROM GDAttributes WHERE FieldID = 2 ORDER BY ValueID"),
              "approved;R&amp;D;draft;");
    EXPECT_EQ(Rows("SELECT AttributeValue FROM GDAttributes WHERE FieldID = 4"), "legal;");
}

TEST_F(FieldManager, StoredFieldsCanBeRenamedButNotDeletedAndNewOnesCan)
{
    RunFieldManager(m_pFrame, [&](HWND hDlg) {
        CFieldTreeCtrl& tree = TreeOf(hDlg);
        MenuSeen stored = RightClick(tree, FindItem(tree, "Note"), "Delete Field");
        // A text field has no values, so its menu lacks Add Attribute. Delete Field is listed for
        // a stored field too, but disabled.
        EXPECT_EQ(stored.items, std::vector<std::string>{"Delete Field"});
        EXPECT_FALSE(stored.chosenEnabled);
        EXPECT_FALSE(RightClick(tree, FindItem(tree, "Status"), "Delete Field").chosenEnabled);

        // A double click edits the label; an empty name brings the old one back.
        HTREEITEM hNote = FindItem(tree, "Note");
        CRect label;
        tree.GetItemRect(hNote, &label, TRUE);
        QWidget* viewport = static_cast<QAbstractScrollArea*>(uitest::Widget(tree.m_hWnd))->viewport();
        // The item's rectangle counts from the corner of the tree window, while the mouse events
        // go to the viewport inside it, so the viewport's offset is taken off.
        const QPoint at = QPoint(label.CenterPoint().x, label.CenterPoint().y) - viewport->geometry().topLeft();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        Pause();
        TypeLabel(tree, "");
        EXPECT_EQ(Shown(tree).substr(0, 5), "Note|");
        tree.EditLabel(FindItem(tree, "Note"));
        TypeLabel(tree, "A remark that is longer than thirty-two characters");
        // The label is cut at 32 characters: "A remark that is longer than " takes 29 and leaves
        // room for "thi".
        EXPECT_NE(FindItem(tree, "A remark that is longer than thi"), nullptr);

        RightClick(tree, NULL, "Add Attributes Field");
        TypeLabel(tree, "Temporary");
        RightClick(tree, FindItem(tree, "Temporary"), "Add Attribute");
        TypeLabel(tree, "value");
        // A field that was never stored goes together with its value and without a question; the
        // only message expected at the end is the one about the long name.
        EXPECT_TRUE(RightClick(tree, FindItem(tree, "Temporary"), "Delete Field").chosenEnabled);
        RightClick(tree, NULL, "Add Text Field");
        TypeLabel(tree, "Scratch");
        EXPECT_TRUE(RightClick(tree, FindItem(tree, "Scratch"), "Delete Field").chosenEnabled);
        EXPECT_EQ(Shown(tree), "A remark that is longer than thi|Status|Status/approved|Status/R&amp;D|");
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{"Field name is too long. Maximum limit is 32 characters (trucating)"});
    EXPECT_EQ(Rows("SELECT FieldName FROM GDFields ORDER BY FieldID"), "A remark that is longer than thi;Status;");
    // Just the two values of Status: the one added below Temporary went with its field and never
    // reached the table.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDAttributes"), "2;");
}

TEST_F(FieldManager, DeletingAStoredValueRemovesItsUsesAtOnceAndItsRowOnClose)
{
    RunFieldManager(m_pFrame, [&](HWND hDlg) {
        CFieldTreeCtrl& tree = TreeOf(hDlg);
        HTREEITEM hStatus = FindItem(tree, "Status");
        // The answer must be waiting before the right click, since the question comes up while the
        // menu entry is being handled.
        m_boxes.QueueAnswer(IDNO);
        EXPECT_EQ(RightClick(tree, FindItem(tree, "approved", hStatus), "Delete Attribute").items,
                  std::vector<std::string>{"Delete Attribute"});
        // After No the value is still in the tree and its use is still in the table.
        EXPECT_NE(FindItem(tree, "approved", hStatus), nullptr);
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDAttributeValues WHERE ValueID = 1"), "1;");

        m_boxes.QueueAnswer(IDYES);
        RightClick(tree, FindItem(tree, "approved", hStatus), "Delete Attribute");
        EXPECT_EQ(FindItem(tree, "approved", hStatus), nullptr);
        // The uses are gone while the dialog is still open, but the value's own row stays until
        // Close; the queries after the dialog find it gone too.
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDAttributeValues WHERE ValueID = 1"), "0;");
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM GDAttributes WHERE ValueID = 1"), "1;");

        // Neither Escape nor Cancel leaves the dialog; Enter in a label ends the label only.
        ::SendMessage(hDlg, WM_COMMAND, IDCANCEL, 0);
        // Escape goes to the control with the focus, so the tree gets it first; no label is being
        // edited at this point.
        tree.SetFocus();
        uitest::PressKey(tree.m_hWnd, Qt::Key_Escape);
        tree.EditLabel(FindItem(tree, "Note"));
        TypeLabel(tree, "Comment");
        Pause();
        EXPECT_TRUE(::IsWindowVisible(hDlg));
    });
    // Both attempts ask the same question, once answered No and once Yes. The size is asserted
    // because the next line indexes the list.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], "This attribute is already saved in the database. Delete attribute from all database entries?");
    EXPECT_EQ(Rows("SELECT AttributeValue FROM GDAttributes"), "R&amp;D;");
    EXPECT_EQ(Rows("SELECT ValueID FROM GDAttributeValues"), "2;");
    EXPECT_EQ(Rows("SELECT FieldName FROM GDFields ORDER BY FieldID"), "Comment;Status;");
}

} // namespace
