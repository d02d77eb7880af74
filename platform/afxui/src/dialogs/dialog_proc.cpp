// The dialog class's procedure and the dialog manager's keyboard handling.
#include "dialog_state.h"

#include "gdi_objects.h"
#include "window_record.h"

#include "afxui/wingdi.h"
#include "afxui/winqueue.h"

#include <cctype>
#include <strings.h>
#include <vector>

using namespace afxui;

namespace {

// Routes a dialog's messages and keys. DefDlgProcA offers a message to the dialog's own procedure
// first and falls back to default handling. IsDialogMessageA works earlier, in the message loop,
// where it turns keys into focus moves and button clicks before the focused control gets them; the
// clicks come back to the dialog as WM_COMMAND. The two share the DialogState, which holds the
// default button's id and the control to return the focus to. Sent messages can destroy windows,
// so handles are looked up again where the code goes on using them.
bool CanTakeFocus(HWND hWnd)
{
    return (hWnd->style & WS_VISIBLE) && !(hWnd->style & WS_DISABLED);
}

// The dialog's control that contains the window, or nullptr.
HWND ControlOf(HWND hDlg, HWND hWnd)
{
    // Climbs from a window inside a control to the dialog's direct child. The dialog itself, or a
    // window outside it, ends in nullptr.
    while (Lookup(hWnd) != nullptr && hWnd->parent != nullptr && hWnd->parent != hDlg)
        hWnd = hWnd->parent;
    return Lookup(hWnd) != nullptr && hWnd->parent == hDlg ? hWnd : nullptr;
}

// A dialog procedure's answer to these messages is the result itself.
bool AnswersDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
        return true;
    default:
        return false;
    }
}

// Takes the default look from the old button before giving it to the new one, so two buttons don't
// show it at once. The id is kept even if no control has it.
void SetDefaultButton(HWND hDlg, DialogState& dialog, WORD id)
{
    auto restyle = [&](WORD button, DWORD type) {
        HWND hButton = GetDlgItem(hDlg, button);
        if (hButton == nullptr)
            return;
        const LRESULT code = SendMessageA(hButton, WM_GETDLGCODE, 0, 0);
        // Only controls that report themselves as push buttons are restyled; BM_SETSTYLE would
        // turn a check box into another kind of button.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            SendMessageA(hButton, BM_SETSTYLE, type, TRUE);
    };
    if (dialog.defId != 0 && dialog.defId != id)
        restyle(dialog.defId, BS_PUSHBUTTON);
    dialog.defId = id;
    restyle(id, BS_DEFPUSHBUTTON);
}

// A disabled button beeps and sends nothing. A missing one still sends WM_COMMAND, with a null
// handle, so Escape reaches a dialog that has no Cancel button.
void ClickButton(HWND hDlg, int id)
{
    HWND hButton = GetDlgItem(hDlg, id);
    if (hButton != nullptr && !IsWindowEnabled(hButton)) {
        MessageBeep(0);
        return;
    }
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hButton));
}

void MoveFocus(HWND next)
{
    if (next == nullptr)
        return;
    SetFocus(next);
    if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(next, EM_SETSEL, 0, -1);
}

