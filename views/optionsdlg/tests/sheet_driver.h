// Acting on the options sheet as a user: choosing a page by its tab,
// typing into and clicking the shown page's controls.
#pragma once

#include "ui_environment.h"

#include "afxui/propsheet.h"

#include <QLineEdit>
#include <QVariant>
#include <QTest>

#include <string>

namespace sheettest {

// Finds controls by their ids and sends real mouse and key events to their Qt widgets, then lets
// pending events run after clicks so that the next check sees the result. Controls of a page are
// looked up in the active page, so ChoosePage must come before any use of them. The sheet must be
// a permanently mapped CPropertySheet, otherwise this returns null.
inline CPropertySheet* Sheet(HWND hSheet)
{
    return dynamic_cast<CPropertySheet*>(CWnd::FromHandlePermanent(hSheet));
}

// A control of the shown page.
inline HWND Item(HWND hSheet, int id)
{
    return ::GetDlgItem(Sheet(hSheet)->GetActivePage()->m_hWnd, id);
}

inline QWidget* Tabs(HWND hSheet)
{
    return uitest::Widget(hSheet)->findChild<QWidget*>("propertySheetTabs");
}

inline QStringList TabTexts(HWND hSheet)
{
    return Tabs(hSheet)->property("tabTexts").toStringList();
}

inline void ChoosePage(HWND hSheet, int index)
{
    QWidget* tabs = Tabs(hSheet);
    // The tab bar publishes its rectangles as a property; the index must be within that list.
    const QRect rect = tabs->property("tabRects").toList().at(index).toRect();
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, rect.center());
    uitest::ProcessEvents();
}

inline void Type(HWND hSheet, int id, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(uitest::Widget(Item(hSheet, id)));
    if (edit == nullptr)
        return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

inline std::string Text(HWND hSheet, int id)
{
    char text[256] = "";
    ::GetWindowTextA(Item(hSheet, id), text, sizeof text);
    return text;
}

inline void Click(HWND hSheet, int id)
{
    QTest::mouseClick(uitest::Widget(Item(hSheet, id)), Qt::LeftButton);
    uitest::ProcessEvents();
}

// OK and Cancel belong to the sheet and not to a page, so the lookup goes to the sheet window
// itself.
inline void Press(HWND hSheet, int id)
{
    QTest::mouseClick(uitest::Widget(::GetDlgItem(hSheet, id)), Qt::LeftButton);
    uitest::ProcessEvents();
}

inline bool Checked(HWND hSheet, int id)
{
    return ::SendMessageA(Item(hSheet, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline bool Enabled(HWND hSheet, int id)
{
    return ::IsWindowEnabled(Item(hSheet, id)) != FALSE;
}

} // namespace sheettest
