// The "New Translation" dialogs asked before a memory (CNewTranProp) or a
// termbase (CNewGlosProp) is applied to a document: whether to apply it,
// the minimum match, machine translation, copying the source, and the
// encoding and locale of the translation.
#pragma once

#include "afxui/afxwin.h"

class CNewTranProp : public CDialog {
public:
    CNewTranProp(CWnd* pParent, BOOL bTMOpen, LPCSTR lpszEncoding, LPCSTR lpszLocale, BOOL bFixedLanguage,
                 BOOL bUseMT, BOOL bMTSetup);

    CButton m_btnApplyTM;
    BOOL m_bApplyTM;
    BOOL m_bUseMT;
    BOOL m_bCopySource;
    double m_dMinMatch;
    CString m_strEncoding;
    CString m_strLocale;
    CString m_strLangCode;
    BOOL m_bTMOpen;
    BOOL m_bFixedLanguage;
    BOOL m_bMTSetup;
    UINT m_nCodePage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnCheckApplyTm();
    afx_msg void OnSelchangeComboEncoding();
    afx_msg void OnSelchangeComboLocale();

    DECLARE_MESSAGE_MAP()
};

class CNewGlosProp : public CDialog {
public:
    CNewGlosProp(CWnd* pParent, BOOL bTermBaseOpen, LPCSTR lpszEncoding, LPCSTR lpszLocale, BOOL bFixedLanguage);

    CButton m_btnApplyTermBase;
    BOOL m_bApplyTermBase;
    BOOL m_bCopySource;
    CString m_strEncoding;
    CString m_strLocale;
    CString m_strLangCode;
    BOOL m_bTermBaseOpen;
    BOOL m_bFixedLanguage;
    UINT m_nCodePage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnCheckApplyTm();

    DECLARE_MESSAGE_MAP()
};
