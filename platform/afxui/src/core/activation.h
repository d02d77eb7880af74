// The windows the program asked to be active, the latest last. No window
// manager may be there to choose who gets the keys when a window closes:
// a window that the program made active after the closing one, and that is
// still shown, keeps them; else they go where the closing window came from.
// Giving them back so is no request of the program's: it is not noted.
#pragma once

#include <cstdint>

class QWidget;

namespace afxui {

// Asks the display to make the window active, and notes the request.
void ActivateWindow(QWidget* window);
// Gives the keys back to a window as another one closes, unnoted.
void ReturnActivation(QWidget* window);
// The same once another program that had the keys has gone. The X display
// refuses a request dated before the last change of the keys' owner, and
// this program dates its requests by the last input it heard of: after a
// click into the other program, that is too early. With no window manager
// there, the focus is taken at the display's own time too.
void ReturnActivationFromOtherProgram(QWidget* window);
// Counts the requests: a later one has a greater count.
std::uint64_t ActivationCount();
// The window whose request came last, while it is still shown and
// enabled, unless it is closing (a window being hidden or destroyed counts
// as not shown); nullptr else. With a count, only a request made after it counts.
QWidget* LastActivatedShown(const QWidget* closing, std::uint64_t after = 0);

} // namespace afxui
