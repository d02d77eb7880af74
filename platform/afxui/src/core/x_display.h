// The X display's connection and the little the layer asks of it
// directly: atoms and the replies to free.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

class QAbstractNativeEventFilter;

namespace afxui::x {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Installs a filter of the display's events, made by `make`, once for the
// application that runs; again is harmless. Nothing outside X.
using MakeFilter = QAbstractNativeEventFilter* (*)(xcb_connection_t* connection);
void InstallOncePerApplication(MakeFilter make);

// The display library's connection; nullptr outside X.
xcb_connection_t* Connection();
xcb_window_t Root(xcb_connection_t* connection);
// The atom of that name; XCB_ATOM_NONE where none exists yet and
// onlyIfExists asks for no new one.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = true);

// A property's value; nullptr where the window has gone (an answer the
// program asked for, not an error for the display library to report).
// type XCB_ATOM_ANY takes the value whatever its type.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, uint32_t length = 1);
// The first 32-bit value; none where the property is missing or shorter.
std::optional<uint32_t> FirstValue(const xcb_get_property_reply_t* property);
// The property, a list of atoms, holds that one.
bool HasAtom(const xcb_get_property_reply_t* property, xcb_atom_t atom);

// The window manager's check window; XCB_WINDOW_NONE where none runs.
xcb_window_t WindowManagerCheck(xcb_connection_t* connection);
// A window manager runs and says it supports the desktop convention of
// that name (_NET_ACTIVE_WINDOW).
bool ManagerSupports(xcb_connection_t* connection, const char* name);

} // namespace afxui::x
