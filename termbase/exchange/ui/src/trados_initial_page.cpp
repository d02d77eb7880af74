// The first page of the backup import: the file, its analysis, and the
// user's classes of the names found (language or field, the catalogue
// language of each language, the type of each field). Next makes them the
// language map of the sheet.
#include <algorithm>

#include "convert_pages.h"
#include "tbconvert_ids.h"

#include "afxui/afxgdi.h"
#include "afxui/commdlg.h"
#include "afxui/controls.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"
#include "termbase/tbsession.h"

namespace {

// Returns the string by value, so callers can pass a resource text straight to AddString or
// AfxMessageBox.
CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// The analysis moves the page's progress bar.
class CProgressMonitor : public IExchangeMonitor {
public:
    // The bar is borrowed, not owned. OnAnalyse makes the monitor as a local for one Analyse call,
    // so the bar outlives it.
    explicit CProgressMonitor(CProgressCtrl* pBar) : m_pBar(pBar) {}
    void ShowLog(const CString&) override {}
    void SetProgressRange(long upper) override
    {
        m_pBar->SetRange32(0, static_cast<int>(upper));
        m_pBar->SetStep(1);
    }
    void SetProgressPos(long pos) override { m_pBar->SetPos(static_cast<int>(pos)); }

private:
    CProgressCtrl* m_pBar;
};

// Searches by item data, not by text, because the data carry the meaning here: an LCID in the
// language lists, a field type in the field lists. The first match wins, and -1 means none, which
// SetCurSel takes as "clear the selection".
int FindData(CListBox* pList, DWORD_PTR data)
{
    for (int i = 0; i < pList->GetCount(); ++i)
        if (pList->GetItemData(i) == data)
            return i;
    return -1;
}

} // namespace

CTradosImportInitialPage::CTradosImportInitialPage() : CPropertyPage(IDD_TRADOS_IMPORT)
{}

// The cast is unchecked, so the page may only be added to a CTradosImportDlg.
CTradosImportDlg* CTradosImportInitialPage::Sheet() const
{
    return static_cast<CTradosImportDlg*>(GetSheet());
}

// Also an unchecked cast: the id must be that of a list box on this page.
CListBox* CTradosImportInitialPage::List(int id) const
{
    return static_cast<CListBox*>(GetDlgItem(id));
}

BOOL CTradosImportInitialPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    SetDlgItemText(IDC_TRADOS_PATH, m_strPath);
    return TRUE;
}

// A list box does not work out its own scroll width, so this must run again after each refill. The
// widest item counts: texts of 80, 120 and 95 pixels give an extent of 120, and an empty list
// gives 0.
void CTradosImportInitialPage::FitExtent(int id)
{
    CListBox* pList = List(id);
    CClientDC dc(pList);
    // A fresh DC holds the system font; measuring needs the font the list draws with. The old one
    // goes back in before the DC is released.
    CFont* pOldFont = dc.SelectObject(pList->GetFont());
    int widest = 0;
    CString text;
    for (int i = 0; i < pList->GetCount(); ++i) {
        pList->GetText(i, text);
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    dc.SelectObject(pOldFont);
    pList->SetHorizontalExtent(widest);
}

// Runs on every activation, so the two choice lists are emptied before they are filled. The found
// lists are left alone and keep the user's classes when he comes back to the page.
BOOL CTradosImportInitialPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_DISABLEDFINISH);
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    CListBox* pMatching = List(IDC_TRADOS_MATCHING_LANGUAGE);
    pMatching->ResetContent();
    // The table ends at the row whose code is null.
    for (const TermBaseLanguage* row = TermBaseLanguages; row->lpszCode != nullptr; ++row) {
        // Languages for which no Windows code page record is found are not offered as a match.
        if (FindCodePageRecordForLCID(row->lcid, CPMASK_WINDOWS) == NULL)
            continue;
        // AddString returns the place the item really got, which in a sorted list need not be the
        // end, so the data must be set through this index.
        const int index = pMatching->AddString(row->lpszName);
        pMatching->SetItemData(index, static_cast<DWORD_PTR>(row->lcid));
    }
    CListBox* pTypes = List(IDC_TRADOS_FIELD_TYPE);
    pTypes->ResetContent();
    pTypes->SetItemData(pTypes->AddString(LoadText(IDS_TBC_TEXT_FIELD)), FIELD_TEXT);
    pTypes->SetItemData(pTypes->AddString(LoadText(IDS_TBC_ATTRIBUTE_FIELD)), FIELD_PICKLIST);
    FitExtent(IDC_TRADOS_MATCHING_LANGUAGE);
    FitExtent(IDC_TRADOS_FIELD_TYPE);
    UpdateControls();
    return TRUE;
}

