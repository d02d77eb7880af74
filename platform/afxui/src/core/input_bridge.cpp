// Display input events to window messages.
#include "input_bridge.h"

#include "activation.h"
#include "cursors.h"
#include "dialog_state.h"
#include "display.h"
#include "key_codes.h"
#include "keys_typed_ahead.h"
#include "message_queue.h"
#include "window_class.h"
#include "window_record.h"

#include "afx/winthread.h"
#include "afxui/windialog.h"
#include "afxui/winqueue.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cstring>

namespace afxui {

namespace {

// The input message being delivered and what happened to it.
struct InputDelivery {
    MSG msg{};
    bool passToDisplay = false;
    bool translated = false;
    InputDelivery* outer = nullptr;
};

thread_local InputDelivery* t_delivery = nullptr;
thread_local BYTE t_keys[256] = {};
thread_local DWORD t_lastTime = 0;
thread_local POINT t_lastPos = {0, 0};
thread_local HWND t_focus = nullptr;

// An event passes the watcher of every widget on its way up to the window;
// only the first one turns it into messages.
struct EventMark {
    const QEvent* event = nullptr;
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
};
thread_local EventMark t_lastMouse;

bool SeenBefore(const QInputEvent* event)
{
    EventMark mark{event, event->type(), event->timestamp()};
    if (t_lastMouse.event == mark.event && t_lastMouse.type == mark.type && t_lastMouse.timestamp == mark.timestamp)
        return true;
    t_lastMouse = mark;
    return false;
}

struct DeliveryResult {
    bool passToDisplay;
    bool translated;
};

// As the message loop hands a message over: PreTranslateMessage, then
// TranslateMessage and DispatchMessage.
DeliveryResult Deliver(const MSG& msg)
{
    InputDelivery delivery;
    delivery.msg = msg;
    delivery.outer = t_delivery;
    t_delivery = &delivery;
    NoteMessageTaken(&delivery.msg);
    CWinThread* pThread = AfxGetThread();
    bool taken = pThread != nullptr && pThread->PreTranslateMessage(&delivery.msg);
    // A DialogBox loop gives its dialog the keyboard, as its loop does for
    // queued messages.
    if (!taken) {
        if (HWND hDlg = RunningDialogBoxFor(delivery.msg.hwnd))
            taken = IsDialogMessageA(hDlg, &delivery.msg) != FALSE;
    }
    if (!taken) {
        TranslateMessage(&delivery.msg);
        DispatchMessageA(&delivery.msg);
    }
    t_delivery = delivery.outer;
    return {delivery.passToDisplay, delivery.translated};
}

void NoteModifiers(Qt::KeyboardModifiers modifiers)
{
    auto set = [](int vk, bool down) { t_keys[vk] = down ? 0x80 : 0; };
    set(VK_SHIFT, modifiers & Qt::ShiftModifier);
    set(VK_CONTROL, modifiers & Qt::ControlModifier);
    set(VK_MENU, modifiers & Qt::AltModifier);
}

void NoteButtons(Qt::MouseButtons buttons)
{
    t_keys[VK_LBUTTON] = (buttons & Qt::LeftButton) ? 0x80 : 0;
    t_keys[VK_RBUTTON] = (buttons & Qt::RightButton) ? 0x80 : 0;
    t_keys[VK_MBUTTON] = (buttons & Qt::MiddleButton) ? 0x80 : 0;
}

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

QPoint ClientPoint(QObject* watched, HWND hWnd, QPointF position)
{
    QWidget* from = qobject_cast<QWidget*>(watched);
    QWidget* to = WidgetOf(hWnd);
    QPoint point = position.toPoint();
    if (from != nullptr && to != nullptr && from != to && to->isAncestorOf(from))
        point = from->mapTo(to, point);
    return point;
}

UINT MouseMessage(const QMouseEvent* event, HWND hWnd)
{
    const bool dblClk = event->type() == QEvent::MouseButtonDblClick;
    const bool classDblClks = hWnd->wndClass != nullptr && (hWnd->wndClass->style & CS_DBLCLKS) != 0;
    UINT down = WM_LBUTTONDOWN;
    if (event->button() == Qt::RightButton)
        down = WM_RBUTTONDOWN;
    else if (event->button() == Qt::MiddleButton)
        down = WM_MBUTTONDOWN;
    else if (event->button() != Qt::LeftButton)
        return 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress: return down;
    case QEvent::MouseButtonRelease: return down + 1;
    case QEvent::MouseButtonDblClick: return dblClk && classDblClks ? down + 2 : down;
    default: return 0;
    }
}

// The widget a key is for: the one the queue of keys typed ahead gave it
// to, else the program's focus. With no window of the program active, the
// display gave it to the window it reached as the window under the pointer
// (no window manager, the keys with the root window): it is for that
// window's focus, as the user types to that window.
QWidget* KeyFocus(const QWidget* reached, const QKeyEvent* event)
{
    if (QWidget* given = ReceiverOfKeyGiven(event))
        return given;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    if (reached == nullptr)
        return nullptr;
    QWidget* focus = reached->window()->focusWidget();
    return focus != nullptr ? focus : reached->window();
}

bool HandleKey(HWND hWnd, const QWidget* reached, QKeyEvent* event)
{
    // The keyboard's state is the keyboard's, whichever window the event
    // reaches: a Ctrl released while a modal dialog closed is up again.
    NoteModifiers(event->modifiers());
    const UINT vk = VirtualKeyFromQt(event->key(), event->modifiers());
    const bool press = event->type() == QEvent::KeyPress;
    if (vk != 0)
        t_keys[vk] = press ? 0x80 : 0;
    // Keys go to the focus window; the same event reaching a parent is a
    // propagation the display makes, not new input.
    if (FromWidget(KeyFocus(reached, event)) != hWnd)
        return false;
    const bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    const bool sys = alt || vk == VK_F10;
    LPARAM lParam = 1 | (LPARAM)((event->nativeScanCode() & 0xFF) << 16);
    if (IsExtendedKey(event->key(), event->modifiers()))
        lParam |= 1 << 24;
    if (alt)
        lParam |= 1 << 29;
    if (event->isAutoRepeat() || !press)
        lParam |= 1 << 30;
    if (!press)
        lParam |= (LPARAM)1u << 31;
    MSG msg{hWnd, 0, vk, lParam, (DWORD)event->timestamp(), t_lastPos};

    if (!press) {
        msg.message = sys ? WM_SYSKEYUP : WM_KEYUP;
        return !Deliver(msg).passToDisplay;
    }
    msg.message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN;
    const DeliveryResult keyDown = Deliver(msg);
    const QString text = event->text();
    if (text.isEmpty() || !keyDown.translated)
        return !keyDown.passToDisplay;

    // The characters, as the window takes them: bytes of the ANSI code
    // page, or UTF-16 units for windows that take Unicode.
    bool passChars = false;
    msg.message = sys ? WM_SYSCHAR : WM_CHAR;
    if (hWnd->unicode) {
        for (QChar ch : text) {
            msg.wParam = ch.unicode();
            passChars |= Deliver(msg).passToDisplay;
        }
    } else {
        for (unsigned char byte : ToAnsi(text)) {
            msg.wParam = byte;
            passChars |= Deliver(msg).passToDisplay;
        }
    }
    return !passChars;
}

bool HandleMouse(QObject* watched, HWND hWnd, QMouseEvent* event)
{
    if (SeenBefore(event))
        return false;
    NoteModifiers(event->modifiers());
    NoteButtons(event->buttons());
    const QPoint client = ClientPoint(watched, hWnd, event->position());
    const QPoint screen = event->globalPosition().toPoint();
    t_lastPos = POINT{screen.x(), screen.y()};
    const UINT message = event->type() == QEvent::MouseMove ? (UINT)WM_MOUSEMOVE : MouseMessage(event, hWnd);
    if (message == 0)
        return false;
    // A press first asks the window whether it activates (a view becomes
    // its frame's active view so), and whether the click is eaten.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        constexpr WORD kHitClient = 1; // the press is in the client area
        QWidget* widget = WidgetOf(hWnd);
        if (widget != nullptr)
            NoteWindowPressed(widget->window());
        const HWND hTop = widget != nullptr ? FromWidget(widget->window()) : nullptr;
        const LRESULT answer = SendMessageA(hWnd, WM_MOUSEACTIVATE, (WPARAM)hTop, MAKELPARAM(kHitClient, message));
        if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
            return true;
    }
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
        AskWindowForCursor(hWnd, qobject_cast<QWidget*>(watched), message);
    MSG msg{hWnd, message, MouseKeyFlags(event->buttons(), event->modifiers()),
            MAKELPARAM((SHORT)client.x(), (SHORT)client.y()), (DWORD)event->timestamp(), t_lastPos};
    return !Deliver(msg).passToDisplay;
}

