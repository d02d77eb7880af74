// The room a window's own scroll bars take from its client area.
#pragma once

#include "afxui/winwindow.h"

#include <QSize>

class QWidget;

namespace afxui {

// The window's size less its visible scroll bars.
QSize ClientSize(HWND hWnd, const QWidget* widget);
// Lays the bars out again after the window was resized.
void RelayoutScrollBars(HWND hWnd);

} // namespace afxui
