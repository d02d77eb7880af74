// CFilterConditionsDlg: choosing a filter, building its condition lines,
// and the buttons that change them.
#include "tbfilterdlg.h"

#include <algorithm>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "resource.h"
#include "structure_dialogs_ids.h"
#include "tbinputdlg.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbfilters.h"
#include "termbase/tblanguages.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

// Passed to the input dialog in OnNew as the longest name it accepts.
constexpr int kMaxFilterName = 50;
constexpr int kMaxConditionValue = 240;
constexpr int kConditionTabStop = 20; // dialog units
constexpr long kOperatorRows = 10;    // identifiers of the operator table
constexpr long kEntityLanguage = 2057;

// The list's horizontal extent follows its widest entry.
void FitListExtent(CListBox& list)
{
    // A fresh device context does not have the list's font selected, so the widths would be
    // measured in the wrong one.
    CClientDC dc(&list);
    CFont* pOld = dc.SelectObject(list.GetFont());
    int widest = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        // GetTextExtent does not expand tabs. Four spaces stand in for each one, which makes the
        // width of indented condition lines an estimate.
        text.Replace("\t", "    ");
        widest = std::max(widest, static_cast<int>(dc.GetTextExtent(text).cx));
    }
    dc.SelectObject(pOld);
    list.SetHorizontalExtent(widest);
}

CString ToAnsi(const CUString& text, UINT codePage)
{
    CString out;
    UnicodeToMbcs(codePage, text, out);
    return out;
}

// Used in both directions: TakeNewCondition turns typed text into Unicode with it and
// ShowSelectedCondition turns it back, so the two must agree on the code page. A result of 0 means
// none was found for the language, and the default one is used.
UINT LanguageCodePage(long lcid)
{
    const UINT codePage = GetCodePageForLCID(lcid, CPMASK_WINDOWS);
    return codePage != 0 ? codePage : GetDefaultAnsiCodePage();
}

} // namespace

// UpdateControls serves directly as the handler wherever a change affects nothing but which
// buttons are enabled. List and combo boxes send no selection message when code calls SetCurSel,
// so methods that move a selection themselves call ShowSelectedCondition or UpdateControls
// afterwards.
BEGIN_MESSAGE_MAP(CFilterConditionsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_TB_FILTER_NAMES, OnSelchangeFilter)
    ON_LBN_SELCHANGE(IDC_TB_FILTER_CONDITIONS, OnSelchangeCondition)
    ON_LBN_SELCHANGE(IDC_TB_FILTER_FIELDS, OnSelchangeField)
    ON_LBN_SELCHANGE(IDC_TB_FILTER_OPERATIONS, OnSelchangeOperation)
    ON_CBN_SELCHANGE(IDC_TB_FILTER_LANGUAGE, UpdateControls)
    ON_CBN_SELCHANGE(IDC_TB_FILTER_PICK_VALUE, UpdateControls)
    ON_BN_CLICKED(IDC_TB_FILTER_AND, UpdateControls)
    ON_BN_CLICKED(IDC_TB_FILTER_OR, UpdateControls)
    ON_EN_CHANGE(IDC_TB_FILTER_VALUE, UpdateControls)
    ON_BN_CLICKED(IDC_TB_FILTER_NEW, OnNew)
    ON_BN_CLICKED(IDC_TB_FILTER_ADD, OnAdd)
    ON_BN_CLICKED(IDC_TB_FILTER_MODIFY, OnModify)
    ON_BN_CLICKED(IDC_TB_FILTER_SAVE, OnSave)
    ON_BN_CLICKED(IDC_TB_FILTER_DELETE, OnDelete)
    ON_BN_CLICKED(IDC_TB_FILTER_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_TB_FILTER_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_TB_FILTER_INDENT, OnIndent)
    ON_BN_CLICKED(IDC_TB_FILTER_OUTDENT, OnOutdent)
    ON_BN_CLICKED(IDC_TB_FILTER_SQL, OnGetSQL)
END_MESSAGE_MAP()

CFilterConditionsDlg::CFilterConditionsDlg(CWnd* pParent)
    : CDialog(IDD_TB_FILTER_CONDITIONS, pParent), m_pFilters(NULL), m_pCache(NULL)
{
}

