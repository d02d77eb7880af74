// Window position and size, coordinates, and invalidation.
#include "display.h"
#include "window_record.h"
#include "window_scroll.h"

#include "afxui/winqueue.h"
#include "afxui/winwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

using namespace afxui;

namespace {

// Answers the Win32 position, coordinate and repaint calls from the Qt widget behind a handle.
// Geometry lives in the widget, while areas waiting to be painted are kept in the window's record,
// where InvalidateRect adds to them, ValidateRect removes from them and GetUpdateRect reads them.
// RedrawWindow combines these with UpdateWindow. Rectangles cross between the two systems through
// ToRect and FromRect: a RECT excludes its right and bottom edge, but QRect::right() is the last
// column inside, so QRect(10, 20, 30, 40) must become {10, 20, 40, 60} by adding width and height.
RECT ToRect(const QRect& rect)
{
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QRect FromRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

} // namespace

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr)
        return FALSE;
    // Qt takes the position relative to the parent for a child and to the screen for a top-level
    // window. Negative sizes become 0.
    widget->setGeometry(X, Y, nWidth < 0 ? 0 : nWidth, nHeight < 0 ? 0 : nHeight);
    if (bRepaint)
        widget->update();
    return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr)
        return FALSE;
    // Geometry, not frame positions: window and client rectangles of a
    // top-level window are the same here, so the two never disagree.
    const QPoint position = (uFlags & SWP_NOMOVE) ? widget->geometry().topLeft() : QPoint(X, Y);
    const QSize size = (uFlags & SWP_NOSIZE) ? widget->size() : QSize(cx < 0 ? 0 : cx, cy < 0 ? 0 : cy);
    // With just one of the two flags set, the other half was read from the widget above and is
    // written back unchanged. With both set the geometry isn't touched at all.
    if (!(uFlags & SWP_NOMOVE) || !(uFlags & SWP_NOSIZE))
        widget->setGeometry(QRect(position, size));
    // HWND_TOPMOST is only a raise here, not a lasting state. Any other handle has to name a live
    // window, whose widget this one is put directly under; otherwise the order stays as it is.
    if (!(uFlags & SWP_NOZORDER)) {
        if (hWndInsertAfter == HWND_TOP || hWndInsertAfter == HWND_TOPMOST)
            widget->raise();
        else if (hWndInsertAfter == HWND_BOTTOM)
            widget->lower();
        else if (QWidget* after = WidgetOf(hWndInsertAfter))
            widget->stackUnder(after);
    }
    // Showing comes last, so the window appears at its new place and depth. When both flags are
    // given, showing wins over hiding.
    if (uFlags & SWP_SHOWWINDOW)
        ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (uFlags & SWP_HIDEWINDOW)
        ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr || lpRect == nullptr)
        return FALSE;
    // Leaves out the room taken by the window's own scroll bars, unlike GetWindowRect.
    const QSize size = ClientSize(hWnd, widget);
    *lpRect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr || lpRect == nullptr)
        return FALSE;
    // A top-level widget's geometry is already in screen coordinates. A child's is relative to its
    // parent, so its origin has to be mapped first.
    if (widget->isWindow()) {
        *lpRect = ToRect(widget->geometry());
    } else {
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        *lpRect = ToRect(QRect(origin, widget->size()));
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr || lpPoint == nullptr)
        return FALSE;
    const QPoint global = widget->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{global.x(), global.y()};
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr || lpPoint == nullptr)
        return FALSE;
    const QPoint local = widget->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    *lpPoint = POINT{local.x(), local.y()};
    return TRUE;
}

