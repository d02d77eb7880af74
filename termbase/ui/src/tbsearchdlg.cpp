// The Find/Replace dialog: the list of search conditions and its editing.
// None of these commands writes to the termbase.
#include "tbsearchdlg.h"

#include <set>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "find_ids.h"
#include "tblistextent.h"
#include "tbview.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbfilters.h"
#include "termbase/tblanguages.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"

// The And and Or buttons, both combo boxes and the search text share one handler, since a change
// in them affects nothing but which buttons are enabled.
BEGIN_MESSAGE_MAP(CTermSearchDlg, CDialog)
    ON_BN_CLICKED(IDC_TB_FIND_FIND, OnFind)
    ON_BN_CLICKED(IDC_TB_FIND_ADD, OnAdd)
    ON_BN_CLICKED(IDC_TB_FIND_MODIFY, OnModify)
    ON_BN_CLICKED(IDC_TB_FIND_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_TB_FIND_CLEAR, OnClear)
    ON_BN_CLICKED(IDC_TB_FIND_INDENT, OnIndent)
    ON_BN_CLICKED(IDC_TB_FIND_OUTDENT, OnOutdent)
    ON_BN_CLICKED(IDC_TB_FIND_AND, OnChoiceChanged)
    ON_BN_CLICKED(IDC_TB_FIND_OR, OnChoiceChanged)
    ON_LBN_SELCHANGE(IDC_TB_FIND_CONDITIONS, OnSelChangeConditions)
    ON_CBN_SELCHANGE(IDC_TB_FIND_LANGUAGE, OnChoiceChanged)
    ON_CBN_SELCHANGE(IDC_TB_FIND_FIELD, OnChoiceChanged)
    ON_EN_CHANGE(IDC_TB_FIND_TEXT, OnChoiceChanged)
END_MESSAGE_MAP()

CTermSearchDlg::CTermSearchDlg(CWnd* pParent) : CDialog(IDD_TB_FIND, pParent), m_pView(NULL) {}

CTermSearchDlg::~CTermSearchDlg() = default;

// Takes ownership of the set. Call it before the dialog opens: the list rows made later point into
// the set, and nothing here refreshes them.
void CTermSearchDlg::SetConditions(std::unique_ptr<CFilterObj> conditions)
{
    m_pConditions = std::move(conditions);
}

// Leaves the dialog without a set. The editing commands use the set without testing for null, so
// call this once the dialog is closed.
std::unique_ptr<CFilterObj> CTermSearchDlg::TakeConditions()
{
    return std::move(m_pConditions);
}

// This and the two accessors below look the control up on each call and need the dialog's window
// to exist.
CListBox& CTermSearchDlg::Conditions()
{
    return *static_cast<CListBox*>(GetDlgItem(IDC_TB_FIND_CONDITIONS));
}

CComboBox& CTermSearchDlg::Languages()
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_TB_FIND_LANGUAGE));
}

CComboBox& CTermSearchDlg::Fields()
{
    return *static_cast<CComboBox*>(GetDlgItem(IDC_TB_FIND_FIELD));
}

// The set must exist before the list is filled from it. And is checked before UpdateControls runs,
// because Add stays disabled while no combine choice is made.
BOOL CTermSearchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_pConditions)
        m_pConditions = std::make_unique<CFilterObj>();
    FillLanguages();
    FillFields();
    CheckRadioButton(IDC_TB_FIND_AND, IDC_TB_FIND_OR, IDC_TB_FIND_AND);
    FillConditionList();
    UpdateControls();
    return TRUE;
}

void CTermSearchDlg::FillLanguages()
{
    // The languages on screen first, in their order, then every other one.
    CComboBox& combo = Languages();
    // Holds the languages that really got an entry, so one the combo box refused in the first loop
    // is tried again in the second.
    std::set<long> listed;
    auto add = [&](long lcid, const CString& name) {
        const int entry = combo.AddString(name);
        if (entry >= 0) {
            combo.SetItemData(entry, static_cast<DWORD_PTR>(lcid));
            listed.insert(lcid);
        }
    };
    if (m_pView != NULL)
        for (int i = 0; i < m_pView->BlockCount(); ++i)
            add(m_pView->Block(i).m_nLCID, GetLanguageName(m_pView->Block(i).m_nLCID));
    // The table ends at the entry whose code is NULL.
    for (const TermBaseLanguage* lang = TermBaseLanguages; lang->lpszCode != NULL; ++lang)
        if (listed.count(lang->lcid) == 0)
            add(lang->lcid, lang->lpszName);
}

