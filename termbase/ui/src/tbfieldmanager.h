// The field manager: the user defines the termbase's text fields, pick-list
// fields and pick-list values on the live definitions of the field cache,
// which are written when the dialog closes.
#pragma once

#include "afxui/dialog.h"
#include "tbfieldtree.h"

class CFieldsDBCache;

class CFieldManagerDlg : public CDialog {
public:
    explicit CFieldManagerDlg(CWnd* pParent = NULL);

    // Must come before DoModal. A new termbase is offered two fields at once.
    void Init(CFieldsDBCache* pCache, BOOL bNewTermbase);

    BOOL OnInitDialog() override;

    CFieldTreeCtrl m_Tree;
    BOOL m_bAllowMultiple;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelChangedTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAllowMultiple();

    CFieldsDBCache* m_pCache; // not owned

    DECLARE_MESSAGE_MAP()
};
