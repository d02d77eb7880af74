// The pages of a delimited or fixed-width text file: its layout, its
// delimiter and qualifier, its field breaks, and what each column is.
#include "import_pages.h"

#include <cstring>

#include "afxui/controls.h"
#include "dao/dao.h"
#include "import_wizard_ids.h"
#include "termbase/tblanguages.h"
#include "termbase/tbtext.h"

namespace {

// Finds out how a text file is split into columns and what each column holds. The layout page
// leads either to the delimiter page or to the field breaks, and both ways meet at the field
// options. The pages ask the sheet for a preview, which copies their choices into the settings and
// lets the engine rebuild what the grids show. The field options page then edits the columns in
// those settings in place, with Shown() giving the current one and m_bShowing telling its own
// filling of the controls from the user's input.
CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

} // namespace

// ---- layout

CWzdImportDataPage::CWzdImportDataPage() : CPropertyPage(IDD_WZD_IMPORT_DATA) {}

CWzdImportSheet* CWzdImportDataPage::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

BOOL CWzdImportDataPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The grid takes the place of a control in the dialog template, so this can only happen once
    // the base class has set up the dialog.
    m_Grid.CreateInPlaceOf(this, IDC_WZD_IMPORT_GRID);
    m_Grid.SetSheet(Sheet());
    m_Grid.SetMode(GRID_MODE_RAW);
    CheckRadioButton(IDC_WZD_IMPORT_DELIMITED, IDC_WZD_IMPORT_FIXED, IDC_WZD_IMPORT_DELIMITED);
    // Checking the button from code sends no click, so the handler is called to bring m_nLayout in
    // line with it.
    OnFormatChange(IDC_WZD_IMPORT_DELIMITED);
    return TRUE;
}

// Any ID other than the fixed-width button counts as delimited. The columns are cleared on each
// call, so clicking the button that is already checked clears them too.
void CWzdImportDataPage::OnFormatChange(UINT nID)
{
    m_nLayout = nID == IDC_WZD_IMPORT_FIXED ? IMPORT_LAYOUT_FIXED : IMPORT_LAYOUT_DELIMITED;
    m_Grid.ClearColumns();
}

BOOL CWzdImportDataPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // This page runs no preview, so the size comes from the analysis on the load page. It is set
    // on each activation because another file may have been analysed in between.
    m_Grid.SetGridSize(Sheet()->m_LoadPage.m_nLongestLine, Sheet()->m_LoadPage.m_nPreviewLines);
    m_Grid.Invalidate(FALSE);
    return CPropertyPage::OnSetActive();
}

// Only fixed-width text has breaks to set by hand; delimited text goes to the delimiter page.
LRESULT CWzdImportDataPage::OnWizardNext()
{
    return m_nLayout == IMPORT_LAYOUT_FIXED ? IDD_WZD_IMPORT_FIELD_BREAKS : IDD_WZD_IMPORT_ADVANCE;
}

BOOL CWzdImportDataPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if ((id == IDC_WZD_IMPORT_DELIMITED || id == IDC_WZD_IMPORT_FIXED) && HIWORD(wParam) == BN_CLICKED) {
        OnFormatChange(id);
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- delimiter

CWzdImportAdvancePage::CWzdImportAdvancePage() : CPropertyPage(IDD_WZD_IMPORT_ADVANCE) {}

CWzdImportSheet* CWzdImportAdvancePage::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

BOOL CWzdImportAdvancePage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // A delimiter is one character, and OnOtherDelimiterChange reads only the first.
    static_cast<CEdit*>(GetDlgItem(IDC_WZD_IMPORT_OTHER))->LimitText(1);
    auto* pQualifier = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_QUALIFIER));
    // The positions matter: OnQualifierChange takes 0 as the apostrophe, 1 as the quotation mark
    // and anything else as none.
    pQualifier->AddString("'");
    pQualifier->AddString("\"");
    pQualifier->AddString(LoadText(IDS_WZD_IMPORT_QUALIFIER_NONE));
    pQualifier->SetCurSel(2);
    CheckDlgButton(IDC_WZD_IMPORT_FIRST_ROW, m_bFirstRowNames ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(IDC_WZD_IMPORT_TAB, IDC_WZD_IMPORT_OTHER_RADIO, IDC_WZD_IMPORT_TAB);
    // The members are set to what the controls have just been given: tab, no qualifier. Otherwise
    // the first preview could differ from what the page shows.
    m_chDelimiter = u'\t';
    m_chQualifier = 0;
    m_bQualifierUsed = FALSE;
    // Set before Preview, whose TakeSettings passes it on to the engine.
    m_bShown = TRUE;
    // The grid must exist and have its sheet and mode before Preview fills it.
    m_Grid.CreateInPlaceOf(this, IDC_WZD_IMPORT_GRID);
    m_Grid.SetSheet(Sheet());
    m_Grid.SetMode(GRID_MODE_DELIMITED);
    Preview();
    return TRUE;
}

