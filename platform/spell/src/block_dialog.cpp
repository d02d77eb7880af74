/*
 * Shows one problem word and hands the user's answer back as the result of the modal dialog,
 * either the id of the Change or Ignore button or whatever the base class gives for another way
 * out. Texts are held in UTF-8 and converted where they meet a control. Choosing a suggestion only
 * fills the edit field; the field alone decides the replacement.
 */
#include "block_dialog.h"

#include "spell_ids.h"
#include "text_encoding.h"

#include "afxui/afxwin.h"

namespace spell {

BEGIN_MESSAGE_MAP(BlockDialog, CDialog)
    ON_BN_CLICKED(IDC_SSCE_CHANGE, OnChange)
    ON_BN_CLICKED(IDC_SSCE_IGNORE, OnIgnore)
    ON_LBN_SELCHANGE(IDC_SSCE_SUGGESTIONS, OnSuggestionChosen)
    ON_LBN_DBLCLK(IDC_SSCE_SUGGESTIONS, OnSuggestionDoubleClicked)
END_MESSAGE_MAP()

BlockDialog::BlockDialog(CWnd* pParent, std::string word, bool bDoubled, std::vector<std::string> suggestions)
    : CDialog(IDD_SSCE_BLOCK, pParent), m_word(std::move(word)), m_bDoubled(bDoubled),
      m_suggestions(std::move(suggestions))
{
}

BOOL BlockDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString label;
    label.LoadString(m_bDoubled ? IDS_SSCE_DOUBLED_WORD : IDS_SSCE_NOT_IN_DICTIONARY);
    SetDlgItemText(IDC_SSCE_PROBLEM_LABEL, label);
    SetDlgItemText(IDC_SSCE_PROBLEM, Utf8ToAnsi(m_word).c_str());
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SSCE_SUGGESTIONS));
    for (const std::string& suggestion : m_suggestions)
        list->AddString(Utf8ToAnsi(suggestion).c_str());
    // A doubled word is offered for deletion; a misspelt one for its
    // likeliest spelling, or for retyping when the dictionary has none.
    std::string proposal = m_bDoubled ? std::string() : m_word;
    // The first suggestion is selected to match the field; with no suggestions the misspelt word
    // itself stays there.
    if (!m_bDoubled && !m_suggestions.empty()) {
        proposal = m_suggestions.front();
        list->SetCurSel(0);
    }
    SetDlgItemText(IDC_SSCE_CHANGE_TO, Utf8ToAnsi(proposal).c_str());
    GotoDlgCtrl(GetDlgItem(IDC_SSCE_CHANGE_TO));
    // FALSE keeps the focus just set; TRUE would let the dialog choose a control itself.
    return FALSE;
}

void BlockDialog::OnChange()
{
    CString text;
    GetDlgItemText(IDC_SSCE_CHANGE_TO, text);
    m_changeTo = AnsiToUtf8(std::string((LPCSTR)text));
    EndDialog(IDC_SSCE_CHANGE);
}

void BlockDialog::OnIgnore()
{
    EndDialog(IDC_SSCE_IGNORE);
}

void BlockDialog::OnSuggestionChosen()
{
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_SSCE_SUGGESTIONS));
    const int item = list->GetCurSel();
    // Without a selection the index is negative, and the field keeps its text.
    if (item < 0)
        return;
    CString text;
    list->GetText(item, text);
    SetDlgItemText(IDC_SSCE_CHANGE_TO, text);
}

void BlockDialog::OnSuggestionDoubleClicked()
{
    // The field is filled first, since OnChange reads the replacement from there.
    OnSuggestionChosen();
    OnChange();
}

} // namespace spell
