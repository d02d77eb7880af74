// The last page: starts the export on a worker thread, shows its log and
// progress, and lets the user pause and stop it.
#include "export_pages.h"

#include "export_wizard_ids.h"
#include "exchange_ids.h"
#include "termbase/exchange/exportobject.h"

#include "afxui/controls.h"

namespace {

// Posted by the worker: the log changed, the progress range or position,
// the run ended (wParam: its result).
constexpr UINT WM_EXPORT_LOG = WM_APP + 0x310;
constexpr UINT WM_EXPORT_RANGE = WM_APP + 0x311;
constexpr UINT WM_EXPORT_POS = WM_APP + 0x312;
constexpr UINT WM_EXPORT_ENDED = WM_APP + 0x313;

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

CWzdExportFinishedPage::CWzdExportFinishedPage() : CPropertyPage(IDD_WZD_EXPORT_FINISHED) {}

// The worker uses the engine and this page, so it must have ended before any member is destroyed.
CWzdExportFinishedPage::~CWzdExportFinishedPage()
{
    // The stop request comes before the join; otherwise closing the wizard would have to wait for
    // the export to end by itself.
    if (m_pEngine != nullptr)
        m_pEngine->SetState(EXPORT_STATE_STOP);
    // Destroying a std::thread that is still joinable ends the program, so a worker not yet joined
    // by WM_EXPORT_ENDED is joined here.
    if (m_Worker.joinable())
        m_Worker.join();
}

CWzdExportSheet* CWzdExportFinishedPage::Sheet() const
{
    return static_cast<CWzdExportSheet*>(GetSheet());
}

BOOL CWzdExportFinishedPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    ::SendMessageA(::GetDlgItem(m_hWnd, IDC_WZD_EXPORT_LOG), EM_SETREADONLY, TRUE, 0);
    GetDlgItem(IDC_WZD_EXPORT_VIEW_LOG)->EnableWindow(FALSE);
    return TRUE;
}

BOOL CWzdExportFinishedPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}

LRESULT CWzdExportFinishedPage::OnWizardBack()
{
    // Mirrors the languages page, which skips the text options unless the format is tab-delimited;
    // returning a dialog identifier jumps to that page.
    if (Sheet()->m_FormatPage.m_nFormat != EXPORT_TAB)
        return IDD_WZD_EXPORT_LANG;
    return CPropertyPage::OnWizardBack();
}

// Copies the choices of the earlier pages into a new engine and then starts the worker. All
// settings are made before the thread exists, so they need no lock.
BOOL CWzdExportFinishedPage::StartExport()
{
    CWzdExportSheet* sheet = Sheet();
    m_pEngine = std::make_unique<CWzdExportObject>(sheet->m_pDatabase, this);
    m_pEngine->SetFormat(sheet->m_FormatPage.m_nFormat);
    m_pEngine->SetPath(sheet->m_SavePage.m_strPath);
    m_pEngine->SetFilter(sheet->m_pFilter);
    m_pEngine->SetFieldNames(sheet->m_TextPage.m_bFieldNames);
    // A selection of {1031, {0, 5}} becomes AddLanguage(1031), SelectField(1031, 0) and
    // SelectField(1031, 5); each language is added before its fields.
    for (const auto& [lcid, fields] : sheet->m_Selection) {
        m_pEngine->AddLanguage(lcid);
        for (long fieldID : fields)
            m_pEngine->SelectField(lcid, fieldID);
    }
    m_pEngine->SetState(EXPORT_STATE_RUNNING);
    // The thread gets copies of the window handle and the engine pointer. m_pEngine keeps the
    // engine alive until the worker has been joined.
    const HWND hPage = m_hWnd;
    CWzdExportObject* engine = m_pEngine.get();
    m_Worker = std::thread([hPage, engine] {
        const int result = ExportThreadProc(engine);
        ::PostMessageA(hPage, WM_EXPORT_ENDED, static_cast<WPARAM>(result), 0);
    });
    return TRUE;
}

// The same button serves three states: the first press starts the export and keeps the wizard
// open, a press during the run does nothing, and a press after ShowClose closes the wizard.
BOOL CWzdExportFinishedPage::OnWizardFinish()
{
    if (m_bDone)
        return TRUE;
    // The engine is never released while the page lives, so one wizard can start only one export.
    if (m_pEngine != nullptr)
        return FALSE;
    if (!StartExport())
        return FALSE;
    Sheet()->SetWizardButtons(PSWIZB_DISABLEDFINISH);
    SetDlgItemText(IDC_WZD_EXPORT_NOTE, LoadText(IDS_WZD_EXPORT_RUNNING_NOTE));
    return FALSE;
}

