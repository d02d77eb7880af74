// The field order dialog of the statistics export: the fields of a
// catalogue in two lists, available and selected, moved between them and
// ordered by the buttons, a double click or dragging with the mouse; the
// order comes back as ids.
#pragma once

#include "afxui/afxole.h"
#include "afxui/afxwin.h"

// The catalogues of fields: element 0 is the number of fields n, elements
// 1 to n the string ids of their names; a field's id is its index.
extern const DWORD AnalyseFields[];
extern const DWORD TranslateFields[];

class CFieldOrderDlg;

// Takes a field name dragged from either list of the dialog and inserts it
// where it is dropped.
class COleListBoxDropTarget : public COleDropTarget {
public:
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
};

// A list of the field order dialog whose items are dragged to the other
// list or to another place in the same list. Its owner keeps the state of
// the drag.
class CDragDropListBox : public CListBox {
    DECLARE_DYNCREATE(CDragDropListBox)
public:
    CDragDropListBox();

    // Makes the list a place to drop and stores its id in its owner's drag
    // state (0 available, 1 selected).
    void Initialize(int nListID);
    int GetListID() const { return m_nListID; }
    // The owner's rectangle of the list where a drag started.
    CRect GetDragSourceRect();
    void SetDragSourceRect();

    CFieldOrderDlg* GetOwnerDialog();

    COleDataSource m_dataSource;
    COleListBoxDropTarget m_dropTarget;

protected:
    int m_nListID;
    // A press on an item that a move of the mouse turns into a drag.
    BOOL m_bDragArmed;
    int m_nPressedItem;
    CPoint m_ptPressed;

    BOOL RegisterDropTarget();
    // Drags the selected item; moved, it leaves this list.
    void DragSelected(UINT nFlags, CPoint point);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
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

// Warns that right-to-left text support is not finished; the caller reads
// whether the user wants to see the warning again.
class CBiDiWarning : public CDialog {
public:
    explicit CBiDiWarning(CWnd* pParent = NULL);

    BOOL m_bDontShow;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};