// The preview runs first, because the grid is then sized from the engine's longest line and line
// count.
void CWzdImportAdvancePage::Preview()
{
    Sheet()->RunPreview(m_Grid);
    m_Grid.SetGridSize(Sheet()->GridLongestLine(), static_cast<int>(Sheet()->GridPreviewLines().size()));
    m_Grid.Invalidate(FALSE);
}

// Previews on each return to the page, since the file or the layout may have changed on an earlier
// one.
BOOL CWzdImportAdvancePage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    Preview();
    return CPropertyPage::OnSetActive();
}

LRESULT CWzdImportAdvancePage::OnWizardNext()
{
    return IDD_WZD_IMPORT_FIELD_OPTIONS;
}

void CWzdImportAdvancePage::OnDelimiterChange(UINT nID)
{
    const bool fixedCharacter = nID == IDC_WZD_IMPORT_TAB || nID == IDC_WZD_IMPORT_SEMICOLON || nID == IDC_WZD_IMPORT_SPACE;
    // The button for another character brings none itself: the former delimiter stays until one is
    // typed. Going from semicolon to that button therefore still previews with the semicolon.
    switch (nID) {
    case IDC_WZD_IMPORT_TAB: m_chDelimiter = u'\t'; break;
    case IDC_WZD_IMPORT_SEMICOLON: m_chDelimiter = u';'; break;
    case IDC_WZD_IMPORT_SPACE: m_chDelimiter = u' '; break;
    case IDC_WZD_IMPORT_COMMA: m_chDelimiter = u','; break;
    default: break;
    }
    if (fixedCharacter || nID == IDC_WZD_IMPORT_OTHER_RADIO) {
        GetDlgItem(IDC_WZD_IMPORT_OTHER)->EnableWindow(nID == IDC_WZD_IMPORT_OTHER_RADIO);
        GetDlgItem(IDC_WZD_IMPORT_QUALIFIER)->EnableWindow(TRUE);
    }
    Preview();
}

// The character is widened through unsigned char, so byte 0xE9 becomes 0x00E9. Where char is
// signed, a direct cast would give 0xFFE9, which matches no such character in the text.
void CWzdImportAdvancePage::OnOtherDelimiterChange()
{
    CString text;
    GetDlgItemText(IDC_WZD_IMPORT_OTHER, text);
    // While the box is empty the delimiter stays what it was.
    if (!text.IsEmpty())
        m_chDelimiter = static_cast<WCHAR>(static_cast<unsigned char>(text[0]));
    Preview();
}

void CWzdImportAdvancePage::OnQualifierChange()
{
    const int selected = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_QUALIFIER))->GetCurSel();
    // Position 2 and -1 for no selection both end as 0, with m_bQualifierUsed FALSE.
    m_chQualifier = selected == 0 ? u'\'' : (selected == 1 ? u'"' : 0);
    m_bQualifierUsed = selected == 0 || selected == 1;
    Preview();
}

void CWzdImportAdvancePage::OnFirstRowNames()
{
    m_bFirstRowNames = IsDlgButtonChecked(IDC_WZD_IMPORT_FIRST_ROW) == BST_CHECKED;
    Preview();
}

