// The wildcard search dialogs: a folder, a file-name pattern and whether
// subfolders count, remembered in the common settings.
#pragma once

#include "afxui/afxwin.h"

class CTdosWildcardDlg : public CDialog {
public:
    explicit CTdosWildcardDlg(CWnd* pParent = NULL);

    CString m_strLookIn;
    CString m_strSearch;
    BOOL m_bSubfolders;

protected:
    // The template and what the dialog keeps in the settings.
    CTdosWildcardDlg(UINT nIDTemplate, UINT nIDBrowseTitle, CWnd* pParent);
    virtual void LoadSettings();
    virtual void SaveSettings();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void UpdateOkButton();

    UINT m_nIDBrowseTitle;

    afx_msg void OnBrowse();
    afx_msg void OnChangeLookIn();

    DECLARE_MESSAGE_MAP()
};

// The file selector's own: only the folder and the subfolder choice are
// remembered; the pattern is the caller's.
class CAddWildcardDlg : public CTdosWildcardDlg {
public:
    explicit CAddWildcardDlg(CWnd* pParent = NULL);

protected:
    void LoadSettings() override;
    void SaveSettings() override;
};
