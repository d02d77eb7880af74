// What the X display's window manager is told of the program's windows
// beyond what the display library tells it by itself.
#pragma once

class QWidget;

namespace afxui {

// Marks the top-level window as modal to the window it is transient for,
// or no longer so: a manager then never leaves that window active over it.
// Nothing outside X.
void MarkModalForWindowManager(QWidget* top, bool modal);

} // namespace afxui
