// The display's input events as window messages. Keys, characters, mouse
// buttons, wheel and focus reach the window as the message loop would hand
// them over: the thread's PreTranslateMessage first, then the window
// procedure. A standard control's own behaviour (typing into an edit,
// opening a combo box) runs only when its procedure leaves the message to
// the default handling, so a subclass that takes a key keeps it.
#pragma once

#include "afxui/winmsg.h"

class QWidget;

namespace afxui {

// Starts translating the input of a window's widget, and of the widgets
// the display makes inside it, into messages.
void WatchInput(HWND hWnd, QWidget* widget);
// Called by a standard control's procedure: the input message being
// delivered goes on to the display's own widget.
void PassInputToDisplay();
// TranslateMessage of the key being delivered: its characters follow as WM_CHAR.
void NoteTranslated(const MSG* pMsg);

// State of the keys and buttons as of the last input (GetKeyState).
SHORT KeyState(int nVirtKey);
// Time and screen position of the last message taken or delivered.
DWORD LastMessageTime();
POINT LastMessagePos();
void NoteMessageTaken(MSG* pMsg);

// The window that has the keyboard focus as the framework last told it.
HWND FocusWindow();

} // namespace afxui
