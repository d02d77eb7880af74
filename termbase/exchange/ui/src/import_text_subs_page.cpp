// The substitutions page: the user gives an import column a rule that
// replaces its value when it comes out empty or equal to a text. The rules
// live in the columns; the page only lists them.
#include <algorithm>

#include "convert_pages.h"
#include "tbconvert_ids.h"

#include "afxui/afxgdi.h"
#include "afxui/controls.h"
#include "termbase/exchange/importrow.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

// Returns the text by value, so callers can join it with + into a longer message or pass it
// straight to AfxMessageBox.
CString LoadText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}

// The columns keep their texts wide, while the list boxes and format strings here take LPCSTR. A
// character outside the ANSI code page does not survive the conversion, so a list line is for
// display only and the rule is read from the column, never back from the line.
CString ToAnsi(const CUString& text)
{
    CString ansi;
    UnicodeToMbcs(GetDefaultAnsiCodePage(), text, ansi);
    return ansi;
}

// Counterpart of ToAnsi for what the user typed: the edit boxes deliver a CString, the rule fields
// of a column are wide.
CUString FromAnsi(const CString& text)
{
    CUString wide;
    MbcsToUnicode(GetDefaultAnsiCodePage(), text, wide);
    return wide;
}

// A list box does not work out its own scroll width, so the widest line is measured here. Call it
// after the lines are added; an empty list gets an extent of 0.
void FitExtent(CListBox* pList)
{
    CClientDC dc(pList);
    // A fresh DC holds the system font, so the list's own font must be selected or the widths
    // would not match what is shown.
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

// Both lists scroll sideways from the start.
constexpr int kInitialExtent = 400;

} // namespace

CImportTextSubsPage::CImportTextSubsPage() : CPropertyPage(IDD_IMPORT_TEXT_SUBS)
{}

// The cast is unchecked: this page may only be added to a CTradosImportDlg.
CTradosImportDlg* CImportTextSubsPage::Sheet() const
{
    return static_cast<CTradosImportDlg*>(GetSheet());
}

CListBox* CImportTextSubsPage::List(int id) const
{
    return static_cast<CListBox*>(GetDlgItem(id));
}

BOOL CImportTextSubsPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    List(IDC_SUBS_IMPORT_FIELDS)->SetHorizontalExtent(kInitialExtent);
    List(IDC_SUBS_LIST)->SetHorizontalExtent(kInitialExtent);
    return TRUE;
}

// Field ID 0 marks a term column, which is named by its language and a suffix. For another ID the
// name comes from the field cache; an ID the cache does not know shows a message and still gives a
// usable line.
CString CImportTextSubsPage::ColumnText(const CImportColumn& column) const
{
    CString text = GetLanguageName(column.m_nLCID);
    if (column.m_nFieldID == 0)
        return text + LoadText(IDS_TBC_TERM_SUFFIX);
    CFieldsDBCache cache(TermBaseGetDatabase());
    const CField* pField = cache.GetField(column.m_nFieldID);
    if (pField == NULL) {
        AfxMessageBox(LoadText(IDS_TBC_NO_FIELD_INFO), MB_OK);
        return text + LoadText(IDS_TBC_NO_FIELD_NAME);
    }
    return text + " " + pField->m_strFieldName;
}

// Words every kind other than IMPORT_RULE_WHEN_EQUAL as an "empty" rule, so the caller must store
// the kind and both texts in the column first, as OnAdd does. The LPCSTR casts are needed because
// Format takes variable arguments; the temporary strings behind them live until the call ends.
CString CImportTextSubsPage::RuleText(const CImportColumn& column) const
{
    CString text;
    if (column.m_nRuleKind == IMPORT_RULE_WHEN_EQUAL)
        text.Format(IDS_TBC_RULE_EQUAL, static_cast<LPCSTR>(ColumnText(column)),
            static_cast<LPCSTR>(ToAnsi(column.m_strCompare)), static_cast<LPCSTR>(ToAnsi(column.m_strReplacement)));
    else
        text.Format(IDS_TBC_RULE_EMPTY, static_cast<LPCSTR>(ColumnText(column)),
            static_cast<LPCSTR>(ToAnsi(column.m_strReplacement)));
    return text;
}

// The line carries a bare pointer to a column owned by the sheet's m_Backup, so that column must
// outlive the line. The pointer is attached at the index AddString returns, since a sorted list
// may put the line anywhere.
void CImportTextSubsPage::AddColumnLine(CImportColumn* pColumn)
{
    CListBox* pFields = List(IDC_SUBS_IMPORT_FIELDS);
    const int index = pFields->AddString(ColumnText(*pColumn));
    if (index < 0) {
        AfxMessageBox(LoadText(IDS_TBC_NO_FIELD_INFO), MB_OK);
        return;
    }
    pFields->SetItemDataPtr(index, pColumn);
}

BOOL CImportTextSubsPage::OnSetActive()
{
    Sheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    if (!CPropertyPage::OnSetActive())
        return FALSE;
    // Without a column there is nothing to import: the page is not shown.
    if (Sheet()->m_Backup.m_Columns.empty())
        return FALSE;
    // The page can be entered more than once in a wizard, so old lines go before the columns are
    // listed again.
    List(IDC_SUBS_IMPORT_FIELDS)->ResetContent();
    List(IDC_SUBS_LIST)->ResetContent();
    for (const auto& column : Sheet()->m_Backup.m_Columns)
        AddColumnLine(column.get());
    FitExtent(List(IDC_SUBS_IMPORT_FIELDS));
    UpdateControls();
    return TRUE;
}

