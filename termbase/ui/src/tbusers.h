// The termbase's users and the User name dialog that picks the one under
// whose name changes are recorded.
#pragma once

#include "afxui/dialog.h"
#include "dao/recordset.h"

class CUserSet : public CDaoRecordset {
public:
    explicit CUserSet(CDaoDatabase* pDatabase);

    // TRUE whenever the search ran, matched or not.
    BOOL FindUser(long userID);

    LONG m_UserID;
    CString m_Username;
    CString m_UserDescription;
    CString m_Password;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// The name the user logged in with; empty when it cannot be read.
CString TermBaseLoginName();

class CUserDlg : public CDialog {
public:
    explicit CUserDlg(CWnd* pParent = NULL);

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
    afx_msg void OnNew();
    afx_msg void OnSelChange();
    void UpdateOK();

    DECLARE_MESSAGE_MAP()
};
