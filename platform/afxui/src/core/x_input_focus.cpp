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
using x::FirstValue;
using x::HasAtom;
using x::Property;
using x::Reply;
using x::Root;
using x::WindowManagerCheck;

// A window manager takes the program's activation requests; without one
// the program sets the input focus itself, and the display answers at once.
bool ManagerTakesActivation(xcb_connection_t* connection)
{
    return x::ManagerSupports(connection, "_NET_ACTIVE_WINDOW");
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
