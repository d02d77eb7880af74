// The Trados list export dialog: translation documents of one language
// pair collected in a file tree, and the text file they are exported into.
#pragma once

#include "afxui/afxwin.h"
#include "views/tdostree.h"

class CTradosListExportDlg : public CDialog {
public:
    explicit CTradosListExportDlg(CWnd* pParent = NULL);

    // After OK: the output file, the language codes and the documents'
    // full paths in tree order.
    CString m_strFile;
    CString m_strSourceCode;
    CString m_strTargetCode;
    CStringList m_fileList;

    // Whether a document may be listed: it is of the language pair key
    // ("source+target") and in a format the Trados export renders.
    static int AdmitDocument(const char* lpszPath, void* pKey);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    // Takes the controls' values, re-arms the tree's check and enables
    // what the state allows.
    void Refresh();
    void ReportRejected();

    afx_msg void OnAddSelection();
    afx_msg void OnAddWild();
    afx_msg void OnClearAll();
    afx_msg void OnBrowse();
    afx_msg void OnUndo();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnTreeKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnChanged();
    DECLARE_MESSAGE_MAP()

private:
    CComboBox m_cbSource;
    CComboBox m_cbTarget;
    CTdosTreeCtrl m_tree;
    CString m_strBrowsed;
    CString m_strSourceName;
    CString m_strTargetName;
    CString m_strKey;
    CString m_strGroupTitle;
    HACCEL m_hAccel = NULL;
};
