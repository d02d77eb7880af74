// CWnd's calls that pass straight to the window calls.
#include "window_record.h"

#include "afx/app.h"
#include "afxui/afxgdi.h"
#include "afxui/wnd.h"

#include <string>

// --- Styles ------------------------------------------------------------------

DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }

// Bits in dwAdd win over the same bits in dwRemove, because they are put in last. For example
// 0x50000000 with 0x10000000 removed and 0x00010000 added becomes 0x40010000. When nothing changes
// the result is FALSE, and neither the style nor the frame is touched.
static BOOL ModifyLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD style = (DWORD)::GetWindowLongA(hWnd, nIndex);
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, nIndex, (LONG)newStyle);
    // The zero position and size are ignored thanks to the SWP_NO flags; the call is there only to
    // apply the caller's own flags, such as SWP_FRAMECHANGED.
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags); }
BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) { return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags); }

// --- The window tree ---------------------------------------------------------

CWnd* CWnd::GetParent() const { return CWnd::FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return CWnd::FromHandle(::SetParent(m_hWnd, AfxGetSafeHwnd(pWndNewParent))); }

// An owner given to SetOwner goes before the real parent.
CWnd* CWnd::GetOwner() const
{
    return m_hWndOwner != NULL ? CWnd::FromHandle(m_hWndOwner) : GetParent();
}

// Only the object's own field is set, as a handle that GetOwner looks up afresh on each call. The
// window's GW_OWNER link, which GetTopLevelParent follows, stays as it was. Passing NULL brings
// back the parent as owner.
void CWnd::SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = AfxGetSafeHwnd(pOwnerWnd); }

// The window at the top of the parents and then the owners.
CWnd* CWnd::GetTopLevelParent() const
{
    // For a button in a dialog owned by the main frame, GetParentOwner gives the dialog and the
    // loop below then climbs to the frame.
    HWND hWnd = AfxGetSafeHwnd(GetParentOwner());
    for (HWND owner = ::GetWindow(hWnd, GW_OWNER); owner != NULL; owner = ::GetWindow(hWnd, GW_OWNER))
        hWnd = owner;
    return CWnd::FromHandle(hWnd);
}

// The search starts at the window itself, so a window without WS_CHILD is its own answer.
// Otherwise it climbs until it meets the first window that is not a child.
CWnd* CWnd::GetParentOwner() const
{
    HWND hWnd = m_hWnd;
    while (hWnd != NULL && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    return CWnd::FromHandle(hWnd);
}

CWnd* CWnd::GetWindow(UINT nCmd) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nCmd)); }
CWnd* CWnd::GetTopWindow() const { return CWnd::FromHandle(::GetTopWindow(m_hWnd)); }
CWnd* CWnd::GetNextWindow(UINT nFlag) const { return CWnd::FromHandle(::GetWindow(m_hWnd, nFlag)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, AfxGetSafeHwnd(pWnd)); }

// --- Dialog items ------------------------------------------------------------

CWnd* CWnd::GetDlgItem(int nID) const { return CWnd::FromHandle(::GetDlgItem(m_hWnd, nID)); }
// Hands back the bare handle, so no temporary CWnd is made as it may be in the overload above.
void CWnd::GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// The result is the former ID, as SetWindowLong returns the value it replaced.
int CWnd::SetDlgCtrlID(int nID) { return (int)::SetWindowLongA(m_hWnd, GWL_ID, nID); }
void CWnd::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemTextA(m_hWnd, nID, lpszString); }
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const { return (int)::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount); }

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing item leaves an empty string along with the result 0.
    rString.Empty();
    HWND hItem = ::GetDlgItem(m_hWnd, nID);
    if (hItem == NULL)
        return 0;
    // The length does not count the terminating null, hence the extra one in the size passed to
    // GetWindowTextA.
    const int length = ::GetWindowTextLengthA(hItem);
    ::GetWindowTextA(hItem, rString.GetBufferSetLength(length), length + 1);
    // The string's length is taken again from the terminator, since the text copied may be shorter
    // than the length reported before.
    rString.ReleaseBuffer();
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
// A result of 0 can be a real value or a failure; only lpTrans tells them apart.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const { return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned); }
void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CWnd::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

// Relies on the group's IDs being consecutive and gives the first checked one: with 101 to 103 and
// 102 checked, it returns 102. 0 means that none is checked, so 0 cannot serve as a button's ID in
// such a group.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    for (int id = nIDFirstButton; id <= nIDLastButton; id++) {
        if (IsDlgButtonChecked(id))
            return id;
    }
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessageA(m_hWnd, nID, message, wParam, lParam);
}

// pWndCtl may be NULL; AfxGetSafeHwnd then passes a NULL handle on.
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return CWnd::FromHandle(::GetNextDlgTabItem(m_hWnd, AfxGetSafeHwnd(pWndCtl), bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return CWnd::FromHandle(::GetNextDlgGroupItem(m_hWnd, AfxGetSafeHwnd(pWndCtl), bPrevious));
}

void CWnd::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

// --- Text and font -----------------------------------------------------------

void CWnd::SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowTextA(m_hWnd, lpszStringBuf, nMaxCount); }

void CWnd::GetWindowText(CString& rString) const
{
    // Works as GetDlgItemText does: room for the reported length, then ReleaseBuffer to settle on
    // what was really copied.
    const int length = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(length), length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

// Only the font's handle travels in the message. The CFont object stays with the caller.
void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(pFont->GetSafeHandle()), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)));
}

// --- State -------------------------------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
// The result tells whether the window was disabled before, not whether the call worked.
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
void CWnd::SetRedraw(BOOL bRedraw) { ::SendMessageA(m_hWnd, WM_SETREDRAW, bRedraw, 0); }

