// Window state: visibility, enabling, the window longs and the text.
#include "activation.h"
#include "display.h"
#include "modal_windows.h"
#include "window_class.h"
#include "window_record.h"

#include "afxui/winqueue.h"
#include "afxui/winwindow.h"
#include "win/codepage.h"
#include "win/errors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <string>

using namespace afxui;

namespace {

// A top-level window stays with its owner on the screen.
void AttachToOwner(HWND__* record, QWidget* widget)
{
    HWND__* owner = Lookup(record->owner);
    if (owner == nullptr || owner->widget.isNull())
        return;
    widget->winId();
    owner->widget->winId();
    if (widget->windowHandle() != nullptr && owner->widget->windowHandle() != nullptr)
        widget->windowHandle()->setTransientParent(owner->widget->windowHandle());
}

void Show(HWND__* record, QWidget* widget, int nCmdShow)
{
    const bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE;
    if (!widget->isWindow()) {
        widget->show();
        return;
    }
    AttachToOwner(record, widget);
    // A window shown without activation, or while the user works in
    // another program, asks a manager for none as it maps (a user time of
    // 0): one that activates the windows a program shows would take the
    // keys from the window the user types in.
    const bool takesKeys = ShowTakesKeys(widget, activate);
    switch (nCmdShow) {
    case SW_SHOWMAXIMIZED:
        widget->showMaximized();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        widget->showMinimized();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        widget->showNormal();
        break;
    default:
        widget->show();
        break;
    }
    if (takesKeys) {
        // The offscreen display has no stacking order to change.
        if (QGuiApplication::platformName() != "offscreen")
            widget->raise();
        ActivateWindow(widget);
    }
}

} // namespace

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->widget.isNull())
        return FALSE;
    const bool wasVisible = (record->style & WS_VISIBLE) != 0;
    const bool show = nCmdShow != SW_HIDE;
    if (show != wasVisible)
        SendMessageA(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if (Lookup(hWnd) == nullptr)
        return wasVisible;
    QWidget* widget = record->widget.data();
    if (show) {
        record->style |= WS_VISIBLE;
        Show(record, widget, nCmdShow);
    } else {
        HWND__* owner = Lookup(record->owner);
        QWidget* ownerWidget = owner != nullptr ? owner->widget.data() : nullptr;
        // The display may not have told yet that the window became active:
        // its owner, or no window of the program, still looks active then.
        // No window looks active while another program has the keys too:
        // they are not taken back from it below.
        const QWidget* active = QApplication::activeWindow();
        const bool wasActive = widget->isWindow() && (active == widget || active == nullptr ||
                                                      (ownerWidget != nullptr && active == ownerWidget));
        record->style &= ~WS_VISIBLE;
        widget->hide();
        ReleaseKeys(widget);
        // An owned window that hides while active leaves its owner active
        // again, with the owner's focus where it was, as the system does;
        // a window made active after it keeps the keys, and where the owner
        // cannot take them, the modal window that runs does. Asked for
        // after the hidden window's own activation, it comes last.
        if (wasActive) {
            if (QWidget* takes = KeysAfterClosing(record, widget))
                ReturnActivation(takes);
        }
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    // Visible only when the window and all its parents have WS_VISIBLE.
    for (HWND__* record = Lookup(hWnd); record != nullptr; record = Lookup(record->parent)) {
        if ((record->style & WS_VISIBLE) == 0)
            return FALSE;
        if (record->parent == nullptr)
            return TRUE;
    }
    return FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return FALSE;
    const BOOL wasDisabled = (record->style & WS_DISABLED) != 0;
    if (bEnable)
        record->style &= ~WS_DISABLED;
    else
        record->style |= WS_DISABLED;
    if (QWidget* widget = record->widget.data()) {
        // The display takes the focus from a window it disables; the system
        // leaves it there, and the keys reach it again once the window is
        // enabled (a busy frame, a modal window's owner).
        if (!bEnable && widget->isWindow() && !wasDisabled)
            record->focusWhileDisabled = widget->focusWidget();
        widget->setEnabled(bEnable != FALSE);
        if (bEnable && wasDisabled) {
            QWidget* focus = record->focusWhileDisabled.data();
            record->focusWhileDisabled.clear();
            if (focus != nullptr && widget->focusWidget() == nullptr && focus->window() == widget &&
                focus->isVisible() && focus->isEnabled())
                focus->setFocus(Qt::OtherFocusReason);
        }
    }
    if (wasDisabled != !bEnable)
        SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    return record != nullptr && (record->style & WS_DISABLED) == 0;
}

BOOL IsIconic(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    return widget != nullptr && widget->isWindow() && widget->isMinimized();
}

BOOL IsZoomed(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    return widget != nullptr && widget->isWindow() && widget->isMaximized();
}

LONG_PTR GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex) {
    case GWL_STYLE: return (LONG_PTR)record->style;
    case GWL_EXSTYLE: return (LONG_PTR)record->exStyle;
    case GWL_ID: return (LONG_PTR)record->id;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(record->proc);
    case GWL_USERDATA: return record->userData;
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(record->hInstance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(record->parent != nullptr ? record->parent : record->owner);
    default: break;
    }
    if (nIndex < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto found = record->dialogLongs.find(nIndex);
    return found != record->dialogLongs.end() ? found->second : 0;
}

LONG_PTR SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const LONG_PTR previous = GetWindowLongPtrA(hWnd, nIndex);
    switch (nIndex) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT change{(DWORD)previous, (DWORD)dwNewLong};
        SendMessageA(hWnd, WM_STYLECHANGING, (WPARAM)nIndex, reinterpret_cast<LPARAM>(&change));
        (nIndex == GWL_STYLE ? record->style : record->exStyle) = change.styleNew;
        SendMessageA(hWnd, WM_STYLECHANGED, (WPARAM)nIndex, reinterpret_cast<LPARAM>(&change));
        break;
    }
    case GWL_ID: record->id = (UINT)dwNewLong; break;
    case GWL_WNDPROC: record->proc = reinterpret_cast<WNDPROC>(dwNewLong); break;
    case GWL_USERDATA: record->userData = dwNewLong; break;
    case GWL_HINSTANCE: record->hInstance = reinterpret_cast<HINSTANCE>(dwNewLong); break;
    case GWL_HWNDPARENT: record->owner = reinterpret_cast<HWND>(dwNewLong); break;
    default:
        if (nIndex < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        record->dialogLongs[nIndex] = dwNewLong;
        break;
    }
    return previous;
}

