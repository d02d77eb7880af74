// What a window handle stands for: the display's widget, the window's class
// and procedure, its place in the window tree and its framework object.
// A handle is the address of its record; records of destroyed windows are
// gone, so every call looks a handle up before using it.
#pragma once

#include "afxui/winwindow.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CWnd;
struct WindowClass;
namespace afxui {
struct DialogState;
}

// One of a window's own scroll bars (WS_HSCROLL / WS_VSCROLL).
struct WindowScrollBar {
    int min = 0;
    int max = 0;
    unsigned page = 0;
    int pos = 0;
    int trackPos = 0;
    bool shown = false;    // takes room from the client area
    bool keepShown = false; // SIF_DISABLENOSCROLL: shown, disabled, when not needed
    QPointer<QWidget> bar; // the display's scroll bar
};

struct HWND__ {
    HWND__();
    ~HWND__();
    HWND__(const HWND__&) = delete;
    HWND__& operator=(const HWND__&) = delete;

    QPointer<QWidget> widget;
    const WindowClass* wndClass = nullptr;
    WNDPROC proc = nullptr;  // the current procedure (subclassing replaces it)
    CWnd* pWnd = nullptr;    // the permanent framework object, if any
    std::unique_ptr<CWnd> tempWnd; // made by CWnd::FromHandle for windows without one
    HWND parent = nullptr;   // child windows
    HWND owner = nullptr;    // top-level windows
    std::vector<HWND> children; // in creation (z) order
    HINSTANCE hInstance = nullptr;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    DWORD threadId = 0;
    LONG_PTR userData = 0;
    std::map<int, LONG_PTR> dialogLongs; // DWLP_MSGRESULT, DWLP_DLGPROC, DWLP_USER
    std::string text;        // window text of windows that do not show it themselves
    HFONT font = nullptr;
    HMENU menu = nullptr;    // menu bar of a top-level window
    QRegion invalid;         // invalidated since the last WM_PAINT (GetUpdateRect)
    QRegion showOnly;        // drawn outside WM_PAINT: to be shown, not painted again
    bool eraseNeeded = true;
    QImage surface;          // what the window has drawn, for windows that draw themselves
    std::unique_ptr<afxui::DialogState> dialog; // dialog windows
    WindowScrollBar scrollBars[2]; // SB_HORZ, SB_VERT
    QPointer<QWidget> focusWhileDisabled; // a top-level window's focus, back when it is enabled
    bool destroying = false;
    bool unicode = false;
};

namespace afxui {

// The record of a live window, else nullptr.
HWND__* Lookup(HWND hWnd);
// The window a widget shows, walking up from child widgets the display
// makes inside a control (a list's viewport, a combo box's editor).
HWND FromWidget(const QWidget* widget);
// Takes a new record into the table; its widget gets the handle attached.
HWND Register(std::unique_ptr<HWND__> record);
// Removes the record from the table and frees it.
void Unregister(HWND hWnd);
// Extra widgets whose input belongs to the window (a viewport, an editor).
void AddInputWidget(HWND hWnd, QWidget* widget);
// Every live top-level window of the calling thread.
std::vector<HWND> TopLevelWindows();
// The top-level window a live window is part of (itself when it is one);
// nullptr for no live window.
HWND TopLevelOf(HWND hWnd);

// The widget of a live window, else nullptr.
inline QWidget* WidgetOf(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    return record != nullptr ? record->widget.data() : nullptr;
}

} // namespace afxui
