// Choosing a font and a colour: ChooseFont, ChooseColor, CFontDialog and
// CColorDialog over the display's dialogs.
#include "display_dialog.h"
#include "display.h"
#include "gdi_objects.h"
#include "window_record.h"

#include "afxui/commdlg.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>

#include <cstring>

// Runs the choice of a font or colour on Qt dialogs and translates between Qt's types and the
// Win32 structures. CFontDialog and CColorDialog fill their structure in the constructor, add the
// owner in DoModal and pass it to ChooseFontA or ChooseColorA. Those write the result back into
// the same structure only when the user accepts, so a cancelled dialog leaves the initial values
// in place.
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

namespace {

QWidget* OwnerWidget(HWND hwndOwner)
{
    QWidget* owner = afxui::WidgetOf(hwndOwner);
    return owner != nullptr ? owner : QApplication::activeWindow();
}

// A LOGFONT for the display's font at the display's 96 dots per inch.
LOGFONTA LogFontOf(const QFont& font, BYTE charset)
{
    LOGFONTA log{};
    // A QFont sized in pixels reports a point size of -1, so its pixels are turned into points
    // first.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    // A negative lfHeight means the height of the characters without the cell's leading. The 0.5
    // rounds: 11 points give 14.67 pixels, stored as -15.
    log.lfHeight = -(LONG)(points * 96.0 / 72.0 + 0.5);
    log.lfWeight = font.weight() >= QFont::Bold ? FW_BOLD : font.weight() >= QFont::DemiBold ? FW_SEMIBOLD : FW_NORMAL;
    log.lfItalic = font.italic() ? 1 : 0;
    log.lfUnderline = font.underline() ? 1 : 0;
    log.lfStrikeOut = font.strikeOut() ? 1 : 0;
    // A QFont has no charset, so the caller's is carried over.
    log.lfCharSet = charset;
    log.lfQuality = DEFAULT_QUALITY;
    log.lfPitchAndFamily = QFontInfo(font).fixedPitch() ? FIXED_PITCH : VARIABLE_PITCH;
    // At most LF_FACESIZE - 1 bytes are copied into a zeroed structure, so a long name is cut but
    // still ends in a 0.
    std::strncpy(log.lfFaceName, afxui::ToAnsi(font.family()).c_str(), LF_FACESIZE - 1);
    return log;
}

COLORREF* CustomColors()
{
    // Being static, the array outlives the dialogs, and colours written into it are there for the
    // next one. Slots at 0, as they start, are handed out as white.
    static COLORREF colors[16] = {};
    for (int i = 0; i < 16; i++)
        colors[i] = colors[i] == 0 ? RGB(255, 255, 255) : colors[i];
    return colors;
}

} // namespace

BOOL ChooseFontA(LPCHOOSEFONTA lpcf)
{
    if (lpcf == nullptr || lpcf->lpLogFont == nullptr)
        return FALSE;
    afxui::EnsureDisplay();
    QFontDialog dialog(OwnerWidget(lpcf->hwndOwner));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (lpcf->Flags & CF_FIXEDPITCHONLY)
        dialog.setOption(QFontDialog::MonospacedFonts);
    if (lpcf->Flags & CF_SCALABLEONLY)
        dialog.setOption(QFontDialog::ScalableFonts);
    if (lpcf->Flags & CF_INITTOLOGFONTSTRUCT) {
        QFont initial = afxui::FontFromLogFont(*lpcf->lpLogFont);
        // The dialog works in points: 16 pixels become 16 * 72 / 96 = 12.
        initial.setPointSizeF(initial.pixelSize() * 72.0 / 96.0);
        dialog.setCurrentFont(initial);
    }
    if (afxui::RunDisplayDialog(dialog) != QDialog::Accepted)
        return FALSE;
    const QFont chosen = dialog.selectedFont();
    *lpcf->lpLogFont = LogFontOf(chosen, lpcf->lpLogFont->lfCharSet);
    // iPointSize counts tenths of a point, so 10.5 points are stored as 105.
    lpcf->iPointSize = (INT)(chosen.pointSizeF() * 10 + 0.5);
    return TRUE;
}

BOOL ChooseColorA(LPCHOOSECOLORA lpcc)
{
    if (lpcc == nullptr)
        return FALSE;
    afxui::EnsureDisplay();
    QColorDialog dialog(OwnerWidget(lpcc->hwndOwner));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (lpcc->lpCustColors != nullptr) {
        // Qt keeps its custom colours for the whole program, so they are loaded from the caller's
        // array each time; both limits guard against reading past either set.
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); i++)
            QColorDialog::setCustomColor(i, afxui::ColorOf(lpcc->lpCustColors[i]));
    }
    if (lpcc->Flags & CC_RGBINIT)
        dialog.setCurrentColor(afxui::ColorOf(lpcc->rgbResult));
    if (afxui::RunDisplayDialog(dialog) != QDialog::Accepted)
        return FALSE;
    const QColor chosen = dialog.selectedColor();
    lpcc->rgbResult = RGB(chosen.red(), chosen.green(), chosen.blue());
    if (lpcc->lpCustColors != nullptr) {
        for (int i = 0; i < 16 && i < QColorDialog::customCount(); i++) {
            const QColor custom = QColorDialog::customColor(i);
            lpcc->lpCustColors[i] = RGB(custom.red(), custom.green(), custom.blue());
        }
    }
    return TRUE;
}

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_cf(), m_lf()
{
    m_cf.lStructSize = sizeof(m_cf);
    // The structure points at this object's own m_lf, so ChooseFontA leaves the choice where
    // GetCurrentFont and GetFaceName read it.
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = dwFlags;
    if (lplfInitial != NULL) {
        m_lf = *lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
}

int CFontDialog::DoModal()
{
    m_cf.hwndOwner = AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd));
    return ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf)
{
    *lplf = m_lf;
}

CString CFontDialog::GetFaceName() const
{
    return m_lf.lfFaceName;
}

int CFontDialog::GetSize() const
{
    // In tenths of a point, 120 for 12 points, and 0 until a font has been accepted.
    return m_cf.iPointSize;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd), m_cc()
{
    m_cc.lStructSize = sizeof(m_cc);
    m_cc.lpCustColors = GetSavedCustomColors();
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // A clrInit of 0 does not set the flag, so unless dwFlags has it the dialog starts with its
    // own colour.
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
}

int CColorDialog::DoModal()
{
    m_cc.hwndOwner = AfxGetSafeHwnd(CWnd::GetSafeOwner(m_pParentWnd));
    return ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    return CustomColors();
}
