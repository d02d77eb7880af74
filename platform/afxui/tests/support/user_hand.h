// A user's hand on a real display: clicks, drags and keys reach the
// windows through the X test extension (x_input.py), as a user's do.
#pragma once

#include <QGuiApplication>

#include <cstdlib>
#include <string>

namespace uitest {

// A real display, with other programs and a pointer on it; the offscreen
// one has neither.
inline bool OnARealDisplay()
{
    return QGuiApplication::platformName() == "xcb";
}

// What a user's hand does on the display: "click <x> <y>", "type <letters>"
// and the other actions x_input.py names.
inline bool UserDoes(const std::string& action)
{
    return std::system(("python3 '" K63_X_INPUT "' " + action).c_str()) == 0;
}

} // namespace uitest