// Call it before the dialog opens, since OnInitDialog fills the controls from these pointers. The
// filters remain the caller's list, and adding or deleting works directly on it. Field definitions
// are loaded only when the shared list is still empty.
void CFilterConditionsDlg::Init(FilterList* pFilters, CFieldsDBCache* pCache)
{
    m_pFilters = pFilters;
    m_pCache = pCache;
    if (pCache != NULL && CFieldsDBCache::GetFieldDefs().empty())
        pCache->LoadFieldDefs(FALSE, NULL);
}

// These accessors dereference the control at once, so they may be used only while the dialog
// window exists.
CComboBox& CFilterConditionsDlg::Filters() { return *static_cast<CComboBox*>(GetDlgItem(IDC_TB_FILTER_NAMES)); }
CComboBox& CFilterConditionsDlg::Languages() { return *static_cast<CComboBox*>(GetDlgItem(IDC_TB_FILTER_LANGUAGE)); }
CComboBox& CFilterConditionsDlg::PickValues() { return *static_cast<CComboBox*>(GetDlgItem(IDC_TB_FILTER_PICK_VALUE)); }
CListBox& CFilterConditionsDlg::Conditions() { return *static_cast<CListBox*>(GetDlgItem(IDC_TB_FILTER_CONDITIONS)); }
CListBox& CFilterConditionsDlg::Fields() { return *static_cast<CListBox*>(GetDlgItem(IDC_TB_FILTER_FIELDS)); }
CListBox& CFilterConditionsDlg::Operations() { return *static_cast<CListBox*>(GetDlgItem(IDC_TB_FILTER_OPERATIONS)); }

// Fills the lists whose entries do not depend on a selection. Each entry carries its pointer or
// identifier as item data, and the other methods read that data instead of the displayed text.
BOOL CFilterConditionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pFilters != NULL)
        for (const auto& filter : *m_pFilters) {
            const int entry = Filters().AddString(filter->m_strFilterName);
            if (entry >= 0)
                Filters().SetItemDataPtr(entry, filter.get());
        }
    // The languages in m_ShownLanguages are added first; the rest of the table follows, up to the
    // entry without a code.
    for (long lcid : m_ShownLanguages) {
        const int entry = Languages().AddString(GetLanguageName(lcid));
        if (entry >= 0)
            Languages().SetItemData(entry, static_cast<DWORD_PTR>(lcid));
    }
    for (const TermBaseLanguage* lang = TermBaseLanguages; lang->lpszCode != NULL; ++lang) {
        // Skips languages already added above, so none is listed twice.
        if (std::find(m_ShownLanguages.begin(), m_ShownLanguages.end(), lang->lcid) != m_ShownLanguages.end())
            continue;
        const int entry = Languages().AddString(lang->lpszName);
        if (entry >= 0)
            Languages().SetItemData(entry, static_cast<DWORD_PTR>(lang->lcid));
    }
    // The entry for the term itself carries a null pointer instead of a field.
    // ShowSelectedCondition expects it at position 0 and searches for fields from position 1 on.
    Fields().SetItemDataPtr(Fields().AddString(TermBaseString(IDS_TB_FILTER_TERM)), nullptr);
    for (const auto& field : CFieldsDBCache::GetFieldDefs()) {
        const int entry = Fields().AddString(field->m_strFieldName);
        if (entry >= 0)
            Fields().SetItemDataPtr(entry, field.get());
    }
    FitListExtent(Fields());
    CheckRadioButton(IDC_TB_FILTER_AND, IDC_TB_FILTER_OR, IDC_TB_FILTER_AND);
    FillConditionList();
    UpdateControls();
    return TRUE;
}

CFilterObj* CFilterConditionsDlg::ChosenFilter()
{
    const int entry = Filters().GetCurSel();
    return entry >= 0 ? static_cast<CFilterObj*>(Filters().GetItemDataPtr(entry)) : NULL;
}

CFilterConditionObj* CFilterConditionsDlg::SelectedCondition()
{
    const int line = Conditions().GetCurSel();
    return line >= 0 ? static_cast<CFilterConditionObj*>(Conditions().GetItemDataPtr(line)) : NULL;
}

// The return value tells whether anything is selected; pField alone cannot, because it is NULL
// both for no selection and for the term entry.
BOOL CFilterConditionsDlg::SelectedField(CField*& pField)
{
    const int entry = Fields().GetCurSel();
    pField = entry >= 0 ? static_cast<CField*>(Fields().GetItemDataPtr(entry)) : NULL;
    return entry >= 0;
}