bool HandleWheel(HWND hWnd, QWheelEvent* event)
{
    if (SeenBefore(event))
        return false;
    NoteModifiers(event->modifiers());
    const QPoint screen = event->globalPosition().toPoint();
    t_lastPos = POINT{screen.x(), screen.y()};
    const int delta = event->angleDelta().y();
    MSG msg{hWnd, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyFlags(event->buttons(), event->modifiers()), (SHORT)delta),
            MAKELPARAM((SHORT)screen.x(), (SHORT)screen.y()), (DWORD)event->timestamp(), t_lastPos};
    return !Deliver(msg).passToDisplay;
}

void HandleFocusIn(HWND hWnd)
{
    if (t_focus == hWnd)
        return;
    const HWND previous = Lookup(t_focus) != nullptr ? t_focus : nullptr;
    t_focus = hWnd;
    SendMessageA(hWnd, WM_SETFOCUS, (WPARAM)previous, 0);
}

void HandleFocusOut(HWND hWnd)
{
    const HWND next = FromWidget(QApplication::focusWidget());
    if (next == hWnd || t_focus != hWnd)
        return;
    t_focus = nullptr;
    SendMessageA(hWnd, WM_KILLFOCUS, (WPARAM)next, 0);
}

bool IsMouseEvent(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove || type == QEvent::Wheel;
}

