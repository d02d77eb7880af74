// Keys the display gave to no window of the program that lives.
#include "x_stray_keys.h"

#include "keys_for_next_window.h"
#include "x_display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace afxui {

namespace {

// The program's window on the display with that id, while it lives.
QWindow* LiveWindow(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    const auto live = std::find_if(windows.begin(), windows.end(),
                                   [id](QWindow* window) { return window->handle() != nullptr && window->winId() == id; });
    return live != windows.end() ? *live : nullptr;
}

// Whether the program left the keys with the root window: they went there
// straight from a window of its own that hid or closed with them (with no
// window manager, the display gives them to the root then, or to the
// pointer's root). Not where another program put them there, nor where
// they came from another program's window. The display reports each move
// of the keys before any key typed after it.
class RootFocus {
public:
    void Note(const xcb_focus_in_event_t& event, bool in, xcb_window_t root)
    {
        // A grab moves no keys, and the pointer's windows hear of keys
        // that are not theirs.
        if (event.mode == XCB_NOTIFY_MODE_GRAB || event.mode == XCB_NOTIFY_MODE_UNGRAB ||
            event.detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        if (event.event == root) {
            // The keys only pass the root on their way to or from a window
            // below it (to the pointer's root, first from the window that
            // had them): the root neither takes nor gives them.
            if (event.detail == XCB_NOTIFY_DETAIL_VIRTUAL || event.detail == XCB_NOTIFY_DETAIL_NONLINEAR_VIRTUAL)
                return;
            m_leftByProgram = in && CameFromWindowThatWent(event.detail);
            m_left = {};
            return;
        }
        // A window still shown lost the keys to the user's choice (another
        // program, a click): wherever they go from there, the program did
        // not leave them. Only one that hid or went with them did.
        const QWindow* window = LiveWindow(event.event);
        const bool stillShown = window != nullptr && window->isVisible();
        m_left = in || stillShown ? Left{} : Left{event.event, event.detail};
    }

    bool LeftByProgram() const { return m_leftByProgram; }

private:
    // The root's detail says where from: its own child (a window that had
    // them), or nowhere (they were set to the pointer's root or to none).
    bool CameFromWindowThatWent(uint8_t rootDetail) const
    {
        const QWindow* window = LiveWindow(m_left.window);
        if (m_left.window == XCB_WINDOW_NONE || (window != nullptr && window->isVisible()))
            return false;
        return rootDetail == XCB_NOTIFY_DETAIL_INFERIOR ? m_left.detail == XCB_NOTIFY_DETAIL_ANCESTOR
                                                        : m_left.detail == XCB_NOTIFY_DETAIL_NONLINEAR;
    }

    // The program's window that lost the keys last as it hid or went,
    // while no other of its windows has had them since.
    struct Left {
        xcb_window_t window = XCB_WINDOW_NONE;
        uint8_t detail = 0;
    };
    Left m_left;
    bool m_leftByProgram = false;
};

class StrayKeys : public QAbstractNativeEventFilter {
public:
    explicit StrayKeys(xcb_connection_t* connection) : m_root(x::Root(connection))
    {
        // Never shown; gone with the application.
        m_standIn = new QWindow;
        static_cast<QObject*>(m_standIn)->setParent(qApp);
        m_standIn->create();
        PassKeysToNextWindow(m_standIn);
        // The root window's keys too, those the display gives to no window,
        // and where the keys go to it.
        const x::Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_root), nullptr));
        const uint32_t events = (attributes != nullptr ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_KEY_PRESS |
                                XCB_EVENT_MASK_KEY_RELEASE | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~0x80;
        if (kind == XCB_FOCUS_IN || kind == XCB_FOCUS_OUT) {
            m_rootFocus.Note(*reinterpret_cast<xcb_focus_in_event_t*>(event), kind == XCB_FOCUS_IN, m_root);
            return false;
        }
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release events are laid out alike.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event == m_root ? !m_rootFocus.LeftByProgram() : LiveWindow(key->event) != nullptr)
            return false;
        if (m_standIn.isNull())
            return false;
        // The display library takes it on as any key of the program's.
        key->event = static_cast<xcb_window_t>(m_standIn->winId());
        key->child = XCB_WINDOW_NONE;
        return false;
    }

private:
    xcb_window_t m_root;
    RootFocus m_rootFocus;
    QPointer<QWindow> m_standIn;
};

} // namespace

void CatchStrayKeys()
{
    x::InstallOncePerApplication([](xcb_connection_t* connection) -> QAbstractNativeEventFilter* {
        return new StrayKeys(connection);
    });
}

} // namespace afxui
