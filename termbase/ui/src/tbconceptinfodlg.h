// Who created and last changed a term, and when; the caller fills the texts.
#pragma once

#include "afxui/dialog.h"

class CConceptInfoDlg : public CDialog {
public:
    explicit CConceptInfoDlg(CWnd* pParent = NULL);

    CString m_strCreatedBy;
    CString m_strCreatedOn;
    CString m_strModifiedBy;
    CString m_strModifiedOn;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
