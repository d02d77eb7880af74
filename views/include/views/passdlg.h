// Password dialogs: the document's lock password (kept and compared as
// text) and a translation memory's password (kept as Encrypt's number).
#pragma once

#include "afxui/afxwin.h"

// The number a memory keeps for a password: 0 for the empty text only.
// Memory files store this number, so it cannot change; it is a check
// value, not a safe hash, and is never a way to keep a password secret.
LONG Encrypt(const CString& strPassword);

class CPassDlg : public CDialog {
public:
    explicit CPassDlg(CWnd* pParent = NULL);

    CString m_strPassword; // mode 3: the current password
    CString m_strTitle;
    short m_nMode;         // 1 enter, 2 set, 3 change
    CString m_strConfirm;
    CString m_strNew;
    CString m_strEntered;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

class CEnterPasswordDlg : public CDialog {
public:
    explicit CEnterPasswordDlg(CWnd* pParent = NULL);

    CString m_strPassword;
    CString m_strTitle;
    CString m_strPrompt;
    LONG m_nStoredPassword; // 0: any text is accepted

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

class CSetPasswordDlg : public CDialog {
public:
    explicit CSetPasswordDlg(CWnd* pParent = NULL);

    CString m_strOld;
    CString m_strNew;
    CString m_strConfirm;
    LONG m_nPassword; // in: the stored number (0: none); out: the new one

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
