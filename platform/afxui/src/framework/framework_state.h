// Per-thread state of the framework's window side.
#pragma once

#include "afx/windef.h"

class CMenu;

namespace afxui {

// The message the innermost AfxWndProc is handling (CWnd::Default).
const MSG* CurrentMessage();

// While UpdateData runs, the notifications its changes cause in the
// window's controls are not routed to handlers.
HWND LockoutNotifyWindow();
void SetLockoutNotifyWindow(HWND hWnd);

// The framework's object for a menu handle, made when needed.
CMenu* MenuFromHandle(HMENU hMenu);

} // namespace afxui
