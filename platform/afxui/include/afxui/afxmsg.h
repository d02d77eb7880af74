// Message map entries for window messages (ON_WM_*, ON_MESSAGE,
// ON_REGISTERED_MESSAGE) and for the notifications of the standard
// controls (ON_BN_CLICKED, ON_EN_CHANGE ...). The handler's type is
// checked against the message's when the map is compiled.
#pragma once

#include "afx/cmdtarget.h"
#include "afxui/winctrl.h"
#include "afxui/wnd.h"

// How CWnd::OnWndMsg calls a handler.
enum AfxWndSig : UINT_PTR {
    // Numbering starts at a base defined outside this enum and each later value is one above the
    // line before it. An entry added in the middle therefore renumbers those below it, and code
    // built with the old numbers would have its handlers called through the wrong type.
    AfxSig_v_v = AfxSig_firstWindowSig, // void ()
    // Kept apart from the UINT form below although neither takes arguments, because a handler
    // pointer has to be called through its exact type, return value included.
    AfxSig_b_v,                         // BOOL ()
    AfxSig_u_v,                         // UINT ()
    // The int and BOOL forms for LPCREATESTRUCT read zero in opposite ways: 0 from a WM_CREATE
    // handler lets creation go on, while 0 from a WM_NCCREATE handler stops it.
    AfxSig_i_CS,                        // int (LPCREATESTRUCT)
    AfxSig_b_CS,                        // BOOL (LPCREATESTRUCT)
    AfxSig_b_D,                         // BOOL (CDC*)
    // Fits WM_SIZE, which packs both ints into one LPARAM: 0x00C80140 is a width of 0x0140 = 320
    // and a height of 0x00C8 = 200.
    AfxSig_v_u_ii,                      // void (UINT, int, int)
    AfxSig_v_ii,                        // void (int, int)
    AfxSig_v_u,                         // void (UINT)
    AfxSig_v_b,                         // void (BOOL)
    AfxSig_v_b_u,                       // void (BOOL, UINT)
    // WM_ACTIVATE packs two of these into its WPARAM: the activation state in the low word and the
    // minimized flag in the high word. The window comes from the LPARAM.
    AfxSig_v_u_W_b,                     // void (UINT, CWnd*, BOOL)
    AfxSig_i_W_u_u,                     // int (CWnd*, UINT, UINT)
    AfxSig_v_W,                         // void (CWnd*)
    AfxSig_v_u_p,                       // void (UINT, CPoint)
    // The short is the wheel's turn, taken from the high word of the WPARAM. It has to be signed:
    // 0xFF88 is -120, one notch towards the user.
    AfxSig_b_u_s_p,                     // BOOL (UINT, short, CPoint)
    // For key messages these are the key or character code, the repeat count (low word of the
    // LPARAM) and the flags (its high word).
    AfxSig_v_u_u_u,                     // void (UINT, UINT, UINT)
    AfxSig_v_u_u_S,                     // void (UINT, UINT, CScrollBar*)
    AfxSig_v_W_p,                       // void (CWnd*, CPoint)
    AfxSig_b_W_u_u,                     // BOOL (CWnd*, UINT, UINT)
    AfxSig_h_D_W_u,                     // HBRUSH (CDC*, CWnd*, UINT)
    // The owner-draw forms share one shape, a control's id and a structure, but each structure
    // type gets its own value because the pointer types differ.
    AfxSig_v_i_DRAW,                    // void (int, LPDRAWITEMSTRUCT)
    AfxSig_v_i_MEASURE,                 // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_i_i_COMPARE,                 // int (int, LPCOMPAREITEMSTRUCT)
    AfxSig_v_i_DELETE,                  // void (int, LPDELETEITEMSTRUCT)
    AfxSig_v_HDROP,                     // void (HDROP)
    AfxSig_v_u_l,                       // void (UINT, LPARAM)
    AfxSig_v_MINMAX,                    // void (MINMAXINFO*)
    AfxSig_v_M_u_b,                     // void (CMenu*, UINT, BOOL)
    // The raw form: both parameters reach the handler undecoded and its LRESULT is the message's
    // answer.
    AfxSig_l_w_l,                       // LRESULT (WPARAM, LPARAM)
};

