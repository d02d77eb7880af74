// Widgets of destroyed windows. A window may be destroyed from inside one
// of its own event handlers, so its widget is hidden at once and freed only
// when no window procedure is running. Keys the display still gives such a
// window wait for the window that takes the keys next.
#pragma once

class QWidget;

namespace afxui {

void RetireWidget(QWidget* widget);
// Frees the retired widgets when no window procedure is on the stack.
void FreeRetiredWidgets();

} // namespace afxui
