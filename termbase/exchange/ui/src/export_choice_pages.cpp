// The pages that collect the export's choices: format, file, filter and
// the text options.
#include "export_pages.h"

#include "export_wizard_ids.h"
#include "resource.h"
#include "termbase/exchange/exportobject.h"
#include "termbase/tbfilters.h"

#include "afx/file.h"
#include "afxui/commdlg.h"
#include "afxui/controls.h"
#include "dao/database.h"

#include <algorithm>

namespace {

// Browse uses the format value as the index, so the order here must follow the numeric values of
// the EXPORT_ formats.
const UINT kBrowseTexts[] = {IDS_WZD_EXPORT_BROWSE_ZTX, IDS_WZD_EXPORT_BROWSE_DXLT, IDS_WZD_EXPORT_BROWSE_TRADOS,
                             IDS_WZD_EXPORT_BROWSE_TAB};

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// Multiterm and tab-delimited text share the default branch, which also catches the -1 that the
// format page holds before it is initialised.
CString ExtensionOf(int format)
{
    switch (format) {
    case EXPORT_ZTX:
        return ".ZTX";
    case EXPORT_DXLT:
        return ".XLM";
    default:
        return ".TXT";
    }
}

} // namespace

// ---- format

CWzdExportFormatPage::CWzdExportFormatPage() : CPropertyPage(IDD_WZD_EXPORT_FORMAT) {}

CWzdExportSheet* CWzdExportFormatPage::Sheet() const
{
    return static_cast<CWzdExportSheet*>(GetSheet());
}

BOOL CWzdExportFormatPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // CheckRadioButton clears every button between the first two identifiers, so the four format
    // buttons need consecutive identifiers.
    CheckRadioButton(IDC_WZD_EXPORT_ZTX, IDC_WZD_EXPORT_TAB, IDC_WZD_EXPORT_ZTX);
    // Checking a button from code sends no BN_CLICKED, so the member is set by hand to match the
    // button shown.
    m_nFormat = EXPORT_ZTX;
    if (Sheet()->m_pDatabase != NULL && Sheet()->m_pDatabase->IsOpen())
        SetDlgItemText(IDC_WZD_EXPORT_TERMBASE, Sheet()->m_pDatabase->GetName());
    return TRUE;
}

BOOL CWzdExportFormatPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

BOOL CWzdExportFormatPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_WZD_EXPORT_ZTX:
            m_nFormat = EXPORT_ZTX;
            return TRUE;
        case IDC_WZD_EXPORT_DXLT:
            m_nFormat = EXPORT_DXLT;
            return TRUE;
        case IDC_WZD_EXPORT_MULTITERM:
            m_nFormat = EXPORT_MULTITERM;
            return TRUE;
        case IDC_WZD_EXPORT_TAB:
            m_nFormat = EXPORT_TAB;
            return TRUE;
        }
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- file

CWzdExportSavePage::CWzdExportSavePage() : CPropertyPage(IDD_WZD_EXPORT_SAVE) {}

CWzdExportSheet* CWzdExportSavePage::Sheet() const
{
    return static_cast<CWzdExportSheet*>(GetSheet());
}

BOOL CWzdExportSavePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    TakeExtension();
    return TRUE;
}

// Reads the format page again at each activation, since the user may have gone back and chosen
// another format.
void CWzdExportSavePage::TakeExtension()
{
    m_strDefExt = ExtensionOf(Sheet()->m_FormatPage.m_nFormat);
}

// Only a dot in the file name starts an extension: one in a folder name
// would otherwise cut the folder off and move the export elsewhere.
void CWzdExportSavePage::FixExtension()
{
    if (m_strPath.IsEmpty())
        return;
    const int dot = m_strPath.ReverseFind('.');
    if (dot < 0 || dot < m_strPath.ReverseFind('/')) {
        // Without a dot in the name the extension is appended: "terms" with ".TXT" becomes
        // "terms.TXT".
        m_strPath += m_strDefExt;
    } else {
        // The comparison ignores case, so "terms.txt" stays as typed when the default is ".TXT".
        if (m_strPath.Mid(dot).CompareNoCase(m_strDefExt) == 0)
            return;
        // Another extension is replaced from the last dot on: in "terms.ztx" the dot is at 5, so
        // "terms" is kept and ".TXT" added.
        m_strPath = m_strPath.Left(dot) + m_strDefExt;
    }
    SetDlgItemText(IDC_WZD_EXPORT_PATH, m_strPath);
}