void CTermSearchDlg::FillFields()
{
    // Only text fields: a pick-list value is chosen, not typed.
    CComboBox& combo = Fields();
    const int term = combo.AddString(TermBaseString(IDS_TB_FIND_TERM));
    // Item data 0 stands for the term itself; a condition uses the same 0 in m_nFieldID, so the
    // two can be compared directly.
    combo.SetItemData(term, 0);
    // Read afresh: the open termbase's fields, as they are now.
    CFieldsDBCache cache;
    cache.LoadFieldDefs(FALSE, TermBaseGetDatabase());
    for (const auto& field : CFieldsDBCache::GetFieldDefs()) {
        if (field->m_nFieldType != FIELD_TEXT)
            continue;
        const int entry = combo.AddString(field->m_strFieldName);
        if (entry >= 0)
            combo.SetItemData(entry, static_cast<DWORD_PTR>(field->m_nFieldID));
    }
}

// Builds the row text for a condition at a zero-based position, and also writes to the condition:
// the first one has nothing to nest under, so its indent is forced to 0. A condition at position 1
// with indent 2 and Or gives two tabs, the Or word, the language name and the field name.
CString CTermSearchDlg::FormatConditionLine(CFilterConditionObj& condition, int position)
{
    if (position == 0)
        condition.m_nIndent = 0;
    CString line;
    if (condition.m_nFieldID == 0) {
        line.Format("%s %s", static_cast<LPCSTR>(GetLanguageName(condition.m_nLCID)),
                    static_cast<LPCSTR>(TermBaseString(IDS_TB_FIND_TERM)));
    } else {
        CField* field = CFieldsDBCache::LookUpField(condition.m_nFieldID, TermBaseGetDatabase());
        // When the field no longer exists the user is told and the text is empty. The callers
        // still add the empty row, so row numbers keep matching positions in the set.
        if (field == NULL) {
            TermBaseMessage(IDS_TB_FIND_FIELD_GONE);
            return CString();
        }
        line.Format("%s %s", static_cast<LPCSTR>(GetLanguageName(condition.m_nLCID)),
                    static_cast<LPCSTR>(field->m_strFieldName));
    }
    // The first line has no line before it to be joined to, so it shows no And or Or.
    if (position > 0)
        line = TermBaseString(condition.m_bAnd ? IDS_TB_FIND_AND : IDS_TB_FIND_OR) + line;
    // The indent shows as tab stops in front of the line.
    CString tabs;
    for (long i = 0; i < condition.m_nIndent; ++i)
        tabs += '\t';
    return tabs + line;
}

// Rebuilds the rows in the order of m_Conditions. A row number must equal the condition's index,
// since the editing commands use the selected row to index the set. The refill drops the
// selection, so a caller that wants one sets it afterwards.
void CTermSearchDlg::FillConditionList()
{
    CListBox& list = Conditions();
    list.ResetContent();
    // Given a single value, Windows repeats the stop at that spacing, so each further indent level
    // moves the line on by one more step.
    int stops[1] = {20};
    list.SetTabStops(1, stops);
    int position = 0;
    for (const auto& condition : m_pConditions->m_Conditions) {
        const int line = list.AddString(FormatConditionLine(*condition, position++));
        if (line >= 0)
            list.SetItemDataPtr(line, condition.get());
    }
    FitHorizontalExtent(list);
}

// Copies the selected condition into the buttons and combo boxes, so that Modify starts from its
// values. Setting them from code sends no change notification, so the callers run UpdateControls
// themselves. With nothing selected the choices stay as they were.
void CTermSearchDlg::ShowSelectedCondition()
{
    const int line = Conditions().GetCurSel();
    if (line < 0 || line >= static_cast<int>(m_pConditions->m_Conditions.size())) {
        GetDlgItem(IDC_TB_FIND_MODIFY)->EnableWindow(FALSE);
        return;
    }
    const CFilterConditionObj& condition = *m_pConditions->m_Conditions[static_cast<size_t>(line)];
    CheckRadioButton(IDC_TB_FIND_AND, IDC_TB_FIND_OR, condition.m_bAnd ? IDC_TB_FIND_AND : IDC_TB_FIND_OR);
    // Entries are matched by their item data, not by name. If none matches, the combo box keeps
    // its earlier selection.
    for (int i = 0; i < Languages().GetCount(); ++i)
        if (static_cast<long>(Languages().GetItemData(i)) == condition.m_nLCID)
            Languages().SetCurSel(i);
    for (int i = 0; i < Fields().GetCount(); ++i)
        if (static_cast<long>(Fields().GetItemData(i)) == condition.m_nFieldID)
            Fields().SetCurSel(i);
}

