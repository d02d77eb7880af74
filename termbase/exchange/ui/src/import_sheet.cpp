// The import wizard's sheet: its pages, the engine it owns, and what the
// engine reports while it runs inside a page's handler.
#include "import_pages.h"

#include "afx/msgbox.h"
#include "afxui/controls.h"
#include "afxui/afxwin.h"
#include "afxui/winqueue.h"
#include "dao/database.h"
#include "exchange_ids.h"
#include "import_wizard_ids.h"
#include "termbase/exchange/duplicateentrydlg.h"

// Joins the wizard's pages to the import engine. It makes the engine when first needed, hands it
// the pages' choices, and sends its progress, status and log to the page whose window can show
// them. The engine runs inside a page's handler, so PumpMessages is the way by which Cancel and
// repainting get through during a run. Preview grids take their lines and widths through the same
// sheet.
#define ID_HELP_COMMAND 57670

namespace {

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

CWzdImportSheet::CWzdImportSheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    AddPages();
}

CWzdImportSheet::~CWzdImportSheet() = default;

void CWzdImportSheet::AddPages()
{
    // The load page comes first because the wizard starts at index 0. Later steps are chosen by
    // the dialog IDs that the pages return.
    AddPage(&m_LoadPage);
    AddPage(&m_DataPage);
    AddPage(&m_AdvancePage);
    AddPage(&m_FieldOption1Page);
    AddPage(&m_FieldOption2Page);
    AddPage(&m_TradosPage);
    AddPage(&m_DuplicatePage);
    AddPage(&m_FinishedPage);
    // Must happen before DoModal, which builds the window as a wizard or as tabs.
    SetWizardMode();
}

BOOL CWzdImportSheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The wizard has no help of its own: the request goes to the framework.
    if (LOWORD(wParam) == ID_HELP_COMMAND)
        return TRUE;
    return CPropertySheet::OnCommand(wParam, lParam);
}

CWzdImportObject* CWzdImportSheet::GetImportObject()
{
    // The database is checked only while there is no engine. A failed call leaves the pointer
    // empty, so the next call checks again and can succeed.
    if (m_pEngine == nullptr) {
        if (m_pDatabase == NULL || !m_pDatabase->IsOpen()) {
            AfxMessageBox(LoadText(IDS_WZD_IMPORT_NO_OBJECT), MB_OK | MB_ICONEXCLAMATION);
            return nullptr;
        }
        m_pEngine = std::make_unique<CWzdImportObject>(m_pDatabase, this, m_Settings);
    }
    return m_pEngine.get();
}

// Has to run before the engine starts, or it would work with earlier choices. The columns are not
// copied, since the text pages edit them in m_Settings itself.
void CWzdImportSheet::TakeSettings()
{
    m_Settings.m_strPath = m_LoadPage.m_strPath;
    m_Settings.m_nFormat = m_LoadPage.m_nFormat;
    m_Settings.m_nLayout = m_DataPage.m_nLayout;
    m_Settings.m_bFirstRowNames = m_AdvancePage.m_bFirstRowNames;
    m_Settings.m_bQualifierUsed = m_AdvancePage.m_bQualifierUsed;
    m_Settings.m_chDelimiter = m_AdvancePage.m_chDelimiter;
    m_Settings.m_chQualifier = m_AdvancePage.m_chQualifier;
    m_Settings.m_bDelimiterPageShown = m_AdvancePage.m_bShown;
    m_Settings.m_nDuplicateMode = m_DuplicatePage.m_nMode;
    // A page gets its window when it is first shown, so the handle tells whether it was ever
    // opened. TakeLists is called only then, because its lists are controls of that window.
    m_Settings.m_bLanguagePageCreated = m_TradosPage.m_hWnd != NULL;
    if (m_TradosPage.m_hWnd != NULL)
        m_TradosPage.TakeLists(m_Settings);
}

// Brings the settings up to date, lets the engine build the preview and passes the column widths
// to the grid. Columns are rebuilt only on result 0; a stopped or failed pass adds a line to the
// log instead.
int CWzdImportSheet::RunPreview(CTabDelimGridCtrl& grid)
{
    CWzdImportObject* pEngine = GetImportObject();
    if (pEngine == nullptr)
        return -1;
    TakeSettings();
    grid.SetSheet(this);
    std::vector<int> widths;
    const int result = pEngine->BuildPreview(widths);
    if (result == 0)
        grid.BuildPreviewColumns(&widths);
    else
        pEngine->AppendLog(LoadText(result == 1 ? IDS_TBX_IMPORT_USER_BREAK : IDS_TBX_IMPORT_INTERNAL_ERROR));
    if (grid.m_hWnd != NULL)
        grid.Invalidate(FALSE);
    return result;
}