// Shifts points by the distance between two client origins. A null window means the screen, with
// origin (0, 0). From a window at (100, 50) to one at (30, 20), each point moves by (70, 30). A
// handle that ClientToScreen refuses leaves (0, 0) in place and so also counts as the screen.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    POINT origin{0, 0};
    if (hWndFrom != nullptr)
        ClientToScreen(hWndFrom, &origin);
    POINT target{0, 0};
    if (hWndTo != nullptr)
        ClientToScreen(hWndTo, &target);
    const LONG dx = origin.x - target.x;
    const LONG dy = origin.y - target.y;
    for (UINT i = 0; i < cPoints; i++) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // The horizontal shift is in the low word and the vertical one in the high word, each cut to
    // 16 bits.
    return MAKELONG((SHORT)dx, (SHORT)dy);
}

BOOL GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr || lpwndpl == nullptr)
        return FALSE;
    lpwndpl->flags = 0;
    lpwndpl->showCmd = widget->isMinimized()   ? SW_SHOWMINIMIZED
                       : widget->isMaximized() ? SW_SHOWMAXIMIZED
                                               : SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    lpwndpl->rcNormalPosition = ToRect(widget->isWindow() ? widget->normalGeometry() : widget->geometry());
    // Qt may have no normal geometry to give, for instance before a window is first shown; an
    // empty rectangle is replaced by the current one.
    if (lpwndpl->rcNormalPosition.right <= lpwndpl->rcNormalPosition.left)
        lpwndpl->rcNormalPosition = ToRect(widget->geometry());
    return TRUE;
}

BOOL SetWindowPlacement(HWND hWnd, const WINDOWPLACEMENT* lpwndpl)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr || lpwndpl == nullptr)
        return FALSE;
    widget->setGeometry(FromRect(lpwndpl->rcNormalPosition));
    if (lpwndpl->showCmd != SW_HIDE && (hWnd->style & WS_VISIBLE))
        ShowWindow(hWnd, (int)lpwndpl->showCmd);
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->widget.isNull())
        return FALSE;
    const QRect rect = lpRect != nullptr ? FromRect(*lpRect) : record->widget->rect();
    // The area now needs a real WM_PAINT, so it also leaves showOnly, which holds what is merely
    // to be shown and not painted again.
    record->invalid += rect;
    record->showOnly -= rect;
    // Requests to erase add up: a later call without bErase doesn't cancel an earlier one.
    if (bErase)
        record->eraseNeeded = true;
    // This only schedules the painting. Qt merges such requests and paints when events are next
    // processed, or when UpdateWindow forces it.
    record->widget->update(rect);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return FALSE;
    // Only the record's region shrinks; an update already scheduled with Qt stays scheduled.
    if (lpRect == nullptr)
        record->invalid = QRegion();
    else
        record->invalid -= FromRect(*lpRect);
    return TRUE;
}

// Delivers the pending update request of the whole top-level window, so other widgets in it that
// wait for painting are painted too. A hidden window paints nothing but still gives TRUE.
BOOL UpdateWindow(HWND hWnd)
{
    QWidget* widget = WidgetOf(hWnd);
    if (widget == nullptr)
        return FALSE;
    // The display paints what is pending in the window right now.
    if (widget->isVisible())
        QCoreApplication::sendPostedEvents(widget->window(), QEvent::UpdateRequest);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, void* /*hrgnUpdate*/, UINT flags)
{
    // The order matters: the area is marked first, so that RDW_UPDATENOW in the same call already
    // paints it.
    if (flags & RDW_INVALIDATE)
        InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE)
        ValidateRect(hWnd, lprcUpdate);
    if (flags & RDW_UPDATENOW)
        UpdateWindow(hWnd);
    // Painting runs the program's code, which may destroy the window, so the handle is checked
    // again at the end.
    return IsWindow(hWnd);
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL /*bErase*/)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return FALSE;
    // One rectangle around everything invalid: {0, 0, 10, 10} and {90, 90, 100, 100} together give
    // {0, 0, 100, 100}.
    const QRect bounds = record->invalid.boundingRect();
    if (lpRect != nullptr)
        *lpRect = bounds.isEmpty() ? RECT{0, 0, 0, 0} : ToRect(bounds);
    return bounds.isEmpty() ? FALSE : TRUE;
}
