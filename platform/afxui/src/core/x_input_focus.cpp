// The keys on an X display, asked of the display directly.
#include "x_input_focus.h"

#include "x_display.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <xcb/xcb.h>

#include <optional>

#include <unistd.h>

namespace afxui {

namespace {

using x::Atom;
using x::Connection;
using x::Reply;
using x::Root;

// A property's value; nullptr where the window has gone (an answer the
// program asked for, not an error for the display library to report).
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                         xcb_atom_t type, uint32_t length = 1)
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
// window on the root window, and the check window names itself; the
// check window, XCB_WINDOW_NONE where no manager runs. A manager that has
// ended leaves its names on the root window where the display keeps
// what its clients left (a server that does not reset): the window named
// there has gone then, or is another program's, and names no check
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

// A window manager takes the program's activation requests; without one
// the program sets the input focus itself, and the display answers at once.
// What an ended manager said it supports counts for nothing.
bool ManagerTakesActivation(xcb_connection_t* connection)
{
    if (WindowManagerCheck(connection) == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (supported == XCB_ATOM_NONE || active == XCB_ATOM_NONE)
        return false;
    return HasAtom(Property(connection, Root(connection), supported, XCB_ATOM_ATOM, 1024).get(), active);
}

xcb_window_t InputFocus(xcb_connection_t* connection)
{
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return focus != nullptr ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
}

enum class Owner { Process, Other, Gone };

// Whose the window is, by the process number its program's top-level
// window carries, walking up from the focus to the root.
Owner OwnerOf(xcb_connection_t* connection, xcb_window_t window, pid_t pid)
{
    const xcb_atom_t pidAtom = Atom(connection, "_NET_WM_PID");
    const xcb_window_t root = Root(connection);
    for (int depth = 0; window != root && window != XCB_WINDOW_NONE && depth < 32; depth++) {
        const Reply<xcb_get_property_reply_t> owner = Property(connection, window, pidAtom, XCB_ATOM_CARDINAL);
        if (owner == nullptr)
            return Owner::Gone;
        if (const std::optional<uint32_t> value = FirstValue(owner.get()))
            return static_cast<pid_t>(*value) == pid ? Owner::Process : Owner::Other;
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (tree == nullptr)
            return Owner::Gone;
        window = tree->parent;
    }
    return Owner::Other;
}

} // namespace

bool TakeInputFocusWithoutWindowManager(QWidget* top)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || top == nullptr || !top->isVisible())
        return false;
    const auto window = static_cast<xcb_window_t>(top->winId());
    if (WindowManagerCheck(connection) != XCB_WINDOW_NONE)
        return false;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(connection);
    return true;
}

bool DisplayRefusedActivation(QWidget* top)
{
    xcb_connection_t* connection = Connection();
    // The display asks for a window's activation once it has mapped it.
    if (connection == nullptr || top == nullptr || top->windowHandle() == nullptr || !top->windowHandle()->isExposed())
        return false;
    const auto window = static_cast<xcb_window_t>(top->winId());
    if (!ManagerTakesActivation(connection))
        return InputFocus(connection) != window;
    // A manager that turns the request down marks the window instead.
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t attention = Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION");
    return HasAtom(Property(connection, window, state, XCB_ATOM_ATOM, 64).get(), attention);
}

bool ManagerMadeNoWindowActive()
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || WindowManagerCheck(connection) == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE)
        return false;
    return FirstValue(Property(connection, Root(connection), active, XCB_ATOM_WINDOW).get()) == XCB_WINDOW_NONE;
}

bool ManagerShowsMinimised(QWidget* top)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr || top == nullptr || top->windowHandle() == nullptr)
        return false;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t hidden = Atom(connection, "_NET_WM_STATE_HIDDEN");
    return HasAtom(Property(connection, static_cast<xcb_window_t>(top->winId()), state, XCB_ATOM_ATOM, 64).get(),
                   hidden);
}

bool KeysAreFreeOrLeftByProcess(pid_t pid)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return true;
    const xcb_window_t focus = InputFocus(connection);
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == Root(connection))
        return true;
    if (focus == WindowManagerCheck(connection))
        return true;
    return OwnerOf(connection, focus, pid) != Owner::Other;
}

bool KeysAreFreeOrThisProgramsOwn()
{
    return KeysAreFreeOrLeftByProcess(::getpid());
}

void DateActivationRequestsNow()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (Connection() == nullptr || screen == nullptr || native == nullptr || !KeysAreFreeOrThisProgramsOwn())
        return;
    using SetAppTime = void (*)(QScreen*, xcb_timestamp_t);
    auto setAppTime = reinterpret_cast<SetAppTime>(native->nativeResourceFunctionForScreen("setapptime"));
    const auto now = static_cast<xcb_timestamp_t>(
        reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
    if (setAppTime != nullptr && now != XCB_CURRENT_TIME)
        setAppTime(screen, now);
}

} // namespace afxui
