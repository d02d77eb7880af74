// The window tree, focus, activation and mouse capture.
#include "activation.h"
#include "input_bridge.h"
#include "window_record.h"

#include "afxui/winqueue.h"
#include "afxui/winwindow.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <algorithm>

using namespace afxui;

namespace {

// Answers questions about the window tree, focus, activation and mouse capture, and changes them,
// from two sources. Parent, owner and child links live in the window records, while Qt holds the
// focus widget, the active window and the mouse grab. SetParent has to keep both in step. SetFocus
// and SetActiveWindow reach the display through ActivateWindow on the top-level widget, and
// SetForegroundWindow goes through SetActiveWindow. The capture is kept here per thread and read
// through GetCapture.
thread_local HWND t_capture = nullptr;

// Siblings of a window: the parent's children, or the thread's top-level windows.
std::vector<HWND> SiblingsOf(HWND hWnd)
{
    // hWnd is dereferenced unchecked, so the caller looks it up first, as GetWindow does.
    if (HWND__* parent = Lookup(hWnd->parent))
        return parent->children;
    return TopLevelWindows();
}

} // namespace

HWND GetParent(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return nullptr;
    if (record->style & WS_CHILD)
        return record->parent;
    // A window with neither style gives null even when it has an owner; GetWindow with GW_OWNER
    // still returns that owner.
    return (record->style & WS_POPUP) ? record->owner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    HWND__* record = Lookup(hWndChild);
    HWND__* parent = Lookup(hWndNewParent);
    if (record == nullptr || record->widget.isNull())
        return nullptr;
    const HWND previous = record->parent;
    if (HWND__* old = Lookup(previous)) {
        auto& siblings = old->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hWndChild), siblings.end());
    }
    record->parent = parent;
    QWidget* widget = record->widget.data();
    // Qt hides a widget when its parent changes, and window() then names the new top level, so
    // visibility, top level and focus are all read before the move.
    const bool visible = widget->isVisible();
    QWidget* const top = widget->window();
    QWidget* const focus = QApplication::focusWidget();
    const bool hadKeys = top->isActiveWindow() && focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
    if (parent != nullptr) {
        // The newcomer goes last among its siblings. WS_CHILD and WS_POPUP stay as they were, so
        // GetParent and IsChild still judge the window by its old style.
        parent->children.push_back(hWndChild);
        widget->setParent(parent->widget.data());
    } else {
        widget->setParent(nullptr);
    }
    if (visible)
        widget->show();
    // The display takes the focus from a window that moves into another
    // top-level window (a bar floated with the focus in its combo box)
    // and gives it to none: the keys reached no window, and the frame's
    // shortcuts did nothing. The window it left keeps the keys, as the
    // focus of its own that a frame passes on to its view.
    if (hadKeys && widget->window() != top && QApplication::focusWidget() == nullptr) {
        if (const HWND hTop = FromWidget(top); Lookup(hTop) != nullptr && !hTop->destroying)
            SetFocus(hTop);
    }
    return previous;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return nullptr;
    if (uCmd == GW_CHILD)
        return record->children.empty() ? nullptr : record->children.front();
    if (uCmd == GW_OWNER)
        return record->owner;
    // With siblings A, B, C, the next after B is C, and both the next after C and the one before A
    // are null.
    const std::vector<HWND> siblings = SiblingsOf(hWnd);
    auto it = std::find(siblings.begin(), siblings.end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
    case GW_HWNDNEXT: return it == siblings.end() || it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() || it == siblings.end() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hWnd)
{
    return hWnd == nullptr ? nullptr : GetWindow(hWnd, GW_CHILD);
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    if (Lookup(hWndParent) == nullptr)
        return FALSE;
    // The climb ends at the first window without WS_CHILD, so owners don't count, and a window is
    // not its own child.
    for (HWND__* record = Lookup(hWnd); record != nullptr && (record->style & WS_CHILD);) {
        if (record->parent == hWndParent)
            return TRUE;
        record = Lookup(record->parent);
    }
    return FALSE;
}

