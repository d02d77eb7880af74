// A window the program hides and shows again at once (a dialog ended and
// opened again) may reach a window manager while it is still letting the
// window go: the manager lets it go and drops the request to take it in
// again. The window stays off the screen while the program holds it shown.
// Once the manager has answered, such a window is put on the screen again,
// taking the keys only while the program still wants them there.
#pragma once

namespace afxui {

// Starts the watch, once the application exists; again is harmless.
// Nothing outside X.
void KeepShownWindowsOnTheScreen();

} // namespace afxui
