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

// The process number a program's top-level window carries: none on a
// window that is not one, Gone once the window is.
std::optional<pid_t> ProcessOf(xcb_connection_t* connection, xcb_window_t window, bool* gone)
{
    const Reply<xcb_get_property_reply_t> owner =
        Property(connection, window, Atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    *gone = owner == nullptr;
    if (const std::optional<uint32_t> value = FirstValue(owner.get()))
        return static_cast<pid_t>(*value);
    return std::nullopt;
}

// Whose the window is, by the process number its program's top-level
// window carries, walking up from the focus to the root.
Owner OwnerOf(xcb_connection_t* connection, xcb_window_t window, pid_t pid)
{
    const xcb_window_t root = Root(connection);
    for (int depth = 0; window != root && window != XCB_WINDOW_NONE && depth < 32; depth++) {
        bool gone = false;
        if (const std::optional<pid_t> process = ProcessOf(connection, window, &gone))
            return *process == pid ? Owner::Process : Owner::Other;
        if (gone)
            return Owner::Gone;
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (tree == nullptr)
            return Owner::Gone;
        window = tree->parent;
    }
    return Owner::Other;
}

// Whose the program windows are that a window holds, looking a few levels
// down: Gone where it holds none.
Owner OwnerOfHeldWindows(xcb_connection_t* connection, xcb_window_t window, pid_t pid, int levels = 4)
{
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (tree == nullptr || levels == 0)
        return Owner::Gone;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    Owner held = Owner::Gone;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()) && held != Owner::Other; i++) {
        bool gone = false;
        const std::optional<pid_t> process = ProcessOf(connection, children[i], &gone);
        const Owner child = process ? (*process == pid ? Owner::Process : Owner::Other)
                                    : gone ? Owner::Gone : OwnerOfHeldWindows(connection, children[i], pid, levels - 1);
        if (child != Owner::Gone)
            held = child;
    }
    return held;
}

// The window manager made the window: the one it names as its own, or
// another of the same client, such as the frame it puts around a window.
bool MadeByWindowManager(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_window_t manager = WindowManagerCheck(connection);
    if (manager == XCB_WINDOW_NONE)
        return false;
    const uint32_t clientBits = ~xcb_get_setup(connection)->resource_id_mask;
    return (window & clientBits) == (manager & clientBits);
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

// The window manager names another program's window active: it has
// chosen to give that window the keys (the user clicked into it), which
// it may not have handed on yet.
bool ManagerMadeAnotherProgramActive(xcb_connection_t* connection, pid_t pid)
{
    if (WindowManagerCheck(connection) == XCB_WINDOW_NONE)
        return false;
    const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (active == XCB_ATOM_NONE)
        return false;
    const std::optional<uint32_t> window = FirstValue(Property(connection, Root(connection), active, XCB_ATOM_WINDOW).get());
    return window.value_or(XCB_WINDOW_NONE) != XCB_WINDOW_NONE && OwnerOf(connection, *window, pid) == Owner::Other;
}

bool KeysAreFreeOrLeftByProcess(pid_t pid)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return true;
    if (ManagerMadeAnotherProgramActive(connection, pid))
        return false;
    const xcb_window_t focus = InputFocus(connection);
    if (focus == XCB_WINDOW_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == Root(connection))
        return true;
    // The manager's own window, or the frame the display put the keys back
    // to as the window in it went, has them for the window it holds: for
    // nobody once that has gone.
    if (MadeByWindowManager(connection, focus))
        return OwnerOfHeldWindows(connection, focus, pid) != Owner::Other;
    return OwnerOf(connection, focus, pid) != Owner::Other;
}

bool KeysAreFreeOrThisProgramsOwn()
{
    return KeysAreFreeOrLeftByProcess(::getpid());
}

unsigned int LastUserInputTime()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (Connection() == nullptr || screen == nullptr || native == nullptr)
        return 0;
    return static_cast<unsigned int>(
        reinterpret_cast<quintptr>(native->nativeResourceForScreen("appusertime", screen)));
}

bool UserWorkedWhereTheKeysAreSince(unsigned int time)
{
    xcb_connection_t* connection = Connection();
    if (connection == nullptr)
        return false;
    const xcb_atom_t userTime = Atom(connection, "_NET_WM_USER_TIME");
    const xcb_atom_t timeWindow = Atom(connection, "_NET_WM_USER_TIME_WINDOW");
    if (userTime == XCB_ATOM_NONE)
        return false;
    const xcb_window_t root = Root(connection);
    xcb_window_t window = InputFocus(connection);
    // From the window with the keys up to the program's top-level window,
    // which carries the time, or names the window that does.
    for (int depth = 0; window != root && window != XCB_WINDOW_NONE && window != XCB_INPUT_FOCUS_POINTER_ROOT &&
                        depth < 32;
         depth++) {
        const xcb_window_t keeper =
            FirstValue(Property(connection, window, timeWindow, XCB_ATOM_WINDOW).get()).value_or(window);
        if (const std::optional<uint32_t> last = FirstValue(Property(connection, keeper, userTime, XCB_ATOM_CARDINAL).get()))
            // The display's times wrap around: later is a positive step.
            return static_cast<int32_t>(*last - time) > 0;
        const Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (tree == nullptr)
            return false;
        window = tree->parent;
    }
    return false;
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