BOOL CFilterConditionsDlg::IsPickField(const CField* pField) const
{
    return pField != NULL && pField->m_nFieldType == FIELD_PICKLIST;
}

// Operator identifiers start at 0, so -1 stands for no selection.
long CFilterConditionsDlg::SelectedOperator()
{
    const int entry = Operations().GetCurSel();
    return entry >= 0 ? static_cast<long>(Operations().GetItemData(entry)) : -1;
}

long CFilterConditionsDlg::SelectedLanguage()
{
    const int entry = Languages().GetCurSel();
    return entry >= 0 ? static_cast<long>(Languages().GetItemData(entry)) : -1;
}

BOOL CFilterConditionsDlg::BooleanChosen()
{
    return IsDlgButtonChecked(IDC_TB_FILTER_AND) || IsDlgButtonChecked(IDC_TB_FILTER_OR);
}

// One of the two value controls is always hidden: pick-list fields use the combo box, the term and
// other fields use the edit control.
void CFilterConditionsDlg::ShowValueControl(BOOL bPick)
{
    CWnd* pPick = GetDlgItem(IDC_TB_FILTER_PICK_VALUE);
    CWnd* pEdit = GetDlgItem(IDC_TB_FILTER_VALUE);
    pPick->ShowWindow(bPick ? SW_SHOW : SW_HIDE);
    pEdit->ShowWindow(bPick ? SW_HIDE : SW_SHOW);
}

// Builds the text of a list line and, for the first line, also changes the condition: nothing
// stands above it to be nested under, so its indent is reset to 0. If the field can no longer be
// found, the user is told and the text is empty.
CString CFilterConditionsDlg::FormatConditionLine(CFilterConditionObj& condition, int position)
{
    if (position == 0)
        condition.m_nIndent = 0;
    CString line;
    // Field identifier 0 marks a condition on the term itself, which has its own line format
    // without a field name.
    if (condition.m_nFieldID != 0) {
        CField* pField = m_pCache != NULL ? m_pCache->GetField(condition.m_nFieldID) : NULL;
        if (pField == NULL) {
            TermBaseMessage(IDS_TB_FILTER_FIELD_GONE);
            return CString();
        }
        // A pick-list condition stores only the identifier of its value, so the text is looked up
        // in the cache; other conditions carry their text themselves.
        const CString value = IsPickField(pField)
                                  ? ToAnsi(m_pCache->GetValueText(condition.m_nFieldID, condition.m_nValueID, TRUE),
                                           GetDefaultAnsiCodePage())
                                  : ToAnsi(condition.m_strValue, GetDefaultAnsiCodePage());
        line.Format(TermBaseString(IDS_TB_FILTER_FIELD_LINE), static_cast<LPCSTR>(GetLanguageName(condition.m_nLCID)),
                    static_cast<LPCSTR>(pField->m_strFieldName),
                    static_cast<LPCSTR>(GetOperatorText(condition.m_nOperatorID)), static_cast<LPCSTR>(value));
    } else {
        line.Format(TermBaseString(IDS_TB_FILTER_TERM_LINE), static_cast<LPCSTR>(GetLanguageName(condition.m_nLCID)),
                    static_cast<LPCSTR>(GetOperatorText(condition.m_nOperatorID)),
                    static_cast<LPCSTR>(ToAnsi(condition.m_strValue, GetDefaultAnsiCodePage())));
    }
    // The first line has nothing to be joined to and gets no And or Or. The tabs are added after
    // the prefix and so stand before it: the third line with indent 2 and And becomes two tabs,
    // the And prefix, then the condition.
    if (position > 0)
        line = TermBaseString(condition.m_bAnd ? IDS_TB_FILTER_AND_PREFIX : IDS_TB_FILTER_OR_PREFIX) + line;
    for (long i = 0; i < condition.m_nIndent; ++i)
        line = "\t" + line;
    return line;
}

// Rebuilds the list in the order of the filter's conditions. Each line points at its condition
// object, which keeps its address when the vector grows, but the list must be rebuilt or cleared
// when a condition is destroyed.
void CFilterConditionsDlg::FillConditionList()
{
    CListBox& list = Conditions();
    list.ResetContent();
    CFilterObj* pFilter = ChosenFilter();
    if (pFilter == NULL)
        return;
    int tabStop = kConditionTabStop;
    // A single tab stop is repeated at the same distance, so each indent level moves the text by
    // another 20 dialog units.
    list.SetTabStops(1, &tabStop);
    for (size_t i = 0; i < pFilter->m_Conditions.size(); ++i) {
        CFilterConditionObj* pCondition = pFilter->m_Conditions[i].get();
        const int line = list.AddString(FormatConditionLine(*pCondition, static_cast<int>(i)));
        if (line >= 0)
            list.SetItemDataPtr(line, pCondition);
    }
    FitListExtent(list);
    // On an empty list this selects nothing, and ShowSelectedCondition then finds no condition and
    // disables Modify.
    list.SetCurSel(0);
    ShowSelectedCondition();
}

