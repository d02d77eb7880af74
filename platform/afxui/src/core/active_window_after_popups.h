// While one of its popups is open (a menu, a completion list), the display
// library ignores the display's changes of the window with the keys, and
// it does not look again when the last popup closes. A window given the
// keys meanwhile (the owner of a dialog that ended with its completion
// list still open) would then stay inactive to the program: no control of
// it has the focus, and the keys typed there pass its accelerators by.
// So once the last popup has closed, the program's active window is the
// one the display gives the keys to again, as soon as that window can
// take them: the owner of a dialog is enabled only after the dialog has
// gone.
#pragma once

namespace afxui {

// Starts the watch, once the application exists; again is harmless.
void FollowDisplayActivationAfterPopups();

} // namespace afxui
