// Window classes: the built-in controls, the dialog class, the framework's
// own classes and the classes programs register. A class says which widget
// shows its windows and which procedure handles what the window's own
// procedure leaves.
#pragma once

#include "afxui/winwindow.h"

#include <string>

class QWidget;

struct WindowClass {
    std::string name;
    HINSTANCE hInstance = nullptr;
    UINT style = 0;          // CS_*
    WNDPROC proc = nullptr;  // the class procedure
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    LPCSTR menuName = nullptr;
    // Makes the widget of a new window; parent is the parent window's
    // widget for child windows, else nullptr.
    QWidget* (*createWidget)(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent) = nullptr;
    bool builtIn = false;
};

namespace afxui {

// The class by name (case ignored; a number stands for its "#<n>" name);
// programs' classes of hInstance first, then global and built-in ones.
const WindowClass* FindWindowClass(LPCSTR lpszClassName, HINSTANCE hInstance);
// Adds a class; FALSE when the module already has one of that name.
bool AddWindowClass(const WindowClass& wndClass);
bool RemoveWindowClass(LPCSTR lpszClassName, HINSTANCE hInstance);

// The widget of windows whose class draws nothing itself: framework
// windows, dialogs and classes that programs register.
QWidget* CreateWindowWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent);

} // namespace afxui
