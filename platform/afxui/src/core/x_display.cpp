// The X display's connection, atoms and root window.
#include "x_display.h"

#include <QGuiApplication>

#include <cstring>

namespace afxui::x {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists ? 1 : 0, std::strlen(name), name), nullptr));
    return atom != nullptr ? atom->atom : XCB_ATOM_NONE;
}

} // namespace afxui::x
