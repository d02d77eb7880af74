// The keys on an X display with no window manager, where nobody but the
// programs themselves moves them.
#pragma once

class QWidget;

namespace afxui {

// Gives the top-level window the input focus, dated when the display gets
// the request, so that a later change by another program does not make
// the display refuse it. Only on an X display without a window manager:
// where one runs, it decides. False where nothing was asked.
bool TakeInputFocusWithoutWindowManager(QWidget* top);

} // namespace afxui
