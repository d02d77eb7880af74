// The thread's message queue: posted messages, sent messages, timers and
// the quit message. Windows belong to the thread that made them; waiting
// for a message keeps the display running, and messages posted while the
// display runs a loop of its own (a system dialog) are handled there too.
#pragma once

#include "afxui/winmsg.h"

// PeekMessage
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// Calls the window's procedure at once (from another thread: waits until
// the window's thread has handled it). 0 for a window that does not exist.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues the message for the window's thread; a NULL window posts a
// message to the calling thread. FALSE for a window that does not exist.
BOOL PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam);
// Posted messages first, then WM_QUIT, then WM_TIMER of due timers. Only
// messages for hWnd (and its children) when it is not NULL, and only
// numbers in the filter range when it is not 0, 0. Pending display events
// are handled before looking; PeekMessage never waits.
BOOL PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Waits for a message; 0 for WM_QUIT, -1 for a window that does not exist.
BOOL GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Waits until a message is in the queue.
BOOL WaitMessage();
// For the key being delivered: its characters follow as WM_CHAR (a key a
// PreTranslateMessage took has none). TRUE for key messages.
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessageA(const MSG* lpMsg);
void PostQuitMessage(int nExitCode);
// Numbers from 0xC000 on, one per name for the life of the process.
UINT RegisterWindowMessageA(LPCSTR lpString);
DWORD GetMessageTime();
DWORD GetMessagePos();
// Whether the calling thread is inside a SendMessage from another thread.
BOOL InSendMessage();

// A window timer posts WM_TIMER to the window every uElapse milliseconds
// (no more than one is waiting at a time); the same id again restarts it.
// With a NULL window the result is a new id. With lpTimerFunc the function
// is called instead of the window procedure.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);

#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define PostThreadMessage PostThreadMessageA
#define PeekMessage PeekMessageA
#define GetMessage GetMessageA
#define DispatchMessage DispatchMessageA
#define RegisterWindowMessage RegisterWindowMessageA
