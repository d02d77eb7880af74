// Dialog units: a quarter of the average character width across and an
// eighth of the character height down, of the dialog's font.
#include "dialog_state.h"

#include "gdi_objects.h"
#include "window_record.h"

#include "afxui/wingdi.h"

#include <QFontMetrics>

namespace afxui {

DialogState* DialogOf(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    return record != nullptr ? record->dialog.get() : nullptr;
}

QSize BaseUnitsOf(HFONT font)
{
    GdiFont* object = LookupFont(font != nullptr ? (HGDIOBJ)font : (HGDIOBJ)DefaultGuiFont());
    const QFontMetrics metrics(object != nullptr ? object->font : QFont());
    // The system averages over the 52 letters, rounding up.
    static const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int width = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    return QSize(width > 0 ? width : 1, metrics.height() > 0 ? metrics.height() : 1);
}

} // namespace afxui

using namespace afxui;

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (lpRect == nullptr)
        return FALSE;
    DialogState* dialog = DialogOf(hDlg);
    if (dialog == nullptr)
        return FALSE;
    const QSize base = dialog->baseUnits;
    lpRect->left = MulDiv(lpRect->left, base.width(), 4);
    lpRect->right = MulDiv(lpRect->right, base.width(), 4);
    lpRect->top = MulDiv(lpRect->top, base.height(), 8);
    lpRect->bottom = MulDiv(lpRect->bottom, base.height(), 8);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    const QSize base = BaseUnitsOf(nullptr);
    return MAKELONG(base.width(), base.height());
}
