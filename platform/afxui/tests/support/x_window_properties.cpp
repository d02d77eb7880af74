/*
 * Reads window properties and focus back from the X server over the connection Qt already holds,
 * which is borrowed here and not closed. The property readers go through ValuesOf, which fetches
 * raw 32-bit values; AtomsOf then turns them into names, and HasAtom searches those names. Each
 * query blocks until its reply arrives, and a failed one ends as an empty or zero result.
 */
#include "x_window_properties.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace uitest {

namespace {

// xcb allocates replies with malloc, so they must go back through free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Null without an application object or on a platform other than X11, such as offscreen.
xcb_connection_t* XConnection()
{
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t AtomNamed(xcb_connection_t* connection, const char* name)
{
    // The 0 is only_if_exists: a name the server does not know yet is interned, so asking for it
    // creates the atom.
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string NameOf(xcb_connection_t* connection, xcb_atom_t atom)
{
    const Reply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (reply == nullptr)
        return {};
    // The name in the reply has no terminating zero, so its length must be passed.
    return std::string(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit values of the window's property of that type.
std::vector<uint32_t> ValuesOf(xcb_connection_t* connection, const QWidget* window, xcb_atom_t property,
                               xcb_atom_t type)
{
    // The 256 counts 32-bit units, so a longer list is cut there. winId() creates the native
    // window if the widget has none yet.
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), property, type, 0, 256),
        nullptr));
    // An unset property comes back with format 0.
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: three atoms give 12, and 12 / 4 is 3 values.
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

std::vector<std::string> AtomsOf(const QWidget* window, const char* property)
{
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || window == nullptr)
        return {};
    std::vector<std::string> names;
    for (const uint32_t atom : ValuesOf(connection, window, AtomNamed(connection, property), XCB_ATOM_ATOM))
        names.push_back(NameOf(connection, atom));
    return names;
}

bool HasAtom(const QWidget* window, const char* property, const char* atom)
{
    const std::vector<std::string> atoms = AtomsOf(window, property);
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

unsigned long TransientFor(const QWidget* window)
{
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr || window == nullptr)
        return 0;
    const std::vector<uint32_t> owner = ValuesOf(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return owner.empty() ? 0 : owner.front();
}

unsigned long RootWindow()
{
    xcb_connection_t* connection = XConnection();
    // Takes the first screen of the setup.
    return connection != nullptr ? xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root : 0;
}

unsigned long InputFocus()
{
    xcb_connection_t* connection = XConnection();
    if (connection == nullptr)
        return 0;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
    const unsigned long focus = reply != nullptr ? reply->focus : 0;
    free(reply);
    return focus;
}

} // namespace uitest
