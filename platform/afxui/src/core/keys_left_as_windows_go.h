// A window of the program that has the keys and goes (a box answered, a
// dialog ended) leaves them to the program: a window manager may pass them
// to another program's window as it goes (the one that had them before the
// program started), but the user is still at this program, and its next
// window (the next box of its start, its main window) may take them. That
// holds until the user works in the window that has them: its last input
// there is later than the last one the program had.
#pragma once

namespace afxui {

// Starts the watch, once the application exists; again is harmless.
void NoteKeysLeftAsWindowsGo();

// The keys went from a window of the program as it went, and no window of
// it has had them since, nor has the user worked where they are now.
bool KeysLeftByAWindowThatWent();

} // namespace afxui