// --- Position and size -------------------------------------------------------

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) { ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint); }

// Right and bottom lie outside the rectangle, so (10, 20, 110, 70) gives a width of 100 and a
// height of 50.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

// wndTop, wndBottom, wndTopMost and wndNoTopMost are markers known by their address, not by a
// handle. They must be compared before m_hWnd is read, because no window stands behind them. NULL
// and wndTop both leave HWND_TOP in place.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    HWND after = HWND_TOP;
    if (pWndInsertAfter == &wndBottom)
        after = HWND_BOTTOM;
    else if (pWndInsertAfter == &wndTopMost)
        after = HWND_TOPMOST;
    else if (pWndInsertAfter == &wndNoTopMost)
        after = HWND_NOTOPMOST;
    else if (pWndInsertAfter != NULL && pWndInsertAfter != &wndTop)
        after = pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}

void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
// A RECT has the same layout as two POINTs, so its corners are mapped as an array of two.
void CWnd::ClientToScreen(LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, NULL, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
void CWnd::ScreenToClient(LPRECT lpRect) const { ::MapWindowPoints(NULL, m_hWnd, reinterpret_cast<LPPOINT>(lpRect), 2); }
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const { ::MapWindowPoints(m_hWnd, AfxGetSafeHwnd(pwndTo), lpPoint, nCount); }
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const { ::MapWindowPoints(m_hWnd, AfxGetSafeHwnd(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2); }
BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const { return ::GetWindowPlacement(m_hWnd, lpwndpl); }
BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl) { return ::SetWindowPlacement(m_hWnd, lpwndpl); }
void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    // Over the owner (or the given window) when it is visible, else the screen.
    CWnd* pCenter = pAlternateOwner != NULL ? pAlternateOwner : GetOwner();
    // A child is centred on its parent even when the caller named another window.
    if (GetStyle() & WS_CHILD)
        pCenter = GetParent();
    CRect area;
    if (pCenter != NULL && pCenter->IsWindowVisible()) {
        pCenter->GetWindowRect(&area);
    } else {
        // With no visible window to centre on, a fixed area is used: a window of 200 by 100 lands
        // at (412, 334).
        area = CRect(0, 0, 1024, 768);
    }
    CRect rect;
    GetWindowRect(&rect);
    // Half of the spare space goes on each side. Over an area from (100, 100) to (500, 400), a
    // window of 200 by 100 goes to x = 100 + (400 - 200) / 2 = 200 and y = 100 + (300 - 100) / 2 =
    // 200. A window larger than the area gets a negative offset and sticks out on both sides.
    int x = area.left + (area.Width() - rect.Width()) / 2;
    int y = area.top + (area.Height() - rect.Height()) / 2;
    // The sums above are in screen coordinates, but a child is placed in its parent's client
    // coordinates.
    if (GetStyle() & WS_CHILD) {
        CPoint origin(x, y);
        ::ScreenToClient(::GetParent(m_hWnd), &origin);
        x = origin.x;
        y = origin.y;
    }
    // SWP_NOSIZE makes the -1 sizes meaningless, and SWP_NOZORDER does the same for the NULL
    // window.
    SetWindowPos(NULL, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// --- Painting ----------------------------------------------------------------

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
// A NULL rectangle stands for the whole client area.
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void* prgnUpdate, UINT flags) { return ::RedrawWindow(m_hWnd, lpRectUpdate, prgnUpdate, flags); }
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
// Takes a context from GetDC or GetWindowDC of this same window, since m_hWnd is passed along with
// it.
int CWnd::ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()); }

// --- Focus, activation, capture ----------------------------------------------

CWnd* CWnd::SetFocus() { return CWnd::FromHandle(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return CWnd::FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return CWnd::FromHandle(::GetActiveWindow()); }
CWnd* CWnd::SetActiveWindow() { return CWnd::FromHandle(::SetActiveWindow(m_hWnd)); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetCapture() { return CWnd::FromHandle(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return CWnd::FromHandle(::GetCapture()); }

// --- Messages and timers -----------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::SendMessageA(m_hWnd, message, wParam, lParam); }
// Returns before the message is handled, so anything that lParam points to must live on until
// then.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) { return ::PostMessageA(m_hWnd, message, wParam, lParam); }

// Reaches each child before that child's own children. With bOnlyPerm, windows without a permanent
// object are passed over, but their children are still visited when bDeep is set.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    HWND__* record = afxui::Lookup(m_hWnd);
    if (record == nullptr)
        return;
    // A copy, because a handler may create or destroy children and so change the record's list
    // during the loop.
    const std::vector<HWND> children = record->children;
    for (HWND child : children) {
        // An earlier sibling's handler may have destroyed this child.
        if (afxui::Lookup(child) == nullptr)
            continue;
        if (!bOnlyPerm) {
            ::SendMessageA(child, message, wParam, lParam);
        } else if (CWnd* pWnd = CWnd::FromHandlePermanent(child)) {
            pWnd->SendMessage(message, wParam, lParam);
        }
        // Checked again, since the message just sent may have destroyed the child; FromHandle
        // would then give NULL. For a child with no permanent object, FromHandle supplies a
        // temporary one to carry on the walk.
        if (bDeep && afxui::Lookup(child) != nullptr)
            CWnd::FromHandle(child)->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// Without a callback the ticks arrive as WM_TIMER messages carrying nIDEvent, the same number that
// KillTimer takes.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (*lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    // The application's name is the caption when none is given.
    if (lpszCaption == NULL)
        lpszCaption = AfxGetAppName();
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

void CWnd::WinHelp(DWORD, UINT) {}
