// WM_PAINT from the display's paint events.
#pragma once

#include "afx/windef.h"

class QRegion;
class QWidget;

namespace afxui {

// Sends WM_PAINT for the region (BeginPaint hands it over), then shows
// what the window has drawn.
void PaintWindow(HWND hWnd, QWidget* widget, const QRegion& region);

} // namespace afxui
