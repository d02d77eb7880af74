// The Filter Conditions dialog: the user creates and deletes the saved
// filters and edits their conditions as indented lines. It works on the
// caller's filter objects: removing, clearing and deleting write at once,
// added or changed conditions and new filters only through Save.
#pragma once

#include <memory>
#include <vector>

#include "afxui/dialog.h"

class CComboBox;
class CField;
class CFieldsDBCache;
class CFilterConditionObj;
class CFilterObj;
class CListBox;

class CFilterConditionsDlg : public CDialog {
public:
    using FilterList = std::vector<std::unique_ptr<CFilterObj>>;

    explicit CFilterConditionsDlg(CWnd* pParent = NULL);

    // The caller's filters and field cache; the field definitions are read
    // through the cache when none are loaded.
    void Init(FilterList* pFilters, CFieldsDBCache* pCache);
    // The languages the main view shows, in its order: offered first.
    void SetShownLanguages(std::vector<long> languages) { m_ShownLanguages = std::move(languages); }

    BOOL OnInitDialog() override;

    CString FormatConditionLine(CFilterConditionObj& condition, int position);

protected:
    CComboBox& Filters();
    CComboBox& Languages();
    CComboBox& PickValues();
    CListBox& Conditions();
    CListBox& Fields();
    CListBox& Operations();

    CFilterObj* ChosenFilter();
    CFilterConditionObj* SelectedCondition();
    // The selected entry of the fields list: FALSE when none; pField is
    // NULL for the term.
    BOOL SelectedField(CField*& pField);
    BOOL IsPickField(const CField* pField) const;
    long SelectedOperator();
    long SelectedLanguage();
    BOOL BooleanChosen();
    void ShowValueControl(BOOL bPick);

    void FillConditionList();
    void ShowSelectedCondition();
    void FillOperations(const CField* pField, long operatorID);
    void FillPickValues(const CField* pField, long valueID);
    void UpdateControls();
    void ReplaceLine(int line);
    // Checks shared by Add and Modify; FALSE after showing the failed one.
    BOOL CheckFilterAndField(CField*& pField);
    BOOL CheckValue(const CField* pField, BOOL bCheckLength);
    void TakeNewCondition(CFilterConditionObj& condition, const CField* pField, long operatorID);

    afx_msg void OnSelchangeFilter();
    afx_msg void OnSelchangeCondition();
    afx_msg void OnSelchangeField();
    afx_msg void OnSelchangeOperation();
    afx_msg void OnNew();
    afx_msg void OnAdd();
    afx_msg void OnModify();
    afx_msg void OnSave();
    afx_msg void OnDelete();
    afx_msg void OnRemove();
    afx_msg void OnClear();
    afx_msg void OnIndent();
    afx_msg void OnOutdent();
    afx_msg void OnGetSQL();

    FilterList* m_pFilters;       // the caller's
    CFieldsDBCache* m_pCache;     // the caller's
    std::vector<long> m_ShownLanguages;

    DECLARE_MESSAGE_MAP()
};
