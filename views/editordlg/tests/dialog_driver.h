// Acting on a dialog as a user: typing into fields, clicking buttons.
#pragma once

#include "ui_environment.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

namespace dialogtest {

inline void Type(HWND hDlg, int id, const char* text)
{
    auto* edit = qobject_cast<QLineEdit*>(uitest::DialogItemWidget(hDlg, id));
    if (edit == nullptr)
        return;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

inline void Click(HWND hDlg, int id)
{
    QTest::mouseClick(uitest::DialogItemWidget(hDlg, id), Qt::LeftButton);
}

inline bool Enabled(HWND hDlg, int id)
{
    return IsWindowEnabled(GetDlgItem(hDlg, id)) != FALSE;
}

} // namespace dialogtest
