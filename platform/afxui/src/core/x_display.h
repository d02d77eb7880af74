// The X display's connection and the little the layer asks of it
// directly: atoms and the replies to free.
#pragma once

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace afxui::x {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The display library's connection; nullptr outside X.
xcb_connection_t* Connection();
xcb_window_t Root(xcb_connection_t* connection);
// The atom of that name; XCB_ATOM_NONE where none exists yet and
// onlyIfExists asks for no new one.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = true);

} // namespace afxui::x