// Copies the selected condition into the controls, where it can be changed and written back by
// OnModify. The field is found first, because it decides which operators are listed and which
// value control is shown.
void CFilterConditionsDlg::ShowSelectedCondition()
{
    CFilterConditionObj* pCondition = SelectedCondition();
    if (pCondition == NULL) {
        GetDlgItem(IDC_TB_FILTER_MODIFY)->EnableWindow(FALSE);
        return;
    }
    CheckRadioButton(IDC_TB_FILTER_AND, IDC_TB_FILTER_OR, pCondition->m_bAnd == 1 ? IDC_TB_FILTER_AND : IDC_TB_FILTER_OR);
    for (int i = 0; i < Languages().GetCount(); ++i)
        if (static_cast<long>(Languages().GetItemData(i)) == pCondition->m_nLCID) {
            Languages().SetCurSel(i);
            break;
        }
    const CField* pField = NULL;
    if (pCondition->m_nFieldID == 0) {
        Fields().SetCurSel(0);
    } else {
        for (int i = 1; i < Fields().GetCount(); ++i) {
            auto* pEntry = static_cast<CField*>(Fields().GetItemDataPtr(i));
            if (pEntry != NULL && pEntry->m_nFieldID == pCondition->m_nFieldID) {
                Fields().SetCurSel(i);
                pField = pEntry;
                break;
            }
        }
    }
    // pField is still NULL for a term condition, which lists the operators of kind 0.
    FillOperations(pField, pCondition->m_nOperatorID);
    const BOOL bPick = IsPickField(pField);
    ShowValueControl(bPick);
    if (bPick) {
        GetDlgItem(IDC_TB_FILTER_PICK_VALUE)->EnableWindow(TRUE);
        FillPickValues(pField, pCondition->m_nValueID);
    } else {
        GetDlgItem(IDC_TB_FILTER_VALUE)->EnableWindow(TRUE);
        SetDlgItemText(IDC_TB_FILTER_VALUE, ToAnsi(pCondition->m_strValue, LanguageCodePage(pCondition->m_nLCID)));
    }
}

// Lists the operators that fit the field: those whose kind equals the field type, or kind 0 for
// the term. Passing -1 as operatorID selects none; any other identifier that is not among the
// listed ones brings up a message.
void CFilterConditionsDlg::FillOperations(const CField* pField, long operatorID)
{
    CListBox& list = Operations();
    list.ResetContent();
    const long kind = pField != NULL ? pField->m_nFieldType : 0;
    bool found = false;
    for (long id = 0; id < kOperatorRows; ++id) {
        const CString text = GetOperatorText(id);
        if (text.IsEmpty() || GetOperatorKind(id) != kind)
            continue;
        const int entry = list.AddString(text);
        if (entry < 0)
            continue;
        // The position in the list differs from the identifier once rows are skipped. If rows 0
        // and 1 are of another kind, operator 2 can be the first entry, so the identifier is kept
        // as item data.
        list.SetItemData(entry, static_cast<DWORD_PTR>(id));
        if (id == operatorID) {
            list.SetCurSel(entry);
            found = true;
        }
    }
    FitListExtent(list);
    if (operatorID != -1 && !found)
        TermBaseMessage(IDS_TB_FILTER_BAD_OPERATOR);
}

// Passing -1 as valueID fills the combo box without selecting a value, as after a change of
// operator.
void CFilterConditionsDlg::FillPickValues(const CField* pField, long valueID)
{
    CComboBox& combo = PickValues();
    combo.ResetContent();
    const auto* pPick = dynamic_cast<const CPickField*>(pField);
    if (pPick == NULL)
        return;
    for (const auto& value : pPick->m_Attributes) {
        // Empty text is how the field tree marks a deleted value, so such values are not offered.
        if (value->m_strText.IsEmpty())
            continue;
        const CString text = ToAnsi(EscapeEntities(value->m_strText, FALSE, kEntityLanguage), GetDefaultAnsiCodePage());
        const int entry = combo.AddString(text);
        if (entry < 0)
            continue;
        combo.SetItemData(entry, static_cast<DWORD_PTR>(value->m_nValueID));
        if (value->m_nValueID == valueID)
            combo.SetCurSel(entry);
    }
}

