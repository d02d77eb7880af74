// The value picker of a pick-list field, and the progress dialog the
// import and export engines show while they work.
#pragma once

#include <memory>

#include "afxui/afxgdi.h"
#include "afxui/controls.h"
#include "afxui/dialog.h"

class CAttrFieldVal;
class CPickField;

// Lists the field's values with the term's own selected; OK changes the
// term's value record, which the next save of the concept writes.
class CAttributeValueDlg : public CDialog {
public:
    explicit CAttributeValueDlg(CWnd* pParent = NULL);
    ~CAttributeValueDlg() override;
    void Init(CPickField* pField, CAttrFieldVal* pValue);

    CListBox& List() { return m_List; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSwallowedCommand() {}
    DECLARE_MESSAGE_MAP()

private:
    void ApplyMultiple();
    void ApplySingle();

    CListBox m_List;
    CFont m_Font;
    CPickField* m_pField = nullptr;
    CAttrFieldVal* m_pValue = nullptr;
};

// A modeless window with one progress bar; nothing in it stops the work.
class CProgressBarDlg : public CDialog {
public:
    explicit CProgressBarDlg(CWnd* pParent = NULL);
    ~CProgressBarDlg() override;
    BOOL Create(const CString& caption, int upper, CWnd* pParent = NULL);
    void Advance();
    void SetPos(int pos);

    CProgressCtrl m_Progress;
};
