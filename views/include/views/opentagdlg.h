// The progress window of long document operations, and the dialogs that
// collect the files of OpenTag extraction and merging. Both fill an empty
// field from the one the user just left.
#pragma once

#include "afxui/afxwin.h"

class CExtProgressDlg : public CDialog {
public:
    CExtProgressDlg(UINT nCaptionID, CWnd* pParent = NULL);
    UINT m_nCaptionID;
    // Set to 1 by Cancel (the button or Escape): the work asks whether to
    // stop when it next looks. NULL: Cancel does nothing.
    int* m_pStopRequested = NULL;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override; // the window stays; the work decides
};

// An edit that tells its dialog when it loses the focus.
class CFocusEdit : public CEdit {
public:
    CFocusEdit() : m_pParent(NULL) {}
    void SetParent(CDialog* pParent) { m_pParent = pParent; }
    CDialog* m_pParent;

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};

class CExtract : public CDialog {
public:
    explicit CExtract(CWnd* pParent = NULL);

    CFocusEdit m_editSource;
    CFocusEdit m_editSkl;
    CFocusEdit m_editOtf;
    CString m_strEncoding;
    CString m_strLocale;
    CString m_strSource;
    CString m_strOtf;
    CString m_strSkl;

    void SetFocusPtrs();
    void OnEditKillFocus(CEdit* pEdit);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void OnButtonOtfBrowse();
    afx_msg void OnButtonSklBrowse();
    afx_msg void OnButtonSrcBrowse();

    DECLARE_MESSAGE_MAP()
};

class CMerge : public CDialog {
public:
    explicit CMerge(CWnd* pParent = NULL);

    CEdit m_editTran;
    CEdit m_editSkl;
    CFocusEdit m_editOtf;
    CString m_strOtf;
    CString m_strSkl;
    CString m_strTran;

    void SetFocusPtrs();
    void OnEditKillFocus(CEdit* pEdit);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnButtonOtfBrowse();
    afx_msg void OnButtonSklBrowse();
    afx_msg void OnButtonTranBrowse();

    DECLARE_MESSAGE_MAP()
};