// Decides from the current selections which buttons can be used, so it has to run after every
// change to them. Add needs a filter, field, language, operator, And or Or, and, unless the field
// is a pick list, some text.
void CFilterConditionsDlg::UpdateControls()
{
    const BOOL bFilter = ChosenFilter() != NULL;
    GetDlgItem(IDC_TB_FILTER_SAVE)->EnableWindow(bFilter);
    GetDlgItem(IDC_TB_FILTER_DELETE)->EnableWindow(bFilter);

    CField* pField = NULL;
    const BOOL bField = SelectedField(pField);
    CString value;
    GetDlgItemText(IDC_TB_FILTER_VALUE, value);
    // A missing pick-list choice does not disable Add; CheckValue asks for it when the button is
    // pressed.
    const BOOL bAddable = bField && bFilter && SelectedLanguage() != -1 && SelectedOperator() != -1 &&
                          BooleanChosen() && (IsPickField(pField) || !value.IsEmpty());
    GetDlgItem(IDC_TB_FILTER_ADD)->EnableWindow(bAddable);
    const int line = Conditions().GetCurSel();
    if (!bAddable)
        GetDlgItem(IDC_TB_FILTER_MODIFY)->EnableWindow(FALSE);
    if (line < 0) {
        // Without a selected line there is nothing for these four buttons to act on.
        for (int id : {IDC_TB_FILTER_MODIFY, IDC_TB_FILTER_INDENT, IDC_TB_FILTER_OUTDENT, IDC_TB_FILTER_REMOVE})
            GetDlgItem(id)->EnableWindow(FALSE);
    } else if (bAddable) {
        GetDlgItem(IDC_TB_FILTER_MODIFY)->EnableWindow(TRUE);
        GetDlgItem(IDC_TB_FILTER_REMOVE)->EnableWindow(TRUE);
        const auto* pThis = static_cast<CFilterConditionObj*>(Conditions().GetItemDataPtr(line));
        const auto* pAbove = line > 0 ? static_cast<CFilterConditionObj*>(Conditions().GetItemDataPtr(line - 1)) : NULL;
        // An indent rises by at most one level from one line to the next.
        GetDlgItem(IDC_TB_FILTER_INDENT)->EnableWindow(pAbove != NULL && pThis->m_nIndent <= pAbove->m_nIndent);
        GetDlgItem(IDC_TB_FILTER_OUTDENT)->EnableWindow(line > 0 && pThis->m_nIndent > 0);
    }
    GetDlgItem(IDC_TB_FILTER_CLEAR)->EnableWindow(Conditions().GetCount() > 0);
}

// The list is refilled first, as UpdateControls reads its new selection and count.
void CFilterConditionsDlg::OnSelchangeFilter()
{
    FillConditionList();
    UpdateControls();
}

void CFilterConditionsDlg::OnSelchangeCondition()
{
    ShowSelectedCondition();
    UpdateControls();
}

// The old operator may not fit the new field, so the operators are listed again with none
// selected. OnSelchangeOperation then finds no operator, disables and clears the value, and
// updates the buttons.
void CFilterConditionsDlg::OnSelchangeField()
{
    CField* pField = NULL;
    SelectedField(pField);
    FillOperations(pField, -1);
    ShowValueControl(IsPickField(pField));
    OnSelchangeOperation();
}

// A value can be entered only once an operator is chosen. Each new choice starts without a value:
// typed text is cleared, and pick-list values are listed again with none selected.
void CFilterConditionsDlg::OnSelchangeOperation()
{
    CField* pField = NULL;
    SelectedField(pField);
    const BOOL bPick = IsPickField(pField);
    const BOOL bOperator = SelectedOperator() != -1;
    GetDlgItem(bPick ? IDC_TB_FILTER_PICK_VALUE : IDC_TB_FILTER_VALUE)->EnableWindow(bOperator);
    if (!bPick || !bOperator)
        SetDlgItemText(IDC_TB_FILTER_VALUE, "");
    if (bPick && bOperator)
        FillPickValues(pField, -1);
    UpdateControls();
}

