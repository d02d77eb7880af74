// Plugs the window library into the core's thread (AfxSetWindowLayer).
#pragma once

namespace afxui {

// Called whenever the queue or the display is first used on a thread.
void EnsureWindowLayer();

} // namespace afxui
