// What a dialog window keeps besides a window's record: its procedure, the
// font and base units its template gave, the default button, the control
// that had the focus, and how it ended.
#pragma once

#include "afxui/windialog.h"

#include <QSize>

namespace afxui {

struct DialogState {
    DLGPROC proc = nullptr;
    LPARAM initParam = 0;
    HFONT font = nullptr;
    bool ownsFont = false;
    QSize baseUnits{6, 13};
    WORD defId = 0;
    HWND lastFocus = nullptr;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
};

// The dialog state of a window, else nullptr.
DialogState* DialogOf(HWND hWnd);

// Base units of a font: its average width over the letters, its height.
QSize BaseUnitsOf(HFONT font);

// The dialog a modal DialogBox loop runs for, when the window is in it.
HWND RunningDialogBoxFor(HWND hWnd);

} // namespace afxui
