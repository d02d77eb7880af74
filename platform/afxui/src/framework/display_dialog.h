// The display's own dialogs (file, folder, font, colour, print) run as the
// system's modal dialogs do: their owner is disabled while one runs, and
// the keys a fast typist types right after the keys that opened it reach
// its focus in the order typed, although the display makes it active only
// a moment after it shows. The display's own modality would drop them:
// they reach the owner, which it blocks for the dialog.
#pragma once

class QDialog;

namespace afxui {

// Runs the dialog until it is done; its result. Keys that reach the
// program's windows from its showing until the display has made it active
// are held, then given to its focus (a completion list shown over its name
// box first): what it selected as it showed, its default name, is there
// and selected by then, so typing replaces it. Keys typed after one that
// ends it or opens a box over it wait for the window that comes next. A
// box over it gives the keys back to it as it closes. Alt with a letter
// that marks nothing types nothing meanwhile.
int RunDisplayDialog(QDialog& dialog);

} // namespace afxui
