// A window the program hides right after showing it (a dialog ended by a
// key typed at once after the one that opened it) may still be on its way
// to the screen: the window manager has not taken it in yet. The display
// library then asks the manager to withdraw a window the manager does not
// know yet, and some managers drop that request and put the window on the
// screen all the same: shown, hidden to the program, and given the keys.
// When the display puts a hidden window on the screen so, the request is
// made again, now for a window the manager knows.
#pragma once

namespace afxui {

// Starts the watch, once the application exists; again is harmless.
// Nothing outside X.
void KeepHiddenWindowsOffTheScreen();

} // namespace afxui
