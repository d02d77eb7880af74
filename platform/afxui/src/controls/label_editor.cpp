// Label editors: a standard edit control subclassed for the keys that end
// the edit.
#include "label_editor.h"

#include "control_common.h"

#include "afxui/winctrl.h"
#include "afxui/winqueue.h"

#include <map>
#include <string>

namespace afxui {

namespace {

// Runs a temporary edit control over a label and reports how the editing ended. StartLabelEdit
// stores the control's own procedure and the callback in a map under its handle, then puts
// LabelEditProc in front. That procedure ends the edit on Enter, Escape or loss of focus and
// passes other messages on. EndLabelEdit reads the text, posts the closing and runs the callback,
// while the map entry stays until WM_NCDESTROY. The map has no lock, so these calls belong on one
// thread.
struct Editor {
    WNDPROC editProc = nullptr;
    LabelEditDone done;
    bool ending = false;
};

std::map<HWND, Editor>& Editors()
{
    static std::map<HWND, Editor> editors;
    return editors;
}

LRESULT LabelEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Editors().find(hWnd);
    if (it == Editors().end())
        return DefWindowProcA(hWnd, message, wParam, lParam);
    // Copied out, because WM_NCDESTROY erases the entry before it calls the procedure.
    const WNDPROC editProc = it->second.editProc;
    switch (message) {
    case WM_GETDLGCODE:
        // Asks a dialog to leave Enter and Escape to this control.
        return CallWindowProcA(editProc, hWnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            EndLabelEdit(hWnd, wParam == VK_ESCAPE);
            return 0;
        }
        break;
    case WM_CHAR:
        // The key press has already ended the edit; the character that follows it is dropped here.
        if (wParam == '\r' || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS:
        // The edit deals with the focus change first, so its parent gets EN_KILLFOCUS before the
        // callback runs.
        CallWindowProcA(editProc, hWnd, message, wParam, lParam);
        EndLabelEdit(hWnd, false);
        return 0;
    case WM_NCDESTROY:
        Editors().erase(hWnd);
        return CallWindowProcA(editProc, hWnd, message, wParam, lParam);
    default:
        break;
    }
    return CallWindowProcA(editProc, hWnd, message, wParam, lParam);
}

} // namespace

HWND StartLabelEdit(HWND owner, const QRect& rect, const QString& text, LabelEditDone done)
{
    HWND edit = CreateWindowExA(0, WC_EDIT, ToAnsi(text).c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                rect.x(), rect.y(), rect.width(), rect.height(), owner, nullptr, nullptr, nullptr);
    if (edit == nullptr)
        return nullptr;
    SendMessageA(edit, WM_SETFONT, SendMessageA(owner, WM_GETFONT, 0, 0), FALSE);
    Editor editor;
    editor.editProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC));
    editor.done = std::move(done);
    // The entry must exist before the procedure is swapped, since LabelEditProc finds the old
    // procedure through it.
    Editors()[edit] = std::move(editor);
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc));
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SetFocus(edit);
    return edit;
}

void EndLabelEdit(HWND edit, bool cancel)
{
    auto it = Editors().find(edit);
    if (it == Editors().end() || it->second.ending)
        return;
    // Set before anything that can take the focus away. Hiding the control may bring WM_KILLFOCUS
    // back here, and the flag stops a second round.
    it->second.ending = true;
    LabelEditDone done = std::move(it->second.done);
    const int length = GetWindowTextLengthA(edit);
    // One byte more than the length, for the terminator, which the resize then cuts off.
    std::string text((size_t)length + 1, '\0');
    GetWindowTextA(edit, text.data(), length + 1);
    text.resize((size_t)length);
    const HWND owner = GetParent(edit);
    // Read before the control is hidden, as hiding can move the focus. The owner gets it back just
    // when the edit still had it, not when the user went elsewhere.
    const bool hadFocus = GetFocus() == edit;
    // The edit may be handling the very key that ends it: it goes once
    // that message is done.
    ShowWindow(edit, SW_HIDE);
    PostMessageA(edit, WM_CLOSE, 0, 0);
    if (owner != nullptr && hadFocus)
        SetFocus(owner);
    if (done)
        done(cancel ? nullptr : text.c_str());
}

} // namespace afxui
