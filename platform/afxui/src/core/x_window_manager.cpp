// What the X display's window manager is told of the program's windows.
#include "x_window_manager.h"

#include "x_display.h"

#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace afxui {

namespace {

using x::Atom;
using x::Reply;

// Tells the window manager about a top-level window by writing the window's X properties or, for a
// shown window's modal state, by sending a request. TellWindowManagerFunctions reads the Motif
// hints, changes the function list and the matching decorations, and writes them back whole.
// MarkModalForWindowManager chooses its route by whether the window is visible. Both do nothing
// without an X connection or for a widget that is not a window, and both end with a flush, because
// xcb otherwise keeps requests in its buffer.
std::vector<xcb_atom_t> States(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024), nullptr));
    // A property that was never set comes back with format 0, so it gives an empty list just as a
    // failed request does.
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes and an atom takes four: 12 bytes give 3 atoms.
    return std::vector<xcb_atom_t>(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
}

// The motif window manager hints, as the managers read them.
struct MotifHints {
    // The five fields are copied to and from the property as one block of 20 bytes, so their order
    // and 32-bit sizes must stay as they are. The flags say which of the other fields count.
    uint32_t flags = 0;
    uint32_t functions = 0;
    uint32_t decorations = 0;
    int32_t inputMode = 0;
    uint32_t status = 0;
};

namespace motif {
constexpr uint32_t kFunctionsGiven = 1u << 0;
constexpr uint32_t kDecorationsGiven = 1u << 1;

constexpr uint32_t kFunctionResize = 1u << 1;
constexpr uint32_t kFunctionMove = 1u << 2;
constexpr uint32_t kFunctionMinimise = 1u << 3;
constexpr uint32_t kFunctionMaximise = 1u << 4;
constexpr uint32_t kFunctionClose = 1u << 5;

constexpr uint32_t kDecorationAll = 1u << 0;
constexpr uint32_t kDecorationSizingBorder = 1u << 2;
constexpr uint32_t kDecorationMinimise = 1u << 5;
constexpr uint32_t kDecorationMaximise = 1u << 6;
} // namespace motif

MotifHints ReadMotifHints(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property)
{
    MotifHints hints;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, property, 0, 5), nullptr));
    // Only a full 20 bytes of 32-bit items are copied. A missing or shorter property leaves every
    // field 0, which means that nothing is given.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply.get()) == sizeof(hints))
        std::memcpy(&hints, xcb_get_property_value(reply.get()), sizeof(hints));
    return hints;
}

} // namespace

void TellWindowManagerFunctions(QWidget* top, const WindowManagerFunctions& functions)
{
    xcb_connection_t* connection = x::Connection();
    if (connection == nullptr || top == nullptr || !top->isWindow())
        return;
    const auto window = static_cast<xcb_window_t>(top->winId());
    const xcb_atom_t property = Atom(connection, "_MOTIF_WM_HINTS", false);
    // The old hints are read first because the write below replaces the whole property; the
    // decorations, input mode and status set earlier survive this way.
    MotifHints hints = ReadMotifHints(connection, window, property);

    hints.flags |= motif::kFunctionsGiven;
    // The list starts afresh, with moving as the one function that is always offered. With resize
    // and close it becomes 4 | 2 | 32 = 38.
    hints.functions = motif::kFunctionMove;
    if (functions.resize)
        hints.functions |= motif::kFunctionResize;
    if (functions.minimise)
        hints.functions |= motif::kFunctionMinimise;
    if (functions.maximise)
        hints.functions |= motif::kFunctionMaximise;
    if (functions.close)
        hints.functions |= motif::kFunctionClose;

    // Decorations are trimmed only where they are listed one by one. With the "all" bit set, Motif
    // reads the other bits as exceptions, so clearing one would not take that decoration away.
    if ((hints.flags & motif::kDecorationsGiven) && !(hints.decorations & motif::kDecorationAll)) {
        if (!functions.resize)
            hints.decorations &= ~motif::kDecorationSizingBorder;
        if (!functions.minimise)
            hints.decorations &= ~motif::kDecorationMinimise;
        if (!functions.maximise)
            hints.decorations &= ~motif::kDecorationMaximise;
    }
    // The property's type is its own atom, and the count is 5 items of 32 bits, not bytes.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, property, 32, 5, &hints);
    xcb_flush(connection);
}

void MarkModalForWindowManager(QWidget* top, bool modal)
{
    xcb_connection_t* connection = x::Connection();
    if (connection == nullptr || top == nullptr || !top->isWindow())
        return;
    // Asking Qt for the id makes the native window if there is none yet, so this works before the
    // first show.
    const auto window = static_cast<xcb_window_t>(top->winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE", false);
    const xcb_atom_t modalState = Atom(connection, "_NET_WM_STATE_MODAL", false);
    if (top->isVisible()) {
        // A shown window's state is the manager's: it is asked to change it.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = state;
        event.data.data32[0] = modal ? 1 : 0; // add, remove
        event.data.data32[1] = modalState;
        event.data.data32[3] = 1; // asked by a program
        const xcb_window_t root = x::Root(connection);
        // The request goes to the root window with the two substructure masks, where a manager
        // listens for it; the event's window field says which window is meant.
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
    } else {
        // A hidden window's state is its own; the display keeps what it
        // finds there when it shows the window.
        std::vector<xcb_atom_t> states = States(connection, window, state);
        // Removing the atom first keeps it from being listed twice when a window is marked again,
        // and the other states stay as they were.
        states.erase(std::remove(states.begin(), states.end(), modalState), states.end());
        if (modal)
            states.push_back(modalState);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(states.size()), states.data());
    }
    xcb_flush(connection);
}

} // namespace afxui
