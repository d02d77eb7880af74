// Icons: the system's stock icons loaded by their ids, icons made from a
// colour bitmap and a mask, asked for their size and hot spot, drawn
// normally or in the disabled look, shown by static controls
// (STM_SETICON) and destroyed.
#pragma once

#include "afxui/wingdi.h"
#include "afxui/winwindow.h"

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

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot; // an icon's hot spot is its centre
    DWORD yHotspot;
    HBITMAP hbmMask; // white where the icon is transparent
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

// With no instance, the stock icon of that id; else the module's icon
// resource of that name (an ".ico" file in the resource script). Both are
// shared and never destroyed; NULL when there is none.
HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName);
#define LoadIcon LoadIconA
HICON CreateIconIndirect(PICONINFO piconinfo);
// The bitmaps handed back are copies the caller deletes.
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
// Stock icons stay; TRUE for them too.
BOOL DestroyIcon(HICON hIcon);

// Draws the icon at its own size with its top left at x, y.
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
// DrawIconEx flags.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
// cxWidth, cyWidth 0: the icon's own size.
BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
    HBRUSH hbrFlickerFreeDraw, UINT diFlags);

// DrawState: only icons (DST_ICON, lData the icon), normal or disabled.
#define DST_ICON 0x0003
#define DSS_NORMAL 0x0000
#define DSS_DISABLED 0x0020
BOOL DrawStateA(
    HDC hdc, HBRUSH hbrFore, void* qfnCallBack, LPARAM lData, WPARAM wData, int x, int y, int cx, int cy, UINT uFlags);
#define DrawState DrawStateA
