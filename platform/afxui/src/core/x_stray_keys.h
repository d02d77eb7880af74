// Keys the display gives to no window of the program that lives, where on
// the system the program stands in for they wait in the program's queue:
// - a key typed to a window of the program that has gone by the time the
//   program reads it (a dialog ended by the key before, or a completion
//   list that held the keyboard as it closed);
// - a key typed while the keys are with the root window, as they are on a
//   display without a window manager from the moment the program's window
//   that had them goes until the program gives them to its next window;
//   only where that window left them there as it went: where another
//   program put them there, or its own window went (also one that a
//   window of the program had lost them to before it hid), they are
//   nobody's.
// Each such key joins the program's keys as typed, and so the queue of
// keys typed ahead takes it to the window that has the keys at its turn.
#pragma once

namespace afxui {

// Starts catching such keys, once the application exists; again is
// harmless. Nothing outside X.
void CatchStrayKeys();

} // namespace afxui
