// Where the framework hears of windows coming and going.
#pragma once

#include "afx/windef.h"

namespace afxui {

// Right after the window exists, before WM_NCCREATE: a CWnd waiting in
// CWnd::CreateEx (or CDialog::Create) is attached to it here.
void NotifyWindowCreated(HWND hWnd);
// After WM_NCDESTROY: framework objects still naming the window let it go.
void NotifyWindowDestroyed(HWND hWnd);

} // namespace afxui