// Enter: the focused push button, else the default button, else IDOK.
int EnterTarget(HWND hDlg, HWND focus, LRESULT focusCode)
{
    if (focus != nullptr && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return GetDlgCtrlID(focus);
    // Asked by message rather than read from the state, so that a dialog procedure can give its
    // own answer.
    const LRESULT defId = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
    return HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
}

// Returns true when the key is used up; on false, IsDialogMessageA translates and dispatches it to
// the control. The code argument is the focused control's answer to WM_GETDLGCODE, by which it can
// keep Tab or the arrows for itself.
bool HandleDialogKey(HWND hDlg, const MSG* msg, HWND focus, LRESULT code)
{
    // GetKeyState sets the high bit of a held key, which makes the value negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        MoveFocus(GetNextDlgTabItem(hDlg, focus, shift ? TRUE : FALSE));
        return true;
    case VK_RETURN:
        ClickButton(hDlg, EnterTarget(hDlg, focus, code));
        return true;
    case VK_ESCAPE:
        ClickButton(hDlg, IDCANCEL);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND next = GetNextDlgGroupItem(hDlg, focus, back ? TRUE : FALSE);
        MoveFocus(next);
        // Arrowing onto an automatic radio button also clicks it, so the choice follows the focus.
        if (next != nullptr && (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
            (next->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageA(next, BM_CLICK, 0, 0);
        return true;
    }
    default:
        return false;
    }
}

// The letter '&' marks in a label's text, in upper case ("&&" is an
// ampersand); 0 when none.
int MnemonicOf(HWND hLabel)
{
    char text[256] = "";
    GetWindowTextA(hLabel, text, (int)sizeof text);
    for (const char* p = text; *p != '\0'; p++) {
        // In "R&&D &Name" the pair is stepped over and the result is 'N'. A lone '&' at the end
        // gives 0.
        if (*p == '&' && p[1] == '&')
            p++;
        else if (*p == '&')
            return std::toupper((unsigned char)p[1]);
    }
    return 0;
}

bool IsLabel(HWND hWnd)
{
    if (!(SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_STATIC))
        return false;
    char className[16] = "";
    GetClassNameA(hWnd, className, (int)sizeof className);
    // A Static with SS_NOPREFIX shows '&' as it is, so it marks no letter. The class is checked as
    // well, because the same style bit means something else in other classes.
    return !(strcasecmp(className, "Static") == 0 && (hWnd->style & SS_NOPREFIX));
}

// Alt with a letter: the control after the shown label that marks the
// letter takes the focus, searching the dialogs within too (a property
// sheet's page). Buttons answer their own letters through the display.
bool ChooseByMnemonic(HWND hParent, int letter)
{
    // The list is copied because the messages sent during the search may change the dialog's
    // children; that is also why each handle is looked up before use.
    const std::vector<HWND> controls = hParent->children;
    for (size_t i = 0; i < controls.size(); i++) {
        const HWND control = controls[i];
        // A hidden control is passed over with everything inside it, so a page that isn't showing
        // doesn't answer.
        if (Lookup(control) == nullptr || !(control->style & WS_VISIBLE))
            continue;
        if (IsLabel(control)) {
            if (MnemonicOf(control) != letter)
                continue;
            // Hidden or disabled controls and further labels are stepped over. If nothing after
            // this label can take the focus, the search goes on with the labels that follow.
            for (size_t next = i + 1; next < controls.size(); next++) {
                if (Lookup(controls[next]) != nullptr && CanTakeFocus(controls[next]) && !IsLabel(controls[next])) {
                    MoveFocus(controls[next]);
                    return true;
                }
            }
        } else if (ChooseByMnemonic(control, letter)) {
            return true;
        }
    }
    return false;
}

} // namespace

// The dialog procedure's answer is read in one of three ways: as the result itself, as "handled"
// with the result in DWLP_MSGRESULT, or as 0, which leaves the message to the defaults below.
LRESULT DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* dialog = DialogOf(hDlg);
    if (dialog != nullptr && dialog->proc != nullptr) {
        // Cleared first, so that a procedure that sets no result gives 0 and not the result of an
        // earlier message.
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
        const INT_PTR handled = dialog->proc(hDlg, Msg, wParam, lParam);
        // The procedure may have destroyed the dialog, and then nothing of it may be touched.
        if (Lookup(hDlg) == nullptr)
            return 0;
        // For WM_INITDIALOG a 0 counts too: it tells CreateFromTemplate to leave the focus where
        // it is. For the others, 0 asks for the default.
        if (AnswersDirectly(Msg) && (handled || Msg == WM_INITDIALOG))
            return handled;
        if (handled)
            return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
        dialog = DialogOf(hDlg);
    }
    switch (Msg) {
    case WM_INITDIALOG:
        // A dialog without a procedure answers TRUE, so CreateFromTemplate gives the first tab
        // stop the focus.
        return dialog != nullptr && dialog->proc != nullptr ? FALSE : TRUE;
    case WM_CLOSE:
        // Closing acts as a click on Cancel, so a disabled Cancel button also keeps the dialog
        // open, with a beep.
        ClickButton(hDlg, IDCANCEL);
        return 0;
    case DM_GETDEFID:
        return dialog != nullptr && dialog->defId != 0 ? MAKELRESULT(dialog->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (dialog != nullptr)
            SetDefaultButton(hDlg, *dialog, (WORD)wParam);
        return TRUE;
    case WM_ACTIVATE:
        if (dialog != nullptr && LOWORD(wParam) == WA_INACTIVE) {
            // If the focus is already outside the dialog, the control remembered before is kept.
            if (HWND focus = ControlOf(hDlg, GetFocus()))
                dialog->lastFocus = focus;
        }
        return 0;
    case WM_SETFOCUS:
        if (dialog != nullptr) {
            // The remembered control may be gone; the first tab stop then stands in for it.
            HWND target = Lookup(dialog->lastFocus) != nullptr ? dialog->lastFocus : GetNextDlgTabItem(hDlg, nullptr, FALSE);
            if (target != nullptr)
                SetFocus(target);
        }
        return 0;
    case WM_ERASEBKGND: {
        HDC hdc = reinterpret_cast<HDC>(wParam);
        // The dialog asks itself for the brush by message, which lets its procedure choose the
        // background.
        HBRUSH brush = reinterpret_cast<HBRUSH>(SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
        if (brush == nullptr)
            brush = GetSysColorBrush(COLOR_3DFACE);
        RECT clip;
        GetClipBox(hdc, &clip);
        FillRect(hdc, &clip, brush);
        return 1;
    }
    case WM_NCDESTROY:
        if (dialog != nullptr && dialog->ownsFont) {
            DeleteObject(dialog->font);
            // Cleared so that the font can't be deleted a second time through this state.
            dialog->ownsFont = false;
        }
        // A DialogBox loop waiting for this one looks again: its window goes
        // and the messages waiting for it with it.
        if (dialog != nullptr && dialog->modal && !dialog->ended)
            PostMessageA(nullptr, WM_NULL, 0, 0);
        return DefWindowProcA(hDlg, Msg, wParam, lParam);
    default:
        return DefWindowProcA(hDlg, Msg, wParam, lParam);
    }
}

// TRUE means the message is finished with, whether used as a dialog key or dispatched here, so the
// caller must not dispatch it again. FALSE comes back for a null message, a dead dialog or a
// message to a window outside the dialog.
BOOL IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    if (lpMsg == nullptr || Lookup(hDlg) == nullptr)
        return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))
        return FALSE;
    const HWND focus = ControlOf(hDlg, lpMsg->hwnd);
    switch (lpMsg->message) {
    case WM_KEYDOWN: {
        // The key and the message go along with the question, so a control can answer differently
        // from key to key.
        const LRESULT code = focus != nullptr
                                 ? SendMessageA(focus, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg))
                                 : 0;
        if (!(code & DLGC_WANTALLKEYS) && HandleDialogKey(hDlg, lpMsg, focus, code))
            return TRUE;
        break;
    }
    case WM_CHAR: {
        // The characters of the keys the dialog took go nowhere.
        const LRESULT code = focus != nullptr
                                 ? SendMessageA(focus, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg))
                                 : 0;
        const bool dialogKey = lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 0x1B;
        // This mirrors the choice made for WM_KEYDOWN: a control that wants all keys gets the
        // character, and one that wants tabs gets the tab.
        if (dialogKey && !(code & DLGC_WANTALLKEYS) && !(lpMsg->wParam == '\t' && (code & DLGC_WANTTAB)))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // A letter that marks no label goes to the focus, where a control
        // types nothing (ControlDefault).
        if (lpMsg->wParam < 0x80 && ChooseByMnemonic(hDlg, std::toupper((int)lpMsg->wParam)))
            return TRUE;
        break;
    default:
        break;
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}

