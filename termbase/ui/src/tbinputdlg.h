// A one-line input with an optional limit on its length and an optional
// rule that it must not be empty.
#pragma once

#include "afxui/dialog.h"

class CInputDlg : public CDialog {
public:
    CInputDlg(LPCSTR lpszCaption, LPCSTR lpszText, BOOL bNotEmpty, int nMaxLen, CWnd* pParent = NULL);

    BOOL OnInitDialog() override;

    CString m_strCaption;
    CString m_strText;
    BOOL m_bNotEmpty;
    long m_nHelpID;
    long m_nMaxLen; // -1: no limit

protected:
    afx_msg void OnChangeText();

    DECLARE_MESSAGE_MAP()
};