// Works out every button's state afresh from the controls and the set, so it can run after any
// change and in any number. It must run after a command has finished changing the list and its
// selection.
void CTermSearchDlg::UpdateControls()
{
    const bool chosen = Fields().GetCurSel() >= 0 && Languages().GetCurSel() >= 0 &&
                        GetCheckedRadioButton(IDC_TB_FIND_AND, IDC_TB_FIND_OR) != 0;
    const int line = Conditions().GetCurSel();
    const bool selected = chosen && line >= 0;
    GetDlgItem(IDC_TB_FIND_ADD)->EnableWindow(chosen);
    GetDlgItem(IDC_TB_FIND_MODIFY)->EnableWindow(selected);
    GetDlgItem(IDC_TB_FIND_REMOVE)->EnableWindow(selected);
    // Row 0 has a fixed indent of 0, so neither button applies to it; from row 1 on both are
    // available.
    GetDlgItem(IDC_TB_FIND_INDENT)->EnableWindow(selected && line > 0);
    GetDlgItem(IDC_TB_FIND_OUTDENT)->EnableWindow(selected && line > 0);
    CString text;
    GetDlgItemText(IDC_TB_FIND_TEXT, text);
    const bool any = !m_pConditions->m_Conditions.empty();
    // Find needs a text as well as a condition, because the conditions say only where to search
    // and all get the same text.
    GetDlgItem(IDC_TB_FIND_FIND)->EnableWindow(!text.IsEmpty() && any);
    GetDlgItem(IDC_TB_FIND_CLEAR)->EnableWindow(any);
}

// The results are written only after all three checks have passed, so a failed read leaves the
// caller's variables untouched. Only the first missing choice is reported, in the order field,
// language, combine.
BOOL CTermSearchDlg::ReadChoice(long& fieldID, long& lcid, long& bAnd)
{
    const int field = Fields().GetCurSel();
    if (field < 0) {
        TermBaseMessage(IDS_TB_FIND_SELECT_FIELD);
        return FALSE;
    }
    const int language = Languages().GetCurSel();
    if (language < 0) {
        TermBaseMessage(IDS_TB_FIND_SELECT_LANGUAGE);
        return FALSE;
    }
    const int combine = GetCheckedRadioButton(IDC_TB_FIND_AND, IDC_TB_FIND_OR);
    if (combine == 0) {
        TermBaseMessage(IDS_TB_FIND_SELECT_BOOLEAN);
        return FALSE;
    }
    fieldID = static_cast<long>(Fields().GetItemData(field));
    lcid = static_cast<long>(Languages().GetItemData(language));
    bAnd = combine == IDC_TB_FIND_AND ? 1 : 0;
    return TRUE;
}

// Puts a new condition at the end, with no indent. It joins the set before its row is made,
// because the row text depends on its position: the third condition is formatted as position 2.
void CTermSearchDlg::OnAdd()
{
    long fieldID = 0, lcid = 0, bAnd = 1;
    if (!ReadChoice(fieldID, lcid, bAnd))
        return;
    auto condition = std::make_unique<CFilterConditionObj>();
    condition->m_nFieldID = fieldID;
    // Find puts wildcards around the search text, which calls for a LIKE comparison. The text
    // itself is filled in by OnFind.
    condition->m_nOperatorID = FILTER_OP_LIKE;
    condition->m_bAnd = bAnd;
    condition->m_nIndent = 0;
    condition->m_nLCID = lcid;
    // Ownership moves into the set just below. The object keeps its address even when the vector
    // grows, so this pointer and the one stored in the row stay good.
    CFilterConditionObj* added = condition.get();
    auto& conditions = m_pConditions->m_Conditions;
    conditions.push_back(std::move(condition));
    CListBox& list = Conditions();
    const int line = list.AddString(FormatConditionLine(*added, static_cast<int>(conditions.size()) - 1));
    if (line < 0) {
        TermBaseMessage(IDS_TB_FIND_CANNOT_INSERT);
        // Without a row the condition is taken out again, so that the set and the list keep the
        // same length and order.
        conditions.pop_back();
        return;
    }
    list.SetItemDataPtr(line, added);
    // The order number is the row, counted from 0.
    added->m_nConditionOrder = line;
    list.SetCurSel(line);
    FitHorizontalExtent(list);
    UpdateControls();
}

