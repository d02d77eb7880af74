// WM_SETICON and WM_GETICON for the default window procedure.
#pragma once

#include "afxui/winicon.h"
#include "afxui/winiconmsg.h"

namespace afxui {

// The icon set before.
LRESULT SetWindowIcon(HWND hWnd, WPARAM which, HICON hIcon);
LRESULT GetWindowIcon(HWND hWnd, WPARAM which);

} // namespace afxui
