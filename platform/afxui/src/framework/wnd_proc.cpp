// CWnd message handling: AfxWndProc, the message map dispatch of window
// messages, commands and notifications, the default handlers, and the
// pre-translation walk.
#include "framework_state.h"
#include "window_class.h"
#include "window_record.h"

#include "afx/exceptions.h"
#include "afx/winthread.h"
#include "afxui/afxgdi.h"
#include "afxui/afxmsg.h"
#include "afxui/controls.h"
#include "afxui/wnd.h"

// Carries a window message from the window procedure to a C++ handler. AfxWndProc finds the CWnd
// attached to the handle, records the message in a per-thread chain and calls WindowProc, which
// tries OnWndMsg and falls back to DefWindowProc. Commands and notifications are offered to the
// control that sent them and then go to OnCmdMsg; other messages are looked up in the message maps
// and unpacked by signature. The default handlers ignore their arguments and run the recorded
// message through Default, so they do their work only while AfxWndProc is handling a message.
// OnNcDestroy ends the tie between window and object.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// One message being handled, kept on the stack of its AfxWndProc call. A handler may send further
// messages, so frames nest, and outer is the one to return to when the inner message is done.
struct CurrentMessageFrame {
    MSG msg;
    CurrentMessageFrame* outer;
};

// Per thread, as each thread handles the messages of its own windows; null while none is being
// handled.
thread_local CurrentMessageFrame* t_current = nullptr;
// While this names a window, that window's OnCommand and OnNotify swallow what its controls send
// and report it as handled.
thread_local HWND t_lockout = nullptr;

// Makes the always-true command state of menus and controls testable.
class CTestCmdUI : public CCmdUI {
public:
    // Starts as enabled, so a command without an update handler stays allowed.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        // Set for TRUE as well as FALSE: it marks that a handler decided, not which way.
        m_bEnableChanged = TRUE;
    }
    // Only the enabled state is asked for here; the other changes have no menu item or control to
    // go to and are dropped.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};

// Gives a stored handler pointer back its real member function type. The compiler cannot check the
// choice: the signature code in the map entry is the only guide, so each case below must name
// exactly the type its code stands for.
template <class Fn>
Fn As(AFX_PMSG pfn)
{
    return AfxHandlerCast<Fn>(pfn);
}

CWnd* WndOf(WPARAM wParam)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(wParam));
}

CWnd* WndOfL(LPARAM lParam)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(lParam));
}

