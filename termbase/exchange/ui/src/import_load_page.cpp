// The first page: the kind of file and the file itself, which is analysed
// as soon as it is chosen.
#include "import_pages.h"

#include "afx/file.h"
#include "afx/msgbox.h"
#include "afxui/commdlg.h"
#include "afxui/controls.h"
#include "exchange_ids.h"
#include "import_wizard_ids.h"

namespace {

// Lets the user pick a kind of file and a file, and analyses it inside the same handler. Control
// goes from the Browse command to TakeFile, which sets the format from the extension, and on to
// RunAnalysis, which returns only when the engine's run has ended. m_bIdle is FALSE during that
// run and tells OnQueryCancel whether Cancel may close the wizard or must first pause the engine.
// Next then checks that the file can be opened and picks the following page by the format.
CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// Both tables are indexed by the item data of the type list, 0 to 2. TakeFile compares the same
// number with the IMPORT_FORMAT constants, so the order here has to agree with their values.
const UINT kTypeTexts[] = {IDS_WZD_IMPORT_TYPE_ZTX, IDS_WZD_IMPORT_TYPE_TEXT, IDS_WZD_IMPORT_TYPE_MULTITERM};
const UINT kFilterTexts[] = {IDS_WZD_IMPORT_FILTER_ZTX, IDS_WZD_IMPORT_FILTER_TEXT, IDS_WZD_IMPORT_FILTER_MULTITERM};

// The extension of the file name, not of a folder.
CString ExtensionOf(const CString& path)
{
    const int dot = path.ReverseFind('.');
    // "/data.v2/terms" has its last dot at 5 and its last slash at 8, so it has no extension;
    // "/data/terms.ztx" gives "ztx".
    if (dot < 0 || dot < path.ReverseFind('/'))
        return CString();
    return path.Mid(dot + 1);
}

} // namespace

CWzdImportLoadPage::CWzdImportLoadPage() : CPropertyPage(IDD_WZD_IMPORT_LOAD) {}

// The cast holds only while this page is added to a CWzdImportSheet and to no other kind of sheet.
CWzdImportSheet* CWzdImportLoadPage::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

BOOL CWzdImportLoadPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    static_cast<CEdit*>(GetDlgItem(IDC_WZD_IMPORT_PATH))->SetReadOnly(TRUE);
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FILE_TYPE));
    for (int i = 0; i < 3; ++i)
        pTypes->SetItemData(pTypes->AddString(LoadText(kTypeTexts[i])), static_cast<DWORD_PTR>(i));
    pTypes->SetCurSel(0);
    // Selecting an item from code sends no CBN_SELCHANGE, so the handler is called by hand.
    // m_nItemData is still -1 then, which makes this first call count as a change and sets up the
    // filter.
    OnFileTypeChange();
    return TRUE;
}

void CWzdImportLoadPage::OnFileTypeChange()
{
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FILE_TYPE));
    const int selected = pTypes->GetCurSel();
    const int data = selected >= 0 ? static_cast<int>(pTypes->GetItemData(selected)) : 0;
    // Only a real change of kind drops the chosen file; selecting the same kind again keeps the
    // path and the buttons.
    if (data != m_nItemData) {
        m_nItemData = data;
        m_strPath.Empty();
        SetDlgItemText(IDC_WZD_IMPORT_PATH, "");
        Sheet()->SetWizardButtons(0);
    }
    m_strFilter = LoadText(kFilterTexts[data >= 0 && data < 3 ? data : 0]) + LoadText(IDS_WZD_IMPORT_FILTER_ALL);
}

BOOL CWzdImportLoadPage::OnSetActive()
{
    // Next is open only when a path is held, for instance after coming back from a later page.
    // There is no Back on the first page.
    Sheet()->SetWizardButtons(m_strPath.IsEmpty() ? 0 : PSWIZB_NEXT);
    SetDlgItemText(IDC_WZD_IMPORT_PATH, m_strPath);
    return CPropertyPage::OnSetActive();
}

void CWzdImportLoadPage::EnableChoice(BOOL bEnable)
{
    GetDlgItem(IDC_WZD_IMPORT_BROWSE)->EnableWindow(bEnable);
    GetDlgItem(IDC_WZD_IMPORT_FILE_TYPE)->EnableWindow(bEnable);
}

void CWzdImportLoadPage::OnBrowse()
{
    CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, m_strFilter, this);
    const CString title = LoadText(IDS_WZD_IMPORT_OPEN_TITLE);
    // The dialog structure keeps only a pointer to the text, so title must live until DoModal has
    // returned.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    TakeFile(dialog.GetPathName());
}

