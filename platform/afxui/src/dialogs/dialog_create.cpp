// Dialogs from templates: creation, the modal DialogBox loop, EndDialog.
#include "dialog_state.h"
#include "modal_windows.h"
#include "dialog_template.h"

#include "activation.h"
#include "display.h"
#include "gdi_objects.h"
#include "window_record.h"

#include "afx/resdata.h"
#include "afxui/modalfocus.h"
#include "afxui/wingdi.h"
#include "afxui/winqueue.h"
#include "win/errors.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cstring>
#include <vector>

using namespace afxui;

namespace {

// Modal DialogBox loops running on this thread, innermost last.
thread_local std::vector<HWND> t_dialogBoxes;

// Gives the font the template names, or the default GUI font when it names none. The owned flag
// tells the two apart, so that only a font made here is deleted with the dialog. The height is
// negative to ask for character height rather than cell height: 8 points give 8 * 96 / 72, rounded
// to 11, so -11.
HFONT TemplateFont(const DialogTemplate& t, bool& owned)
{
    owned = false;
    if (!t.hasFont)
        return DefaultGuiFont();
    LOGFONTA log{};
    // Points at the display's 96 dots per inch.
    log.lfHeight = -MulDiv(t.pointSize, 96, 72);
    log.lfWeight = t.weight != 0 ? t.weight : FW_NORMAL;
    log.lfItalic = t.italic;
    log.lfCharSet = t.charset;
    // The structure starts zeroed and one byte less than the field is copied, so a face name that
    // is too long is cut but still ends in a null.
    std::strncpy(log.lfFaceName, t.face.c_str(), LF_FACESIZE - 1);
    owned = true;
    return CreateFontIndirectA(&log);
}

// Turns dialog units into pixels: a horizontal unit is a quarter of the base width, a vertical one
// an eighth of the base height. The far edges are converted rather than the sizes, so controls
// that touch in the template touch on screen. With base width 6, x 5 and cx 5, the left edge is 30
// / 4, rounded to 8, and the right is 60 / 4 = 15, a width of 7.
RECT ToPixels(const QSize& base, short x, short y, short cx, short cy)
{
    return RECT{MulDiv(x, base.width(), 4), MulDiv(y, base.height(), 8), MulDiv(x + cx, base.width(), 4),
                MulDiv(y + cy, base.height(), 8)};
}

// Climbs from a child window to the window that can own a dialog. A null or dead handle gives
// nullptr.
HWND TopLevelOf(HWND hWnd)
{
    while (Lookup(hWnd) != nullptr && (hWnd->style & WS_CHILD) && hWnd->parent != nullptr)
        hWnd = hWnd->parent;
    return Lookup(hWnd);
}

// Where the dialog goes: relative to its owner's client area, centred on
// the owner (or the screen) with DS_CENTER.
QPoint DialogPosition(const DialogTemplate& t, HWND owner, const RECT& pixels)
{
    const QSize size(pixels.right - pixels.left, pixels.bottom - pixels.top);
    QWidget* ownerWidget = WidgetOf(owner);
    if (t.style & (DS_CENTER | DS_CENTERMOUSE)) {
        QRect area;
        // An owner that is hidden gives no useful place, so the screen is used instead.
        if (ownerWidget != nullptr && ownerWidget->isVisible())
            area = QRect(ownerWidget->mapToGlobal(QPoint(0, 0)), ownerWidget->size());
        else if (QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        else
            area = QRect(0, 0, 1024, 768);
        // On the 1024 by 768 fallback area the centre is (511, 383), so a dialog of 300 by 200
        // goes to (361, 283).
        return area.center() - QPoint(size.width() / 2, size.height() / 2);
    }
    QPoint origin(pixels.left, pixels.top);
    // Without an owner, or with DS_ABSALIGN, the template's place is taken as screen coordinates.
    if (ownerWidget != nullptr && !(t.style & DS_ABSALIGN))
        origin = ownerWidget->mapToGlobal(origin);
    return origin;
}

// Makes the controls in template order and gives each the dialog's font. It returns false at the
// first control that can't be made, unless the template has DS_NOFAILCREATE; the caller then
// destroys the dialog.
bool CreateItems(HWND hDlg, const DialogTemplate& t, HINSTANCE hInstance, DialogState& dialog)
{
    for (const DialogItemTemplate& item : t.items) {
        const RECT rect = ToPixels(dialog.baseUnits, item.x, item.y, item.cx, item.cy);
        const void* creationData = item.creationData.empty() ? nullptr : item.creationData.data();
        HWND hCtl = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(),
                                    item.text.c_str(), item.style | WS_CHILD, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, hDlg,
                                    reinterpret_cast<HMENU>((UINT_PTR)item.id), hInstance,
                                    const_cast<void*>(creationData));
        if (hCtl == nullptr) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        SendMessageA(hCtl, WM_SETFONT, reinterpret_cast<WPARAM>(dialog.font), FALSE);
        // The first default push button wins; later ones leave defId alone.
        if (item.className == WC_BUTTON && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && dialog.defId == 0)
            dialog.defId = (WORD)item.id;
    }
    return true;
}

// The control that takes the focus first: the first tab stop.
void GiveInitialFocus(HWND hDlg, HWND first)
{
    if (first == nullptr)
        return;
    SetFocus(first);
    // A control that reports DLGC_HASSETSEL gets its text selected, so that typing replaces it.
    if (SendMessageA(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(first, EM_SETSEL, 0, -1);
    // The state is looked up again, because the messages sent above can run code that destroys the
    // dialog. WM_SETFOCUS later returns to the control kept here.
    if (DialogState* dialog = DialogOf(hDlg))
        dialog->lastFocus = first;
}

// Looks in the given module, or the default resource module for a null instance, and then wherever
// AfxFindResourceHandle points. On success hInstance is changed to the module that had the
// template, so the window and its controls are created with that one. On failure neither hInstance
// nor size is touched.
const void* FindTemplate(HINSTANCE& hInstance, LPCSTR lpTemplateName, size_t& size)
{
    HINSTANCE module = hInstance != nullptr ? hInstance : AfxGetResourceHandle();
    HRSRC resource = FindResourceA(module, lpTemplateName, RT_DIALOG);
    if (resource == nullptr) {
        module = AfxFindResourceHandle(lpTemplateName, RT_DIALOG);
        resource = FindResourceA(module, lpTemplateName, RT_DIALOG);
    }
    if (resource == nullptr)
        return nullptr;
    hInstance = module;
    size = SizeofResource(module, resource);
    return LockResource(LoadResource(module, resource));
}

// Builds a dialog in a fixed order: font, base units, hidden window, controls, WM_INITDIALOG,
// focus, show. It returns nullptr if the template can't be parsed, the window or a needed control
// can't be made, or the procedure destroys the dialog during WM_INITDIALOG.
HWND CreateFromTemplate(HINSTANCE hInstance, const void* data, size_t size, HWND hWndParent, DLGPROC proc,
                        LPARAM param)
{
    EnsureDisplay();
    DialogTemplate t;
    if (!ParseDialogTemplate(data, size, t)) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    auto dialog = std::make_unique<DialogState>();
    dialog->proc = proc;
    dialog->initParam = param;
    dialog->font = TemplateFont(t, dialog->ownsFont);
    // The base units are measured from the font, so the font must be chosen first.
    dialog->baseUnits = BaseUnitsOf(dialog->font);

    const RECT pixels = ToPixels(dialog->baseUnits, t.x, t.y, t.cx, t.cy);
    const bool child = (t.style & WS_CHILD) != 0;
    // A child dialog keeps the very parent it was given, while a popup is owned by the top-level
    // window above it.
    const HWND owner = child ? hWndParent : TopLevelOf(hWndParent);
    const QPoint position = child ? QPoint(pixels.left, pixels.top) : DialogPosition(t, owner, pixels);
    const char* className = t.className.empty() ? WC_DIALOG : t.className.c_str();

    // The window is made hidden; WM_INITDIALOG runs before it shows.
    HWND hDlg = CreateWindowExA(t.exStyle, className, t.caption.c_str(), t.style & ~WS_VISIBLE, position.x(),
                                position.y(), pixels.right - pixels.left, pixels.bottom - pixels.top,
                                child ? hWndParent : owner, nullptr, hInstance, reinterpret_cast<LPVOID>(param));
    if (hDlg == nullptr) {
        // The window never took the state over, so the font has to be deleted here. Once the state
        // is attached, WM_NCDESTROY in DefDlgProcA does that.
        if (dialog->ownsFont)
            DeleteObject(dialog->font);
        return nullptr;
    }
    // Moving the pointer into the window leaves the object where it is, so this reference stays
    // good while the window keeps its state.
    DialogState& state = *dialog;
    hDlg->dialog = std::move(dialog);
    hDlg->font = state.font;
    if (!CreateItems(hDlg, t, hInstance, state)) {
        DestroyWindow(hDlg);
        return nullptr;
    }

    const HWND first = GetNextDlgTabItem(hDlg, nullptr, FALSE);
    const LRESULT setFocus = SendMessageA(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hDlg))
        return nullptr;
    // A procedure that answers 0 has placed the focus itself. The control is looked up again
    // because the procedure may have destroyed it.
    if (setFocus && Lookup(first) != nullptr)
        GiveInitialFocus(hDlg, first);
    // A dialog that gave a control the focus takes the keys typed from
    // now on, before it shows.
    QWidget* widget = WidgetOf(hDlg);
    if (!child && !state.ended && widget != nullptr && widget->focusWidget() != nullptr)
        TakeKeys(widget);
    // A dialog that called EndDialog from WM_INITDIALOG stays hidden.
    if ((t.style & WS_VISIBLE) && !state.ended)
        ShowWindow(hDlg, SW_SHOWNORMAL);
    return hDlg;
}

// Runs the modal loop on a dialog already created, and destroys it at the end. It returns the
// value given to EndDialog, IDCANCEL if the window went before that, or -1 if there was no dialog
// state or the program quit while the dialog was open.
INT_PTR RunDialogBox(HWND hDlg, HWND hWndParent)
{
    DialogState* dialog = DialogOf(hDlg);
    if (dialog == nullptr)
        return -1;
    dialog->modal = true;
    const HWND owner = TopLevelOf(hWndParent);
    const CModalFocusReturn focusReturn(WidgetOf(owner));
    // An owner that was already disabled, say by an outer dialog, must stay so afterwards; only a
    // change made here is undone.
    const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    const ModalLoopScope running(hDlg);
    // A modal dialog is shown even if its template lacks WS_VISIBLE, since nobody could end it
    // otherwise.
    if (!dialog->ended && !IsWindowVisible(hDlg))
        ShowWindow(hDlg, SW_SHOWNORMAL);

    t_dialogBoxes.push_back(hDlg);
    MSG msg;
    // The handle is checked again on each round, because a dispatched message may have destroyed
    // the dialog.
    while (IsWindow(hDlg) && DialogOf(hDlg) != nullptr && !DialogOf(hDlg)->ended) {
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // The quit message is used up by reading it, so it is posted again with the same exit
            // code for the loops outside this one.
            PostQuitMessage((int)msg.wParam);
            break;
        }
        if (!IsDialogMessageA(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    t_dialogBoxes.pop_back();

    // A dialog destroyed before it ended (with its owner) ends as cancelled.
    INT_PTR result = IDCANCEL;
    if (IsWindow(hDlg)) {
        const DialogState* state = DialogOf(hDlg);
        result = state != nullptr && state->ended ? state->result : -1;
    }
    // The owner is enabled before the dialog is destroyed, because a disabled window can't take
    // the activation that the dialog gives up.
    if (ownerWasEnabled && IsWindow(owner))
        EnableWindow(owner, TRUE);
    DestroyWindow(hDlg);
    return result;
}

} // namespace

namespace afxui {

// Searches from the innermost loop outwards and matches the dialog itself or a window within it.
HWND RunningDialogBoxFor(HWND hWnd)
{
    for (auto it = t_dialogBoxes.rbegin(); it != t_dialogBoxes.rend(); ++it) {
        if (*it == hWnd || IsChild(*it, hWnd))
            return *it;
    }
    return nullptr;
}

} // namespace afxui

HWND CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    // A template in memory comes without its length, so the parser gets a marker in place of a
    // size.
    return CreateFromTemplate(hInstance, lpTemplate, kUnknownTemplateSize, hWndParent, lpDialogFunc, dwInitParam);
}

HWND CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam)
{
    // FindTemplate may replace hInstance, so the call below must use the changed value.
    size_t size = 0;
    const void* data = FindTemplate(hInstance, lpTemplateName, size);
    if (data == nullptr)
        return nullptr;
    return CreateFromTemplate(hInstance, data, size, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    HWND hDlg = CreateDialogIndirectParamA(hInstance, hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam);
    return hDlg != nullptr ? RunDialogBox(hDlg, hWndParent) : -1;
}

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam)
{
    HWND hDlg = CreateDialogParamA(hInstance, lpTemplateName, hWndParent, lpDialogFunc, dwInitParam);
    return hDlg != nullptr ? RunDialogBox(hDlg, hWndParent) : -1;
}

// Only marks the dialog as ended and hides it. RunDialogBox destroys a modal dialog when its loop
// sees the mark; a modeless one lives on until its user destroys it.
BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    DialogState* dialog = DialogOf(hDlg);
    if (dialog == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    dialog->ended = true;
    dialog->result = nResult;
    // The loop that waits for the end looks again; a modeless dialog hides.
    ShowWindow(hDlg, SW_HIDE);
    // GetMessageA sleeps while the queue is empty, so an empty message wakes the loop to test the
    // mark.
    PostMessageA(hDlg, WM_NULL, 0, 0);
    return TRUE;
}