// Brings all controls in line with the path, m_bAnalysed and the selections in the found lists.
// Whoever changes one of these calls it afterwards.
void CTradosImportInitialPage::UpdateControls()
{
    GetDlgItemText(IDC_TRADOS_PATH, m_strPath);
    // Next and the four lists need both a path and an analysis of it. Typing one character in the
    // path clears m_bAnalysed and so locks them until Analyse has run again.
    const BOOL lists = !m_strPath.IsEmpty() && m_bAnalysed;
    GetDlgItem(IDC_TRADOS_ANALYSE)->EnableWindow(!m_strPath.IsEmpty());
    for (int id :
        {IDC_TRADOS_FIELD_TYPE, IDC_TRADOS_FIELDS_FOUND, IDC_TRADOS_LANGUAGES_FOUND, IDC_TRADOS_MATCHING_LANGUAGE})
        GetDlgItem(id)->EnableWindow(lists);
    // GetCurSel gives -1 without a selection, so each move button works only while its source list
    // has a selected name.
    GetDlgItem(IDC_TRADOS_FIELD_TO_LANGUAGE)->EnableWindow(List(IDC_TRADOS_FIELDS_FOUND)->GetCurSel() >= 0);
    GetDlgItem(IDC_TRADOS_LANGUAGE_TO_FIELD)->EnableWindow(List(IDC_TRADOS_LANGUAGES_FOUND)->GetCurSel() >= 0);
    Sheet()->SetWizardButtons(lists ? PSWIZB_NEXT | PSWIZB_DISABLEDFINISH : PSWIZB_DISABLEDFINISH);
}

void CTradosImportInitialPage::OnBrowse()
{
    // Title, default extension and filter, one to a line.
    const CString text = LoadText(IDS_TBC_BACKUP_BROWSE);
    // With "Open\ntxt\nFilter", first is 4 and second is 8: Left(4) is the title, Mid(5, 3) the
    // extension "txt" and Mid(9) the filter.
    const int first = text.Find('\n');
    const int second = text.Find('\n', first + 1);
    const CString title = text.Left(first);
    CFileDialog dialog(
        TRUE, text.Mid(first + 1, second - first - 1), NULL, OFN_HIDEREADONLY, text.Mid(second + 1), this);
    // The dialog keeps only the pointer, so title has to live until DoModal returns.
    dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() == IDOK)
        m_strPath = dialog.GetPathName();
    SetDlgItemText(IDC_TRADOS_PATH, m_strPath);
    m_bAnalysed = FALSE;
    UpdateControls();
}