// The new filter is added to the caller's list and chosen at once, but this method writes nothing
// to the database; that takes OnSave.
void CFilterConditionsDlg::OnNew()
{
    CInputDlg input(TermBaseString(IDS_TB_FILTER_NAME_CAPTION), "", FALSE, kMaxFilterName, this);
    if (input.DoModal() != IDOK)
        return;
    // An empty name has to be refused, because OnDelete empties the name of a filter that is to
    // go.
    if (input.m_strText.IsEmpty()) {
        TermBaseMessage(IDS_TB_FILTER_NAME_EMPTY);
        return;
    }
    if (m_pFilters == NULL)
        return;
    auto filter = std::make_unique<CFilterObj>();
    filter->m_strFilterName = input.m_strText;
    // Taken before the move, after which the local unique_ptr is empty; the combo box entry needs
    // the pointer.
    CFilterObj* pFilter = filter.get();
    m_pFilters->push_back(std::move(filter));
    const int entry = Filters().AddString(pFilter->m_strFilterName);
    if (entry >= 0) {
        Filters().SetItemDataPtr(entry, pFilter);
        Filters().SetCurSel(entry);
    }
    FillConditionList();
    UpdateControls();
}

// On TRUE pField may still be NULL, which then means that the term entry is selected.
BOOL CFilterConditionsDlg::CheckFilterAndField(CField*& pField)
{
    if (ChosenFilter() == NULL) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_FILTER);
        return FALSE;
    }
    if (!SelectedField(pField)) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_FIELD);
        return FALSE;
    }
    return TRUE;
}

// Expects an operator to be selected, which both callers check first. Either the operator's kind
// or the field's type is enough to require a choice from the combo box; otherwise some text is
// needed.
BOOL CFilterConditionsDlg::CheckValue(const CField* pField, BOOL bCheckLength)
{
    if (GetOperatorKind(SelectedOperator()) == FIELD_PICKLIST || IsPickField(pField)) {
        if (PickValues().GetCurSel() < 0) {
            TermBaseMessage(IDS_TB_FILTER_CHOOSE_VALUE);
            return FALSE;
        }
        return TRUE;
    }
    CString value;
    GetDlgItemText(IDC_TB_FILTER_VALUE, value);
    if (value.IsEmpty()) {
        TermBaseMessage(IDS_TB_FILTER_SUPPLY_VALUE);
        return FALSE;
    }
    // A text of 240 characters passes and one of 241 is refused, counted in the ANSI text of the
    // edit control.
    if (bCheckLength && value.GetLength() > kMaxConditionValue) {
        TermBaseMessage(IDS_TB_FILTER_VALUE_TOO_LONG);
        return FALSE;
    }
    return TRUE;
}

// Copies the controls into the condition without checking them: the caller must have made sure of
// a chosen filter, a language and, for a pick-list field, a selected value. Indent and order are
// left alone, so a modified condition keeps its place.
void CFilterConditionsDlg::TakeNewCondition(CFilterConditionObj& condition, const CField* pField, long operatorID)
{
    condition.m_nFilterID = ChosenFilter()->m_nFilterID;
    condition.m_nFieldID = pField != NULL ? pField->m_nFieldID : 0;
    condition.m_nOperatorID = operatorID;
    condition.m_bAnd = IsDlgButtonChecked(IDC_TB_FILTER_AND) ? 1 : 0;
    condition.m_nLCID = SelectedLanguage();
    // A condition holds either a value identifier or a text. The other one is reset, so nothing of
    // the earlier kind remains when a condition is changed from one kind of field to another.
    if (IsPickField(pField)) {
        condition.m_nValueID = static_cast<long>(PickValues().GetItemData(PickValues().GetCurSel()));
        condition.m_strValue.Empty();
    } else {
        condition.m_nValueID = -1;
        CString value;
        GetDlgItemText(IDC_TB_FILTER_VALUE, value);
        // Depends on m_nLCID having been set above, as the language decides how the typed bytes
        // are read.
        MbcsToUnicode(LanguageCodePage(condition.m_nLCID), value, condition.m_strValue);
    }
}

