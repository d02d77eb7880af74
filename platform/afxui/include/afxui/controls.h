// The framework's classes for the standard controls: thin objects over
// the controls' messages. Owner-drawn controls get their DrawItem,
// MeasureItem, CompareItem and DeleteItem from the parent's notifications.
#pragma once

#include "afxui/winctrl.h"
#include "afxui/winicon.h"
#include "afxui/wnd.h"

// The object keeps no state of its own here: the icon calls go to m_hWnd as messages, so the
// control must exist before they are made.
class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    CStatic();
    // The default ID 0xffff suits labels the parent never looks up or hears from; pass a distinct
    // ID when the control must be found later.
    BOOL Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);
    // The icon an SS_ICON control shows; returns the one shown before.
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageA(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0); }
    HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, STM_GETICON, 0, 0); }
};

// State, check mark and icon live in the control, not in this object, so each getter asks the
// window afresh and needs a valid m_hWnd.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton();
    BOOL Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The result is a set of bits, with the check state in the lowest two and the pushed and focus
    // flags above them. Mask it before comparing; GetCheck gives the check state alone.
    UINT GetState() const { return (UINT)::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0); }
    // Changes only the pressed look. The check mark stays as it is and the parent gets no click
    // notification.
    void SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, bHighlight, 0); }
    int GetCheck() const { return (int)::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0); }
    // 0 clears the mark, 1 sets it, and 2 is the indeterminate state of three-state buttons.
    void SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, nCheck, 0); }
    // The button kind sits in the low byte of the window style, and the mask drops the general
    // window bits. A style of 0x50010003 gives 0x03, an automatic check box.
    UINT GetButtonStyle() const { return (UINT)GetStyle() & 0xFF; }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE) { ::SendMessageA(m_hWnd, BM_SETSTYLE, nStyle, bRedraw); }
    // The icon a BS_ICON button shows in place of its caption; returns the
    // one shown before.
    HICON SetIcon(HICON hIcon) { return (HICON)::SendMessageA(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon); }
    HICON GetIcon() const { return (HICON)::SendMessageA(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0); }
    // Reached only for a button with the owner-draw style; a derived class overrides it to paint
    // the whole button.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    // Entry point for messages the parent received about this button. A derived class that
    // overrides it should pass on what it doesn't handle, or DrawItem is no longer reached.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL CanUndo() const { return (BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0); }
    int GetLineCount() const { return (int)::SendMessageA(m_hWnd, EM_GETLINECOUNT, 0, 0); }
    BOOL GetModify() const { return (BOOL)::SendMessageA(m_hWnd, EM_GETMODIFY, 0, 0); }
    // The control raises this flag itself when the user edits the text. Clear it after loading or
    // saving so that GetModify reports only later changes.
    void SetModify(BOOL bModified = TRUE) { ::SendMessageA(m_hWnd, EM_SETMODIFY, bModified, 0); }
    // Start is in the low word and end in the high word, so positions above 65535 do not fit; use
    // the overload with two ints for long texts.
    DWORD GetSel() const { return (DWORD)::SendMessageA(m_hWnd, EM_GETSEL, 0, 0); }
    void GetSel(int& nStartChar, int& nEndChar) const;
    // The casts to SHORT keep -1 meaningful after unpacking: 0xFFFF0000 gives start 0 and end -1,
    // which selects everything, where a plain word would give 65535. Positions above 32767 need
    // the int overload, since they would turn negative here.
    void SetSel(DWORD dwSelection, BOOL bNoScroll = FALSE) { SetSel((SHORT)LOWORD(dwSelection), (SHORT)HIWORD(dwSelection), bNoScroll); }
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    // With nothing selected the text is inserted at the caret. By default the replacement can't be
    // undone; pass TRUE to keep it in the undo buffer.
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE) { ::SendMessageA(m_hWnd, EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText)); }
    // 0 stands for the control's own maximum, not for an empty field. The limit applies to what
    // the user enters, not to text already there.
    void LimitText(int nChars = 0) { ::SendMessageA(m_hWnd, EM_LIMITTEXT, (WPARAM)nChars, 0); }
    UINT GetLimitText() const { return (UINT)::SendMessageA(m_hWnd, EM_GETLIMITTEXT, 0, 0); }
    void SetLimitText(UINT nMax) { LimitText((int)nMax); }
    // Gives the character index at which a line starts; -1 means the line with the caret.
    int LineIndex(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)nLine, 0); }
    // Despite the parameter's name, the message takes a character index, not a line number. For
    // the fourth line call LineLength(LineIndex(3)); passing 3 itself measures the line that holds
    // character 3.
    int LineLength(int nLine = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINELENGTH, (WPARAM)nLine, 0); }
    int LineFromChar(int nIndex = -1) const { return (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)nIndex, 0); }
    int GetLine(int nIndex, LPSTR lpszBuffer, int nMaxLength) const;
    int GetFirstVisibleLine() const { return (int)::SendMessageA(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0); }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)::SendMessageA(m_hWnd, EM_SETREADONLY, bReadOnly, 0); }
    // Going through unsigned char stops sign extension where char is signed: 0xB7 arrives as 0xB7
    // and not as a huge value. 0 shows the text in clear again.
    void SetPasswordChar(char ch) { ::SendMessageA(m_hWnd, EM_SETPASSWORDCHAR, (WPARAM)(unsigned char)ch, 0); }
    void EmptyUndoBuffer() { ::SendMessageA(m_hWnd, EM_EMPTYUNDOBUFFER, 0, 0); }
    BOOL Undo() { return (BOOL)::SendMessageA(m_hWnd, EM_UNDO, 0, 0); }
    void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
};

