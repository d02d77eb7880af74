// CFieldsContainerCtrl: the field rows of a language block, the field's
// name on the left and the term's value on the right. It draws every
// caption and value itself and moves its one edit control over the value
// the user clicks, which then edits that value's text in place. Pick-list
// values are chosen in the value picker instead of typed.
#pragma once

#include <memory>
#include <vector>

#include "afxui/wnd.h"
#include "termbase/ui/ueditctrl.h"

class CLayoutCtrl;
struct CLayoutField;

// Where the caret of an edit control stands among the lines of its text.
bool CaretOnFirstLine(const CUEditCtrl& edit);
bool CaretOnLastLine(const CUEditCtrl& edit);

// The in-place edit of the fields container: tells the container when the
// caret leaves the value, when a pick-list value is typed into, and when
// the value's height changed.
class CFieldEditCtrl : public CUEditCtrl {
public:
    class CFieldsContainerCtrl* m_pContainer = nullptr;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()

private:
    void ReportHeight(int before);
};

class CFieldsContainerCtrl : public CWnd {
public:
    // Caption column: captions are drawn right-aligned from 20 to 145.
    static constexpr int kCaptionWidth = 165;
    // The mark of a click the program makes, not the user.
    static constexpr UINT kProgramClick = CUEditCtrl::kForwardedClick;

    CFieldsContainerCtrl();
    ~CFieldsContainerCtrl() override;

    BOOL Create(CWnd* pParent, const RECT& rect, UINT nID);
    void AttachBlock(CLayoutCtrl* pBlock);
    void FitToContent();
    int CalcHeight(int width);
    // The attached value changed height by delta: later rows move.
    void ShiftRows(int delta);
    void GoToNextField(CWnd* pEdit, int caretX, int caretY);
    void GoToPreviousField(CWnd* pEdit, int caretX, int caretY);
    void PickValues(CWnd* pEdit);
    // Hides the edit control and detaches it from its value.
    void DeactivateField();

    int RowCount() const;
    int ActiveRow() const { return m_nActive; }
    BOOL ActiveIsPickList() const;
    // Client rectangles of a row's caption and value.
    CRect CaptionRect(int row) const;
    CRect ValueRect(int row) const;
    CFieldEditCtrl& Edit() { return m_Edit; }
    CLayoutCtrl* Block() const { return m_pBlock; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct RowRects {
        CRect caption;
        CRect value;
    };
    std::vector<std::unique_ptr<CLayoutField>>* Rows() const;
    int LayoutRows(CDC* pDC, int width);
    void ActivateRow(int row, CPoint point, UINT nFlags);
    void PlaceEdit();
    void PaintValue(CDC* pDC, int row);

    CFieldEditCtrl m_Edit;
    CLayoutCtrl* m_pBlock = nullptr;
    std::vector<RowRects> m_Rects;
    int m_nActive = -1;
    BOOL m_bClickForwarded = FALSE;
};
