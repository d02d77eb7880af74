// Withdraws again a hidden window that a window manager put on the screen.
#include "x_hidden_windows.h"

#include "x_display.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

namespace afxui {

namespace {

// Unmaps the window and tells the manager, as the ICCCM asks of a client
// that withdraws a window: the unmap alone does not reach a manager that
// holds the window in a frame of its own.
void Withdraw(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_unmap_window(connection, window);
    // Events sent to another client are 32 bytes long, whatever their kind.
    union {
        xcb_unmap_notify_event_t unmap;
        char bytes[32];
    } event{};
    event.unmap.response_type = XCB_UNMAP_NOTIFY;
    event.unmap.event = x::Root(connection);
    event.unmap.window = window;
    event.unmap.from_configure = 0;
    xcb_send_event(connection, 0, event.unmap.event,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT, event.bytes);
    xcb_flush(connection);
}

class HiddenWindowsWatch : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The display library tells of a window put on the screen by an
        // expose event, also when the program has the window hidden.
        if (event->type() != QEvent::Expose || !watched->isWindowType())
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (window->isTopLevel() && !window->isVisible() && window->isExposed() && window->handle() != nullptr) {
            if (xcb_connection_t* connection = x::Connection())
                Withdraw(connection, static_cast<xcb_window_t>(window->winId()));
        }
        return false;
    }
};

} // namespace

void KeepHiddenWindowsOffTheScreen()
{
    static QPointer<QCoreApplication> watched;
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || watched == application || x::Connection() == nullptr)
        return;
    watched = application;
    application->installEventFilter(new HiddenWindowsWatch);
}

} // namespace afxui