// Derives the enabled state from the controls alone, so it can run after any change. With "when
// equal" checked and "x" as replacement, Add stays disabled until a compare text is entered too;
// with "when empty" the replacement is enough. Without a chosen column, Add is disabled in both
// cases.
void CImportTextSubsPage::UpdateControls()
{
    const BOOL whenEmpty = IsDlgButtonChecked(IDC_SUBS_WHEN_EMPTY);
    const BOOL whenEqual = IsDlgButtonChecked(IDC_SUBS_WHEN_EQUAL);
    CString compare, replacement;
    GetDlgItemText(IDC_SUBS_COMPARE, compare);
    GetDlgItemText(IDC_SUBS_REPLACE, replacement);
    BOOL canAdd = FALSE;
    if (List(IDC_SUBS_IMPORT_FIELDS)->GetCurSel() >= 0) {
        if (whenEqual)
            canAdd = !compare.IsEmpty() && !replacement.IsEmpty();
        else if (whenEmpty)
            canAdd = !replacement.IsEmpty();
    }
    GetDlgItem(IDC_SUBS_ADD)->EnableWindow(canAdd);
    GetDlgItem(IDC_SUBS_REMOVE)->EnableWindow(List(IDC_SUBS_LIST)->GetCurSel() >= 0);
    if (whenEmpty)
        GetDlgItem(IDC_SUBS_COMPARE)->EnableWindow(FALSE);
    else if (whenEqual)
        GetDlgItem(IDC_SUBS_COMPARE)->EnableWindow(TRUE);
}

// Stores the rule in the column and moves its line from the column list to the rule list, so a
// column with a rule cannot be chosen again there. It repeats the conditions of UpdateControls;
// kind still being IMPORT_RULE_NONE means that one of them failed.
void CImportTextSubsPage::OnAdd()
{
    CListBox* pFields = List(IDC_SUBS_IMPORT_FIELDS);
    const int selected = pFields->GetCurSel();
    CString compare, replacement;
    GetDlgItemText(IDC_SUBS_COMPARE, compare);
    GetDlgItemText(IDC_SUBS_REPLACE, replacement);
    int kind = IMPORT_RULE_NONE;
    if (selected >= 0 && !replacement.IsEmpty()) {
        if (IsDlgButtonChecked(IDC_SUBS_WHEN_EMPTY))
            kind = IMPORT_RULE_WHEN_EMPTY;
        else if (IsDlgButtonChecked(IDC_SUBS_WHEN_EQUAL) && !compare.IsEmpty())
            kind = IMPORT_RULE_WHEN_EQUAL;
    }
    if (kind == IMPORT_RULE_NONE) {
        AfxMessageBox(LoadText(IDS_TBC_BAD_PARAMETERS), MB_OK);
        return;
    }
    // Must be read before DeleteString below, because the item data disappears with the line.
    auto* pColumn = static_cast<CImportColumn*>(pFields->GetItemDataPtr(selected));
    pColumn->m_nRuleKind = kind;
    pColumn->m_strReplacement = FromAnsi(replacement);
    // The compare box may still hold text from an earlier choice; an "empty" rule must not carry
    // it along.
    pColumn->m_strCompare = kind == IMPORT_RULE_WHEN_EQUAL ? FromAnsi(compare) : CUString();
    CListBox* pRules = List(IDC_SUBS_LIST);
    const int index = pRules->AddString(RuleText(*pColumn));
    if (index >= 0)
        pRules->SetItemDataPtr(index, pColumn);
    pFields->DeleteString(selected);
    // No line is chosen afterwards: a second Add must not give the next
    // column the same rule unasked.
    pFields->SetCurSel(-1);
    // Changing a selection from code sends no LBN_SELCHANGE, so the buttons have to be refreshed
    // by hand.
    UpdateControls();
}

// Reverses OnAdd: the column loses its rule and returns to the column list. Its pointer is fetched
// before the line that holds it is deleted.
void CImportTextSubsPage::OnRemove()
{
    CListBox* pRules = List(IDC_SUBS_LIST);
    const int selected = pRules->GetCurSel();
    if (selected < 0)
        return;
    auto* pColumn = static_cast<CImportColumn*>(pRules->GetItemDataPtr(selected));
    pRules->DeleteString(selected);
    pRules->SetCurSel(-1);
    pColumn->m_nRuleKind = IMPORT_RULE_NONE;
    pColumn->m_strCompare.Empty();
    pColumn->m_strReplacement.Empty();
    AddColumnLine(pColumn);
    UpdateControls();
}

// Nothing is left to save here: OnAdd and OnRemove have already written each change into the
// columns.
BOOL CImportTextSubsPage::OnWizardFinish()
{
    return CPropertyPage::OnWizardFinish();
}

// Routes the notifications by hand. ID and code are tested together because different kinds of
// control reuse the same code values.
BOOL CImportTextSubsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id == IDC_SUBS_ADD) {
        OnAdd();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_SUBS_REMOVE) {
        OnRemove();
        return TRUE;
    }
    const bool list
        = (id == IDC_SUBS_IMPORT_FIELDS || id == IDC_SUBS_LIST) && (code == LBN_SELCHANGE || code == LBN_SELCANCEL);
    const bool radio = (id == IDC_SUBS_WHEN_EMPTY || id == IDC_SUBS_WHEN_EQUAL) && code == BN_CLICKED;
    const bool edit = (id == IDC_SUBS_COMPARE || id == IDC_SUBS_REPLACE) && code == EN_CHANGE;
    if (list || radio || edit) {
        // The base class sees the message first; only then are the buttons brought in line with
        // the new state.
        CPropertyPage::OnCommand(wParam, lParam);
        UpdateControls();
        return TRUE;
    }
    return CPropertyPage::OnCommand(wParam, lParam);
}
