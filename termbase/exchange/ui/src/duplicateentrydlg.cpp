/*
 * Asks in a modal box which of two clashing entries to keep: the texts are converted before the
 * window exists, copied to the controls when it opens, and the button pressed becomes the returned
 * choice.
 */
#include "termbase/exchange/duplicateentrydlg.h"

#include "duplicate_entry_ids.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/tbtext.h"

CDuplicateEntryDlg::CDuplicateEntryDlg(CWnd* pParent)
    : CDialog(IDD_DUPLICATE_ENTRY, pParent), m_nChoice(TBX_DUPLICATE_PRESERVE)
{
}

// Has to run before DoModal, because OnInitDialog copies the two strings into the controls only
// once.
void CDuplicateEntryDlg::SetTexts(const CUString& existing, const CUString& imported)
{
    UnicodeToMbcs(GetDefaultAnsiCodePage(), existing, m_strExisting, -1);
    UnicodeToMbcs(GetDefaultAnsiCodePage(), imported, m_strNew, -1);
}

BOOL CDuplicateEntryDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_DUPLICATE_EXISTING, m_strExisting);
    SetDlgItemText(IDC_DUPLICATE_NEW, m_strNew);
    return TRUE;
}

BOOL CDuplicateEntryDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_DUPLICATE_PRESERVE:
            m_nChoice = TBX_DUPLICATE_PRESERVE;
            EndDialog(IDOK);
            return TRUE;
        case IDC_DUPLICATE_OVERWRITE:
            m_nChoice = TBX_DUPLICATE_OVERWRITE;
            EndDialog(IDOK);
            return TRUE;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

int AskDuplicateEntry(const CUString& existing, const CUString& imported)
{
    CDuplicateEntryDlg dialog;
    dialog.SetTexts(existing, imported);
    // The result of DoModal is not needed: if the dialog ends by anything but the two buttons, the
    // choice is still the constructor's TBX_DUPLICATE_PRESERVE.
    dialog.DoModal();
    return dialog.GetChoice();
}