BOOL CWzdImportAdvancePage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // The test relies on the delimiter buttons having consecutive IDs from the tab button to the
    // one for another character. A new button needs an ID inside that range, and no other control
    // may have one there.
    if (id >= IDC_WZD_IMPORT_TAB && id <= IDC_WZD_IMPORT_OTHER_RADIO && code == BN_CLICKED) {
        OnDelimiterChange(id);
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_OTHER && code == EN_CHANGE) {
        OnOtherDelimiterChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_QUALIFIER && code == CBN_SELCHANGE) {
        OnQualifierChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_FIRST_ROW && code == BN_CLICKED) {
        OnFirstRowNames();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}

// ---- field breaks

CWzdImportFieldOption1Page::CWzdImportFieldOption1Page() : CPropertyPage(IDD_WZD_IMPORT_FIELD_BREAKS) {}

CWzdImportSheet* CWzdImportFieldOption1Page::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

BOOL CWzdImportFieldOption1Page::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_Grid.CreateInPlaceOf(this, IDC_WZD_IMPORT_GRID);
    m_Grid.SetSheet(Sheet());
    // In this mode the grid is where the breaks are set; the page has no other control for them.
    m_Grid.SetMode(GRID_MODE_BREAKS);
    return TRUE;
}

BOOL CWzdImportFieldOption1Page::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // Run on each entry, so that the grid shows the file and the settings as they are now.
    Sheet()->RunPreview(m_Grid);
    return CPropertyPage::OnSetActive();
}

LRESULT CWzdImportFieldOption1Page::OnWizardNext()
{
    // Renumbers the breaks and adds the column up to the longest line.
    Sheet()->RunPreview(m_Grid);
    return IDD_WZD_IMPORT_FIELD_OPTIONS;
}

// Asks the layout page for the way back, as OnWizardNext there chose the way here.
LRESULT CWzdImportFieldOption1Page::OnWizardBack()
{
    return Sheet()->m_DataPage.m_nLayout == IMPORT_LAYOUT_FIXED ? IDD_WZD_IMPORT_DATA : IDD_WZD_IMPORT_ADVANCE;
}

// ---- field options

CWzdImportFieldOption2Page::CWzdImportFieldOption2Page() : CPropertyPage(IDD_WZD_IMPORT_FIELD_OPTIONS) {}

CWzdImportSheet* CWzdImportFieldOption2Page::Sheet() const
{
    return static_cast<CWzdImportSheet*>(GetSheet());
}

// The index is checked on each call because a preview can change the number of columns. With three
// columns 0 to 2 are accepted; -1 and 3 give nullptr, which the handlers take as nothing to edit.
CTabDelimColumn* CWzdImportFieldOption2Page::Shown()
{
    auto& columns = Sheet()->Settings().m_Columns;
    return m_nColumn >= 0 && m_nColumn < static_cast<int>(columns.size()) ? &columns[m_nColumn] : nullptr;
}

// Offers the field names of the termbase. Without an open database the list stays empty and a name
// can still be typed.
void CWzdImportFieldOption2Page::FillFieldNames()
{
    auto* pNames = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FIELD_NAME));
    pNames->LimitText(32);
    CDaoDatabase* pDatabase = Sheet()->m_pDatabase;
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return;
    CDaoRecordset fields(pDatabase);
    try {
        fields.Open(dbOpenSnapshot, "SELECT FieldName, FieldType FROM GDFields ORDER BY FieldID");
        for (; !fields.IsEOF(); fields.MoveNext()) {
            // Names are stored as UTF-8 and shown in that form.
            COleVariant name = fields.GetFieldValue(0);
            // The string holds bytes and not UTF-16 units, so its length is taken in bytes: a name
            // stored in 6 bytes becomes a CString of 6. A value that is no string gives an empty
            // name.
            const CString utf8 =
                name.vt == VT_BSTR ? CString(V_BSTRT(&name), SysStringByteLen(name.bstrVal)) : CString();
            COleVariant type = fields.GetFieldValue(1);
            // The type may arrive as a 2-byte or a 4-byte integer; anything else counts as 0. It
            // is kept as item data for OnFieldNameSelect, where 1 means a picklist.
            pNames->SetItemData(pNames->AddString(utf8), static_cast<DWORD_PTR>(type.vt == VT_I2 ? type.iVal : (type.vt == VT_I4 ? type.lVal : 0)));
        }
        fields.Close();
    } catch (CDaoException* e) {
        // The exception is thrown by pointer and must be released by its own Delete. The names
        // added so far stay in the list, and the recordset is closed here because the Close above
        // was skipped.
        e->Delete();
        if (fields.IsOpen())
            fields.Close();
    }
}

