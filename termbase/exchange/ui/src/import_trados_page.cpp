// The MultiTerm page: which names of the file are languages (and which
// language each is) and which are fields (and of which kind).
#include "import_pages.h"

#include "afx/msgbox.h"
#include "afxui/controls.h"
#include "import_wizard_ids.h"
#include "termbase/tblanguages.h"
#include "termbase/tbtext.h"

namespace {

CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

CWzdImportTradosPage::CWzdImportTradosPage() : CPropertyPage(IDD_WZD_IMPORT_TRADOS) {}

CWzdImportTradosPage::~CWzdImportTradosPage() = default;

CWzdImportSheet* CWzdImportTradosPage::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

// The page owns the records and the list rows hold bare pointers to them. Each record is allocated
// on its own, so a row's pointer stays good when m_Records grows.
CWzdImportTradosPage::FieldRecord* CWzdImportTradosPage::NewRecord()
{
    m_Records.push_back(std::make_unique<FieldRecord>());
    return m_Records.back().get();
}

// Every record pointer held by a list row is dead after this, so the rows must be removed first,
// as OnSetActive does.
void CWzdImportTradosPage::FreeRecords()
{
    m_Records.clear();
}

// Fills the two combo boxes once. The list of found names has to wait for OnSetActive, because it
// comes from the import object.
BOOL CWzdImportTradosPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* pMatching = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_MATCHING));
    // Only languages whose text has a Windows code page can be read.
    for (int i = 0; TermBaseLanguages[i].lpszCode != NULL; ++i) {
        const long lcid = TermBaseLanguages[i].lcid;
        if (FindCodePageRecordForLCID(lcid, CPMASK_WINDOWS) == NULL)
            continue;
        // The language ID travels as item data at the index AddString returns. The row order
        // therefore need not follow the table, which skips entries and may be sorted by the
        // control.
        pMatching->SetItemData(pMatching->AddString(TermBaseLanguages[i].lpszName), static_cast<DWORD_PTR>(lcid));
    }
    pMatching->SetCurSel(0);
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELD_TYPE));
    // The row number in this combo box is what OnFieldTypeSelChange stores as m_nType and what
    // OnFieldsFoundSelChange selects again, so the meaning of a stored type depends on the order
    // of the rows.
    pTypes->AddString(LoadText(IDS_WZD_IMPORT_MT_PICKLIST));
    pTypes->AddString(LoadText(IDS_WZD_IMPORT_MT_TEXT));
    return TRUE;
}

// Lists the names only while m_bFilled is not set, so moving back and forth in the wizard keeps
// the user's sorting into languages and fields. If there is no import object yet, the flag stays
// clear and the next activation tries again.
BOOL CWzdImportTradosPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    CWzdImportObject* pEngine = Sheet()->GetImportObject();
    if (pEngine != nullptr && !m_bFilled) {
        auto* pFields = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELDS));
        auto* pLanguages = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_LANGUAGES));
        // Both lists are emptied before FreeRecords, so that no row is left pointing at a freed
        // record.
        pFields->ResetContent();
        pLanguages->ResetContent();
        FreeRecords();
        for (const CUString& name : pEngine->m_FieldNames) {
            CString ansi;
            UnicodeToMbcs(GetDefaultAnsiCodePage(), name, ansi);
            // Every name starts out as a field with a record of its own; the user then moves the
            // languages across.
            pFields->SetItemDataPtr(pFields->AddString(ansi), NewRecord());
        }
        m_bFilled = TRUE;
    }
    return CPropertyPage::OnSetActive();
}

// Shows the type kept in the record of the chosen field. Together with OnFieldTypeSelChange, which
// writes the other way, it keeps the combo box and the record in step.
void CWzdImportTradosPage::OnFieldsFoundSelChange()
{
    auto* pFields = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELDS));
    const int selected = pFields->GetCurSel();
    if (selected < 0)
        return;
    const auto* pRecord = static_cast<FieldRecord*>(pFields->GetItemDataPtr(selected));
    static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELD_TYPE))->SetCurSel(pRecord->m_nType);
}

void CWzdImportTradosPage::OnFieldTypeSelChange()
{
    auto* pFields = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELDS));
    const int selected = pFields->GetCurSel();
    if (selected < 0)
        return;
    static_cast<FieldRecord*>(pFields->GetItemDataPtr(selected))->m_nType =
        static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELD_TYPE))->GetCurSel();
}

// The row of a language stores its language ID, not a combo box position, so the matching row is
// searched by item data. Without a chosen language the combo box is blanked.
void CWzdImportTradosPage::OnLanguagesFoundSelChange()
{
    auto* pLanguages = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_LANGUAGES));
    auto* pMatching = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_MATCHING));
    const int selected = pLanguages->GetCurSel();
    if (selected < 0) {
        pMatching->SetCurSel(-1);
        return;
    }
    const DWORD_PTR lcid = pLanguages->GetItemData(selected);
    for (int i = 0; i < pMatching->GetCount(); ++i)
        if (pMatching->GetItemData(i) == lcid) {
            pMatching->SetCurSel(i);
            return;
        }
}

// With no language chosen there is nothing to assign, so the combo box is cleared rather than left
// showing a choice that belongs to no row.
void CWzdImportTradosPage::OnMatchingLanguageSelChange()
{
    auto* pLanguages = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_LANGUAGES));
    auto* pMatching = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_MATCHING));
    const int language = pLanguages->GetCurSel();
    const int matching = pMatching->GetCurSel();
    if (language < 0) {
        pLanguages->SetCurSel(-1);
        pMatching->SetCurSel(-1);
        return;
    }
    // The item data of the row is where the page keeps the assignment; OnWizardNext and TakeLists
    // read it from there.
    if (matching >= 0)
        pLanguages->SetItemData(language, pMatching->GetItemData(matching));
}

