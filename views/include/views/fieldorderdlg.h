// The field order dialog of the statistics export: the fields of a
// catalogue in two lists, available and selected, moved between them and
// ordered by the buttons or a double click; the order comes back as ids.
#pragma once

#include "afxui/afxwin.h"

// The catalogues of fields: element 0 is the number of fields n, elements
// 1 to n the string ids of their names; a field's id is its index.
extern const DWORD AnalyseFields[];
extern const DWORD TranslateFields[];

class CFieldOrderDlg;

class CDragDropListBox : public CListBox {
    DECLARE_DYNCREATE(CDragDropListBox)
public:
    CDragDropListBox();

    // The list's id in its owner's drag state (0 available, 1 selected).
    void Initialize(int nListID);
    int GetListID() const { return m_nListID; }
    // The owner's rectangle of the list where a drag started.
    CRect GetDragSourceRect();
    void SetDragSourceRect();

protected:
    CFieldOrderDlg* GetOwnerDialog();
    int m_nListID;
};

class CFieldOrderDlg : public CDialog {
    DECLARE_DYNCREATE(CFieldOrderDlg)
public:
    explicit CFieldOrderDlg(CWnd* pParent = NULL);

    CDragDropListBox m_lbSelected;
    CDragDropListBox m_lbAvailable;
    UINT m_cfFormat;
    BOOL m_bAnalyse;
    BOOL m_bTranslate;
    // In and out: the chosen field ids in order, each followed by a comma.
    CString m_strOrder;
    BOOL m_bDropped;
    int m_nDropList;
    int m_nDropIndex;
    int m_nDragIndex;
    CRect m_rcDragSource;
    CMap<CString, LPCSTR, DWORD, DWORD> m_mapFields;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The catalogue in use; NULL when the caller chose none.
    const DWORD* Catalogue() const;
    // Moves the selected item of one list to the end of the other.
    void MoveSelected(CListBox& from, CListBox& to);
    void MoveWithin(int nStep);

    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    DECLARE_MESSAGE_MAP()
};