void CWzdImportFieldOption2Page::FillLanguages()
{
    auto* pLanguages = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_LANGUAGE));
    // The table ends at the entry without a code. The item data keeps the table index, so the
    // lookup still works if the list box orders its items differently.
    for (int i = 0; TermBaseLanguages[i].lpszCode != NULL; ++i) {
        const int item = pLanguages->AddString(TermBaseLanguages[i].lpszName);
        pLanguages->SetItemData(item, static_cast<DWORD_PTR>(i));
        if (std::strcmp(TermBaseLanguages[i].lpszCode, "EN-US") == 0)
            pLanguages->SetCurSel(item);
    }
}

void CWzdImportFieldOption2Page::FillEncodings()
{
    // Called before the table is read. The loop still checks for NULL, in which case the list
    // stays empty.
    InitCodePageTable();
    auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_ENCODING));
    for (int i = 0; g_CodePageTable != NULL && g_CodePageTable[i].lpszDescription != NULL; ++i) {
        const int item = pEncodings->AddString(g_CodePageTable[i].lpszDescription);
        pEncodings->SetItemData(item, static_cast<DWORD_PTR>(i));
        // Several entries may share code page 1252; the test for no selection lets the first of
        // them win.
        if (g_CodePageTable[i].uiCodePage == 1252 && pEncodings->GetCurSel() < 0)
            pEncodings->SetCurSel(item);
    }
}

BOOL CWzdImportFieldOption2Page::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    m_Grid.CreateInPlaceOf(this, IDC_WZD_IMPORT_GRID);
    m_Grid.SetSheet(Sheet());
    m_Grid.SetMode(GRID_MODE_OPTIONS);
    m_Grid.SetGridSize(Sheet()->m_LoadPage.m_nLongestLine, Sheet()->m_LoadPage.m_nPreviewLines);
    auto* pTypes = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FIELD_TYPE));
    // The position in this list is the field type itself: ShowColumn selects by m_nFieldType and
    // OnFieldTypeChange stores the selection. The order must therefore match the values of the
    // IMPORT_COLUMN constants.
    for (UINT id : {IDS_WZD_IMPORT_COLUMN_TERM, IDS_WZD_IMPORT_COLUMN_TEXT, IDS_WZD_IMPORT_COLUMN_PICKLIST})
        pTypes->AddString(LoadText(id));
    FillFieldNames();
    FillLanguages();
    FillEncodings();
    return TRUE;
}

// The order counts: the preview brings the columns up to date, the grid is sized and selects its
// first column, and only then are the controls filled from that column.
BOOL CWzdImportFieldOption2Page::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    Sheet()->RunPreview(m_Grid);
    m_Grid.SetGridSize(Sheet()->GridLongestLine(), static_cast<int>(Sheet()->GridPreviewLines().size()));
    m_Grid.SelectColumn(0);
    // Uses the grid's own answer instead of 0, so that the page and the grid agree on the column.
    ShowColumn(m_Grid.GetSelectedColumn());
    return CPropertyPage::OnSetActive();
}

void CWzdImportFieldOption2Page::Repaint()
{
    m_Grid.Invalidate(FALSE);
}