void CWzdImportLoadPage::TakeFile(const CString& path)
{
    SetDlgItemText(IDC_WZD_IMPORT_PATH, path);
    GetDlgItemText(IDC_WZD_IMPORT_PATH, m_strPath);
    // The extension outranks the type list: a .ztx or .xml file sets its own format whatever kind
    // is selected. Case does not matter.
    const CString extension = ExtensionOf(m_strPath);
    // TXT alone does not tell the two text formats apart, so the selected kind decides between
    // them.
    if (extension.CompareNoCase("TXT") == 0) {
        if (m_nItemData == IMPORT_FORMAT_TEXT || m_nItemData == IMPORT_FORMAT_MULTITERM)
            m_nFormat = m_nItemData;
    } else if (extension.CompareNoCase("ZTX") == 0) {
        m_nFormat = IMPORT_FORMAT_ZTX;
    } else if (extension.CompareNoCase("XML") == 0) {
        m_nFormat = IMPORT_FORMAT_DXLT;
    } else {
        m_nFormat = -1;
    }
    if (m_nFormat != -1)
        Sheet()->SetWizardButtons(PSWIZB_NEXT);
    // Paints the path at once, before the analysis starts within this same handler.
    UpdateWindow();
    // A file of no known kind has nothing to analyse: the user may choose
    // another one at once.
    if (m_nFormat == -1)
        return;
    CWzdImportObject* pEngine = Sheet()->GetImportObject();
    // GetImportObject has already told the user why there is no engine. m_bIdle stays TRUE, so
    // Cancel still closes the wizard.
    if (pEngine == nullptr) {
        EnableChoice(FALSE);
        return;
    }
    // Must be cleared before the run: Cancel arrives through the sheet's PumpMessages while Run is
    // still on the stack, and OnQueryCancel reads this flag.
    m_bIdle = FALSE;
    pEngine->SetMode(1);
    // Messages are handled during the run, so an enabled Browse button could start a second
    // analysis inside the first.
    EnableChoice(FALSE);
    Sheet()->SetWizardButtons(0);
    RunAnalysis(*pEngine);
}

void CWzdImportLoadPage::RunAnalysis(CWzdImportObject& engine)
{
    CWzdImportSheet* pSheet = Sheet();
    // Puts the path and format just chosen into the sheet's settings before the engine starts.
    pSheet->TakeSettings();
    const int result = engine.Run();
    if (result == -1) {
        engine.AppendLog(LoadText(IDS_TBX_IMPORT_INTERNAL_ERROR));
        // The log has no window yet: the status tells that it failed.
        SetDlgItemText(IDC_WZD_IMPORT_LOAD_STATUS, LoadText(IDS_TBX_IMPORT_INTERNAL_ERROR));
    }
    // A stopped analysis was handled by Cancel; the lexicon format has no
    // analysis and leaves only Cancel.
    if (engine.GetState() == IMPORT_STATE_STOP || m_nFormat == IMPORT_FORMAT_DXLT)
        return;
    m_bIdle = TRUE;
    EnableChoice(TRUE);
    // Next stays off here, because TakeFile cleared the buttons before the run.
    if (result == -1)
        return; // the engine told the user; another file may be chosen
    // Kept for the text pages, which size their grids from these two numbers.
    m_nLongestLine = engine.m_nLongestLine;
    m_nPreviewLines = static_cast<int>(engine.m_PreviewLines.size());
    pSheet->SetWizardButtons(PSWIZB_NEXT);
}

// Returns the dialog ID of the page to go to, or -1 to stay, so the way through the wizard does
// not follow the order in which the pages were added.
LRESULT CWzdImportLoadPage::OnWizardNext()
{
    Sheet()->SetWizardButtons(m_strPath.IsEmpty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
    if (m_nFormat == -1)
        return -1;
    if (m_strPath.IsEmpty()) {
        AfxMessageBox(LoadText(IDS_WZD_IMPORT_SELECT_FILE));
        return -1;
    }
    CFile file;
    CFileException error;
    // A trial opening: a file that cannot be read is reported here and not later in the import. It
    // is closed again before the page changes.
    if (!file.Open(m_strPath, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        error.ReportError();
        return -1;
    }
    m_strPath = file.GetFilePath();
    SetDlgItemText(IDC_WZD_IMPORT_PATH, m_strPath);
    file.Close();
    switch (m_nFormat) {
    case IMPORT_FORMAT_ZTX: return IDD_WZD_IMPORT_DUPLICATE;
    case IMPORT_FORMAT_TEXT: return IDD_WZD_IMPORT_DATA;
    case IMPORT_FORMAT_MULTITERM: return IDD_WZD_IMPORT_TRADOS;
    default: return -1;
    }
}

// Returning FALSE keeps the wizard open. During an analysis the first Cancel only offers to stop
// it, and a second one, with the page idle again, closes the wizard.
BOOL CWzdImportLoadPage::OnQueryCancel()
{
    CWzdImportObject* pEngine = Sheet()->Engine();
    if (m_bIdle || pEngine == nullptr)
        return TRUE;
    pEngine->SetState(IMPORT_STATE_PAUSE);
    SetDlgItemText(IDC_WZD_IMPORT_LOAD_STATUS, LoadText(IDS_WZD_IMPORT_PAUSED));
    if (AfxMessageBox(LoadText(IDS_WZD_IMPORT_STOP_ANALYSING), MB_YESNO | MB_ICONQUESTION) == IDYES) {
        pEngine->SetState(IMPORT_STATE_STOP);
        // Has to be set here, because RunAnalysis returns early on IMPORT_STATE_STOP and does not
        // restore the flag or the controls.
        m_bIdle = TRUE;
        EnableChoice(TRUE);
        static_cast<CProgressCtrl*>(GetDlgItem(IDC_WZD_IMPORT_LOAD_PROGRESS))->SetPos(0);
        SetDlgItemText(IDC_WZD_IMPORT_LOAD_STATUS, LoadText(IDS_WZD_IMPORT_ANALYSIS_ABORTED));
    } else {
        pEngine->SetState(IMPORT_STATE_GO_ON);
        SetDlgItemText(IDC_WZD_IMPORT_LOAD_STATUS, LoadText(IDS_TBX_ANALYSING_FILE));
    }
    return FALSE;
}

BOOL CWzdImportLoadPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_WZD_IMPORT_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        OnBrowse();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_WZD_IMPORT_FILE_TYPE && HIWORD(wParam) == CBN_SELCHANGE) {
        OnFileTypeChange();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