void CTradosImportInitialPage::OnAnalyse()
{
    GetDlgItemText(IDC_TRADOS_PATH, m_strPath);
    BeginWaitCursor();
    CProgressMonitor monitor(static_cast<CProgressCtrl*>(GetDlgItem(IDC_TRADOS_PROGRESS)));
    if (!m_Found.Analyse(m_strPath, &monitor)) {
        // Ended before the message box, so that the user does not answer it under an hourglass.
        EndWaitCursor();
        CString message;
        message.Format(IDS_TBC_CANT_OPEN_FILE, static_cast<LPCSTR>(m_strPath));
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CListBox* pFields = List(IDC_TRADOS_FIELDS_FOUND);
    pFields->ResetContent();
    // From here on the item data hold each field's type. The user's changes go there and not into
    // m_Found, and OnWizardNext reads them back from the list.
    for (const CBackupField& field : m_Found.m_Fields)
        pFields->SetItemData(pFields->AddString(field.m_strName), static_cast<DWORD_PTR>(field.m_nType));
    CListBox* pLanguages = List(IDC_TRADOS_LANGUAGES_FOUND);
    pLanguages->ResetContent();
    for (const CBackupLanguage& language : m_Found.m_Languages) {
        const int index = pLanguages->AddString(language.m_strName);
        const long lcid = MultiTermLanguageForName(language.m_strName);
        // -1 means that the name matches no language; the item then gets no LCID here.
        if (lcid != -1)
            pLanguages->SetItemData(index, static_cast<DWORD_PTR>(lcid));
    }
    FitExtent(IDC_TRADOS_FIELDS_FOUND);
    FitExtent(IDC_TRADOS_LANGUAGES_FOUND);
    m_bAnalysed = TRUE;
    UpdateControls();
    EndWaitCursor();
}

// Also reached when code sets the path text, since the edit control sends EN_CHANGE for that too.
void CTradosImportInitialPage::OnPathChange()
{
    m_bAnalysed = FALSE;
    UpdateControls();
}

// Shows the selected field's stored type in the type list. SetCurSel sends no LBN_SELCHANGE, so
// this does not set off OnFieldTypeSelChange.
void CTradosImportInitialPage::OnFieldsFoundSelChange()
{
    CListBox* pFields = List(IDC_TRADOS_FIELDS_FOUND);
    CListBox* pTypes = List(IDC_TRADOS_FIELD_TYPE);
    const int selected = pFields->GetCurSel();
    pTypes->SetCurSel(selected < 0 ? -1 : FindData(pTypes, pFields->GetItemData(selected)));
}

void CTradosImportInitialPage::OnLanguagesFoundSelChange()
{
    CListBox* pLanguages = List(IDC_TRADOS_LANGUAGES_FOUND);
    CListBox* pMatching = List(IDC_TRADOS_MATCHING_LANGUAGE);
    const int selected = pLanguages->GetCurSel();
    if (selected < 0) {
        pMatching->SetCurSel(-1);
        return;
    }
    const int match = FindData(pMatching, pLanguages->GetItemData(selected));
    if (match >= 0)
        pMatching->SetCurSel(match);
}

// Writes the chosen LCID into the selected found language. Without a selection on both sides there
// is nothing to pair, so both are cleared.
void CTradosImportInitialPage::OnMatchingLanguageSelChange()
{
    CListBox* pLanguages = List(IDC_TRADOS_LANGUAGES_FOUND);
    CListBox* pMatching = List(IDC_TRADOS_MATCHING_LANGUAGE);
    const int language = pLanguages->GetCurSel();
    const int match = pMatching->GetCurSel();
    if (language < 0 || match < 0) {
        pLanguages->SetCurSel(-1);
        pMatching->SetCurSel(-1);
        return;
    }
    pLanguages->SetItemData(language, pMatching->GetItemData(match));
}

// The counterpart for fields: the chosen type becomes the item data of the selected field.
void CTradosImportInitialPage::OnFieldTypeSelChange()
{
    CListBox* pFields = List(IDC_TRADOS_FIELDS_FOUND);
    CListBox* pTypes = List(IDC_TRADOS_FIELD_TYPE);
    const int field = pFields->GetCurSel();
    const int type = pTypes->GetCurSel();
    if (field < 0 || type < 0) {
        pFields->SetCurSel(-1);
        pTypes->SetCurSel(-1);
        return;
    }
    pFields->SetItemData(field, pTypes->GetItemData(type));
}

// Moves the selected name across. Its field type is lost with the deleted item, so a name moved
// there and back starts again as a text field.
void CTradosImportInitialPage::OnFieldToLanguage()
{
    CListBox* pFields = List(IDC_TRADOS_FIELDS_FOUND);
    CListBox* pLanguages = List(IDC_TRADOS_LANGUAGES_FOUND);
    CListBox* pMatching = List(IDC_TRADOS_MATCHING_LANGUAGE);
    const int selected = pFields->GetCurSel();
    if (selected < 0)
        return;
    CString name;
    pFields->GetText(selected, name);
    pFields->DeleteString(selected);
    const int index = pLanguages->AddString(name);
    // The first language offered serves as the starting match until the user picks another.
    if (pMatching->GetCount() > 0)
        pLanguages->SetItemData(index, pMatching->GetItemData(0));
    pLanguages->SetCurSel(index);
    // Selects the name that moved up into the gap. With five fields, removing index 2 keeps 2
    // selected; removing index 4 leaves four items, so the selection is cleared.
    pFields->SetCurSel(selected < pFields->GetCount() ? selected : -1);
    // Selecting from code sends no notification, so the handlers are called by hand to refresh the
    // type and the match shown.
    OnFieldsFoundSelChange();
    OnLanguagesFoundSelChange();
    UpdateControls();
}

void CTradosImportInitialPage::OnLanguageToField()
{
    CListBox* pFields = List(IDC_TRADOS_FIELDS_FOUND);
    CListBox* pLanguages = List(IDC_TRADOS_LANGUAGES_FOUND);
    const int selected = pLanguages->GetCurSel();
    if (selected < 0)
        return;
    CString name;
    pLanguages->GetText(selected, name);
    pLanguages->DeleteString(selected);
    const int index = pFields->AddString(name);
    // Set before the handlers below run, since they look the type up in the item data.
    pFields->SetItemData(index, FIELD_TEXT);
    pFields->SetCurSel(index);
    pLanguages->SetCurSel(selected < pLanguages->GetCount() ? selected : -1);
    OnFieldsFoundSelChange();
    OnLanguagesFoundSelChange();
    UpdateControls();
}

// Returning -1 keeps the wizard on this page: when the user declines, and when the language map is
// not done.
LRESULT CTradosImportInitialPage::OnWizardNext()
{
    if (AfxMessageBox(LoadText(IDS_TBC_CREATE_FIELDS), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return -1;
    std::vector<CBackupLanguage> languages;
    CListBox* pLanguages = List(IDC_TRADOS_LANGUAGES_FOUND);
    for (int i = 0; i < pLanguages->GetCount(); ++i) {
        CBackupLanguage language;
        pLanguages->GetText(i, language.m_strName);
        language.m_nLCID = static_cast<long>(pLanguages->GetItemData(i));
        languages.push_back(language);
    }
    std::vector<CBackupField> fields;
    CListBox* pFields = List(IDC_TRADOS_FIELDS_FOUND);
    for (int i = 0; i < pFields->GetCount(); ++i) {
        CBackupField field;
        pFields->GetText(i, field.m_strName);
        // Anything other than a pick list goes on as text, so the map sees just these two types.
        field.m_nType = pFields->GetItemData(i) == FIELD_PICKLIST ? FIELD_PICKLIST : FIELD_TEXT;
        fields.push_back(field);
    }
    if (Sheet()->m_Backup.BuildLanguageMap(TermBaseGetDatabase(), languages, fields) != BACKUP_MAP_DONE)
        return -1;
    // The path reaches the sheet's backup only after the map is built.
    Sheet()->m_Backup.m_strPath = m_strPath;
    return CPropertyPage::OnWizardNext();
}

// Both the code and the id are tested, because notification codes are small numbers that different
// control classes share. What is not handled here goes to the base class.
BOOL CTradosImportInitialPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    const bool selection = code == LBN_SELCHANGE || code == LBN_SELCANCEL;
    if (code == BN_CLICKED && id == IDC_TRADOS_BROWSE)
        OnBrowse();
    else if (code == BN_CLICKED && id == IDC_TRADOS_ANALYSE)
        OnAnalyse();
    else if (code == EN_CHANGE && id == IDC_TRADOS_PATH)
        OnPathChange();
    else if (code == BN_CLICKED && id == IDC_TRADOS_FIELD_TO_LANGUAGE)
        OnFieldToLanguage();
    else if (code == BN_CLICKED && id == IDC_TRADOS_LANGUAGE_TO_FIELD)
        OnLanguageToField();
    else if (selection && id == IDC_TRADOS_FIELDS_FOUND) {
        OnFieldsFoundSelChange();
        // The move buttons depend on the selections in the found lists, so they are refreshed
        // here; a choice in the match or type list enables nothing.
        UpdateControls();
    } else if (selection && id == IDC_TRADOS_LANGUAGES_FOUND) {
        OnLanguagesFoundSelChange();
        UpdateControls();
    } else if (selection && id == IDC_TRADOS_MATCHING_LANGUAGE)
        OnMatchingLanguageSelChange();
    else if (selection && id == IDC_TRADOS_FIELD_TYPE)
        OnFieldTypeSelChange();
    else
        return CPropertyPage::OnCommand(wParam, lParam);
    return TRUE;
}