// Fills the controls from a column. The index is stored even when nothing can be shown, so that
// Shown() and the handlers refer to the new column and not to the one before.
void CWzdImportFieldOption2Page::ShowColumn(int column)
{
    m_nColumn = column;
    CTabDelimColumn* pColumn = Shown();
    if (pColumn == nullptr || m_hWnd == NULL)
        return;
    // Set before the first control is touched: changing the name box can send notifications that
    // OnCommand would otherwise take for the user's edits.
    m_bShowing = TRUE;
    CString label;
    UnicodeToUtf8(pColumn->m_strLabel, label);
    SetDlgItemText(IDC_WZD_IMPORT_FIELD_NAME, label);
    // The name from its first character, not scrolled to its end.
    static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FIELD_NAME))->SetEditSel(0, 0);
    static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FIELD_TYPE))->SetCurSel(pColumn->m_nFieldType);
    // A term column takes no field name, so the box is closed for it; OnFieldTypeChange keeps the
    // same rule.
    GetDlgItem(IDC_WZD_IMPORT_FIELD_NAME)->EnableWindow(pColumn->m_nFieldType != IMPORT_COLUMN_TERM);

    auto* pLanguages = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_LANGUAGE));
    // The item data leads back to the language table. If no code matches, the selection stays as
    // it was, and the call below writes that language into the column.
    for (int i = 0; i < pLanguages->GetCount(); ++i)
        if (pColumn->m_strLanguageCode == TermBaseLanguages[pLanguages->GetItemData(i)].lpszCode) {
            pLanguages->SetCurSel(i);
            break;
        }
    // Selects the encoding that belongs to the language. While m_bShowing is set it does not store
    // it, so the column's own encoding name survives for the test below.
    OnLanguageChange();
    // A column without an encoding takes its language's, which the
    // language list has just selected; one that has an encoding keeps it.
    if (!pColumn->m_strEncodingName.IsEmpty()) {
        auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_ENCODING));
        CString description;
        for (int i = 0; i < pEncodings->GetCount(); ++i) {
            pEncodings->GetLBText(i, description);
            // Matches from the start of the description, so both a full description and a shorter
            // name that begins one are found. The first match wins.
            if (description.Find(pColumn->m_strEncodingName) == 0) {
                pEncodings->SetCurSel(i);
                break;
            }
        }
    }
    // Stores whatever encoding is now selected, so the column's encoding name and code page come
    // from the same table entry.
    OnEncodingChange();
    CheckDlgButton(IDC_WZD_IMPORT_SKIP, pColumn->m_nSkip ? BST_CHECKED : BST_UNCHECKED);
    m_bShowing = FALSE;
}

void CWzdImportFieldOption2Page::OnFieldNameSelect()
{
    CTabDelimColumn* pColumn = Shown();
    auto* pNames = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FIELD_NAME));
    const int selected = pNames->GetCurSel();
    if (pColumn == nullptr || selected < 0)
        return;
    // Choosing a known field also sets the type: item data 1 gives a picklist, any other value
    // text. A term can only be chosen in the type list.
    pColumn->m_nFieldType = pNames->GetItemData(selected) == 1 ? IMPORT_COLUMN_PICKLIST : IMPORT_COLUMN_TEXT;
    static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FIELD_TYPE))->SetCurSel(pColumn->m_nFieldType);
    CString name;
    // Read from the list and not from the edit box, which does not yet hold the new choice when
    // CBN_SELCHANGE arrives.
    pNames->GetLBText(selected, name);
    Utf8ToUnicode(name, pColumn->m_strLabel);
    Repaint();
}

// Typing changes only the label, not the type. CBN_EDITCHANGE comes after the box has changed, so
// its text is already the new one.
void CWzdImportFieldOption2Page::OnFieldNameEdit()
{
    CTabDelimColumn* pColumn = Shown();
    if (pColumn == nullptr)
        return;
    CString name;
    GetDlgItemText(IDC_WZD_IMPORT_FIELD_NAME, name);
    Utf8ToUnicode(name, pColumn->m_strLabel);
    Repaint();
}

void CWzdImportFieldOption2Page::OnFieldTypeChange()
{
    CTabDelimColumn* pColumn = Shown();
    if (pColumn == nullptr)
        return;
    pColumn->m_nFieldType = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_FIELD_TYPE))->GetCurSel();
    GetDlgItem(IDC_WZD_IMPORT_FIELD_NAME)->EnableWindow(pColumn->m_nFieldType != IMPORT_COLUMN_TERM);
    Repaint();
}

