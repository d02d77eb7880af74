// The tree of the field manager: one root item per field definition, the
// values of a pick-list field below it, and the pop-up menus that add and
// delete them. Every item's data is the definition or value it shows.
#pragma once

#include "afxui/afxwin.h"
#include "afxui/controls.h"
#include "afxui/commctrls.h"

class CAttribute;
class CField;
class CFieldsDBCache;

class CFieldTreeCtrl : public CTreeCtrl {
public:
    enum { IMAGE_PICK_FIELD = 0, IMAGE_TEXT_FIELD = 1, IMAGE_VALUE = 2 };

    CFieldTreeCtrl();

    // Images from the program's bitmap; FALSE when it cannot be read.
    BOOL LoadImages();
    void Fill(CFieldsDBCache* pCache);
    void SetCache(CFieldsDBCache* pCache) { m_pCache = pCache; }

    // What an item shows; NULL for an item of the other kind.
    CField* FieldOf(HTREEITEM hItem) const;
    CAttribute* ValueOf(HTREEITEM hItem) const;
    // The pop-up the item gets (its position in the menu resource), and
    // where it opens in screen coordinates.
    int MenuFor(HTREEITEM hItem) const;
    CPoint MenuPoint(HTREEITEM hItem) const;

    BOOL m_bNewField;
    BOOL m_bNewValue;

    afx_msg void OnAddTextField();
    afx_msg void OnAddPickField();
    afx_msg void OnAddAttribute();
    afx_msg void OnDeletePickField();
    afx_msg void OnDeleteTextField();
    afx_msg void OnDeleteAttribute();

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    void OnDoubleClick();
    void OnEndLabelEdit(const TVITEMA& item);
    void AddField(int fieldType);
    HTREEITEM InsertFieldItem(CField* pField);
    void ShowMenu(int position, CPoint screenPoint, HTREEITEM hItem);

    CImageList m_ImageList;
    CFieldsDBCache* m_pCache; // not owned

    DECLARE_MESSAGE_MAP()
};
