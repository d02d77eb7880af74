// The default handling of window messages.
#include "cursors.h"
#include "display.h"
#include "window_class.h"
#include "window_icon.h"
#include "window_record.h"

#include "afxui/winctrl.h"
#include "afxui/wingdi.h"
#include "afxui/winqueue.h"

#include <QWidget>

using namespace afxui;

namespace {

// Edit fields and list boxes get the window colours, other controls the dialog face. The colours
// are set on the control's own device context, and the returned brush paints its background. It is
// a system brush, so the caller must not delete it.
LRESULT ColorControl(HDC hdc, UINT message)
{
    const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(field ? COLOR_WINDOW : COLOR_3DFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_3DFACE));
}

// Returns 0 when the class has no background brush, which tells the sender that nothing was
// erased. Otherwise only the clip box is filled, not the whole client area.
LRESULT EraseBackground(HWND__* record, HDC hdc)
{
    HBRUSH brush = record->wndClass != nullptr ? record->wndClass->background : nullptr;
    if (brush == nullptr)
        return 0;
    RECT clip;
    GetClipBox(hdc, &clip);
    FillRect(hdc, &clip, brush);
    return 1;
}

} // namespace

// Some messages read or change the window's record directly. Others are turned into further
// messages, sent with SendMessageA so that the window's own procedure sees them before this
// default does. A handle with no record gets 0.
LRESULT DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return 0;
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        record->text = text != nullptr ? text : "";
        // Only a top-level widget shows the text as its title; for a child it is just kept in the
        // record.
        if (QWidget* widget = record->widget.data()) {
            if (widget->isWindow())
                widget->setWindowTitle(FromAnsi(record->text.c_str()));
        }
        return TRUE;
    }
    case WM_GETTEXT:
        // wParam counts the terminator: a buffer of 5 receives at most 4 characters.
        return CopyText(record->text, reinterpret_cast<char*>(lParam), (int)wParam);
    case WM_GETTEXTLENGTH:
        return (LRESULT)record->text.size();
    case WM_SETFONT:
        record->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam says whether to redraw at once with the new font.
        if (LOWORD(lParam))
            InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(record->font);
    case WM_SETICON:
        return SetWindowIcon(hWnd, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON:
        return GetWindowIcon(hWnd, wParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Beginning and ending the paint marks the update region as painted; without it the window
        // would keep being asked to paint.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(record, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are used by the system and must be masked off before
        // comparing: 0xF062 still means SC_CLOSE (0xF060).
        switch (wParam & 0xFFF0) {
        // Closing goes through WM_CLOSE rather than straight to DestroyWindow, so the window can
        // ask the user or refuse.
        case SC_CLOSE: SendMessageA(hWnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hWnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hWnd, SW_SHOWMAXIMIZED); break;
        case SC_RESTORE: ShowWindow(hWnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, whichever of its children
        // has the focus: a child closed alone would leave a hole.
        if (wParam == VK_F4)
            SendMessageA(TopLevelOf(hWnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        // Shift+F10, like the menu key, asks for the context menu at the
        // keyboard's place (-1, -1).
        if (wParam == VK_F10 && (GetKeyState(VK_SHIFT) & 0x8000))
            SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(-1, -1));
        return 0;
    case WM_KEYUP:
        if (wParam == VK_APPS)
            SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(-1, -1));
        return 0;
    case WM_RBUTTONUP: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The mouse position is relative to the client area, while WM_CONTEXTMENU carries screen
        // coordinates.
        ClientToScreen(hWnd, &pt);
        SendMessageA(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM((SHORT)pt.x, (SHORT)pt.y));
        return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
        // An unhandled message climbs from child to parent until a window handles it or a
        // top-level window is reached.
        if ((record->style & WS_CHILD) && record->parent != nullptr)
            return SendMessageA(record->parent, Msg, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        // The parent may decide first; else the window's class cursor.
        if ((record->style & WS_CHILD) && record->parent != nullptr &&
            SendMessageA(record->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // wParam names the window under the mouse and is unchanged when a child asks its parent.
        // The parent's default therefore skips this step and answers FALSE, and the child then
        // sets its own class cursor.
        if (reinterpret_cast<HWND>(wParam) == hWnd)
            SetClassCursor(hWnd, LOWORD(lParam));
        return FALSE;
    case WM_MOUSEACTIVATE:
        if ((record->style & WS_CHILD) && record->parent != nullptr) {
            const LRESULT answer = SendMessageA(record->parent, WM_MOUSEACTIVATE, wParam, lParam);
            // Zero is not an activation answer, so it counts as the parent having no opinion.
            if (answer != 0)
                return answer;
        }
        return MA_ACTIVATE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return ColorControl(reinterpret_cast<HDC>(wParam), Msg);
    case WM_NOTIFYFORMAT:
        return 1; // NFR_ANSI
    default:
        return 0;
    }
}