// Items are addressed by 0-based index, and the int results pass on the control's negative codes,
// such as -1 for a bad index or no selection. Check them before using the value as an index.
class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return (int)::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0); }
    // -1 clears the selection, and the -1 returned then is not a failure. The parent gets no
    // selection-change notification, so callers update dependent state themselves.
    int SetCurSel(int nSelect) { return (int)::SendMessageA(m_hWnd, CB_SETCURSEL, (WPARAM)nSelect, 0); }
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, CB_GETITEMDATA, (WPARAM)nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)::SendMessageA(m_hWnd, CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData); }
    // A failed lookup comes back as a pointer with all bits set, not as NULL, so make sure the
    // index is valid before following the pointer.
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    // The message carries no buffer size, so the caller must provide GetLBTextLen(nIndex) + 1
    // characters: 5 for "Blue".
    int GetLBText(int nIndex, LPSTR lpszText) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXT, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszText)); }
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, (WPARAM)nIndex, 0); }
    BOOL LimitText(int nMaxChars) { return (BOOL)::SendMessageA(m_hWnd, CB_LIMITTEXT, (WPARAM)nMaxChars, 0); }
    DWORD GetEditSel() const { return (DWORD)::SendMessageA(m_hWnd, CB_GETEDITSEL, 0, 0); }
    // Both positions are packed into 16 bits each. Casting -1 to WORD gives 0xFFFF, which the
    // control reads as "to the end", so (0, -1) is sent as 0xFFFF0000 and selects all the text.
    BOOL SetEditSel(int nStartChar, int nEndChar) { return (BOOL)::SendMessageA(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM((WORD)nStartChar, (WORD)nEndChar)); }
    void ShowDropDown(BOOL bShowIt = TRUE) { ::SendMessageA(m_hWnd, CB_SHOWDROPDOWN, bShowIt, 0); }
    BOOL GetDroppedState() const { return (BOOL)::SendMessageA(m_hWnd, CB_GETDROPPEDSTATE, 0, 0); }
    void GetDroppedControlRect(LPRECT lprect) const { ::SendMessageA(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect)); }
    // Returns where the item landed. In a sorted list that need not be the end, so pass this index
    // to SetItemData rather than the count minus one.
    int AddString(LPCSTR lpszString) { return (int)::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)); }
    // Items after the deleted one move down by one, so delete several from the highest index to
    // the lowest.
    int DeleteString(UINT nIndex) { return (int)::SendMessageA(m_hWnd, CB_DELETESTRING, nIndex, 0); }
    // -1 appends. Unlike AddString, this keeps the given place even in a sorted list.
    int InsertString(int nIndex, LPCSTR lpszString) { return (int)::SendMessageA(m_hWnd, CB_INSERTSTRING, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszString)); }
    void ResetContent() { ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0); }
    // Matches the start of an item, ignoring case. The search begins after nStartAfter and wraps
    // round to the top; -1 searches from the first item.
    int FindString(int nStartAfter, LPCSTR lpszString) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszString)); }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const { return (int)::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, reinterpret_cast<LPARAM>(lpszFind)); }
    // Searches as FindString does and also selects the match; without a match the selection stays
    // as it was.
    int SelectString(int nStartAfter, LPCSTR lpszString) { return (int)::SendMessageA(m_hWnd, CB_SELECTSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszString)); }
    void Clear() { ::SendMessageA(m_hWnd, WM_CLEAR, 0, 0); }
    void Copy() { ::SendMessageA(m_hWnd, WM_COPY, 0, 0); }
    void Cut() { ::SendMessageA(m_hWnd, WM_CUT, 0, 0); }
    void Paste() { ::SendMessageA(m_hWnd, WM_PASTE, 0, 0); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    // Used for sorted owner-drawn lists that hold no strings: a negative, zero or positive result
    // orders the first item before, equal to or after the second.
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    // The place to free what an item's data points to, as the control doesn't own that memory.
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Selection has two sets of calls: GetCurSel and SetCurSel for single-selection lists, and SetSel,
// GetSelCount, GetSelItems and SelItemRange for multiple-selection ones.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    int GetCount() const { return (int)::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0); }
    int SetCurSel(int nSelect) { return (int)::SendMessageA(m_hWnd, LB_SETCURSEL, (WPARAM)nSelect, 0); }
    // Positive when selected, 0 when not, -1 on a bad index. Compare with > 0, since -1 also
    // counts as true.
    int GetSel(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETSEL, (WPARAM)nIndex, 0); }
    // Here the flag travels in wParam and the index in lParam, the reverse of most calls in this
    // class. Index -1 applies the flag to all items.
    int SetSel(int nIndex, BOOL bSelect = TRUE) { return (int)::SendMessageA(m_hWnd, LB_SETSEL, bSelect, nIndex); }
    int GetSelCount() const { return (int)::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0); }
    // rgIndex needs room for nMaxItems ints; size it with GetSelCount. Returns the number of
    // indices written, or -1 for a single-selection list.
    int GetSelItems(int nMaxItems, LPINT rgIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETSELITEMS, (WPARAM)nMaxItems, reinterpret_cast<LPARAM>(rgIndex)); }
    int GetTopIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETTOPINDEX, 0, 0); }
    int SetTopIndex(int nIndex) { return (int)::SendMessageA(m_hWnd, LB_SETTOPINDEX, (WPARAM)nIndex, 0); }
    DWORD_PTR GetItemData(int nIndex) const { return (DWORD_PTR)::SendMessageA(m_hWnd, LB_GETITEMDATA, (WPARAM)nIndex, 0); }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) { return (int)::SendMessageA(m_hWnd, LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData); }
    void* GetItemDataPtr(int nIndex) const { return reinterpret_cast<void*>(GetItemData(nIndex)); }
    int SetItemDataPtr(int nIndex, void* pData) { return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData)); }
    int GetItemRect(int nIndex, LPRECT lpRect) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMRECT, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpRect)); }
    int GetItemHeight(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETITEMHEIGHT, (WPARAM)nIndex, 0); }
    // The height goes in the low word. Unless the list has items of variable height, use index 0,
    // and the height then holds for the whole list.
    int SetItemHeight(int nIndex, UINT cyItemHeight) { return (int)::SendMessageA(m_hWnd, LB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELPARAM(cyItemHeight, 0)); }
    // As with the combo box, no size is passed: the buffer must hold GetTextLen(nIndex) + 1
    // characters.
    int GetText(int nIndex, LPSTR lpszBuffer) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXT, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszBuffer)); }
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const { return (int)::SendMessageA(m_hWnd, LB_GETTEXTLEN, (WPARAM)nIndex, 0); }
    int GetCaretIndex() const { return (int)::SendMessageA(m_hWnd, LB_GETCARETINDEX, 0, 0); }
    int SetCaretIndex(int nIndex, BOOL bScroll = TRUE) { return (int)::SendMessageA(m_hWnd, LB_SETCARETINDEX, (WPARAM)nIndex, bScroll); }
    // Both indices share one lParam, 16 bits each, so this reaches items up to 65535 only.
    int SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) { return (int)::SendMessageA(m_hWnd, LB_SELITEMRANGE, bSelect, MAKELPARAM(nFirstItem, nLastItem)); }
    BOOL SetTabStops(int nTabStops, LPINT rgTabStops) { return (BOOL)::SendMessageA(m_hWnd, LB_SETTABSTOPS, (WPARAM)nTabStops, reinterpret_cast<LPARAM>(rgTabStops)); }
    // The width is in pixels. The control doesn't measure its strings, so the caller works out the
    // widest one and sets it again when the items change.
    void SetHorizontalExtent(int cxExtent) { ::SendMessageA(m_hWnd, LB_SETHORIZONTALEXTENT, (WPARAM)cxExtent, 0); }
    UINT ItemFromPoint(CPoint pt, BOOL& bOutside) const;
    int AddString(LPCSTR lpszItem) { return (int)::SendMessageA(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)); }
    int DeleteString(UINT nIndex) { return (int)::SendMessageA(m_hWnd, LB_DELETESTRING, nIndex, 0); }
    int InsertString(int nIndex, LPCSTR lpszItem) { return (int)::SendMessageA(m_hWnd, LB_INSERTSTRING, (WPARAM)nIndex, reinterpret_cast<LPARAM>(lpszItem)); }
    void ResetContent() { ::SendMessageA(m_hWnd, LB_RESETCONTENT, 0, 0); }
    int FindString(int nStartAfter, LPCSTR lpszItem) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszItem)); }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const { return (int)::SendMessageA(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, reinterpret_cast<LPARAM>(lpszFind)); }
    int SelectString(int nStartAfter, LPCSTR lpszItem) { return (int)::SendMessageA(m_hWnd, LB_SELECTSTRING, (WPARAM)nStartAfter, reinterpret_cast<LPARAM>(lpszItem)); }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

