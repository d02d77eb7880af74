// The X display's connection, atoms and root window.
#include "x_display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>

#include <cstring>
#include <map>

namespace afxui::x {

xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

void InstallOncePerApplication(MakeFilter make)
{
    // The application each filter was installed for.
    static std::map<MakeFilter, QPointer<QCoreApplication>> installed;
    QCoreApplication* application = QCoreApplication::instance();
    xcb_connection_t* connection = Connection();
    if (application == nullptr || connection == nullptr || installed[make] == application)
        return;
    installed[make] = application;
    application->installNativeEventFilter(make(connection));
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

Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, uint32_t length)
{
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), &error));
    std::free(error);
    return reply;
}

std::optional<uint32_t> FirstValue(const xcb_get_property_reply_t* property)
{
    if (property == nullptr || xcb_get_property_value_length(property) < 4)
        return std::nullopt;
    return *static_cast<const uint32_t*>(xcb_get_property_value(property));
}

bool HasAtom(const xcb_get_property_reply_t* property, xcb_atom_t atom)
{
    if (property == nullptr || atom == XCB_ATOM_NONE)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property));
    const int count = xcb_get_property_value_length(property) / 4;
    for (int i = 0; i < count; i++) {
        if (atoms[i] == atom)
            return true;
    }
    return false;
}

// A window manager that follows the desktop conventions names its check
// window on the root window, and the check window names itself. A manager
// that has ended leaves its names on the root window where the display
// keeps what its clients left (a server that does not reset): the window
// named there has gone then, or is another program's, and names no check
// window of its own.
xcb_window_t WindowManagerCheck(xcb_connection_t* connection)
{
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    if (check == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const std::optional<uint32_t> window =
        FirstValue(Property(connection, Root(connection), check, XCB_ATOM_WINDOW).get());
    if (!window || FirstValue(Property(connection, *window, check, XCB_ATOM_WINDOW).get()) != window)
        return XCB_WINDOW_NONE;
    return *window;
}

// What an ended manager said it supports counts for nothing.
bool ManagerSupports(xcb_connection_t* connection, const char* name)
{
    if (WindowManagerCheck(connection) == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t convention = Atom(connection, name);
    if (supported == XCB_ATOM_NONE || convention == XCB_ATOM_NONE)
        return false;
    return HasAtom(Property(connection, Root(connection), supported, XCB_ATOM_ATOM, 1024).get(), convention);
}

} // namespace afxui::x
