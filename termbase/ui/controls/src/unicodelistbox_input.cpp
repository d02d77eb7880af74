// Clicks and the space bar on a list with check boxes: they change the
// check of the item (and of the other selected items) and tell the parent.
#include "termbase/ui/unicodelistbox.h"

#include <algorithm>

namespace {

constexpr int kCheckAreaExtra = 2; // pixels right of the image that still toggle

} // namespace

// Returns the index of the item under a client point, or -1. inCheck is cleared first, so it stays
// FALSE on a miss. Fixed-height lists of one column get the index by division; others have their
// item rectangles searched from the top index on.
int CUnicodeListBox::CheckItemFromPoint(CPoint point, BOOL& inCheck)
{
    const int imageWidth = CheckImageSize().cx;
    inCheck = FALSE;
    const DWORD style = GetStyle();
    const int count = GetCount();
    if ((style & LBS_OWNERDRAWFIXED) != 0 && (style & LBS_MULTICOLUMN) == 0) {
        const int height = GetItemHeight(0);
        if (height <= 0 || point.y < 0 || point.y >= count * height)
            return -1;
        // With rows 16 high and top index 5, y = 40 gives 5 + 40 / 16 = 7.
        const int index = GetTopIndex() + point.y / height;
        if (index >= count)
            return -1;
        inCheck = point.x < imageWidth + kCheckAreaExtra;
        return index;
    }
    for (int i = GetTopIndex(); i >= 0 && i < count; i++) {
        RECT rect{};
        if (GetItemRect(i, &rect) == LB_ERR || !::PtInRect(&rect, point))
            continue;
        // Measured from the item's own left edge, since in a list of several columns the items do
        // not start at x = 0.
        inCheck = point.x < rect.left + imageWidth + kCheckAreaExtra;
        return i;
    }
    return -1;
}

int CUnicodeListBox::NextCheck(int check) const
{
    // Three states go 0, 1, 2, 0; two states go 0, 1, 0. The min keeps a left-over 2 in range:
    // with modulo 2 it counts as 1 and becomes 0.
    const int modulo = m_CheckStyle == BS_AUTO3STATE ? 3 : 2;
    return (std::min(check, modulo - 1) + 1) % modulo;
}

// Gives the selected, enabled items one common value rather than advancing each from its own
// state. It sends no notification: the callers send a single one afterwards.
void CUnicodeListBox::ApplyCheckToSelection(int check)
{
    const int count = GetCount();
    for (int i = 0; i < count; i++) {
        if (GetSel(i) > 0 && IsEnabled(i)) {
            SetCheck(i, check);
            InvalidateCheck(i);
        }
    }
}

void CUnicodeListBox::NotifyCheckChange()
{
    // SendMessage returns after the parent has handled the message, so callers store the new
    // checks first.
    CWnd* parent = GetParent();
    if (parent != nullptr)
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), CLBN_CHKCHANGE), reinterpret_cast<LPARAM>(m_hWnd));
}

void CUnicodeListBox::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (!m_bCheckBoxes) {
        CListBox::OnLButtonDown(nFlags, point);
        return;
    }
    // The paths below that skip the base handler would otherwise leave the focus where it was.
    SetFocus();
    BOOL inCheck = FALSE;
    const int index = CheckItemFromPoint(point, inCheck);
    if (index >= 0 && !IsEnabled(index))
        return;
    const bool toggles = m_CheckStyle != BS_CHECKBOX && m_CheckStyle != BS_3STATE;
    if (index < 0 || !inCheck || !toggles) {
        CListBox::OnLButtonDown(nFlags, point);
        return;
    }
    const int check = NextCheck(GetCheck(index));
    SetCheck(index, check);
    InvalidateCheck(index);
    // For a click on a selected item the base handler is left out, because it would change the
    // very selection that has just received the check.
    if ((GetStyle() & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) != 0 && GetSel(index) > 0)
        ApplyCheckToSelection(check);
    else
        CListBox::OnLButtonDown(nFlags, point);
    NotifyCheckChange();
}

void CUnicodeListBox::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    BOOL inCheck = FALSE;
    // The second of two quick clicks arrives as a double click; treating it as a button press lets
    // fast clicking toggle every time.
    if (m_bCheckBoxes && CheckItemFromPoint(point, inCheck) >= 0 && inCheck) {
        OnLButtonDown(nFlags, point);
        return;
    }
    CListBox::OnLButtonDblClk(nFlags, point);
}

void CUnicodeListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const int index = GetCaretIndex();
    const bool toggles = m_CheckStyle != BS_CHECKBOX && m_CheckStyle != BS_3STATE;
    if (!m_bCheckBoxes || nChar != VK_SPACE || index < 0 || index >= GetCount() || !toggles) {
        CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const DWORD style = GetStyle();
    if ((style & LBS_MULTIPLESEL) != 0) {
        if (!IsEnabled(index)) {
            SetSel(index, FALSE);
            return;
        }
        const BOOL selected = GetSel(index) > 0;
        SetSel(index, !selected);
        // Here the space bar switches the selection too, and the check advances when the item
        // becomes selected. Deselecting leaves the check as it is and the parent is not told.
        if (!selected) {
            SetCheck(index, NextCheck(GetCheck(index)));
            InvalidateCheck(index);
            NotifyCheckChange();
        }
        return;
    }
    if (!IsEnabled(index)) {
        SetSel(index, FALSE);
        return;
    }
    const int check = NextCheck(GetCheck(index));
    SetCheck(index, check);
    InvalidateCheck(index);
    if ((style & LBS_EXTENDEDSEL) != 0)
        ApplyCheckToSelection(check);
    NotifyCheckChange();
}
