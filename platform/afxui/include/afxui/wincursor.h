// Mouse cursors: the stock cursors and cursor resources, the cursor a
// window sets for the mouse over it (SetCursor, usually while answering
// WM_SETCURSOR), hiding the cursor, and the wait cursor of long operations.
#pragma once

#include "afxui/winwindow.h"

#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZE MAKEINTRESOURCEA(32640)
#define IDC_ICON MAKEINTRESOURCEA(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)
#define IDC_HELP MAKEINTRESOURCEA(32651)

// Hit-test codes: the low word of WM_SETCURSOR's lParam (the high word is
// the mouse message that caused it).
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// With no instance, the stock cursor of that id; else the module's cursor
// resource of that name (a ".cur" file in the resource script). Both are
// shared and never destroyed; NULL when there is none.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
#define LoadCursor LoadCursorA
// Shows the cursor over the window the mouse is in (NULL: no cursor
// there); the cursor set before.
HCURSOR SetCursor(HCURSOR hCursor);
// The cursor last set (the wait cursor while one is on).
HCURSOR GetCursor();
// Counts shows against hides; the cursor is hidden while the count is
// below 0. The new count.
int ShowCursor(BOOL bShow);
// Loaded cursors are shared: TRUE, and nothing is freed.
BOOL DestroyCursor(HCURSOR hCursor);

#ifdef __cplusplus
// The wait cursor for the life of the object (through the application's
// BeginWaitCursor and EndWaitCursor, so they nest).
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
#endif
