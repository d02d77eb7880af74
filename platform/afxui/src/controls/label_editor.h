// The edit control a tree or list view puts over an item's label while
// the user renames it: Enter or leaving it ends the edit, Escape cancels.
#pragma once

#include "afxui/winwindow.h"

#include <QRect>
#include <QString>

#include <functional>

namespace afxui {

// Called once when the edit ends; text is the typed text, or null when
// the edit was cancelled.
using LabelEditDone = std::function<void(const char* text)>;

// Opens an edit control (a child of owner, over rect, holding text) with
// the focus; its handle, or nullptr when it could not be made.
HWND StartLabelEdit(HWND owner, const QRect& rect, const QString& text, LabelEditDone done);
// Ends the edit of owner's label editor, if one is open.
void EndLabelEdit(HWND edit, bool cancel);

} // namespace afxui