// Unpacks wParam and lParam into the arguments the entry's signature code names and calls the
// handler on pWnd, whose own map must have supplied the entry. Handlers without a return value
// answer 0, except those for owner-drawn items, which answer TRUE.
LRESULT DispatchWindowMessage(CWnd* pWnd, const AFX_MSGMAP_ENTRY* lpEntry, UINT message, WPARAM wParam,
                              LPARAM lParam)
{
    const AFX_PMSG pfn = lpEntry->pfn;
    // Registered-message entries keep a pointer where the signature goes.
    const UINT_PTR nSig = lpEntry->nMessage == AFX_REGISTERED_MESSAGE ? (UINT_PTR)AfxSig_l_w_l : lpEntry->nSig;
    switch (nSig) {
    case AfxSig_v_v:
        (pWnd->*As<void (CWnd::*)()>(pfn))();
        return 0;
    case AfxSig_b_v:
        return (pWnd->*As<BOOL (CWnd::*)()>(pfn))();
    case AfxSig_u_v:
        return (pWnd->*As<UINT (CWnd::*)()>(pfn))();
    case AfxSig_i_CS:
        return (pWnd->*As<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_b_CS:
        return (pWnd->*As<BOOL (CWnd::*)(LPCREATESTRUCT)>(pfn))(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case AfxSig_b_D:
        return (pWnd->*As<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    case AfxSig_v_u_ii:
        (pWnd->*As<void (CWnd::*)(UINT, int, int)>(pfn))((UINT)wParam, (SHORT)LOWORD(lParam),
                                                        (SHORT)HIWORD(lParam));
        return 0;
    // The casts through SHORT keep the sign: a window moved to x = -10 sends 0xFFF6, which would
    // read as 65526 without them.
    case AfxSig_v_ii:
        (pWnd->*As<void (CWnd::*)(int, int)>(pfn))((SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam));
        return 0;
    case AfxSig_v_u:
        (pWnd->*As<void (CWnd::*)(UINT)>(pfn))((UINT)wParam);
        return 0;
    case AfxSig_v_b:
        (pWnd->*As<void (CWnd::*)(BOOL)>(pfn))((BOOL)wParam);
        return 0;
    case AfxSig_v_b_u:
        (pWnd->*As<void (CWnd::*)(BOOL, UINT)>(pfn))((BOOL)wParam, (UINT)lParam);
        return 0;
    case AfxSig_v_u_W_b:
        (pWnd->*As<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(LOWORD(wParam), WndOfL(lParam), HIWORD(wParam));
        return 0;
    case AfxSig_i_W_u_u:
        return (pWnd->*As<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(WndOf(wParam), LOWORD(lParam), HIWORD(lParam));
    case AfxSig_v_W:
        // WM_CAPTURECHANGED names the other window in lParam.
        (pWnd->*As<void (CWnd::*)(CWnd*)>(pfn))(message == WM_CAPTURECHANGED ? WndOfL(lParam) : WndOf(wParam));
        return 0;
    case AfxSig_v_u_p:
        (pWnd->*As<void (CWnd::*)(UINT, CPoint)>(pfn))((UINT)wParam, CPoint(lParam));
        return 0;
    // The wheel delta in the high word is signed too: one notch towards the user is 0xFF88, that
    // is -120.
    case AfxSig_b_u_s_p:
        return (pWnd->*As<BOOL (CWnd::*)(UINT, short, CPoint)>(pfn))(LOWORD(wParam), (short)HIWORD(wParam),
                                                                      CPoint(lParam));
    case AfxSig_v_u_u_u:
        (pWnd->*As<void (CWnd::*)(UINT, UINT, UINT)>(pfn))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        return 0;
    // The position is widened with its sign: 0xFFFF arrives as 0xFFFFFFFF, so a handler that casts
    // it to int gets -1 and not 65535.
    case AfxSig_v_u_u_S:
        (pWnd->*As<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
            LOWORD(wParam), (UINT)(SHORT)HIWORD(wParam), reinterpret_cast<CScrollBar*>(WndOfL(lParam)));
        return 0;
    case AfxSig_v_W_p:
        (pWnd->*As<void (CWnd::*)(CWnd*, CPoint)>(pfn))(WndOf(wParam), CPoint(lParam));
        return 0;
    case AfxSig_b_W_u_u:
        return (pWnd->*As<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(WndOf(wParam), LOWORD(lParam), HIWORD(lParam));
    // The colour messages have consecutive numbers, so the difference is the control type:
    // WM_CTLCOLORMSGBOX (0x0132) gives 0 and WM_CTLCOLORSTATIC (0x0138) gives 6, matching the
    // CTLCOLOR_ constants.
    case AfxSig_h_D_W_u:
        return reinterpret_cast<LRESULT>((pWnd->*As<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
            CDC::FromHandle(reinterpret_cast<HDC>(wParam)), WndOfL(lParam), message - WM_CTLCOLORMSGBOX));
    // The handler returns nothing, but Win32 expects TRUE for a processed item message, so this
    // and the measure and delete cases supply it.
    case AfxSig_v_i_DRAW:
        (pWnd->*As<void (CWnd::*)(int, LPDRAWITEMSTRUCT)>(pfn))((int)wParam,
                                                                reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSig_v_i_MEASURE:
        (pWnd->*As<void (CWnd::*)(int, LPMEASUREITEMSTRUCT)>(pfn))((int)wParam,
                                                                   reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        return TRUE;
    // Unlike its neighbours this one passes the handler's own value on, because the value is the
    // sort order of the two items.
    case AfxSig_i_i_COMPARE:
        return (pWnd->*As<int (CWnd::*)(int, LPCOMPAREITEMSTRUCT)>(pfn))(
            (int)wParam, reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
    case AfxSig_v_i_DELETE:
        (pWnd->*As<void (CWnd::*)(int, LPDELETEITEMSTRUCT)>(pfn))((int)wParam,
                                                                  reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
        return TRUE;
    case AfxSig_v_HDROP:
        (pWnd->*As<void (CWnd::*)(HDROP)>(pfn))(reinterpret_cast<HDROP>(wParam));
        return 0;
    case AfxSig_v_u_l:
        (pWnd->*As<void (CWnd::*)(UINT, LPARAM)>(pfn))((UINT)wParam, lParam);
        return 0;
    case AfxSig_v_MINMAX:
        (pWnd->*As<void (CWnd::*)(MINMAXINFO*)>(pfn))(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case AfxSig_v_M_u_b:
        (pWnd->*As<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(afxui::MenuFromHandle(reinterpret_cast<HMENU>(wParam)),
                                                             LOWORD(lParam), HIWORD(lParam));
        return 0;
    case AfxSig_l_w_l:
        return (pWnd->*As<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
    // A new signature code needs a case of its own above: here no handler is called, and the
    // caller still counts the message as handled with result 0.
    default:
        return 0;
    }
}

// The number of a registered message is known only at run time, so its entry holds the address of
// the variable that stores it, and the variable is read on every search.
const AFX_MSGMAP_ENTRY* FindRegisteredEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT message)
{
    for (; lpEntry->nSig != AfxSig_end; lpEntry++) {
        // The marker has to be tested first: in other entries nSig is a small code, not an address
        // that can be followed.
        if (lpEntry->nMessage == AFX_REGISTERED_MESSAGE && *reinterpret_cast<const UINT*>(lpEntry->nSig) == message)
            return lpEntry;
    }
    return NULL;
}

// The control's own chance at a notification it sent (reflection).
BOOL ReflectToChild(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only a control with an object of its own can have an OnChildNotify override, so the lookup
    // makes no temporary object for the others.
    CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
    return pChild != NULL && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

} // namespace

namespace afxui {

// The pointer leads into the stack of the running AfxWndProc call, so it must not be kept after
// the handler returns.
const MSG* CurrentMessage()
{
    return t_current != nullptr ? &t_current->msg : nullptr;
}

HWND LockoutNotifyWindow()
{
    return t_lockout;
}

// One window per thread can be locked out: a new handle replaces the last, and null lifts the
// lock.
void SetLockoutNotifyWindow(HWND hWnd)
{
    t_lockout = hWnd;
}

} // namespace afxui

using namespace afxui;

LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    HWND__* record = Lookup(hWnd);
    CWnd* pWnd = record != nullptr ? record->pWnd : NULL;
    if (pWnd == NULL) {
        // A window with no object attached still has to behave, so it gets its class's procedure,
        // or the system default when the class has none.
        WNDPROC classProc = record != nullptr && record->wndClass != nullptr ? record->wndClass->proc : nullptr;
        return classProc != nullptr ? CallWindowProcA(classProc, hWnd, nMsg, wParam, lParam)
                                    : DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }
    // Pushed before the call and popped after the try block, so the chain is also restored when a
    // handler throws a CException. If a WM_CREATE handler causes a WM_SIZE, Default sees WM_SIZE
    // inside the inner call and WM_CREATE again after it.
    CurrentMessageFrame frame{MSG{hWnd, nMsg, wParam, lParam, 0, {}}, t_current};
    t_current = &frame;
    LRESULT result = 0;
    try {
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // A handler's failure is reported and the message counts as failed.
        result = nMsg == WM_CREATE ? -1 : 0;
        // A CUserException is thrown once the user has already been told, so reporting it would
        // show the failure twice.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        // MFC exceptions are caught by pointer, and the catcher has to release them.
        e->Delete();
    }
    t_current = frame.outer;
    // A WM_NCDESTROY handler that did not chain to CWnd's leaves the
    // object attached to a window that is going.
    if (nMsg == WM_NCDESTROY && Lookup(hWnd) != nullptr && hWnd->pWnd == pWnd) {
        // Comes before the handle is cleared, because EndModalLoop uses m_hWnd to find the thread
        // whose loop it must wake.
        pWnd->EndModalLoopAsWindowGoes();
        hWnd->pWnd = nullptr;
        pWnd->m_hWnd = NULL;
    }
    return result;
}

// An override sees a message here before the message maps do. The default runs only when OnWndMsg
// returns FALSE, so a handler that also wants the default behaviour has to call Default itself.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

// Returns TRUE when the message was taken, with its answer in *pResult; on FALSE *pResult is left
// untouched. pResult may be null.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        const NMHDR* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
        // Without a sending window there is no control to reflect to and no id to route by, so
        // such a notification goes to default processing.
        if (pNMHDR == NULL || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        // All the colour messages share the one ON_WM_CTLCOLOR entry and so look up one key. The
        // real message number still goes to DispatchWindowMessage, which derives the control type
        // from it.
        const UINT key = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC ? (UINT)AFX_WM_CTLCOLOR : message;
        const AFX_MSGMAP_ENTRY* lpEntry = NULL;
        // Goes from the most derived class towards the base and stops at the first match, so a
        // derived handler hides the base one unless it calls it.
        for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL && lpEntry == NULL; pMap = pMap->pfnGetBaseMap()) {
            // Numbers from 0xC000 up are those RegisterWindowMessage gives out, and their entries
            // need the search through a pointer.
            lpEntry = message >= 0xC000 ? FindRegisteredEntry(pMap->lpEntries, message)
                                        : AfxFindMessageEntry(pMap->lpEntries, key, 0, 0);
        }
        if (lpEntry == NULL)
            return FALSE;
        lResult = DispatchWindowMessage(this, lpEntry, message, wParam, lParam);
    }
    if (pResult != NULL)
        *pResult = lResult;
    return TRUE;
}

// m_pfnSuper is the procedure the window had before this object took it over, so a subclassed
// system control keeps its built-in behaviour.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != NULL)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Runs default processing on the message as it arrived. Changed arguments passed to a base
// handler, such as another point for OnMouseMove, therefore have no effect. Outside a message it
// does nothing and returns 0.
LRESULT CWnd::Default()
{
    const MSG* pMsg = CurrentMessage();
    if (pMsg == NULL)
        return 0;
    return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

const MSG* CWnd::GetCurrentMessage()
{
    // One copy per thread, overwritten by the next call on that thread; a caller that needs the
    // message for longer must copy it.
    static thread_local MSG current;
    const MSG* pMsg = CurrentMessage();
    current = pMsg != NULL ? *pMsg : MSG{};
    // Time and position are not recorded by AfxWndProc. They come from the last message taken from
    // the queue, so for a sent message they are older than the message itself.
    current.time = GetMessageTime();
    const DWORD pos = GetMessagePos();
    current.pt = POINT{(SHORT)LOWORD(pos), (SHORT)HIWORD(pos)};
    return &current;
}

// A null lParam marks a menu or accelerator command, anything else a control's notification. TRUE
// stops the message here, even where no handler ran.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl == NULL) {
        // A menu command or accelerator: not when its item is disabled.
        if (nID == 0)
            return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        // Runs the command's update handler, if there is one, against the test object. When it
        // disables the item, the command ends here as handled.
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL);
        if (!state.m_bEnabled)
            return TRUE;
        // For a menu or accelerator the high word only tells the two apart (0 or 1), so it is
        // replaced by the code command handlers are registered under.
        nCode = CN_COMMAND;
    } else {
        if (LockoutNotifyWindow() == m_hWnd)
            return TRUE;
        LRESULT result = 0;
        if (ReflectToChild(hWndCtrl, WM_COMMAND, wParam, lParam, &result))
            return TRUE;
        // Tested after reflection: a control with id 0 can still handle its own notification, but
        // it is not routed as a command.
        if (nID == 0)
            return FALSE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    // Asked of the sending window, not taken from wParam, and cut to 16 bits as in WM_COMMAND: an
    // id of -1 becomes 65535.
    const UINT nID = (UINT)(WORD)::GetDlgCtrlID(hWndCtrl);
    const int nCode = (int)pNMHDR->code;
    if (LockoutNotifyWindow() == m_hWnd)
        return TRUE;
    if (ReflectToChild(hWndCtrl, WM_NOTIFY, 0, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify{pResult, pNMHDR};
    // Code and message travel in one int so that the route can tell a notification from a command:
    // NM_CLICK (-2) with WM_NOTIFY (0x004E) becomes 0x004EFFFE.
    return OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, NULL);
}

// A control class overrides this to take its own notifications; TRUE keeps them from the parent's
// handlers.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers a queued message to its target and then to each window above it until one returns TRUE.
// hWndStop is itself asked before the walk ends; a null one lets the walk run to the top.
// GetParent also gives the owner of a popup, so without a stop window the walk can leave a dialog
// for its owner.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != NULL && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// Only keyboard and mouse messages can matter to dialog navigation; the rest are refused at once
// and take the normal route.
BOOL CWnd::PreTranslateInput(LPMSG lpMsg)
{
    if ((lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST) &&
        (lpMsg->message < WM_MOUSEFIRST || lpMsg->message > WM_MOUSELAST))
        return FALSE;
    return IsDialogMessage(lpMsg);
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return ::IsDialogMessageA(m_hWnd, lpMsg);
}

// --- Default handlers ------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }
// Default processing validates the update region. An override that neither calls this nor opens a
// paint DC keeps receiving WM_PAINT.
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT) { Default(); }
// The default for WM_CLOSE destroys the window, so an override that leaves this call out keeps it
// open.
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnPaletteChanged(CWnd*) { Default(); }
BOOL CWnd::OnQueryNewPalette() { return (BOOL)Default(); }

// The notifications that carry a control are its own to handle first.
void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    const MSG* pMsg = CurrentMessage();
    if (pScrollBar != NULL && pMsg != NULL &&
        ReflectToChild(AfxGetSafeHwnd(pScrollBar), pMsg->message, pMsg->wParam, pMsg->lParam, NULL))
        return;
    Default();
}

void CWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Works for both directions because OnHScroll reflects the recorded message, which is
    // WM_VSCROLL here.
    OnHScroll(nSBCode, nPos, pScrollBar);
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    const MSG* pMsg = CurrentMessage();
    LRESULT result = 0;
    // A control that takes the message chooses the brush through result; otherwise the default
    // brush is used.
    if (pWnd != NULL && pMsg != NULL &&
        ReflectToChild(AfxGetSafeHwnd(pWnd), pMsg->message, pMsg->wParam, pMsg->lParam, &result))
        return reinterpret_cast<HBRUSH>(result);
    return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const MSG* pMsg = CurrentMessage();
    // For a menu item hwndItem holds a menu handle, not a window, so it must not be looked up as a
    // control.
    if (lpDrawItemStruct != NULL && lpDrawItemStruct->CtlType != ODT_MENU && pMsg != NULL &&
        ReflectToChild(lpDrawItemStruct->hwndItem, pMsg->message, pMsg->wParam, pMsg->lParam, NULL))
        return;
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT)
{
    const MSG* pMsg = CurrentMessage();
    // WM_MEASUREITEM carries no window handle, so the control is found by its id; an id of 0 means
    // a menu item.
    if (nIDCtl != 0 && pMsg != NULL &&
        ReflectToChild(::GetDlgItem(m_hWnd, nIDCtl), pMsg->message, pMsg->wParam, pMsg->lParam, NULL))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCompareItemStruct)
{
    const MSG* pMsg = CurrentMessage();
    LRESULT result = 0;
    if (lpCompareItemStruct != NULL && pMsg != NULL &&
        ReflectToChild(lpCompareItemStruct->hwndItem, pMsg->message, pMsg->wParam, pMsg->lParam, &result))
        return (int)result;
    return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDeleteItemStruct)
{
    const MSG* pMsg = CurrentMessage();
    if (lpDeleteItemStruct != NULL && pMsg != NULL &&
        ReflectToChild(lpDeleteItemStruct->hwndItem, pMsg->message, pMsg->wParam, pMsg->lParam, NULL))
        return;
    Default();
}

// Order matters throughout: the modal loop is ended while the handle is still attached, default
// processing runs before the object lets go of the window, and PostNcDestroy comes last because an
// override may delete the object.
void CWnd::OnNcDestroy()
{
    EndModalLoopAsWindowGoes();
    // The main window going ends the thread's message loop.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            ::PostQuitMessage(0);
            // Cleared so that the thread does not keep a pointer to an object that may be deleted
            // below.
            pThread->m_pMainWnd = NULL;
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }
    // Kept for the steps after Default, where the record is looked up again in case default
    // processing removed it.
    HWND hWnd = m_hWnd;
    Default();
    // Puts the former procedure back only while AfxWndProc is still the installed one; a procedure
    // set on top of it later is left alone.
    if (Lookup(hWnd) != nullptr && hWnd->proc == &AfxWndProc && m_pfnSuper != NULL)
        hWnd->proc = m_pfnSuper;
    Detach();
    PostNcDestroy();
}