const std::vector<CUString>& CWzdImportSheet::GridPreviewLines()
{
    // The function returns a reference, so without an engine it needs an empty list that outlives
    // the call.
    static const std::vector<CUString> none;
    return m_pEngine != nullptr ? m_pEngine->m_PreviewLines : none;
}

int CWzdImportSheet::GridLongestLine()
{
    return m_pEngine != nullptr ? m_pEngine->m_nLongestLine : 0;
}

void CWzdImportSheet::GridShowColumn(int column)
{
    m_FieldOption2Page.ShowColumn(column);
}

// Gets the whole log each time and replaces the text. Until the last page has a window nothing is
// shown, which is why the load page puts its own error into its status line.
void CWzdImportSheet::ShowLog(const CString& log)
{
    if (m_FinishedPage.m_hWnd == NULL)
        return;
    CWnd* pSummary = m_FinishedPage.GetDlgItem(IDC_WZD_IMPORT_SUMMARY);
    if (pSummary == NULL)
        return;
    pSummary->SetWindowText(log);
    // The end of the log in view.
    ::SendMessageA(pSummary->m_hWnd, EM_SETSEL, log.GetLength(), log.GetLength());
    ::SendMessageA(pSummary->m_hWnd, EM_SCROLLCARET, 0, 0);
}

// The last page's window can still exist after the user has gone back to analyse another file, so
// it must also be the active page to get the progress.
CWnd* CWzdImportSheet::ProgressBar()
{
    // The load page's bar while a file is analysed, the last page's while
    // it is imported.
    if (m_FinishedPage.m_hWnd != NULL && GetActivePage() == &m_FinishedPage)
        return m_FinishedPage.GetDlgItem(IDC_WZD_IMPORT_PROGRESS);
    if (m_LoadPage.m_hWnd != NULL)
        return m_LoadPage.GetDlgItem(IDC_WZD_IMPORT_LOAD_PROGRESS);
    return NULL;
}

void CWzdImportSheet::SetProgressRange(long upper)
{
    if (auto* pBar = static_cast<CProgressCtrl*>(ProgressBar())) {
        pBar->SetRange32(0, static_cast<int>(upper));
        pBar->SetStep(1);
        pBar->SetPos(0);
    }
}

void CWzdImportSheet::SetProgressPos(long pos)
{
    if (auto* pBar = static_cast<CProgressCtrl*>(ProgressBar()))
        pBar->SetPos(static_cast<int>(pos));
}

void CWzdImportSheet::SetStatusText(const CString& text)
{
    if (m_LoadPage.m_hWnd != NULL)
        m_LoadPage.SetDlgItemText(IDC_WZD_IMPORT_LOAD_STATUS, text);
}

void CWzdImportSheet::PumpMessages()
{
    MSG msg;
    CWinThread* pThread = AfxGetApp();
    const auto state = [this] { return m_pEngine != nullptr ? m_pEngine->GetState() : 0; };
    // Taken at entry, so that only a pause made during this call ends the loop early. In a run
    // that is already paused the queue is still emptied, or the user could not answer. The load
    // page asks within its own Cancel handler, so on return its state is already stop or go on.
    const bool paused = state() == IMPORT_STATE_PAUSE;
    // Only looks at the queue; PumpMessage removes and dispatches the message. Looking first keeps
    // PumpMessage from waiting on an empty queue.
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        // PumpMessage returns FALSE on WM_QUIT, and the loop must not go on after that.
        if (pThread == NULL || !pThread->PumpMessage())
            break;
        // A Cancel just paused the run: it goes back to the engine, which
        // notes the pause before the question comes.
        if (!paused && state() == IMPORT_STATE_PAUSE)
            break;
    }
}

int CWzdImportSheet::AskDuplicate(const CUString& existing, const CUString& imported)
{
    return AskDuplicateEntry(existing, imported);
}

int DoImportWizard(CDaoDatabase* pDatabase)
{
    CWzdImportSheet sheet(IDS_WZD_IMPORT_CAPTION, NULL, 0);
    // Set before DoModal, since the engine is made from it when the first file is taken. The sheet
    // is local, so engine and settings end with this call.
    sheet.m_pDatabase = pDatabase;
    return sheet.DoModal();
}
