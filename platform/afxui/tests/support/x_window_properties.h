// What a window tells the X display's window manager, read back from the
// display: the tests judge the properties a manager acts on.
#pragma once

#include <string>
#include <vector>

class QWidget;

namespace uitest {

// The atoms of a list property of the top-level window, by name and in
// order; empty while unset or outside X.
std::vector<std::string> AtomsOf(const QWidget* window, const char* property);

// Whether the list property holds the atom of that name.
bool HasAtom(const QWidget* window, const char* property, const char* atom);

// The X window that the window is transient for (WM_TRANSIENT_FOR); 0
// where it names none.
unsigned long TransientFor(const QWidget* window);

// The display's root window; 0 outside X.
unsigned long RootWindow();

// The window with the display's input focus, asked of the display now
// (PointerRoot is 1, none 0); 0 outside X.
unsigned long InputFocus();

} // namespace uitest