// Adds just a constructor and run-time class information; everything else comes from CWnd.
class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar();
};

class CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    CProgressCtrl();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Each bound is cut to 16 bits, so -100 to 100 is sent as 0x0064FF9C. Use SetRange32 for
    // bounds outside -32768 to 32767.
    void SetRange(short nLower, short nUpper) { ::SendMessageA(m_hWnd, PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
    void SetRange32(int nLower, int nUpper) { ::SendMessageA(m_hWnd, PBM_SETRANGE32, (WPARAM)nLower, nUpper); }
    void GetRange(int& nLower, int& nUpper);
    int GetPos() { return (int)::SendMessageA(m_hWnd, PBM_GETPOS, 0, 0); }
    // Returns the position before the change, as OffsetPos and StepIt do too.
    int SetPos(int nPos) { return (int)::SendMessageA(m_hWnd, PBM_SETPOS, (WPARAM)nPos, 0); }
    int OffsetPos(int nPos) { return (int)::SendMessageA(m_hWnd, PBM_DELTAPOS, (WPARAM)nPos, 0); }
    int SetStep(int nStep) { return (int)::SendMessageA(m_hWnd, PBM_SETSTEP, (WPARAM)nStep, 0); }
    // Advances by the amount given to SetStep; on passing the upper bound the bar starts again
    // from the lower one.
    int StepIt() { return (int)::SendMessageA(m_hWnd, PBM_STEPIT, 0, 0); }
};

// The arrows usually drive a buddy window, often an edit field, that shows the position.
class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    CWnd* SetBuddy(CWnd* pWndBuddy) { return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_SETBUDDY, reinterpret_cast<WPARAM>(AfxGetSafeHwnd(pWndBuddy)), 0))); }
    CWnd* GetBuddy() const { return CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessageA(m_hWnd, UDM_GETBUDDY, 0, 0))); }
    // The old position comes back in the low word, and the cast to short restores its sign: 0xFFFB
    // becomes -5.
    int SetPos(int nPos) { return (int)(short)LOWORD(::SendMessageA(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
    // Passes on the raw result, with the position in the low word and an error flag in the high
    // word. Take the low word as a short when negative positions are possible.
    int GetPos() const { return (int)::SendMessageA(m_hWnd, UDM_GETPOS, 0, 0); }
    // The upper bound goes in the low word, the opposite of the progress bar: (1, 10) is sent as
    // 0x0001000A. An upper bound below the lower one is allowed and reverses the arrows.
    void SetRange(int nLower, int nUpper) { ::SendMessageA(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
    void SetRange32(int nLower, int nUpper) { ::SendMessageA(m_hWnd, UDM_SETRANGE32, (WPARAM)nLower, nUpper); }
    // Packed as SetRange sends it, upper bound in the low word, lower in the high word.
    DWORD GetRange() const { return (DWORD)::SendMessageA(m_hWnd, UDM_GETRANGE, 0, 0); }
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const { ::SendMessageA(m_hWnd, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper)); }
    // 10 shows decimal and 16 hexadecimal in the buddy; returns the previous base, or 0 if the new
    // one is refused.
    int SetBase(int nBase) { return (int)::SendMessageA(m_hWnd, UDM_SETBASE, (WPARAM)nBase, 0); }
    UINT GetBase() const { return (UINT)::SendMessageA(m_hWnd, UDM_GETBASE, 0, 0); }
};
