// Icons: the system's stock icons, loaded by their ids, shown by static
// controls (STM_SETICON) and drawn into a device context.
#pragma once

#include "afxui/winwindow.h"
#include "afxui/wingdi.h"

#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK

#define IMAGE_BITMAP 0
#define IMAGE_ICON 1

// With no instance, the stock icon of that id (shared, never destroyed);
// programs of this system carry no icon resources, so any other name
// gives NULL.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
#define LoadIcon LoadIconA
// Stock icons are left alone; TRUE either way.
BOOL DestroyIcon(HICON hIcon);
// Draws the icon at its standard size (32 by 32) with its top left at x, y.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
