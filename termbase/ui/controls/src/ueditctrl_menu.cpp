// The edit control's own menu, Ctrl+click on a link, and keeping the caret
// in view in the window that scrolls the control.
#include "termbase/ui/ueditctrl.h"

#include "afxui/afxwin.h"
#include "afxui/wininput.h"
#include "afxui/menu.h"
#include "afx/resources.h"
#include "controls_ids.h"
#include "structure_dialogs_ids.h"

#include <algorithm>

BOOL CUEditCtrl::HasTextSelected() const
{
    return m_Anchor.run != nullptr && m_ActiveEnd.run != nullptr && m_Anchor.offset != m_ActiveEnd.offset;
}

BOOL CUEditCtrl::IsAllSelected() const
{
    if (m_pText == nullptr || m_pText->GetRuns().IsEmpty() || m_Anchor.run == nullptr || m_ActiveEnd.run == nullptr)
        return FALSE;
    const CTextRun& last = m_pText->GetRuns().GetTail();
    return m_Anchor.offset == 0 && m_ActiveEnd.offset == last.m_Text.GetLength() && last.m_Text.IsEmpty() &&
           m_Editable;
}

UINT CUEditCtrl::ContextMenuState(UINT nID) const
{
    const bool clipboardText =
        ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
    bool greyed = false;
    switch (nID) {
    case ID_TB_UEDIT_UNDO: greyed = m_WordDeleted && m_Editable; break;
    case ID_TB_UEDIT_CUT:
    case ID_TB_UEDIT_COPY:
    case ID_TB_UEDIT_DELETE: greyed = !(HasTextSelected() && m_Editable); break;
    case ID_TB_UEDIT_PASTE: greyed = !(clipboardText && m_Editable); break;
    case ID_TB_UEDIT_SELECT_ALL: greyed = IsAllSelected() != FALSE; break;
    default: break;
    }
    return greyed ? MF_GRAYED : MF_ENABLED;
}

void CUEditCtrl::OnRButtonUp(UINT, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_TB_FIELD_MENUS))
        return;
    CMenu* pPopup = menu.GetSubMenu(TB_UEDIT_MENU_POSITION);
    if (pPopup == nullptr)
        return;
    for (UINT nID : {ID_TB_UEDIT_UNDO, ID_TB_UEDIT_CUT, ID_TB_UEDIT_COPY, ID_TB_UEDIT_PASTE, ID_TB_UEDIT_DELETE,
                     ID_TB_UEDIT_SELECT_ALL})
        pPopup->EnableMenuItem(nID, MF_BYCOMMAND | ContextMenuState(nID));
    ClientToScreen(&point);
    pPopup->TrackPopupMenu(TPM_CENTERALIGN, point.x, point.y, this);
}

// Ctrl+click on a link: the owner follows it. FALSE when the point holds no link.
BOOL CUEditCtrl::FollowLinkAt(CPoint point)
{
    if (!m_LinkHandler || m_pText == nullptr)
        return FALSE;
    const RECT& origin = m_pText->GetRect();
    const CScriptItem* item = m_pText->HitTest(point.x - origin.left, point.y - origin.top);
    if (item == nullptr || !item->m_Link || item->m_pRun == nullptr)
        return FALSE;
    m_LinkHandler(CUString(item->m_pRun->m_LinkTarget));
    return TRUE;
}

// The window that scrolls the control: three levels up (the control's
// parent, the block, the main view), when it has a vertical scroll bar.
CWnd* CUEditCtrl::ScrollingWindow() const
{
    CWnd* pWnd = GetParent();
    for (int level = 0; level < 2 && pWnd != nullptr; ++level)
        pWnd = pWnd->GetParent();
    return pWnd != nullptr && (pWnd->GetStyle() & WS_VSCROLL) != 0 ? pWnd : nullptr;
}

BOOL CUEditCtrl::IsCaretVisible() const
{
    CWnd* pView = ScrollingWindow();
    if (pView == nullptr || m_pText == nullptr || m_Caret.run == nullptr)
        return TRUE;
    CPoint top = m_CaretPoint;
    ClientToScreen(&top);
    pView->ScreenToClient(&top);
    CRect client;
    pView->GetClientRect(&client);
    const int bottom = top.y + m_pText->GetLineHeight();
    return top.y >= client.top && bottom <= client.bottom;
}

// The view scrolls by its own scroll handling so that the caret's line
// comes to the middle of the view, as near as the scroll range allows.
void CUEditCtrl::ScrollCaretIntoView()
{
    if (IsCaretVisible())
        return;
    CWnd* pView = ScrollingWindow();
    CPoint top = m_CaretPoint;
    ClientToScreen(&top);
    pView->ScreenToClient(&top);
    CRect client;
    pView->GetClientRect(&client);
    const int pos = pView->GetScrollPos(SB_VERT);
    const int middle = top.y + m_pText->GetLineHeight() / 2;
    const int next = std::clamp(pos + middle - client.Height() / 2, 0, std::max(0, pView->GetScrollLimit(SB_VERT)));
    if (next != pos)
        pView->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, next), 0);
    pView->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    UpdateCaret(m_Trailing);
}
