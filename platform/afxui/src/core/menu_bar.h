// The menu bar of a top-level window: the display's bar across the top of
// the window, its popups filled when they open, after the window has set
// their items' states (WM_INITMENUPOPUP).
#pragma once

#include "afxui/winwindow.h"

class QMenu;
class QWidget;

namespace afxui {

// Builds the bar from the window's menu again (none: the bar goes).
void ShowMenuBar(HWND hWnd);
// Lays the bar across the top of the window; returns its height (0: no bar).
int PlaceMenuBar(HWND hWnd);
// The display's bar of the window, for tests acting as a user.
QWidget* MenuBarWidget(HWND hWnd);

void FillQMenu(QMenu* menu, HMENU hMenu);

} // namespace afxui
