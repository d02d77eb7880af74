// The framework's control classes.
#include "afxui/controls.h"

// Creates the basic controls and turns their messages into typed calls. Each Create goes through
// one helper that supplies the window class, and most getters unpack an answer that the control
// returns packed or through pointers. Owner drawing runs the other way: the parent receives the
// notification and hands it back through OnChildNotify, which calls the control's own DrawItem and
// its companions. These do nothing by default, so a derived class overrides those its style needs.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace {

// WS_CHILD is added here, so callers' styles need not hold it. A null lpszText creates the control
// without text.
BOOL CreateControl(CWnd* pWnd, LPCSTR lpszClass, LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                   UINT nID)
{
    return pWnd->CreateEx(0, lpszClass, lpszText, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Serves both box kinds, whose length and text messages differ in number but work alike. The
// length is asked first because the text message takes no buffer size.
void GetItemText(HWND hWnd, UINT lengthMessage, UINT textMessage, int nIndex, CString& rString)
{
    const int length = (int)::SendMessageA(hWnd, lengthMessage, (WPARAM)nIndex, 0);
    // A bad index answers with a negative error, which must not reach the buffer call as a length;
    // the string is emptied instead.
    if (length < 0) {
        rString.Empty();
        return;
    }
    ::SendMessageA(hWnd, textMessage, (WPARAM)nIndex, reinterpret_cast<LPARAM>(rString.GetBufferSetLength(length)));
    // The buffer was written behind the string's back, so its length is counted again up to the
    // terminator.
    rString.ReleaseBuffer();
}

// Combo and list boxes answer the parent's four owner-draw notifications
// alike; false for any other message.
template <class OwnerDrawn>
bool ForwardOwnerDraw(OwnerDrawn& control, UINT message, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return true;
    case WM_MEASUREITEM:
        control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return true;
    case WM_COMPAREITEM:
        // The comparison is the one notification here with an answer. It is computed only if the
        // caller gave a place for it.
        if (pResult != NULL)
            *pResult = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return true;
    case WM_DELETEITEM:
        control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        return true;
    default:
        return false;
    }
}

} // namespace

CStatic::CStatic() = default;

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}

CButton::CButton() = default;

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

// An owner-drawn button must draw itself.
void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A button has just the drawing notification to handle. TRUE tells the caller that it is dealt
    // with; everything else goes to the base class.
    if (message != WM_DRAWITEM)
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

CEdit::CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_EDIT, NULL, dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // The limits come back through pointers because the message's return value has just 16 bits
    // for each, too few for positions above 65535.
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageA(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    nStartChar = (int)start;
    nEndChar = (int)end;
}

// A start of 0 with an end of -1 selects all the text. Setting the selection and scrolling to it
// are separate messages, so bNoScroll simply leaves out the second.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ::SendMessageA(m_hWnd, EM_SETSEL, (WPARAM)nStartChar, nEndChar);
    if (!bNoScroll)
        ::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}

// The message reads the buffer's size from its first WORD, so the buffer needs at least two bytes,
// even for an empty line. The size must fit 16 bits. Rely on the returned count for the end of the
// text, as the message itself adds no terminator.
int CEdit::GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const
{
    *reinterpret_cast<WORD*>(lpszBuffer) = (WORD)nMaxLength;
    return (int)::SendMessageA(m_hWnd, EM_GETLINE, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszBuffer));
}

CComboBox::CComboBox() = default;

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_COMBOBOX, NULL, dwStyle, rect, pParentWnd, nID);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    GetItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// 0 means equal, so a sorted owner-drawn box without strings gets no order until a derived class
// overrides this.
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The four owner-draw messages stop here; other notifications still reach the base class.
    if (ForwardOwnerDraw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

CListBox::CListBox() = default;

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, WC_LISTBOX, NULL, dwStyle, rect, pParentWnd, nID);
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    GetItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const
{
    // The answer packs two values: the index in the low word and, in the high word, whether the
    // point lies outside the client area. 0x00010004 gives item 4 with bOutside TRUE, item 4 being
    // the nearest.
    const DWORD result = (DWORD)::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    bOutside = HIWORD(result) != 0;
    return LOWORD(result);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
// Equal by default, as in the combo box; sorting owner-drawn items needs an override.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (ForwardOwnerDraw(*this, message, lParam, pResult))
        return TRUE;
    return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

CScrollBar::CScrollBar() = default;

CProgressCtrl::CProgressCtrl() = default;

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, PROGRESS_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper)
{
    // The message's return value holds one limit, so both are taken from the structure, which
    // starts at zero.
    PBRANGE range{0, 0};
    ::SendMessageA(m_hWnd, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    nLower = range.iLow;
    nUpper = range.iHigh;
}

CSpinButtonCtrl::CSpinButtonCtrl() = default;

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(this, UPDOWN_CLASS, NULL, dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    const DWORD range = GetRange();
    // The upper limit is in the low word and the lower in the high word. The casts to short
    // restore the sign: 0xFFF6000A gives -10 and 10, where plain words would give 65526 for the
    // lower limit.
    lower = (short)HIWORD(range);
    upper = (short)LOWORD(range);
}
