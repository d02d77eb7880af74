// The last two pages: what a duplicate term does, and the import itself
// with its log.
#include "import_pages.h"

#include "afx/msgbox.h"
#include "afxui/controls.h"
#include "exchange_ids.h"
#include "import_wizard_ids.h"

namespace {

// Posted by Cancel: ask whether to stop the import.
constexpr UINT WM_IMPORT_ASK_STOP = WM_APP + 0x320;

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

// ---- duplicates

CWzdImportDuplicatePage::CWzdImportDuplicatePage() : CPropertyPage(IDD_WZD_IMPORT_DUPLICATE) {}

CWzdImportSheet* CWzdImportDuplicatePage::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

BOOL CWzdImportDuplicatePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CheckRadioButton(IDC_WZD_IMPORT_PROMPT, IDC_WZD_IMPORT_PRESERVE, IDC_WZD_IMPORT_PROMPT);
    // Set by hand, since checking the button from code sends no click that would reach
    // OnDuplicateMode.
    m_nMode = IMPORT_DUPLICATE_PROMPT;
    return TRUE;
}

BOOL CWzdImportDuplicatePage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CWzdImportDuplicatePage::OnDuplicateMode(UINT nID)
{
    // The mode is the button's distance from the first one, so the identifier two after
    // IDC_WZD_IMPORT_PROMPT gives 2. The identifiers must be consecutive and in the order of the
    // IMPORT_DUPLICATE_ values.
    m_nMode = static_cast<int>(nID - IDC_WZD_IMPORT_PROMPT);
}

// The page before this one depends on the format, so Back names its target instead of using the
// sheet's order.
LRESULT CWzdImportDuplicatePage::OnWizardBack()
{
    switch (Sheet()->m_LoadPage.m_nFormat) {
    case IMPORT_FORMAT_ZTX: return IDD_WZD_IMPORT_LOAD;
    case IMPORT_FORMAT_MULTITERM: return IDD_WZD_IMPORT_TRADOS;
    default: return IDD_WZD_IMPORT_FIELD_OPTIONS;
    }
}

BOOL CWzdImportDuplicatePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (id >= IDC_WZD_IMPORT_PROMPT && id <= IDC_WZD_IMPORT_PRESERVE && HIWORD(wParam) == BN_CLICKED) {
        OnDuplicateMode(id);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- import

CWzdImportFinishedPage::CWzdImportFinishedPage() : CPropertyPage(IDD_WZD_IMPORT_FINISHED) {}

CWzdImportSheet* CWzdImportFinishedPage::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

BOOL CWzdImportFinishedPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    static_cast<CEdit*>(GetDlgItem(IDC_WZD_IMPORT_SUMMARY))->SetReadOnly(TRUE);
    GetDlgItem(IDC_WZD_IMPORT_VIEW_LOG)->EnableWindow(FALSE);
    return TRUE;
}

BOOL CWzdImportFinishedPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

void CWzdImportFinishedPage::RunImport(CWzdImportObject& engine)
{
    // The settings must be taken over before Run, which works with them.
    Sheet()->TakeSettings();
    // A failed run has already logged its internal error.
    if (engine.Run() == 0)
        GetDlgItem(IDC_WZD_IMPORT_NOTE)->ShowWindow(SW_HIDE);
}

void CWzdImportFinishedPage::ShowClose()
{
    CWzdImportSheet* pSheet = Sheet();
    pSheet->SetFinishText(LoadText(IDS_WZD_IMPORT_CLOSE));
    pSheet->SetWizardButtons(PSWIZB_FINISH);
    if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
        pCancel->EnableWindow(FALSE);
    // Lets the next press of Finish close the wizard instead of starting the import again.
    m_bDone = TRUE;
    SetDlgItemText(IDC_WZD_IMPORT_STATUS, LoadText(IDS_WZD_IMPORT_CLOSE_NOTE));
}

// The first press runs the import and returns FALSE to keep the log in view; the press after
// ShowClose returns TRUE and closes.
BOOL CWzdImportFinishedPage::OnWizardFinish()
{
    if (m_bDone)
        return TRUE;
    CWzdImportObject* pEngine = Sheet()->GetImportObject();
    if (pEngine == nullptr)
        return FALSE;
    Sheet()->SetWizardButtons(PSWIZB_DISABLEDFINISH);
    pEngine->SetMode(0);
    // Run works on the window's own thread and returns only at the end, so Cancel can be handled
    // in the meantime only if messages are dispatched during the run.
    RunImport(*pEngine);
    // Reached whatever Run returned, so a failed import also ends with Close.
    ShowClose();
    return FALSE;
}

// Without an engine nothing has started and the wizard may close. Otherwise it stays open, and the
// answer given in AskStop decides how the import goes on.
BOOL CWzdImportFinishedPage::OnQueryCancel()
{
    CWzdImportObject* pEngine = Sheet()->Engine();
    if (pEngine == nullptr)
        return TRUE;
    // The question comes once a running import has seen the pause (and
    // logged it); the import waits for the answer.
    pEngine->SetState(IMPORT_STATE_PAUSE);
    // Pressing Cancel again before the question appears must not queue a second one.
    if (!m_bAskPending) {
        m_bAskPending = TRUE;
        PostMessage(WM_IMPORT_ASK_STOP);
    }
    return FALSE;
}

void CWzdImportFinishedPage::AskStop()
{
    // Cleared before the question, so that a later Cancel can ask again.
    m_bAskPending = FALSE;
    // Fetched again because the message is handled some time after it was posted.
    CWzdImportObject* pEngine = Sheet()->Engine();
    if (pEngine == nullptr)
        return;
    if (AfxMessageBox(LoadText(IDS_WZD_IMPORT_STOP_IMPORTING), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        pEngine->SetState(IMPORT_STATE_STOP);
        // Offers Close at once; if the import is still in Run, OnWizardFinish calls ShowClose
        // again when it returns, which sets the same state.
        ShowClose();
    } else {
        // Lifts the pause set by OnQueryCancel; without it the import would go on waiting.
        pEngine->SetState(IMPORT_STATE_GO_ON);
    }
}

LRESULT CWzdImportFinishedPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IMPORT_ASK_STOP) {
        AskStop();
        return 0;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