void CWzdExportSavePage::UpdateButtons()
{
    Sheet()->SetWizardButtons(m_strPath.IsEmpty() ? PSWIZB_BACK : PSWIZB_BACK | PSWIZB_NEXT);
}

BOOL CWzdExportSavePage::OnSetActive()
{
    // The extension must be taken before the path is fixed: after a change from ZTX to
    // tab-delimited text, "terms.ZTX" then becomes "terms.TXT" on return to this page.
    TakeExtension();
    FixExtension();
    UpdateButtons();
    return CPropertyPage::OnSetActive();
}

LRESULT CWzdExportSavePage::OnWizardNext()
{
    if (m_strPath.IsEmpty()) {
        AfxMessageBox(LoadText(IDS_WZD_EXPORT_TYPE_FILENAME));
        // Returning -1 keeps the wizard on this page; the failed trial below uses it too.
        return -1;
    }
    FixExtension();
    CFile file;
    CFileException error;
    // Creating the file here as a trial makes a bad path or a missing right show up while the user
    // can still correct it, not later on the worker thread. modeCreate empties a file that already
    // exists.
    if (!file.Open(m_strPath, CFile::modeCreate | CFile::modeWrite, &error)) {
        error.ReportError();
        return -1;
    }
    // Takes over the path as the opened file reports it, so a name typed without a folder reaches
    // the export with its full path.
    m_strPath = file.GetFilePath();
    SetDlgItemText(IDC_WZD_EXPORT_PATH, m_strPath);
    // The trial file has to be closed before it is removed, as Windows refuses to delete a file
    // that is still open this way.
    file.Close();
    CFile::Remove(m_strPath);
    return CPropertyPage::OnWizardNext();
}

void CWzdExportSavePage::Browse()
{
    // Keeps the index inside kBrowseTexts; a format of -1 would be treated as 0.
    const int format = std::clamp(Sheet()->m_FormatPage.m_nFormat, 0, 3);
    // Title, default extension and filter, one to a line.
    const CString text = LoadText(kBrowseTexts[format]);
    // With "Title\nabc\nFilter" first is 5 and second is 9, so the title is the first 5
    // characters, the extension is Mid(6, 3) = "abc" and the filter starts at 10. The resource
    // text must hold both line breaks.
    const int first = text.Find('\n');
    const int second = text.Find('\n', first + 1);
    const CString title = text.Left(first);
    const CString defExt = text.Mid(first + 1, second - first - 1);
    const CString filter = text.Mid(second + 1);
    CFileDialog dialog(FALSE, defExt, NULL, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    // The structure keeps only a pointer to the characters, so title must live until DoModal has
    // returned.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return;
    m_strPath = dialog.GetPathName();
    // Browse does not update the buttons itself; that is left to the EN_CHANGE branch of
    // OnCommand, which runs when the edit control reports the new text.
    SetDlgItemText(IDC_WZD_EXPORT_PATH, m_strPath);
}

BOOL CWzdExportSavePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_WZD_EXPORT_PATH && HIWORD(wParam) == EN_CHANGE) {
        // Keeps m_strPath equal to the edit control on each change. The extension is left alone
        // here, so it does not alter the text while the user is typing.
        GetDlgItemText(IDC_WZD_EXPORT_PATH, m_strPath);
        UpdateButtons();
        return TRUE;
    }
    if (LOWORD(wParam) == IDC_WZD_EXPORT_BROWSE && HIWORD(wParam) == BN_CLICKED) {
        Browse();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- filter

CWzdExportFilterPage::CWzdExportFilterPage() : CPropertyPage(IDD_WZD_EXPORT_FILTER) {}

CWzdExportSheet* CWzdExportFilterPage::Sheet() const
{
    return static_cast<CWzdExportSheet*>(GetSheet());
}

// Rebuilds the list with the "no filter" entry on top and selects that entry. FALSE means that the
// control is missing or an entry could not be added; on first display the wizard is then
// cancelled.
BOOL CWzdExportFilterPage::FillFilters(UINT nNoFilterID)
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_EXPORT_FILTERS));
    if (combo == NULL)
        return FALSE;
    combo->ResetContent();
    std::vector<CFilterObj*> filters;
    if (Sheet()->m_pView != NULL)
        filters = Sheet()->m_pView->GetSavedFilters();
    const CString noFilter = LoadText(nNoFilterID);
    if (combo->AddString(noFilter) < 0)
        return FALSE;
    // Entry 0 stands for no filter, and OnWizardNext relies on that position. The list must
    // therefore not be sorted by the control.
    combo->SetItemDataPtr(0, NULL);
    for (CFilterObj* filter : filters) {
        const int index = combo->AddString(filter->m_strFilterName);
        if (index < 0)
            return FALSE;
        // The entry holds the view's own pointer, not a copy, so the filter object must outlive
        // its use by the wizard.
        combo->SetItemDataPtr(index, filter);
    }
    combo->SetCurSel(0);
    return TRUE;
}

