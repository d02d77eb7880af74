// Where a window meets the display's widget, for tests that drive windows
// as a user would and for the few places that need the display itself.
#pragma once

#include "afx/windef.h"

class QWidget;

QWidget* AfxWidgetFromHandle(HWND hWnd);
HWND AfxHandleFromWidget(const QWidget* widget);
