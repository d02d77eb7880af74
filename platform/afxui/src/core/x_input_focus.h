// The keys on an X display, asked of the display itself: who holds them,
// and whether a request for them was refused. Outside X every answer is
// "not known", and callers go on as the display's events tell them.
#pragma once

#include <sys/types.h>

class QWidget;

namespace afxui {

// Gives the top-level window the input focus, dated when the display gets
// the request, so that a later change by another program does not make
// the display refuse it. Only on an X display without a window manager:
// where one runs, it decides. False where nothing was asked.
bool TakeInputFocusWithoutWindowManager(QWidget* top);

// The display has had the program's request to make the top-level window
// active and did not: the focus is elsewhere (no window manager), or the
// manager marked the window as wanting attention instead. False while the
// request may still be on its way (the window is not on the screen yet),
// or where this cannot be known.
bool DisplayRefusedActivation(QWidget* top);

// A window manager runs and names no window active: it took the
// activation from the window that had it and gave it to none (as one does
// when the user turns to a window whose modal window it minimised). False
// without a manager, while it names a window, and outside X.
bool ManagerMadeNoWindowActive();

// The window manager shows the top-level window minimised, which the
// program may not have heard yet. False outside X.
bool ManagerShowsMinimised(QWidget* top);

// Nobody has the keys (no window, the pointer's root, the root window, or
// a window of the window manager's own holding no program's window, such
// as the frame of a window that went), or the window that has them (or
// that the manager's window holds) belongs to the process pid or has gone
// with it: the program may take them. False while another program's
// window has them, and while a window manager names another program's
// window active: it chose that window for the user's click, and hands the
// keys on a moment later, after a request of the program's made meanwhile. Outside X (the offscreen display) no other program
// shows windows: true.
bool KeysAreFreeOrLeftByProcess(pid_t pid);

// Nobody has the keys, or a window of this program has them: a window of
// it that closes may pass them on within the program. False while another
// program has them: the user went on to it, and they stay there.
bool KeysAreFreeOrThisProgramsOwn();

// The display's time of the user's last key or click that the program
// heard; 0 where none, or outside X.
unsigned int LastUserInputTime();

// The window that has the keys (another program's) says the user gave it
// input later than that time (its _NET_WM_USER_TIME). False where it says
// nothing of it, where the program's own window has them, and outside X.
bool UserWorkedWhereTheKeysAreSince(unsigned int time);

// The display dates the program's requests for the keys by the last event
// the program heard of, and turns down (or has the window manager's own
// change turned down) a request dated before the keys last moved, which
// the manager may have done a moment ago. While nobody else has the keys,
// the program's next requests are dated now.
void DateActivationRequestsNow();

} // namespace afxui