// The message number of ON_REGISTERED_MESSAGE entries; their nSig points
// at the variable that holds the registered number.
#define AFX_REGISTERED_MESSAGE 0xC000
// The one entry that stands for every WM_CTLCOLOR* message.
#define AFX_WM_CTLCOLOR 0x0019

// Builds one map entry. The three zeros fill the fields a plain window message has no use for, and
// the trailing comma lets entries follow each other without separators. A signature such as void
// (CWnd::*)(UINT, int, int) still counts as one macro argument, since its commas stand inside
// parentheses.
#define AFX_WM_ENTRY(message, sig, signature, memberFxn)                       \
    {message, 0, 0, 0, sig, AFX_MAP_HANDLER(signature, memberFxn)},

// For messages without an ON_WM_* macro, such as WM_USER + n. The handler has to unpack both
// parameters itself.
#define ON_MESSAGE(message, memberFxn)                                         \
    AFX_WM_ENTRY(message, AfxSig_l_w_l, LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)
// A registered number is known only at run time, so the entry stores the variable's address
// instead of its value. The variable must be a UINT that lives as long as the map and is filled
// before the message is expected. The cast accepts other types without complaint, so the compiler
// does not check this.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                     \
    {AFX_REGISTERED_MESSAGE, 0, 0, 0, (UINT_PTR)(const UINT*)(&(nMessageVariable)), \
     AFX_MAP_HANDLER(LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)},