// Overwrites the field, the combine choice and the language of the selected condition. Its indent,
// operator and order number are kept.
void CTermSearchDlg::OnModify()
{
    const int line = Conditions().GetCurSel();
    if (line < 0) {
        TermBaseMessage(IDS_TB_FIND_SELECT_CONDITION);
        return;
    }
    long fieldID = 0, lcid = 0, bAnd = 1;
    if (!ReadChoice(fieldID, lcid, bAnd))
        return;
    if (line >= static_cast<int>(m_pConditions->m_Conditions.size())) {
        TermBaseMessage(IDS_TB_FIND_CANNOT_INSERT);
        return;
    }
    CFilterConditionObj& condition = *m_pConditions->m_Conditions[static_cast<size_t>(line)];
    condition.m_nFieldID = fieldID;
    condition.m_bAnd = bAnd;
    condition.m_nLCID = lcid;
    RebuildLine(line);
    UpdateControls();
}

// A list box has no call to change a row's text, so the row is deleted and inserted again at the
// same index. That loses its item data and the selection, which are both set again. The line must
// be a valid index into the set.
void CTermSearchDlg::RebuildLine(int line)
{
    CListBox& list = Conditions();
    CFilterConditionObj* condition = m_pConditions->m_Conditions[static_cast<size_t>(line)].get();
    list.DeleteString(static_cast<UINT>(line));
    const int added = list.InsertString(line, FormatConditionLine(*condition, line));
    if (added >= 0)
        list.SetItemDataPtr(added, condition);
    list.SetCurSel(line);
    FitHorizontalExtent(list);
}

// Refills the whole list instead of deleting one row, because the rows after it change position.
// When the first of three conditions goes, the second becomes the first and must lose its And or
// Or and its indent.
void CTermSearchDlg::OnRemove()
{
    const int line = Conditions().GetCurSel();
    auto& conditions = m_pConditions->m_Conditions;
    if (line < 0 || line >= static_cast<int>(conditions.size()))
        return;
    conditions.erase(conditions.begin() + line);
    FillConditionList();
    // The condition that moved up into the gap is selected. After the last row was removed there
    // is none, and the list is left without a selection.
    if (line < Conditions().GetCount())
        Conditions().SetCurSel(line);
    ShowSelectedCondition();
    UpdateControls();
}

void CTermSearchDlg::OnClear()
{
    m_pConditions->m_Conditions.clear();
    // The rows still point at conditions that were just freed, so they are rebuilt at once.
    FillConditionList();
    UpdateControls();
}

void CTermSearchDlg::OnIndent()
{
    const int line = Conditions().GetCurSel();
    if (line < 0 || line >= static_cast<int>(m_pConditions->m_Conditions.size()))
        return;
    CFilterConditionObj& condition = *m_pConditions->m_Conditions[static_cast<size_t>(line)];
    // Keeps the first line at 0, the same rule FormatConditionLine enforces when it rebuilds the
    // row.
    condition.m_nIndent = line == 0 ? 0 : condition.m_nIndent + 1;
    RebuildLine(line);
    UpdateControls();
}

// Takes one level off and stops at 0, so an indent of 2 goes to 1, then 0, and stays there.
void CTermSearchDlg::OnOutdent()
{
    const int line = Conditions().GetCurSel();
    if (line < 0 || line >= static_cast<int>(m_pConditions->m_Conditions.size()))
        return;
    CFilterConditionObj& condition = *m_pConditions->m_Conditions[static_cast<size_t>(line)];
    if (line == 0)
        condition.m_nIndent = 0;
    else if (condition.m_nIndent > 0)
        --condition.m_nIndent;
    RebuildLine(line);
    UpdateControls();
}

// The condition is shown first because UpdateControls looks at the combo box selections this sets.
void CTermSearchDlg::OnSelChangeConditions()
{
    ShowSelectedCondition();
    UpdateControls();
}

void CTermSearchDlg::OnChoiceChanged()
{
    UpdateControls();
}
