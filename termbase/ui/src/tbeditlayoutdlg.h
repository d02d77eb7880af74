// The Edit Layout dialog: which fields a language block shows, in which
// order, and in which caption and value styles; the "Term" row stands for
// the term's own value style.
#pragma once

#include <memory>
#include <vector>

#include "afxui/controls.h"
#include "afxui/dialog.h"

class CLayoutCtrl;
class CVField;
struct CLayoutField;

// Selected Fields: a right click selects the row and offers its styles.
class CStyleListBox : public CListBox {
protected:
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// Runs the font dialog on a style string in a character set; the string
// takes the result, also after Cancel (which keeps the character set).
void EditStyleString(CString& style, int charset, CWnd* pParent);

class CEditLayoutDlg : public CDialog {
public:
    explicit CEditLayoutDlg(CWnd* pParent = NULL);
    ~CEditLayoutDlg() override;
    void SetBlock(CLayoutCtrl* pBlock) { m_pBlock = pBlock; }

    void UpdateButtons();
    // Whether the style menu offers the caption style of the selected row.
    BOOL CanEditCaptionStyle() const;
    void ShowStyleMenu(CPoint screenPoint);

    CStyleListBox m_Selected;
    CListBox m_Available;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnAdd();
    afx_msg void OnRemove();
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnEditCaptionStyle();
    afx_msg void OnEditFieldStyle();
    afx_msg void OnChangeTermStyle();
    DECLARE_MESSAGE_MAP()

private:
    void MoveRow(int from, int to);
    CLayoutField* RowField(int row) const;
    static void FitExtent(CListBox& list);

    CLayoutCtrl* m_pBlock = nullptr;
    // Rows of Selected Fields, "Term" first (no field). The layout's own
    // rows stay with the language until OK; fields added here live here.
    std::vector<std::unique_ptr<CLayoutField>> m_Added;
};