// The macros without arguments fix the handler's name as well as its type, so a class using this
// one must have a member called OnCreate. Returning -1 from it makes the window's creation fail.
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, AfxSig_i_CS, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() AFX_WM_ENTRY(WM_NCCREATE, AfxSig_b_CS, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
// Arrives while the child windows still exist, so the handler can still read them.
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, AfxSig_v_v, void (CWnd::*)(), OnDestroy)
// The last message a window gets, after its children are gone, which makes it the place for final
// cleanup.
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, AfxSig_v_v, void (CWnd::*)(), OnNcDestroy)
// The handler must validate the update region, normally through BeginPaint, or WM_PAINT keeps
// coming back.
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, AfxSig_v_v, void (CWnd::*)(), OnPaint)
// A nonzero result says the background is done; zero leaves it marked for erasing at the next
// paint.
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, AfxSig_b_D, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, AfxSig_v_u_ii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_WM_ENTRY(WM_MOVE, AfxSig_v_ii, void (CWnd::*)(int, int), OnMove)
// The handler gets the timer's id as a UINT, so ids have to fit 32 bits even in a 64-bit program.
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, AfxSig_v_u, void (CWnd::*)(UINT), OnTimer)
// Default handling destroys the window, so a handler that does not pass the message on keeps it
// open.
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, AfxSig_v_v, void (CWnd::*)(), OnClose)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, AfxSig_v_b_u, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ENABLE() AFX_WM_ENTRY(WM_ENABLE, AfxSig_v_b, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_ACTIVATE() AFX_WM_ENTRY(WM_ACTIVATE, AfxSig_v_u_W_b, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_MOUSEACTIVATE()                                                  \
    AFX_WM_ENTRY(WM_MOUSEACTIVATE, AfxSig_i_W_u_u, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
// The window losing the focus; there may be none, so handlers must expect NULL.
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, AfxSig_v_W, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, AfxSig_v_W, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() AFX_WM_ENTRY(WM_CAPTURECHANGED, AfxSig_v_W, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
// Comes in place of the second button-down message, and only to windows whose class has
// CS_DBLCLKS. A double click is down, up, double click, up.
#define ON_WM_LBUTTONDBLCLK()                                                  \
    AFX_WM_ENTRY(WM_LBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK()                                                  \
    AFX_WM_ENTRY(WM_RBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_WM_ENTRY(WM_MBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_WM_ENTRY(WM_MBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK()                                                  \
    AFX_WM_ENTRY(WM_MBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMouseMove)
// The point is in screen coordinates here, unlike the button and move messages, whose points are
// relative to the client area.
#define ON_WM_MOUSEWHEEL()                                                     \
    AFX_WM_ENTRY(WM_MOUSEWHEEL, AfxSig_b_u_s_p, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
// The first argument is a virtual key code; in the entry for WM_CHAR it is a translated character.
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnChar)
// Default handling turns Alt combinations such as Alt+F4 into system commands, so a handler that
// swallows the message disables them.
#define ON_WM_SYSKEYDOWN()                                                     \
    AFX_WM_ENTRY(WM_SYSKEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_WM_ENTRY(WM_SYSKEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_WM_ENTRY(WM_SYSCHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
// The scroll bar argument stands for a separate control; a window's own built-in bar sends no
// handle.
#define ON_WM_HSCROLL()                                                        \
    AFX_WM_ENTRY(WM_HSCROLL, AfxSig_v_u_u_S, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL()                                                        \
    AFX_WM_ENTRY(WM_VSCROLL, AfxSig_v_u_u_S, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
// The point is in screen coordinates, and (-1, -1) when the menu was asked for from the keyboard.
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, AfxSig_v_W_p, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, AfxSig_b_W_u_u, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
// One entry for every WM_CTLCOLOR* message.
#define ON_WM_CTLCOLOR() AFX_WM_ENTRY(AFX_WM_CTLCOLOR, AfxSig_h_D_W_u, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM()                                                       \
    AFX_WM_ENTRY(WM_DRAWITEM, AfxSig_v_i_DRAW, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM()                                                    \
    AFX_WM_ENTRY(WM_MEASUREITEM, AfxSig_v_i_MEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
// The handler returns -1, 0 or 1 for the order of the two items, which a sorted owner-draw control
// needs to place them.
#define ON_WM_COMPAREITEM()                                                    \
    AFX_WM_ENTRY(WM_COMPAREITEM, AfxSig_i_i_COMPARE, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_DELETEITEM()                                                     \
    AFX_WM_ENTRY(WM_DELETEITEM, AfxSig_v_i_DELETE, void (CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, AfxSig_u_v, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_DROPFILES() AFX_WM_ENTRY(WM_DROPFILES, AfxSig_v_HDROP, void (CWnd::*)(HDROP), OnDropFiles)
// The low four bits of the command are used by the system, so compare (nID & 0xFFF0) with the SC_*
// values.
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
// Can arrive before WM_NCCREATE, so the handler must not count on anything set up during creation.
#define ON_WM_GETMINMAXINFO()                                                  \
    AFX_WM_ENTRY(WM_GETMINMAXINFO, AfxSig_v_MINMAX, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_INITMENUPOPUP()                                                  \
    AFX_WM_ENTRY(WM_INITMENUPOPUP, AfxSig_v_M_u_b, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_CANCELMODE() AFX_WM_ENTRY(WM_CANCELMODE, AfxSig_v_v, void (CWnd::*)(), OnCancelMode)
#define ON_WM_SYSCOLORCHANGE() AFX_WM_ENTRY(WM_SYSCOLORCHANGE, AfxSig_v_v, void (CWnd::*)(), OnSysColorChange)
// Also reaches the window that caused the change. Realizing a palette again in answer to one's own
// change would loop, so compare the argument with this window first.
#define ON_WM_PALETTECHANGED()                                                 \
    AFX_WM_ENTRY(WM_PALETTECHANGED, AfxSig_v_W, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_QUERYNEWPALETTE()                                                \
    AFX_WM_ENTRY(WM_QUERYNEWPALETTE, AfxSig_b_v, BOOL (CWnd::*)(), OnQueryNewPalette)

// Notifications of the standard controls.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// Buttons send the notifications for double clicks and focus changes when they have the BS_NOTIFY
// style.
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
// Sent after the edit control has redrawn the new text, whereas EN_UPDATE comes before the redraw.
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// Follows a choice by the user; setting the selection with CB_SETCURSEL does not send it.
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// The notification's number is 1, the same as CBN_SELCHANGE, so code and id alone do not tell a
// list box from a combo box. The list box needs LBS_NOTIFY to send it.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// Static controls stay silent unless they have SS_NOTIFY. The code is 0, the same as BN_CLICKED.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