class InputWatcher : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            break;
        default:
            return false;
        }
        QWidget* widget = qobject_cast<QWidget*>(watched);
        HWND hWnd = FromWidget(widget);
        if (Lookup(hWnd) == nullptr || hWnd->destroying)
            return false;
        // A disabled window takes no mouse (a modal window's owner, the
        // windows it owns, a disabled control): the display passes it on to
        // an enabled parent, or to nobody.
        if (IsMouseEvent(event->type()) && widget != nullptr && !widget->isEnabled())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return HandleKey(hWnd, static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
        case QEvent::Wheel:
            return HandleWheel(hWnd, static_cast<QWheelEvent*>(event));
        case QEvent::FocusIn:
            HandleFocusIn(hWnd);
            return false;
        case QEvent::FocusOut:
            HandleFocusOut(hWnd);
            return false;
        default:
            return HandleMouse(watched, hWnd, static_cast<QMouseEvent*>(event));
        }
    }
};

InputWatcher* Watcher()
{
    static InputWatcher* watcher = new InputWatcher;
    return watcher;
}

} // namespace

void WatchInput(HWND hWnd, QWidget* widget)
{
    if (FromWidget(widget) != hWnd)
        AddInputWidget(hWnd, widget);
    widget->installEventFilter(Watcher());
    widget->setMouseTracking(true);
}

void PassInputToDisplay()
{
    if (t_delivery != nullptr)
        t_delivery->passToDisplay = true;
}

void NoteTranslated(const MSG* pMsg)
{
    if (t_delivery != nullptr && pMsg != nullptr && pMsg->hwnd == t_delivery->msg.hwnd &&
        pMsg->message == t_delivery->msg.message && pMsg->wParam == t_delivery->msg.wParam)
        t_delivery->translated = true;
}

SHORT KeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255)
        return 0;
    BYTE state = t_keys[nVirtKey];
    if (nVirtKey == VK_LSHIFT || nVirtKey == VK_RSHIFT)
        state = t_keys[VK_SHIFT];
    else if (nVirtKey == VK_LCONTROL || nVirtKey == VK_RCONTROL)
        state = t_keys[VK_CONTROL];
    else if (nVirtKey == VK_LMENU || nVirtKey == VK_RMENU)
        state = t_keys[VK_MENU];
    return (state & 0x80) ? (SHORT)0x8000 : 0;
}

DWORD LastMessageTime()
{
    return t_lastTime;
}

POINT LastMessagePos()
{
    return t_lastPos;
}

void NoteMessageTaken(MSG* pMsg)
{
    if (pMsg->time == 0)
        pMsg->time = (DWORD)NowMs();
    if (pMsg->pt.x == 0 && pMsg->pt.y == 0)
        pMsg->pt = t_lastPos;
    t_lastTime = pMsg->time;
}

HWND FocusWindow()
{
    return Lookup(t_focus) != nullptr ? t_focus : nullptr;
}

} // namespace afxui
