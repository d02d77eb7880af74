// The file selection dialogs for batch work: a file type from the
// caller's list (with the filter's options), and, in the full selector, a
// tree of the files chosen by file dialog, wildcard search or dropping.
#pragma once

#include "afxui/afxwin.h"
#include "views/tdostree.h"

class IK63FLTObj;

// One file type the caller offers.
struct FilterTypes {
    long m_nID;
    CString m_strName;     // shown in the type list
    CString m_strFileType; // handed to the filter's options
    CString m_strFilter;   // the file dialog's filter
    long m_bHasOptions;
};

typedef CList<FilterTypes, FilterTypes&> CFilterTypeList;

// Flags of the selectors.
constexpr long FSF_TRANSLATION_FILES = 0x1; // offer the translation documents first

class CFileTypeSelectorDlg : public CDialog {
public:
    CFileTypeSelectorDlg(IK63FLTObj* pFilter, CFilterTypeList* pTypes, long nFlags, CWnd* pParent = NULL);
    ~CFileTypeSelectorDlg() override;

    CComboBox m_cbFileType;
    long m_nFlags;
    int m_nFirstType;
    CFilterTypeList* m_pTypes;
    IK63FLTObj* m_pFilter;
    // -2 translation documents, -1 OpenTag files, 0 and up a type of m_pTypes.
    int m_nType;

protected:
    CFileTypeSelectorDlg(UINT nIDTemplate, IK63FLTObj* pFilter, CFilterTypeList* pTypes, long nFlags, CWnd* pParent);
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void FillTypeList();
    // The caller's record of the chosen type; NULL for the built-in ones.
    FilterTypes* ChosenType();
    virtual void EnableButtons();

    afx_msg void OnSelchangeFileType();
    afx_msg void OnFileOptionsButton();
    DECLARE_MESSAGE_MAP()
};

class CFileSelectorDlg : public CFileTypeSelectorDlg {
public:
    CFileSelectorDlg(IK63FLTObj* pFilter, CFilterTypeList* pTypes, long nFlags, CWnd* pParent = NULL);
    ~CFileSelectorDlg() override;

    CTdosTreeCtrl m_treeFiles;
    CStringList m_fileList; // after OK: the full paths of the chosen files
    HACCEL m_hAccel;
    CString m_strDir;
    CString m_strListTitle;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void EnableButtons() override;
    // The wildcard patterns of the chosen type, joined by semicolons.
    CString TypePatterns();

    afx_msg void OnFileTreeUndo();
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg void OnAddSelection();
    afx_msg void OnRemoveSelection();
    afx_msg void OnAddWild();
    afx_msg void OnClearFtree();
    afx_msg void OnKeydownFileTree(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()
};
