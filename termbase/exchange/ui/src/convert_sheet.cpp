// The backup import sheet and the Legacy conversion command with its
// language dialog.
#include <algorithm>

#include "convert_pages.h"
#include "resource.h"
#include "tbconvert_ids.h"

#include "afxui/afxgdi.h"
#include "afxui/commdlg.h"
#include "afxui/controls.h"
#include "afxui/winctrl.h"
#include "dao/database.h"
#include "termbase/exchange/legacyconvert.h"
#include "termbase/exchange/termbaseconvert.h"
#include "termbase/tblanguages.h"
#include "termbase/tbsession.h"

namespace {

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// Lets the conversion ask for its languages through a dialog. The two references are changed only
// on OK, so a cancelled dialog leaves the proposed languages as they were.
class CLegacyDialogPrompt : public ILegacyLanguagePrompt {
public:
    explicit CLegacyDialogPrompt(CWnd* pParent) : m_pParent(pParent) {}
    BOOL ConfirmLanguages(long& sourceLCID, long& targetLCID) override
    {
        CLegacyLanguageDlg dialog(sourceLCID, targetLCID, m_pParent);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        sourceLCID = dialog.m_nSourceLCID;
        targetLCID = dialog.m_nTargetLCID;
        return TRUE;
    }

private:
    CWnd* m_pParent;
};

// Lists the language table in a combo box, with the LCID as item data for OnOK to read back.
void FillLanguages(CComboBox* pCombo, long selectLCID)
{
    CClientDC dc(pCombo);
    // A new device context does not use the control's font, so without this the measured widths
    // would not fit the text shown.
    CFont* pOldFont = dc.SelectObject(pCombo->GetFont());
    int widest = 0;
    int select = -1;
    for (const TermBaseLanguage* row = TermBaseLanguages; row->lpszCode != nullptr; ++row) {
        const int index = pCombo->AddString(row->lpszName);
        pCombo->SetItemData(index, static_cast<DWORD_PTR>(row->lcid));
        // If several rows share the LCID, the first one is selected.
        if (row->lcid == selectLCID && select < 0)
            select = index;
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(row->lpszName).cx));
    }
    // The old font must go back in before the device context is released.
    dc.SelectObject(pOldFont);
    // An LCID that is not in the table leaves select at -1, and the first language is chosen
    // instead.
    pCombo->SetCurSel(std::max(select, 0));
    // Only the dropped list is widened: a longest name of 180 pixels gives 204.
    pCombo->SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + 24), 0);
}

} // namespace

CTradosImportDlg::CTradosImportDlg(LPCSTR lpszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(lpszCaption, pParentWnd, iSelectPage)
{
    // The sheet refers to its pages by pointer; as members they live as long as it does. The order
    // of the calls is the order of the wizard's steps.
    AddPage(&m_InitialPage);
    AddPage(&m_SubsPage);
}

// The progress window is modeless and belongs to this call: its destructor removes it once the
// import returns.
int CTradosImportDlg::RunImport()
{
    CBackupProgressDlg progress;
    progress.Create(NULL);
    return m_Backup.RunImport(TermBaseGetDatabase(), &progress);
}

CBackupProgressDlg::CBackupProgressDlg() = default;

CBackupProgressDlg::~CBackupProgressDlg()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CBackupProgressDlg::Create(CWnd* pParent)
{
    if (!CDialog::Create(IDD_TBC_IMPORT_PROGRESS, pParent))
        return FALSE;
    SetWindowText(LoadText(IDS_TBC_IMPORTING));
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CBackupProgressDlg::SetProgressRange(long upper)
{
    if (auto* pBar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_TBC_IMPORT_PROGRESS))) {
        // The 32-bit range is needed because the values are file positions, which soon exceed what
        // a 16-bit range can hold.
        pBar->SetRange32(0, static_cast<int>(upper));
        pBar->SetStep(1);
    }
}

void CBackupProgressDlg::SetProgressPos(long pos)
{
    if (auto* pBar = static_cast<CProgressCtrl*>(GetDlgItem(IDC_TBC_IMPORT_PROGRESS)))
        pBar->SetPos(static_cast<int>(pos));
}

int DoMultiTermBackupImport(CWnd* pParent)
{
    CDaoDatabase* pDatabase = TermBaseGetDatabase();
    if (pDatabase == NULL || !pDatabase->IsOpen()) {
        AfxMessageBox(LoadText(IDS_TB_OPEN_TERMBASE), MB_OK);
        return IDCANCEL;
    }
    CTradosImportDlg sheet(LoadText(IDS_TBC_BACKUP_CAPTION), pParent, 0);
    sheet.SetWizardMode();
    // Must be set before DoModal, which builds the sheet from these flags.
    sheet.m_psh.dwFlags |= PSH_WIZARDHASFINISH;
    const int result = sheet.DoModal();
    // The import runs after the sheet's window has closed but while the sheet object still holds
    // the backup and its settings. The result tells how the sheet ended, not how the import went.
    if (result == ID_WIZFINISH)
        sheet.RunImport();
    return result;
}

CLegacyLanguageDlg::CLegacyLanguageDlg(long sourceLCID, long targetLCID, CWnd* pParent)
    : CDialog(IDD_LEGACY_LANGUAGES, pParent), m_nSourceLCID(sourceLCID), m_nTargetLCID(targetLCID)
{}

BOOL CLegacyLanguageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillLanguages(static_cast<CComboBox*>(GetDlgItem(IDC_LEGACY_SOURCE)), m_nSourceLCID);
    FillLanguages(static_cast<CComboBox*>(GetDlgItem(IDC_LEGACY_TARGET)), m_nTargetLCID);
    return TRUE;
}

void CLegacyLanguageDlg::OnOK()
{
    auto* pSource = static_cast<CComboBox*>(GetDlgItem(IDC_LEGACY_SOURCE));
    auto* pTarget = static_cast<CComboBox*>(GetDlgItem(IDC_LEGACY_TARGET));
    // Returning without the base call keeps the dialog open for another choice.
    if (pSource->GetCurSel() < 0 || pTarget->GetCurSel() < 0) {
        AfxMessageBox(LoadText(IDS_TBC_LEGACY_PAIR), MB_OK);
        return;
    }
    // The choices are copied to members because the controls no longer exist when DoModal returns
    // to the prompt.
    m_nSourceLCID = static_cast<long>(pSource->GetItemData(pSource->GetCurSel()));
    m_nTargetLCID = static_cast<long>(pTarget->GetItemData(pTarget->GetCurSel()));
    CDialog::OnOK();
}

// Runs in a fixed order: Prepare asks for the languages, the host opens the new termbase, and only
// then are the concepts written. Cancelling or failing in Prepare skips the rest.
BOOL ConvertLegacyFiles(CWnd* pParent, LPCSTR lpszLegacyPath, LPCSTR lpszNewPath, ILegacyConversionHost& host)
{
    CLegacyConversion conversion;
    CLegacyDialogPrompt prompt(pParent);
    BOOL done = conversion.Prepare(lpszLegacyPath, lpszNewPath, prompt);
    if (done && !host.OpenConvertedTermBase(lpszNewPath)) {
        // Prepare had succeeded, so the conversion has to be told that no concepts will follow.
        conversion.Abandon();
        done = FALSE;
    }
    if (done) {
        // The database and user are fetched only now, because the host has just made the new
        // termbase the program's open one. The host is then told to reload even if writing gave
        // FALSE.
        done = conversion.WriteConcepts(TermBaseGetDatabase(), TermBaseGetUserID());
        host.TermBaseConverted();
    }
    return done;
}
