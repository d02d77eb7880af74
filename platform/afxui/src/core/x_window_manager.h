// What the X display's window manager is told of the program's windows
// beyond what the display library tells it by itself.
#pragma once

class QWidget;

namespace afxui {

// Marks the top-level window as modal to the window it is transient for,
// or no longer so: a manager then never leaves that window active over it.
// Nothing outside X.
void MarkModalForWindowManager(QWidget* top, bool modal);

// What the user may do to a top-level window through the manager's frame.
struct WindowManagerFunctions {
    bool resize = true;
    bool minimise = true;
    bool maximise = true;
    bool close = true;
};

// Tells the manager the functions the window offers: the display library
// offers sizing to every window, whatever its frame. The frame keeps the
// decorations the display chose for it, less the sizing border and the
// boxes of functions it lacks. Called before the window is first mapped,
// a manager reads it as it takes the window on. Nothing outside X.
void TellWindowManagerFunctions(QWidget* top, const WindowManagerFunctions& functions);

} // namespace afxui