LONG GetWindowLongA(HWND hWnd, int nIndex)
{
    return (LONG)GetWindowLongPtrA(hWnd, nIndex);
}

LONG SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    return (LONG)SetWindowLongPtrA(hWnd, nIndex, dwNewLong);
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (Lookup(hWnd) == nullptr)
        return FALSE;
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString != nullptr ? lpString : "")) != 0;
}

int GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (lpString == nullptr || nMaxCount <= 0)
        return 0;
    lpString[0] = '\0';
    if (Lookup(hWnd) == nullptr)
        return 0;
    return (int)SendMessageA(hWnd, WM_GETTEXT, (WPARAM)nMaxCount, reinterpret_cast<LPARAM>(lpString));
}

int GetWindowTextLengthA(HWND hWnd)
{
    return Lookup(hWnd) != nullptr ? (int)SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0) : 0;
}

// The wide forms go through the ANSI messages; with the default UTF-8 ANSI
// code page nothing is lost on the way.
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    const std::string ansi = ToAnsi(FromWide(lpString));
    return SetWindowTextA(hWnd, ansi.c_str());
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (lpString == nullptr || nMaxCount <= 0)
        return 0;
    const int length = GetWindowTextLengthA(hWnd);
    std::string ansi((size_t)length + 1, '\0');
    GetWindowTextA(hWnd, ansi.data(), length + 1);
    const std::u16string wide = ToWide(FromAnsi(ansi.c_str()));
    const int n = (int)wide.size() < nMaxCount - 1 ? (int)wide.size() : nMaxCount - 1;
    wide.copy(reinterpret_cast<char16_t*>(lpString), (size_t)n);
    lpString[n] = 0;
    return n;
}

int GetWindowTextLengthW(HWND hWnd)
{
    const int length = GetWindowTextLengthA(hWnd);
    std::string ansi((size_t)length + 1, '\0');
    GetWindowTextA(hWnd, ansi.data(), length + 1);
    return (int)FromAnsi(ansi.c_str()).size();
}
