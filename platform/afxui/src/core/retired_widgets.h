// Widgets of destroyed windows. A window may be destroyed from inside one
// of its own event handlers, so its widget is hidden at once and freed only
// when no window procedure is running.
#pragma once

class QWidget;

namespace afxui {

void RetireWidget(QWidget* widget);
// Frees the retired widgets when no window procedure is on the stack.
void FreeRetiredWidgets();

} // namespace afxui
