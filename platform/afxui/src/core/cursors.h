// What a cursor handle stands for, and the hooks the input bridge and the
// framework's wait cursor use.
#pragma once

#include "afxui/wincursor.h"

#include <QCursor>

class QWidget;

struct HCURSOR__ {
    QCursor cursor;
};

namespace afxui {

// The widget the mouse is over: SetCursor shows its cursor there.
void NoteCursorWidget(QWidget* widget);
// Asks the window under the mouse for its cursor (WM_SETCURSOR) before the
// mouse message reaches it.
void AskWindowForCursor(HWND hWnd, QWidget* widget, UINT mouseMessage);
// The class cursor of the window, for the default answer to WM_SETCURSOR.
void SetClassCursor(HWND hWnd, UINT hitTest);
// The framework's wait cursor: 1 begins one, -1 ends one, 0 shows it again
// after something changed the cursor.
void WaitCursor(int nCode);

} // namespace afxui