// Checks one input after another and stops with a message at the first that is missing, so nothing
// is created until all are there. The condition is added at the end of the filter in memory; this
// method does not write it to the database.
void CFilterConditionsDlg::OnAdd()
{
    CField* pField = NULL;
    if (!CheckFilterAndField(pField))
        return;
    if (SelectedLanguage() == -1) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_LANGUAGE);
        return;
    }
    const long operatorID = SelectedOperator();
    if (operatorID == -1) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_OPERATOR);
        return;
    }
    if (!CheckValue(pField, TRUE))
        return;
    if (!BooleanChosen()) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_BOOLEAN);
        return;
    }
    CDaoDatabase* pDB = TermBaseGetDatabase();
    if (pDB == NULL) {
        TermBaseMessage(IDS_TB_FILTER_NOT_OPEN);
        return;
    }
    CFilterObj* pFilter = ChosenFilter();
    auto condition = std::make_unique<CFilterConditionObj>();
    TakeNewCondition(*condition, pField, operatorID);
    // A new condition starts at the outermost level; OnIndent nests it afterwards.
    condition->m_nIndent = 0;
    CFilterConditionObj* pCondition = condition.get();
    pFilter->m_Conditions.push_back(std::move(condition));
    // The position decides whether the line gets an And or Or prefix: the third condition has
    // position 2 and gets one, the first has position 0 and does not.
    const int position = static_cast<int>(pFilter->m_Conditions.size()) - 1;
    const int line = Conditions().AddString(FormatConditionLine(*pCondition, position));
    if (line < 0) {
        TermBaseMessage(IDS_TB_FILTER_INSERT_FAILED);
        // Takes the condition out again, which also frees it, so that the filter holds no
        // condition the list does not show.
        pFilter->m_Conditions.pop_back();
        return;
    }
    Conditions().SetItemDataPtr(line, pCondition);
    pCondition->m_nConditionOrder = line;
    FitListExtent(Conditions());
    Conditions().SetCurSel(line);
    UpdateControls();
}

// Writes the controls back into the selected condition object itself, so its line, indent and
// order stay the same and only the line's text has to be renewed.
void CFilterConditionsDlg::OnModify()
{
    CFilterConditionObj* pCondition = SelectedCondition();
    if (pCondition == NULL) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_CONDITION);
        return;
    }
    CField* pField = NULL;
    if (!CheckFilterAndField(pField))
        return;
    const long operatorID = SelectedOperator();
    if (operatorID == -1) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_OPERATOR);
        return;
    }
    if (!CheckValue(pField, FALSE))
        return;
    if (SelectedLanguage() == -1) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_LANGUAGE);
        return;
    }
    if (!BooleanChosen()) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_BOOLEAN);
        return;
    }
    TakeNewCondition(*pCondition, pField, operatorID);
    if (TermBaseGetDatabase() == NULL) {
        TermBaseMessage(IDS_TB_FILTER_NOT_OPEN);
        return;
    }
    const int line = Conditions().GetCurSel();
    if (line < 0) {
        TermBaseMessage(IDS_TB_FILTER_INSERT_FAILED);
        return;
    }
    ReplaceLine(line);
    UpdateControls();
}

// A list box cannot change the text of an entry, so the line is deleted and inserted again at the
// same place. That loses its item data and its selection, and both are set again here.
void CFilterConditionsDlg::ReplaceLine(int line)
{
    CListBox& list = Conditions();
    // The pointer must be read before the line that carries it is deleted.
    auto* pCondition = static_cast<CFilterConditionObj*>(list.GetItemDataPtr(line));
    list.DeleteString(static_cast<UINT>(line));
    list.InsertString(line, FormatConditionLine(*pCondition, line));
    list.SetItemDataPtr(line, pCondition);
    FitListExtent(list);
    list.SetCurSel(line);
}

void CFilterConditionsDlg::OnSave()
{
    CFilterObj* pFilter = ChosenFilter();
    if (pFilter == NULL)
        return;
    // Numbers the conditions by their current lines, which closes gaps left by removed ones: with
    // orders 0 and 2 left, the second condition is saved as 1.
    for (int line = 0; line < Conditions().GetCount(); ++line)
        static_cast<CFilterConditionObj*>(Conditions().GetItemDataPtr(line))->m_nConditionOrder = line;
    pFilter->Save(TermBaseGetDatabase());
}

