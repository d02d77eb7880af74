// CSubstDoc: pasting a memory hit chosen by its number, for hits beyond the
// ten that have their own commands.
#include "substdoc.h"

#include "afxui/afxwin.h"
#include "views/editorsmalldlgs.h"

void CSubstDoc::OnPasteOptionNumber()
{
    // The ten numbered commands cover 1 to 10; the dialog offers the next.
    constexpr UINT kFirstUnnumberedHit = 11;
    CApplyOptionDlg dialog(AfxGetMainWnd());
    dialog.m_nOption = kFirstUnnumberedHit;
    if (dialog.DoModal() != IDOK)
        return;
    // OnApplyTm refuses, with a beep, a number without a hit.
    OnApplyTm(static_cast<int>(dialog.m_nOption));
}