void CWzdExportFinishedPage::ShowClose()
{
    CWzdExportSheet* sheet = Sheet();
    sheet->SetFinishText(LoadText(IDS_WZD_EXPORT_CLOSE));
    sheet->SetWizardButtons(PSWIZB_FINISH);
    if (CWnd* cancel = sheet->GetDlgItem(IDCANCEL))
        cancel->EnableWindow(FALSE);
    // From here on Finish closes the wizard and OnQueryCancel refuses to.
    m_bDone = TRUE;
}

// Before the start Cancel closes the wizard at once. After it this returns FALSE in each case, so
// the window stays and only the state of the engine changes.
BOOL CWzdExportFinishedPage::OnQueryCancel()
{
    if (m_pEngine == nullptr)
        return TRUE;
    if (m_bDone)
        return FALSE;
    // The pause is requested before the question, so that the export need not run on while the
    // user decides.
    m_pEngine->SetState(EXPORT_STATE_PAUSE);
    if (AfxMessageBox(LoadText(IDS_WZD_EXPORT_STOP_QUESTION), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        m_pEngine->SetState(EXPORT_STATE_STOP);
        // The page offers Close without waiting for the worker; if the user closes first, the
        // destructor joins it.
        ShowClose();
        SetDlgItemText(IDC_WZD_EXPORT_STATUS, LoadText(IDS_WZD_EXPORT_CLOSE_NOTE));
    } else {
        m_pEngine->SetState(EXPORT_STATE_GO_ON);
    }
    return FALSE;
}

void CWzdExportFinishedPage::OnExportEnded(int result)
{
    // Any result other than EXPORT_DONE is only recorded; the buttons and the status text stay as
    // they are.
    m_nResult = result;
    if (result == EXPORT_DONE) {
        ShowClose();
        SetDlgItemText(IDC_WZD_EXPORT_STATUS, LoadText(IDS_TBX_EXPORT_CLOSE_NOTE));
        ShowLostLetters();
    }
}

// Called after WM_EXPORT_ENDED has joined the worker, so the engine's counters can be read without
// a lock.
void CWzdExportFinishedPage::ShowLostLetters()
{
    CWnd* note = GetDlgItem(IDC_WZD_EXPORT_NOTE);
    if (note == nullptr)
        return;
    // Nothing is left to cancel: the note about Cancel goes, and its place
    // tells of the letters the file could not hold.
    const int lost = m_pEngine->GetLostLetterTerms();
    if (lost == 0) {
        note->ShowWindow(SW_HIDE);
        return;
    }
    ::SetWindowTextW(note->m_hWnd, LostLettersText(lost, m_pEngine->GetFirstLostLetterTerm()));
}

void CWzdExportFinishedPage::ShowLog(const CString& log)
{
    {
        std::lock_guard<std::mutex> lock(m_LogMutex);
        // The new text replaces the pending one, so the caller must pass the whole log each time.
        // If several calls come before the page reacts, it shows the latest text for each message.
        m_strPendingLog = log;
    }
    ::PostMessageA(m_hWnd, WM_EXPORT_LOG, 0, 0);
}

void CWzdExportFinishedPage::SetProgressRange(long upper)
{
    ::PostMessageA(m_hWnd, WM_EXPORT_RANGE, static_cast<WPARAM>(upper), 0);
}

void CWzdExportFinishedPage::SetProgressPos(long pos)
{
    ::PostMessageA(m_hWnd, WM_EXPORT_POS, static_cast<WPARAM>(pos), 0);
}

LRESULT CWzdExportFinishedPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looked up for every message, including those that arrive before the controls exist, so the
    // pointer may be NULL outside the progress cases.
    auto* progress = static_cast<CProgressCtrl*>(GetDlgItem(IDC_WZD_EXPORT_PROGRESS));
    switch (message) {
    case WM_EXPORT_LOG: {
        CString log;
        {
            std::lock_guard<std::mutex> lock(m_LogMutex);
            // Copies under the lock and fills the control after releasing it, so a slow repaint
            // does not hold up the worker in ShowLog.
            log = m_strPendingLog;
        }
        CWnd* edit = GetDlgItem(IDC_WZD_EXPORT_LOG);
        edit->SetWindowText(log);
        // The last line in view.
        ::SendMessageA(edit->m_hWnd, EM_SETSEL, log.GetLength(), log.GetLength());
        ::SendMessageA(edit->m_hWnd, EM_SCROLLCARET, 0, 0);
        return 0;
    }
    case WM_EXPORT_RANGE:
        progress->SetRange32(0, static_cast<int>(wParam));
        return 0;
    case WM_EXPORT_POS:
        progress->SetPos(static_cast<int>(wParam));
        return 0;
    case WM_EXPORT_ENDED:
        // The message is the worker's last act, so this join returns almost at once.
        if (m_Worker.joinable())
            m_Worker.join();
        OnExportEnded(static_cast<int>(wParam));
        return 0;
    }
    return CPropertyPage::WindowProc(message, wParam, lParam);
}
