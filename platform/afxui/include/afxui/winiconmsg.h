// WM_SETICON and WM_GETICON: which of a window's two icons (wParam); the
// large one is what the display shows for the window.
#pragma once

#define ICON_SMALL 0
#define ICON_BIG 1