// Only the name moves. The field's record stays in m_Records, unused, until FreeRecords.
void CWzdImportTradosPage::OnFieldToLanguage()
{
    auto* pFields = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELDS));
    auto* pLanguages = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_LANGUAGES));
    auto* pMatching = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_MATCHING));
    const int selected = pFields->GetCurSel();
    if (selected < 0)
        return;
    CString name;
    pFields->GetText(selected, name);
    pFields->DeleteString(selected);
    const int moved = pLanguages->AddString(name);
    // A moved name starts with the first language of the combo box. Two names moved without
    // choosing a match thus share one ID, and OnWizardNext refuses to go on until they differ.
    pLanguages->SetItemData(moved, pMatching->GetCount() > 0 ? pMatching->GetItemData(0) : 0);
    pLanguages->SetCurSel(moved);
    // Keeps the selection at the same place so that several names can be moved in a row. Of three
    // rows with row 2 removed, two remain and row 1 is chosen; when the last one goes, the result
    // is -1, no selection.
    pFields->SetCurSel(selected < pFields->GetCount() ? selected : pFields->GetCount() - 1);
}

// The name gets a new record, so a type chosen before it was moved to the languages is not
// restored.
void CWzdImportTradosPage::OnLanguageToField()
{
    auto* pFields = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELDS));
    auto* pLanguages = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_LANGUAGES));
    const int selected = pLanguages->GetCurSel();
    if (selected < 0)
        return;
    CString name;
    pLanguages->GetText(selected, name);
    pLanguages->DeleteString(selected);
    const int moved = pFields->AddString(name);
    pFields->SetItemDataPtr(moved, NewRecord());
    pFields->SetCurSel(moved);
    pLanguages->SetCurSel(selected < pLanguages->GetCount() ? selected : pLanguages->GetCount() - 1);
}

// A wizard page may answer Back or Next with the dialog ID of the page to show, which fixes the
// route whatever the order of the pages in the sheet.
LRESULT CWzdImportTradosPage::OnWizardBack()
{
    return IDD_WZD_IMPORT_LOAD;
}

// Requires at least one language and no language ID used twice. With the IDs A, B, A, the pair of
// rows 0 and 2 is found and the message is shown once.
LRESULT CWzdImportTradosPage::OnWizardNext()
{
    auto* pLanguages = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_LANGUAGES));
    UINT problem = 0;
    if (pLanguages->GetCount() == 0) {
        problem = IDS_WZD_IMPORT_MT_NO_LANGUAGE;
    } else {
        // The test of problem is needed here because the break below leaves only the inner loop.
        for (int i = 0; i < pLanguages->GetCount() && problem == 0; ++i)
            for (int j = i + 1; j < pLanguages->GetCount(); ++j)
                if (pLanguages->GetItemData(i) == pLanguages->GetItemData(j)) {
                    problem = IDS_WZD_IMPORT_MT_LANGUAGE_TWICE;
                    break;
                }
    }
    if (problem != 0) {
        AfxMessageBox(LoadText(problem) + LoadText(IDS_WZD_IMPORT_MT_PLEASE_CORRECT), MB_OK | MB_ICONWARNING);
        // -1 tells the wizard to stay on this page.
        return -1;
    }
    return IDD_WZD_IMPORT_DUPLICATE;
}

// Replaces both lists in the settings with the current rows. It reads the controls themselves, so
// it must be called while the page's window exists.
void CWzdImportTradosPage::TakeLists(CImportSettings& settings)
{
    settings.m_Languages.clear();
    settings.m_Fields.clear();
    auto* pFields = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_FIELDS));
    auto* pLanguages = static_cast<CListBox*>(GetDlgItem(IDC_WZD_IMPORT_MT_LANGUAGES));
    CString name;
    for (int i = 0; i < pLanguages->GetCount(); ++i) {
        pLanguages->GetText(i, name);
        settings.m_Languages.push_back({name, static_cast<long>(pLanguages->GetItemData(i))});
    }
    for (int i = 0; i < pFields->GetCount(); ++i) {
        pFields->GetText(i, name);
        const auto* pRecord = static_cast<FieldRecord*>(pFields->GetItemDataPtr(i));
        CMultiTermField field;
        field.m_strName = name;
        // A row without a record still becomes a field: it is marked as having none and treated as
        // text.
        field.m_bHasRecord = pRecord != nullptr;
        field.m_nType = pRecord != nullptr ? pRecord->m_nType : MULTITERM_FIELD_TEXT;
        settings.m_Fields.push_back(field);
    }
}

// LBN_SELCHANGE and CBN_SELCHANGE have the same value, so the control ID decides which handler
// runs. A handled command does not reach the base class.
BOOL CWzdImportTradosPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_WZD_IMPORT_MT_TO_LANGUAGE && code == BN_CLICKED) {
        OnFieldToLanguage();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_MT_TO_FIELD && code == BN_CLICKED) {
        OnLanguageToField();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_MT_FIELDS && code == LBN_SELCHANGE) {
        OnFieldsFoundSelChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_MT_LANGUAGES && code == LBN_SELCHANGE) {
        OnLanguagesFoundSelChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_MT_FIELD_TYPE && code == CBN_SELCHANGE) {
        OnFieldTypeSelChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_MT_MATCHING && code == CBN_SELCHANGE) {
        OnMatchingLanguageSelChange();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