BOOL CWzdExportFilterPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!FillFilters(IDS_WZD_EXPORT_NO_FILTER))
        Sheet()->EndDialog(IDCANCEL);
    return TRUE;
}

BOOL CWzdExportFilterPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CWzdExportFilterPage::ModifyFilter()
{
    if (Sheet()->m_pView == NULL)
        return;
    if (Sheet()->m_pDatabase == NULL || !Sheet()->m_pDatabase->IsOpen()) {
        AfxMessageBox(LoadText(IDS_TB_OPEN_TERMBASE));
        return;
    }
    Sheet()->m_pView->ModifyFilters();
    // The view may have added, renamed or removed filters, so the names and pointers are read
    // anew; the selection falls back to entry 0.
    FillFilters(IDS_WZD_EXPORT_NO_FILTERS);
}

LRESULT CWzdExportFilterPage::OnWizardNext()
{
    auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_EXPORT_FILTERS));
    const int index = combo->GetCurSel();
    // Testing for index > 0 covers both the "no filter" entry at 0 and the -1 returned when
    // nothing is selected.
    Sheet()->m_pFilter = index > 0 ? static_cast<CFilterObj*>(combo->GetItemDataPtr(index)) : NULL;
    return CPropertyPage::OnWizardNext();
}

BOOL CWzdExportFilterPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_WZD_EXPORT_MODIFY_FILTER && HIWORD(wParam) == BN_CLICKED) {
        ModifyFilter();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- text options

CWzdExportTextPage::CWzdExportTextPage() : CPropertyPage(IDD_WZD_EXPORT_TEXT) {}

BOOL CWzdExportTextPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    CheckDlgButton(IDC_WZD_EXPORT_FIELD_NAMES, BST_UNCHECKED);
    // Field names start switched off. For the formats that skip this page the member keeps the
    // same value from its initialiser.
    m_bFieldNames = FALSE;
    return TRUE;
}

BOOL CWzdExportTextPage::OnSetActive()
{
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

LRESULT CWzdExportTextPage::OnWizardNext()
{
    return CPropertyPage::OnWizardNext();
}

BOOL CWzdExportTextPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_WZD_EXPORT_FIELD_NAMES && HIWORD(wParam) == BN_CLICKED) {
        // Reads the state from the box instead of flipping the member, so the two cannot drift
        // apart.
        m_bFieldNames = IsDlgButtonChecked(IDC_WZD_EXPORT_FIELD_NAMES) == BST_CHECKED;
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
