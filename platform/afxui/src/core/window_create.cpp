// Creating and destroying windows.
#include "activation.h"
#include "display.h"
#include "input_bridge.h"
#include "message_queue.h"
#include "modal_windows.h"
#include "retired_widgets.h"
#include "window_class.h"
#include "window_hooks.h"
#include "window_record.h"
#include "window_widget.h"

#include "afxui/wininput.h"
#include "afxui/winmenu.h"

#include "afxui/winqueue.h"
#include "afxui/winwindow.h"
#include "win/errors.h"
#include "win/system.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

#include <algorithm>

using namespace afxui;

namespace {

// Where windows without a position of their own go, a little apart.
QPoint NextDefaultPosition()
{
    static int n = 0;
    n = (n + 1) % 8;
    return QPoint(60 + 30 * n, 60 + 30 * n);
}

void Unlink(HWND hWnd)
{
    if (HWND__* parent = Lookup(hWnd->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
    }
}

std::vector<HWND> OwnedWindows(HWND owner)
{
    std::vector<HWND> owned;
    for (HWND hWnd : TopLevelWindows()) {
        if (hWnd->owner == owner && !hWnd->destroying)
            owned.push_back(hWnd);
    }
    return owned;
}

// The display's own modal dialogs over a window that goes (a message box,
// a file dialog) go with it, as its owned windows do: they end as
// cancelled. Their objects belong to the code that runs them, not to the
// window's widget, which frees its children. A file dialog runs over its
// disabled owner, not modal to the display.
void EndDisplayDialogsOver(QWidget* widget)
{
    if (widget == nullptr)
        return;
    for (QDialog* dialog : widget->findChildren<QDialog*>()) {
        if (!dialog->isWindow() || !dialog->isVisible() || (!dialog->isModal() && widget->isEnabled()) ||
            FromWidget(dialog) != nullptr)
            continue;
        dialog->reject();
        dialog->setParent(nullptr, dialog->windowFlags());
    }
}

void FailCreate(HWND hWnd)
{
    DestroyWindow(hWnd);
    SetLastError(1400); // ERROR_INVALID_WINDOW_HANDLE is what callers see for refused creation
}

} // namespace

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    EnsureDisplay();
    const WindowClass* wndClass = FindWindowClass(lpClassName, hInstance);
    if (wndClass == nullptr) {
        SetLastError(1407); // ERROR_CANNOT_FIND_WND_CLASS
        return nullptr;
    }
    const bool child = (dwStyle & WS_CHILD) != 0;
    HWND__* parent = Lookup(hWndParent);
    if (child && parent == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }

    auto record = std::make_unique<HWND__>();
    record->wndClass = wndClass;
    record->proc = wndClass->proc;
    record->hInstance = hInstance;
    record->style = dwStyle;
    record->exStyle = dwExStyle;
    record->threadId = GetCurrentThreadId();
    record->id = child ? (UINT)(UINT_PTR)hMenu : 0;
    if (child)
        record->parent = hWndParent;
    else
        record->owner = TopLevelOf(hWndParent);
    if (lpWindowName != nullptr && !IS_INTRESOURCE(lpWindowName))
        record->text = lpWindowName;

    if (!child) {
        const QPoint place = NextDefaultPosition();
        if (X == CW_USEDEFAULT) {
            X = place.x();
            Y = place.y();
        }
        if (nWidth == CW_USEDEFAULT) {
            nWidth = 640;
            nHeight = 480;
        }
    } else {
        X = X == CW_USEDEFAULT ? 0 : X;
        nWidth = nWidth == CW_USEDEFAULT ? 0 : nWidth;
    }

    CREATESTRUCTA cs{lpParam, hInstance, hMenu, hWndParent, nHeight, nWidth, Y, X, (LONG)dwStyle,
                     lpWindowName, lpClassName, dwExStyle};
    HWND hWnd = record.get();
    QWidget* parentWidget = child ? parent->widget.data() : nullptr;
    record->widget = wndClass->createWidget(hWnd, cs, parentWidget);
    Register(std::move(record));
    if (child)
        parent->children.push_back(hWnd);
    ThreadQueue::Current();

    QWidget* widget = hWnd->widget.data();
    widget->setGeometry(X, Y, std::max(nWidth, 0), std::max(nHeight, 0));
    widget->setEnabled((dwStyle & WS_DISABLED) == 0);
    // Controls in the tab order take focus from the keyboard, the others only from a click.
    if (child && wndClass->builtIn && widget->focusPolicy() != Qt::NoFocus)
        widget->setFocusPolicy((dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    if (!child && !hWnd->text.empty())
        widget->setWindowTitle(FromAnsi(hWnd->text.c_str()));
    WatchInput(hWnd, widget);
    NotifyWindowCreated(hWnd);
    if (!child && hMenu != nullptr)
        SetMenu(hWnd, hMenu);
    if (dwExStyle & WS_EX_ACCEPTFILES)
        DragAcceptFiles(hWnd, TRUE);

    if (SendMessageA(hWnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == FALSE) {
        FailCreate(hWnd);
        return nullptr;
    }
    if (SendMessageA(hWnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        FailCreate(hWnd);
        return nullptr;
    }
    if (!IsWindow(hWnd))
        return nullptr;
    ReportSize(hWnd, widget);
    SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM((SHORT)widget->x(), (SHORT)widget->y()));

    if (hWnd->style & WS_VISIBLE) {
        hWnd->style &= ~WS_VISIBLE;
        ShowWindow(hWnd, SW_SHOW);
    } else {
        widget->hide();
    }
    return hWnd;
}

BOOL DestroyWindow(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (record->destroying)
        return TRUE;
    if (record->threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    record->destroying = true;
    QWidget* const goingWidget = record->widget.data();
    const bool wasActive = goingWidget != nullptr && goingWidget->isWindow() && goingWidget->isVisible() &&
                           (QApplication::activeWindow() == goingWidget || QApplication::activeWindow() == nullptr);

    for (HWND owned : OwnedWindows(hWnd))
        DestroyWindow(owned);
    EndDisplayDialogsOver(record->widget.data());
    if (GetCapture() == hWnd)
        ReleaseCapture();
    if (QWidget* widget = record->widget.data())
        widget->hide();

    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    const std::vector<HWND> children = record->children;
    for (HWND child : children)
        DestroyWindow(child);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);

    // An owned window that goes leaves its owner active again, unless
    // another window was made active after it: that one keeps the keys. An
    // active window whose owner cannot take them leaves them to the modal
    // window that runs. No window of the program looks active while the
    // display has not told yet that the going one became active, but also
    // while another program has the keys: there they stay.
    if (Lookup(record->owner) != nullptr) {
        if (QWidget* takes = KeysAfterClosing(record, goingWidget))
            ReturnActivation(takes);
    } else if (wasActive) {
        if (QWidget* modal = InnermostModalWindow(goingWidget))
            ReturnActivation(modal);
    }

    ThreadQueue::Current().ForgetWindow(hWnd);
    Unlink(hWnd);
    NotifyWindowDestroyed(hWnd);
    RetireWidget(record->widget.data());
    Unregister(hWnd);
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    return Lookup(hWnd) != nullptr ? TRUE : FALSE;
}
