// The one place where the program asks the display for the keys. It asks
// only while the keys are its own or nobody's (or, as it starts, before it
// has had them at all): a window shown, given back or brought forward while
// the user works in another program is shown without taking them, and the
// user finds it on coming back. A click of the user's into one of its
// windows is the user's turn to the program, and may always be answered.
//
// The windows the program asked to be active, the latest last. No window
// manager may be there to choose who gets the keys when a window closes:
// a window that the program made active after the closing one, and that is
// still shown, keeps them; else they go where the closing window came from.
// Giving them back so is no request of the program's: it is not noted.
//
// The display makes a window active a moment after it is asked to; keys
// typed meanwhile (a fast typist's number after the key that opened a
// dialog) reach the window it still calls active. As the system does,
// they go to the window the program made active instead, until the display
// answers the request: by making that window or another one active, by the
// keys leaving the program, or by refusing it. They take their turn in the
// program's one queue of keys typed ahead (keys_typed_ahead.h).
#pragma once

#include <cstdint>
#include <sys/types.h>

class QWidget;

namespace afxui {

// The keys are the program's own or nobody's, or it has not had them yet:
// it may ask for them.
bool MayTakeKeys();
// Readies a top-level window about to show: where it is to take the keys
// and may, true; else it is shown without asking a window manager for the
// activation (a user time of 0), and false.
bool ShowTakesKeys(QWidget* top, bool wanted);

// Asks the display to make the window active, and notes the request.
void ActivateWindow(QWidget* window);
// Gives the keys back to a window as another one closes, unnoted.
void ReturnActivation(QWidget* window);
// Only asks the display to make the window active, once the window is on
// the screen, for a caller that holds the keys typed meanwhile itself.
void AskDisplayToActivate(QWidget* window);
// The user clicked into a window that a modal window keeps from them: the
// modal window is made active, the keys taken at the display's own time
// where no window manager runs.
void ActivateForUser(QWidget* window);
// The same once another program, started from this one, has ended: only
// where nobody has the keys now or that program's window had them, never
// from a window of a third program the user went on to. The X display
// refuses a request dated before the last change of the keys' owner, and
// this program dates its requests by the last input it heard of: after a
// click into the other program, that is too early. With no window manager
// there, the focus is taken at the display's own time too.
void ReturnActivationFromEndedProgram(QWidget* window, pid_t pid);
// A dialog made hidden that gave one of its controls the focus as it was
// made takes the keys as a window made active does; it is made active
// when it shows.
void TakeKeys(QWidget* window);
// A window that hides gives up the keys it was to get.
void ReleaseKeys(const QWidget* window);
// Counts the requests: a later one has a greater count.
std::uint64_t ActivationCount();
// The window whose request came last, while it is still shown and
// enabled, unless it is closing (a window being hidden or destroyed counts
// as not shown); nullptr else. With a count, only a request made after it counts.
QWidget* LastActivatedShown(const QWidget* closing, std::uint64_t after = 0);

// A request of the program's still waits for the display's answer.
bool KeysAwaited();
// A key the display gave a widget: one reaching the window the program
// asked for shows that the display has caught up.
void NoteKeyArrived(const QWidget* receiver);
// The window the program asked to be active, while the display has neither
// made it active nor refused it; nullptr else. With a count, only a request
// made after it counts.
QWidget* WindowAwaitingKeys(std::uint64_t after = 0);
// A mouse press in a window: the user chose where to work, and keys typed
// after it go where the display sends them.
void NoteWindowPressed(const QWidget* window);

} // namespace afxui
