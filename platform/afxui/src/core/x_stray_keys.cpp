// Keys the display gave to no window of the program that lives.
#include "x_stray_keys.h"

#include "keys_for_next_window.h"
#include "keys_typed_ahead.h"
#include "x_display.h"
#include "x_input_focus.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>

namespace afxui {

namespace {

bool IsLiveWindow(xcb_window_t id)
{
    const QWindowList windows = QGuiApplication::allWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [id](QWindow* window) { return window->handle() != nullptr && window->winId() == id; });
}

class StrayKeys : public QAbstractNativeEventFilter {
public:
    explicit StrayKeys(xcb_connection_t* connection) : m_root(x::Root(connection))
    {
        // Never shown; gone with the application.
        m_standIn = new QWindow;
        static_cast<QObject*>(m_standIn)->setParent(qApp);
        m_standIn->create();
        PassKeysToNextWindow(m_standIn);
        // The root window's keys too: those the display gives to no window.
        const x::Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, m_root), nullptr));
        const uint32_t events = (attributes != nullptr ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_KEY_PRESS |
                                XCB_EVENT_MASK_KEY_RELEASE;
        xcb_change_window_attributes(connection, m_root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & ~0x80;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        // Press and release events are laid out alike.
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (key->event == m_root ? !TheProgramsNext() : IsLiveWindow(key->event))
            return false;
        if (m_standIn.isNull())
            return false;
        // The display library takes it on as any key of the program's.
        key->event = static_cast<xcb_window_t>(m_standIn->winId());
        key->child = XCB_WINDOW_NONE;
        return false;
    }

private:
    // Keys with nobody are the program's while it waits for the window
    // that takes them next, or the display has not yet told it that its
    // window lost them.
    static bool TheProgramsNext()
    {
        return (KeysTypedAheadWait() || QGuiApplication::focusWindow() != nullptr) && KeysAreFreeOrThisProgramsOwn();
    }

    xcb_window_t m_root;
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