// Acts on the database at once, without waiting for the dialog to close. The filter is saved with
// its name emptied and then leaves the combo box and the caller's list.
void CFilterConditionsDlg::OnDelete()
{
    CFilterObj* pFilter = ChosenFilter();
    if (pFilter == NULL || m_pFilters == NULL)
        return;
    pFilter->m_strFilterName.Empty();
    pFilter->Save(TermBaseGetDatabase());
    Filters().DeleteString(static_cast<UINT>(Filters().GetCurSel()));
    Filters().SetCurSel(-1);
    // The lines point at conditions owned by the filter, so they have to go before the filter is
    // destroyed below.
    Conditions().ResetContent();
    // Erasing the unique_ptr frees the filter; pFilter must not be used after this.
    m_pFilters->erase(std::remove_if(m_pFilters->begin(), m_pFilters->end(),
                                     [pFilter](const auto& filter) { return filter.get() == pFilter; }),
                      m_pFilters->end());
    UpdateControls();
}

void CFilterConditionsDlg::OnRemove()
{
    CFilterObj* pFilter = ChosenFilter();
    CFilterConditionObj* pCondition = SelectedCondition();
    if (pFilter == NULL || pCondition == NULL)
        return;
    // Remembered now, because FillConditionList selects the first line again.
    const int line = Conditions().GetCurSel();
    // Its stored row goes at once: Cancel does not bring it back.
    pCondition->m_nOperatorID = -1;
    pCondition->Save(pFilter->m_nFilterID, TermBaseGetDatabase());
    auto& conditions = pFilter->m_Conditions;
    // Frees the condition, whose line in the list still points at it until the list is refilled.
    conditions.erase(std::remove_if(conditions.begin(), conditions.end(),
                                    [pCondition](const auto& c) { return c.get() == pCondition; }),
                     conditions.end());
    // A full refill is needed because positions shift: if the first condition was removed, the
    // next one takes its place and loses its prefix and its indent.
    FillConditionList();
    if (line < Conditions().GetCount()) {
        Conditions().SetCurSel(line);
        ShowSelectedCondition();
    }
    UpdateControls();
}

void CFilterConditionsDlg::OnClear()
{
    CFilterObj* pFilter = ChosenFilter();
    if (pFilter == NULL)
        return;
    pFilter->SaveConditions(TermBaseGetDatabase());
    Conditions().ResetContent();
    UpdateControls();
}

// The limit of one level above the line before is not checked here; it rests on UpdateControls
// disabling the button, so that has to run after each change.
void CFilterConditionsDlg::OnIndent()
{
    CFilterConditionObj* pCondition = SelectedCondition();
    if (pCondition == NULL)
        return;
    ++pCondition->m_nIndent;
    ReplaceLine(Conditions().GetCurSel());
    UpdateControls();
}

void CFilterConditionsDlg::OnOutdent()
{
    CFilterConditionObj* pCondition = SelectedCondition();
    if (pCondition == NULL)
        return;
    const int selected = Conditions().GetCurSel();
    if (selected == 0) {
        pCondition->m_nIndent = 0;
        ReplaceLine(0);
    } else {
        // The lines nested under the selected one move out with it.
        const long level = pCondition->m_nIndent;
        for (int line = selected; line < Conditions().GetCount(); ++line) {
            auto* pLine = static_cast<CFilterConditionObj*>(Conditions().GetItemDataPtr(line));
            // The run ends at the first line below the starting level or already at 0. With
            // indents 0, 1, 2, 1, 0 and the second line selected, the result is 0, 0, 1, 0, 0: the
            // later line at the same level moves too and does not become nested under the selected
            // one.
            if (pLine->m_nIndent < level || pLine->m_nIndent == 0)
                break;
            --pLine->m_nIndent;
            ReplaceLine(line);
        }
    }
    // ReplaceLine selects each line it renews, so the user's selection has to be put back after
    // the loop.
    Conditions().SetCurSel(selected);
    UpdateControls();
}

// Shows the text of the chosen filter's query. Neither the dialog's result nor its text is read
// afterwards, so nothing done there changes the filter.
void CFilterConditionsDlg::OnGetSQL()
{
    CFilterObj* pFilter = ChosenFilter();
    if (pFilter == NULL) {
        TermBaseMessage(IDS_TB_FILTER_CHOOSE_FILTER);
        return;
    }
    const CString query = pFilter->BuildQuery(FALSE);
    CString sql = pFilter->BuildParameters() + "SELECT DISTINCT A.[ConceptID] from " + pFilter->m_strTableList + " WHERE ";
    if (!query.IsEmpty())
        sql += "(" + query + ")";
    CInputDlg output(TermBaseString(IDS_TB_FILTER_SQL_CAPTION), sql, TRUE, -1, this);
    output.DoModal();
}
