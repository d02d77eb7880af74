// The languages page: a tree of the termbase's languages, each with the
// fields that can be exported for it.
#include "export_pages.h"

#include "export_wizard_ids.h"
#include "termbase/exchange/exportobject.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"

#include "afxui/controls.h"
#include "afxui/commctrls.h"
#include "dao/dao.h"

CWzdExportLangPage::CWzdExportLangPage() : CPropertyPage(IDD_WZD_EXPORT_LANG) {}

CWzdExportSheet* CWzdExportLangPage::Sheet() const
{
    return static_cast<CWzdExportSheet*>(GetSheet());
}

BOOL CWzdExportLangPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (!FillTree())
        Sheet()->EndDialog(IDCANCEL);
    return TRUE;
}

// Sets up the sheet's field list, reads the languages in use and then builds the tree. On FALSE,
// from a database error or a termbase without languages, OnInitDialog cancels the wizard.
BOOL CWzdExportLangPage::FillTree()
{
    CWzdExportSheet* sheet = Sheet();
    CFieldsDBCache cache(sheet->m_pDatabase);
    cache.LoadFieldDefs(TRUE, sheet->m_pDatabase);
    // The old pointers are dropped before m_pTermField is replaced, so the list never points to a
    // deleted field.
    sheet->m_Fields.clear();
    sheet->m_pTermField = std::make_unique<CTextField>();
    // The term itself is offered as a field; 0 is the identifier under which it reaches the
    // selection and the engine.
    sheet->m_pTermField->m_nFieldID = 0;
    sheet->m_pTermField->m_strFieldName.LoadString(IDS_WZD_EXPORT_TERM);
    sheet->m_Fields.push_back(sheet->m_pTermField.get());
    // These are borrowed pointers: the cached definitions must stay in place as long as the sheet
    // uses m_Fields.
    for (const auto& field : CFieldsDBCache::GetFieldDefs())
        sheet->m_Fields.push_back(field.get());

    std::vector<long> lcids;
    try {
        CDaoRecordset set(sheet->m_pDatabase);
        // Only languages that occur in GDMain are offered, each of them once.
        set.Open(dbOpenSnapshot, "SELECT DISTINCT LCID from GDMain");
        for (; !set.IsEOF(); set.MoveNext())
            lcids.push_back(set.GetFieldValue(0).lVal);
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    if (lcids.empty()) {
        CString text;
        text.LoadString(IDS_TB_NO_LANGUAGES_TO_EXPORT);
        AfxMessageBox(text);
        return FALSE;
    }

    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_WZD_EXPORT_LANG_TREE));
    // Drawing is switched off during the inserts to avoid a repaint for each item, and must be
    // switched on again afterwards.
    tree->SetRedraw(FALSE);
    for (long lcid : lcids) {
        // TVI_FIRST puts each new item on top, so the tree shows the reverse of the reading order:
        // 1031 then 1033 appears as 1033, 1031. In the same way the term, first in m_Fields, ends
        // up last under its language.
        HTREEITEM language = tree->InsertItem(GetLanguageName(lcid), TVI_ROOT, TVI_FIRST);
        // Item data holds the LCID on the top level and the field identifier below it;
        // OnWizardNext reads them back by level.
        tree->SetItemData(language, static_cast<DWORD_PTR>(lcid));
        for (CField* field : sheet->m_Fields) {
            HTREEITEM item = tree->InsertItem(field->m_strFieldName, language, TVI_FIRST);
            tree->SetItemData(item, static_cast<DWORD_PTR>(field->m_nFieldID));
        }
    }
    tree->SetRedraw(TRUE);
    return TRUE;
}

BOOL CWzdExportLangPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CWzdExportLangPage::SelectAll()
{
    // The flag remembers the last press, not the state of the boxes: the first press marks
    // everything and the second clears everything, whatever was changed by hand in between.
    m_bSelectAll = !m_bSelectAll;
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_WZD_EXPORT_LANG_TREE));
    for (HTREEITEM language = tree->GetRootItem(); language != NULL; language = tree->GetNextSiblingItem(language)) {
        tree->SetCheck(language, m_bSelectAll);
        for (HTREEITEM field = tree->GetChildItem(language); field != NULL; field = tree->GetNextSiblingItem(field))
            tree->SetCheck(field, m_bSelectAll);
    }
}

// Walks the tree from top to bottom and collects the marked languages with their marked fields,
// for example {1031, {5, 0}}. The sheet's selection is replaced only if at least one language is
// marked.
LRESULT CWzdExportLangPage::OnWizardNext()
{
    auto* tree = static_cast<CTreeCtrl*>(GetDlgItem(IDC_WZD_EXPORT_LANG_TREE));
    std::vector<std::pair<long, std::vector<long>>> selection;
    for (HTREEITEM language = tree->GetRootItem(); language != NULL; language = tree->GetNextSiblingItem(language)) {
        // Fields marked under an unmarked language are ignored.
        if (!tree->GetCheck(language))
            continue;
        std::vector<long> fields;
        for (HTREEITEM field = tree->GetChildItem(language); field != NULL; field = tree->GetNextSiblingItem(field)) {
            if (tree->GetCheck(field))
                fields.push_back(static_cast<long>(tree->GetItemData(field)));
        }
        // A marked language without marked fields is still kept, with an empty field list.
        selection.emplace_back(static_cast<long>(tree->GetItemData(language)), fields);
    }
    if (selection.empty()) {
        CString text;
        text.LoadString(IDS_WZD_EXPORT_NO_LANGUAGES_CHOSEN);
        AfxMessageBox(text);
        return -1;
    }
    Sheet()->m_Selection = std::move(selection);
    // Only tab-delimited text has options of its own.
    if (Sheet()->m_FormatPage.m_nFormat != EXPORT_TAB)
        return IDD_WZD_EXPORT_FINISHED;
    // The default is the next page in the sheet's order, here the text options.
    return CPropertyPage::OnWizardNext();
}

BOOL CWzdExportLangPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_WZD_EXPORT_SELECT_ALL && HIWORD(wParam) == BN_CLICKED) {
        SelectAll();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