// Looks among the direct children for the next visible, enabled tab stop, wrapping round at the
// ends. If there is none it returns hCtl, which may be nullptr.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    HWND__* dialog = Lookup(hDlg);
    if (dialog == nullptr)
        return nullptr;
    const std::vector<HWND>& controls = dialog->children;
    const int count = (int)controls.size();
    // Stays -1 when hCtl is null or no direct child; the search then begins at the first control,
    // or at the last when going back.
    int start = -1;
    for (int i = 0; i < count; i++) {
        if (controls[(size_t)i] == hCtl)
            start = i;
    }
    for (int n = 1; n <= count; n++) {
        int index = start < 0 ? (bPrevious ? count - n : n - 1)
                              : (bPrevious ? start - n : start + n);
        // Wraps in both directions. With 5 controls, one step on from 4 gives 5 and so 0; one step
        // back from 0 gives -1 and so 4. The count is added because % keeps the minus sign.
        index = ((index % count) + count) % count;
        HWND candidate = controls[(size_t)index];
        if ((candidate->style & WS_TABSTOP) && CanTakeFocus(candidate))
            return candidate;
    }
    return hCtl;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    HWND__* dialog = Lookup(hDlg);
    if (dialog == nullptr || dialog->children.empty())
        return nullptr;
    const std::vector<HWND>& controls = dialog->children;
    const int count = (int)controls.size();
    // A control that isn't found is treated as the first one, so its group is searched.
    int at = 0;
    for (int i = 0; i < count; i++) {
        if (controls[(size_t)i] == hCtl)
            at = i;
    }
    // The group runs from the last WS_GROUP control at or before hCtl to
    // the control before the next WS_GROUP one.
    int first = at;
    while (first > 0 && !(controls[(size_t)first]->style & WS_GROUP))
        first--;
    int last = at + 1;
    while (last < count && !(controls[(size_t)last]->style & WS_GROUP))
        last++;
    // At least 1, since the group holds the control at the starting place; the % below can't
    // divide by zero.
    const int size = last - first;
    for (int n = 1; n <= size; n++) {
        // Wraps within the group. For controls 2 to 4, one step on from 4 gives (2 + 1) % 3 = 0,
        // control 2, and one step back from 2 gives offset 2, control 4. The last step tries the
        // starting control itself.
        const int offset = ((at - first + (bPrevious ? -n : n)) % size + size) % size;
        HWND candidate = controls[(size_t)(first + offset)];
        if (CanTakeFocus(candidate))
            return candidate;
    }
    return hCtl;
}
