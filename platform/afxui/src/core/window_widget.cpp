// The widget of the windows that draw themselves.
#include "window_widget.h"

#include "modal_windows.h"
#include "paint_bridge.h"
#include "window_class.h"
#include "window_record.h"
#include "window_scroll.h"
#include "x_window_manager.h"

#include "afxui/winqueue.h"

#include <QCloseEvent>
#include <QEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QShowEvent>

namespace afxui {

WindowWidget::WindowWidget(HWND hWnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_hWnd(hWnd)
{
    // The window erases and paints all of itself through WM_ERASEBKGND
    // and WM_PAINT; focus moves only when the program moves it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void WindowWidget::paintEvent(QPaintEvent* event)
{
    if (Lookup(m_hWnd) != nullptr && !m_hWnd->destroying)
        PaintWindow(m_hWnd, this, event->region());
}

void WindowWidget::resizeEvent(QResizeEvent*)
{
    if (Lookup(m_hWnd) != nullptr && !m_hWnd->destroying) {
        // The display paints a resized window whole, and the window lays
        // itself out anew: nothing it drew before, nor what it draws before
        // that paint, may stand in for the painting.
        InvalidateRect(m_hWnd, nullptr, TRUE);
        RelayoutScrollBars(m_hWnd);
        ReportSize(m_hWnd, this);
    }
}

void WindowWidget::moveEvent(QMoveEvent* event)
{
    if (Lookup(m_hWnd) == nullptr || m_hWnd->destroying)
        return;
    const QPoint pos = event->pos();
    SendMessageA(m_hWnd, WM_MOVE, 0, MAKELPARAM((SHORT)pos.x(), (SHORT)pos.y()));
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // The window decides through its messages; DestroyWindow removes it.
    event->ignore();
    if (Lookup(m_hWnd) != nullptr && !m_hWnd->destroying)
        SendMessageA(m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void WindowWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isWindow())
        return;
    if (Lookup(m_hWnd) == nullptr || m_hWnd->destroying)
        return;
    SendMessageA(m_hWnd, WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
    if (isActiveWindow())
        PassActivationToModalWindow(this);
    else
        BringBackMinimisedModalWindowOnDeactivation(this);
}

void WindowWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame's boxes and sizing border as the styles give them; the
    // display library would offer them all. Before the window maps, so the
    // manager finds them as it takes the window on.
    if (isWindow() && !event->spontaneous() && Lookup(m_hWnd) != nullptr) {
        const DWORD style = m_hWnd->style;
        TellWindowManagerFunctions(this, {(style & WS_THICKFRAME) != 0, (style & WS_MINIMIZEBOX) != 0,
                                          (style & WS_MAXIMIZEBOX) != 0, (style & WS_SYSMENU) != 0});
    }
}

Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle)
{
    Qt::WindowFlags flags = Qt::Window;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        flags = (style & WS_POPUP) ? Qt::Dialog : Qt::Window;
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    } else if (style & WS_POPUP) {
        flags = Qt::Tool | Qt::FramelessWindowHint;
    }
    if (exStyle & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void ReportSize(HWND hWnd, QWidget* widget)
{
    WindowWidget* own = dynamic_cast<WindowWidget*>(widget);
    const QSize size = ClientSize(hWnd, widget);
    if (own != nullptr) {
        if (own->m_reportedSize == size)
            return;
        own->m_reportedSize = size;
    }
    WPARAM kind = SIZE_RESTORED;
    if (widget->isWindow() && widget->isMinimized())
        kind = SIZE_MINIMIZED;
    else if (widget->isWindow() && widget->isMaximized())
        kind = SIZE_MAXIMIZED;
    SendMessageA(hWnd, WM_SIZE, kind, MAKELPARAM((WORD)size.width(), (WORD)size.height()));
}

QWidget* CreateWindowWidget(HWND hWnd, const CREATESTRUCTA& cs, QWidget* parent)
{
    const Qt::WindowFlags flags = (cs.style & WS_CHILD) ? Qt::Widget : TopLevelFlags((DWORD)cs.style, cs.dwExStyle);
    return new WindowWidget(hWnd, parent, flags);
}

} // namespace afxui
