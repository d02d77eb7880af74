// Maps again a shown window that a window manager let go.
#include "x_shown_windows.h"

#include "activation.h"
#include "x_display.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#include <xcb/xcb.h>

namespace afxui {

namespace {

// The program's top-level window of that id, while it holds it shown and
// not minimised; nullptr else.
QWidget* HeldShown(xcb_window_t id)
{
    QWidget* top = QWidget::find(static_cast<WId>(id));
    if (top == nullptr || !top->isWindow() || !top->isVisible() || top->isMinimized())
        return nullptr;
    return top;
}

// Off the screen and held by no manager: not minimised (a manager unmaps
// a minimised window on purpose), nor on another desktop.
bool Withdrawn(xcb_connection_t* connection, xcb_window_t window)
{
    const x::Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (attributes == nullptr || attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        return false;
    constexpr uint32_t kWithdrawnState = 0;
    const std::optional<uint32_t> state =
        x::FirstValue(x::Property(connection, window, x::Atom(connection, "WM_STATE"), XCB_ATOM_ANY).get());
    if (state.value_or(kWithdrawnState) != kWithdrawnState)
        return false;
    return !x::HasAtom(
        x::Property(connection, window, x::Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 64).get(),
        x::Atom(connection, "_NET_WM_STATE_HIDDEN"));
}

// Maps the window with a user time of 0: a manager gives it no keys as it
// takes it in, as it would to a window new to it. The display library may
// keep the time on a window of its own that the window names.
void MapWithoutKeys(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t timeWindow = x::Atom(connection, "_NET_WM_USER_TIME_WINDOW");
    const xcb_window_t timeKeeper =
        x::FirstValue(x::Property(connection, window, timeWindow, XCB_ATOM_WINDOW).get()).value_or(window);
    const uint32_t noTime = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, timeKeeper, x::Atom(connection, "_NET_WM_USER_TIME", false),
                        XCB_ATOM_CARDINAL, 32, 1, &noTime);
    xcb_map_window(connection, window);
}

// A shown window's unmap may be the manager letting it go while the
// program's request to map it again still waits in the manager's queue.
// The manager handles requests in turn: once it has told a new window's
// frame sizes, asked after that unmap, the shown window's state is its
// answer. The question is asked for a window of its own, as the manager
// tells the shown window's frame sizes by itself as it lets it go.
class ShownWindowsWatch : public QAbstractNativeEventFilter {
public:
    explicit ShownWindowsWatch(xcb_connection_t* connection)
        : m_connection(connection), m_frameExtents(x::Atom(connection, "_NET_FRAME_EXTENTS", false))
    {
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = reinterpret_cast<const xcb_unmap_notify_event_t*>(event);
            if (unmap->event == unmap->window && HeldShown(unmap->window) != nullptr &&
                x::ManagerSupports(m_connection, "_NET_REQUEST_FRAME_EXTENTS"))
                AskManager(unmap->window);
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (property->atom == m_frameExtents && m_questions.contains(property->window))
                Answered(property->window);
            break;
        }
        }
        return false;
    }

private:
    void AskManager(xcb_window_t shown)
    {
        const xcb_window_t question = xcb_generate_id(m_connection);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, question, x::Root(m_connection), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        m_questions.insert(question, shown);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = question;
        request.type = x::Atom(m_connection, "_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(m_connection, 0, x::Root(m_connection),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(m_connection);
    }

    // The keys stay where the program put them since: the window takes them
    // again only while it is the one the program asked last to be active,
    // once it is on the screen (that request may have reached the manager
    // as it let the window go, and gone unanswered).
    void Answered(xcb_window_t question)
    {
        const xcb_window_t shown = m_questions.take(question);
        xcb_destroy_window(m_connection, question);
        QWidget* top = HeldShown(shown);
        if (top != nullptr && Withdrawn(m_connection, shown)) {
            MapWithoutKeys(m_connection, shown);
            if (LastActivatedShown(nullptr) == top)
                AskDisplayToActivate(top);
        }
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_frameExtents;
    // The manager's answer comes on the window asked about: the shown
    // window each one asks for.
    QHash<xcb_window_t, xcb_window_t> m_questions;
};

} // namespace

void KeepShownWindowsOnTheScreen()
{
    x::InstallOncePerApplication([](xcb_connection_t* connection) -> QAbstractNativeEventFilter* {
        return new ShownWindowsWatch(connection);
    });
}

} // namespace afxui