HWND GetDesktopWindow()
{
    return nullptr;
}

HWND WindowFromPoint(POINT Point)
{
    return FromWidget(QApplication::widgetAt(QPoint(Point.x, Point.y)));
}

BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam)
{
    HWND__* parent = Lookup(hWndParent);
    if (parent == nullptr || lpEnumFunc == nullptr)
        return FALSE;
    // The callback may destroy or move windows, so the loop runs over a copy and looks each handle
    // up again.
    const std::vector<HWND> children = parent->children;
    for (HWND child : children) {
        if (Lookup(child) == nullptr)
            continue;
        if (!lpEnumFunc(child, lParam))
            return FALSE;
        // The nested call also returns FALSE when the callback has destroyed the child; that alone
        // must not end the walk over the remaining siblings.
        if (!EnumChildWindows(child, lpEnumFunc, lParam) && Lookup(child) != nullptr && !child->children.empty())
            return FALSE;
    }
    return TRUE;
}

HWND SetFocus(HWND hWnd)
{
    const HWND previous = GetFocus();
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->widget.isNull())
        return previous;
    // Focus in a window that is not active activates it, as the system does.
    if (HWND__* top = TopLevelOf(hWnd)) {
        // Activation comes before setFocus, so the requested widget has the last word on the
        // focus.
        if (!top->widget.isNull() && top->widget->isVisible() && !top->widget->isActiveWindow())
            ActivateWindow(top->widget.data());
    }
    record->widget->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus()
{
    if (HWND focus = FromWidget(QApplication::focusWidget()))
        return focus;
    return FocusWindow();
}

HWND GetActiveWindow()
{
    return FromWidget(QApplication::activeWindow());
}

HWND SetActiveWindow(HWND hWnd)
{
    const HWND previous = GetActiveWindow();
    if (HWND__* top = TopLevelOf(hWnd)) {
        if (!top->widget.isNull())
            ActivateWindow(top->widget.data());
    }
    return previous;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND hWnd)
{
    SetActiveWindow(hWnd);
    // The result tells only that the handle is a window, not that it became active.
    return IsWindow(hWnd);
}

BOOL BringWindowToTop(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr)
        return FALSE;
    widget->raise();
    return TRUE;
}

HWND SetCapture(HWND hWnd)
{
    const HWND previous = GetCapture();
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr)
        return previous;
    if (previous != nullptr && previous != hWnd) {
        if (QWidget* old = WidgetOf(previous))
            old->releaseMouse();
        // The old window hears of the loss before t_capture changes, so GetCapture in its handler
        // still names it.
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    }
    t_capture = hWnd;
    // Qt grabs the mouse only for a visible widget; a hidden window is just recorded as the
    // capture.
    if (widget->isVisible())
        widget->grabMouse();
    return previous;
}

HWND GetCapture()
{
    // A captured window that has since been destroyed counts as no capture.
    return Lookup(t_capture) != nullptr ? t_capture : nullptr;
}

BOOL ReleaseCapture()
{
    const HWND previous = GetCapture();
    // Cleared before the message goes out, so a handler that calls ReleaseCapture again finds
    // nothing to release and sends no second message.
    t_capture = nullptr;
    if (previous != nullptr) {
        if (QWidget* widget = WidgetOf(previous))
            widget->releaseMouse();
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

BOOL MessageBeep(UINT)
{
    QApplication::beep();
    return TRUE;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (lpPoint == nullptr)
        return FALSE;
    const QPoint pos = QCursor::pos();
    *lpPoint = POINT{pos.x(), pos.y()};
    return TRUE;
}

SHORT GetKeyState(int nVirtKey)
{
    return KeyState(nVirtKey);
}

SHORT GetAsyncKeyState(int vKey)
{
    // The same source as GetKeyState, so the two calls do not differ here.
    return KeyState(vKey);
}
