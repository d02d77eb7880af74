// Windows of the program that can no longer take the keys the display
// gives them: one destroyed since the keys were typed (typed at once with
// the key that ended it), or the one that stands in for the program's
// keys that reached no window of it. Such keys are still the program's:
// they wait in the queue of keys typed ahead for the window that takes
// the keys next, in the order typed, and none is a shortcut on the way.
#pragma once

class QWindow;

namespace afxui {

void PassKeysToNextWindow(QWindow* window);

} // namespace afxui
