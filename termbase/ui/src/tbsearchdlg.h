// The Find/Replace dialog: where to search, as a list of conditions (a
// language and the term or a text field each, joined by And or Or and
// nested by indent), and the text to search for. Find fills the view's
// results dialog.
#pragma once

#include <memory>

#include "afxui/dialog.h"

class CComboBox;
class CFilterConditionObj;
class CFilterObj;
class CListBox;
class CTermBaseView;

class CTermSearchDlg : public CDialog {
public:
    explicit CTermSearchDlg(CWnd* pParent = NULL);
    ~CTermSearchDlg() override;

    void SetView(CTermBaseView* pView) { m_pView = pView; }
    // The conditions kept from the last search; the dialog makes an empty
    // set when it is given none.
    void SetConditions(std::unique_ptr<CFilterObj> conditions);
    std::unique_ptr<CFilterObj> TakeConditions();

    BOOL OnInitDialog() override;

    afx_msg void OnFind();

protected:
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnRemove();
    afx_msg void OnClear();
    afx_msg void OnIndent();
    afx_msg void OnOutdent();
    afx_msg void OnSelChangeConditions();
    afx_msg void OnChoiceChanged();

    void FillLanguages();
    void FillFields();
    CString FormatConditionLine(CFilterConditionObj& condition, int position);
    void FillConditionList();
    void ShowSelectedCondition();
    void UpdateControls();
    // The field, language and combine choice, with the message for the
    // first one missing; FALSE when one is missing.
    BOOL ReadChoice(long& fieldID, long& lcid, long& bAnd);
    // Rebuilds the condition's line in place and selects it.
    void RebuildLine(int line);

    CListBox& Conditions();
    CComboBox& Languages();
    CComboBox& Fields();

    std::unique_ptr<CFilterObj> m_pConditions;
    CTermBaseView* m_pView;

    DECLARE_MESSAGE_MAP()
};
