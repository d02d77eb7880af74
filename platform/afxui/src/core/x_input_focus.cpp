// The input focus asked of the X display directly.
#include "x_input_focus.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace afxui {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// A window manager that follows the desktop conventions names its check
// window on the root window.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t window)
{
    static const char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    const Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kCheck), kCheck), nullptr));
    if (atom == nullptr || atom->atom == XCB_ATOM_NONE)
        return false;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (tree == nullptr)
        return false;
    const Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, tree->root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    return property != nullptr && xcb_get_property_value_length(property.get()) > 0;
}

} // namespace

bool TakeInputFocusWithoutWindowManager(QWidget* top)
{
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || top == nullptr || !top->isVisible())
        return false;
    const auto window = static_cast<xcb_window_t>(top->winId());
    if (WindowManagerRuns(connection, window))
        return false;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
    xcb_flush(connection);
    return true;
}

} // namespace afxui