// Stores the language and selects an encoding for it. ShowColumn calls it as well as the user's
// choice, and only the latter goes on to store the encoding.
void CWzdImportFieldOption2Page::OnLanguageChange()
{
    CTabDelimColumn* pColumn = Shown();
    auto* pLanguages = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_LANGUAGE));
    const int selected = pLanguages->GetCurSel();
    if (pColumn == nullptr || selected < 0)
        return;
    const char* code = TermBaseLanguages[pLanguages->GetItemData(selected)].lpszCode;
    CString description;
    // Looks for a Windows code page first, then a DOS one, then an ISO one; 0 means that the group
    // has none for this language.
    int codePage = FindLangCP(code, CPMASK_WINDOWS, description);
    if (codePage == 0)
        codePage = FindLangCP(code, CPMASK_DOS, description);
    if (codePage == 0)
        codePage = FindLangCP(code, CPMASK_ISO, description);
    // Selects the first entry with that code page: for 1250 the first entry whose uiCodePage is
    // 1250. Without a match the encoding on display stays selected.
    auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_ENCODING));
    for (int i = 0; i < pEncodings->GetCount(); ++i)
        if (static_cast<int>(g_CodePageTable[pEncodings->GetItemData(i)].uiCodePage) == codePage) {
            pEncodings->SetCurSel(i);
            break;
        }
    pColumn->m_strLanguageCode = code;
    // The user chose the language: its text is read in the encoding shown.
    if (!m_bShowing)
        OnEncodingChange();
    Repaint();
}

void CWzdImportFieldOption2Page::OnEncodingChange()
{
    CTabDelimColumn* pColumn = Shown();
    auto* pEncodings = static_cast<CComboBox*>(GetDlgItem(IDC_WZD_IMPORT_ENCODING));
    const int selected = pEncodings->GetCurSel();
    if (pColumn == nullptr || selected < 0 || g_CodePageTable == NULL)
        return;
    // The item data is the index into the code page table. Name and number are taken from one
    // entry, so they cannot disagree.
    const CodePageEntry& record = g_CodePageTable[pEncodings->GetItemData(selected)];
    pColumn->m_strEncodingName = record.lpszDescription;
    pColumn->m_nCodePage = record.uiCodePage;
    Repaint();
}

void CWzdImportFieldOption2Page::OnSkipChange()
{
    if (CTabDelimColumn* pColumn = Shown())
        pColumn->m_nSkip = IsDlgButtonChecked(IDC_WZD_IMPORT_SKIP) == BST_CHECKED;
    Repaint();
}

// The grid decides whether the columns can be used; -1 keeps the user on this page.
LRESULT CWzdImportFieldOption2Page::OnWizardNext()
{
    return m_Grid.Validate() ? IDD_WZD_IMPORT_DUPLICATE : -1;
}

// The two ways into this page part again here: fixed width returns to the breaks, delimited text
// to the delimiter.
LRESULT CWzdImportFieldOption2Page::OnWizardBack()
{
    return Sheet()->m_DataPage.m_nLayout == IMPORT_LAYOUT_FIXED ? IDD_WZD_IMPORT_FIELD_BREAKS : IDD_WZD_IMPORT_ADVANCE;
}

BOOL CWzdImportFieldOption2Page::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Reports the notifications caused by ShowColumn as handled without acting on them; otherwise
    // a half-filled page could be written back into the column. OK and Cancel still pass to the
    // base class.
    if (m_bShowing && id != IDOK && id != IDCANCEL)
        return TRUE;
    if (id == IDC_WZD_IMPORT_FIELD_NAME && code == CBN_SELCHANGE) {
        OnFieldNameSelect();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_FIELD_NAME && code == CBN_EDITCHANGE) {
        OnFieldNameEdit();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_FIELD_TYPE && code == CBN_SELCHANGE) {
        OnFieldTypeChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_LANGUAGE && code == CBN_SELCHANGE) {
        OnLanguageChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_ENCODING && code == CBN_SELCHANGE) {
        OnEncodingChange();
        return TRUE;
    }
    if (id == IDC_WZD_IMPORT_SKIP && code == BN_CLICKED) {
        OnSkipChange();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
