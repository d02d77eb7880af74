// Icons: made from a colour bitmap and a mask, asked for their size and
// hot spot, drawn normally or in the disabled look, and destroyed.
#pragma once

#include "afxui/wingdi.h"
#include "afxui/winwindow.h"

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot; // an icon's hot spot is its centre
    DWORD yHotspot;
    HBITMAP hbmMask; // white where the icon is transparent
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

HICON CreateIconIndirect(PICONINFO piconinfo);
// The bitmaps handed back are copies the caller deletes.
BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo);
BOOL DestroyIcon(HICON hIcon);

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
