// CWnd objects and their windows: the maps both ways, attaching,
// subclassing, creating and destroying.
#include "window_class.h"
#include "window_hooks.h"
#include "window_record.h"

#include "afx/resources.h"
#include "afx/winthread.h"
#include "afxui/commctrls.h"
#include "afxui/controls.h"
#include "afxui/wnd.h"

#include <cstdio>
#include <strings.h>
#include <set>
#include <string>

// Links CWnd objects and window records in both directions. A record names its permanent object in
// pWnd and owns a temporary one in tempWnd, while the object holds the handle and, once hooked,
// the procedure that AfxWndProc replaced. CreateEx leaves itself in a thread-local slot, and
// NotifyWindowCreated takes it from there to bind the object while the window is still being made.
// When a window goes, NotifyWindowDestroyed clears the handles, so no linked object keeps a dead
// one.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {

// The object CreateEx (or a dialog) is making a window for on this thread.
thread_local CWnd* t_pWndInit = nullptr;

} // namespace

// The parts of CWnd that the layer's own sources reach.
struct CWndInternals {
    static void Hook(CWnd* pWnd, HWND hWnd)
    {
        pWnd->Attach(hWnd);
        // The old procedure has to be saved before the next line overwrites it.
        pWnd->m_pfnSuper = hWnd->proc;
        hWnd->proc = &AfxWndProc;
    }
    static void LetGo(CWnd* pWnd)
    {
        pWnd->m_hWnd = NULL;
        pWnd->m_pfnSuper = NULL;
    }
};

namespace afxui {

void NotifyWindowCreated(HWND hWnd)
{
    CWnd* pWnd = t_pWndInit;
    if (pWnd == nullptr)
        return;
    // Emptied before hooking, so that a further window created during this one's creation is not
    // bound to the same object.
    t_pWndInit = nullptr;
    CWndInternals::Hook(pWnd, hWnd);
}

void NotifyWindowDestroyed(HWND hWnd)
{
    // The temporary object stays in the record's hands; only its handle is cleared.
    if (hWnd->tempWnd)
        CWndInternals::LetGo(hWnd->tempWnd.get());
    // An object whose window went without its WM_NCDESTROY handling.
    if (hWnd->pWnd != nullptr && hWnd->pWnd->m_hWnd == hWnd)
        CWndInternals::LetGo(hWnd->pWnd);
    hWnd->pWnd = nullptr;
}

} // namespace afxui

using namespace afxui;

HWND AfxGetSafeHwnd(const CWnd* pWnd)
{
    return pWnd != NULL ? pWnd->m_hWnd : NULL;
}

void AfxHookWindowCreate(CWnd* pWnd)
{
    t_pWndInit = pWnd;
}

// TRUE means that a window took the object. FALSE means that it was still waiting, and clearing it
// keeps the thread's next window from taking it by mistake.
BOOL AfxUnhookWindowCreate()
{
    const bool hooked = t_pWndInit != nullptr;
    t_pWndInit = nullptr;
    return hooked ? FALSE : TRUE;
}

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_hWndOwner(NULL), m_nFlags(0), m_nModalResult(0) {}

CWnd::~CWnd()
{
    // Only the permanent object takes its window along. A temporary object fails the last test, so
    // its deletion leaves the window alone. The derived parts are already gone here, so overrides
    // in derived classes no longer run; a class that needs them must destroy its window earlier.
    if (m_hWnd != NULL && Lookup(m_hWnd) != nullptr && m_hWnd->pWnd == this)
        DestroyWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    return record != nullptr ? record->pWnd : NULL;
}

namespace {

// A control's stand-in object is of the control's own class, so callers may
// use it as the control it is (a combo box from GetDlgItem, say).
std::unique_ptr<CWnd> TemporaryObjectFor(const HWND__* record)
{
    const std::string name = record->wndClass != nullptr ? record->wndClass->name : std::string();
    auto is = [&name](const char* className) { return strcasecmp(name.c_str(), className) == 0; };
    if (is("ComboBox"))
        return std::make_unique<CComboBox>();
    if (is("ListBox"))
        return std::make_unique<CListBox>();
    if (is("Edit"))
        return std::make_unique<CEdit>();
    if (is("Button"))
        return std::make_unique<CButton>();
    if (is("Static"))
        return std::make_unique<CStatic>();
    if (is("ScrollBar"))
        return std::make_unique<CScrollBar>();
    if (is("msctls_progress32"))
        return std::make_unique<CProgressCtrl>();
    if (is("msctls_updown32"))
        return std::make_unique<CSpinButtonCtrl>();
    if (is(WC_TREEVIEW))
        return std::make_unique<CTreeCtrl>();
    if (is(WC_LISTVIEW))
        return std::make_unique<CListCtrl>();
    if (is(WC_TABCONTROL))
        return std::make_unique<CTabCtrl>();
    if (is(TOOLTIPS_CLASS))
        return std::make_unique<CToolTipCtrl>();
    return std::make_unique<CWnd>();
}

} // namespace

// The permanent object wins. Otherwise one temporary object is made and kept in the record, so
// later calls give the same pointer. It belongs to the record, and callers must not delete it or
// keep it beyond the window's life.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr)
        return NULL;
    if (record->pWnd != nullptr)
        return record->pWnd;
    if (!record->tempWnd) {
        record->tempWnd = TemporaryObjectFor(record);
        // Set directly and not through Attach, which would make this the permanent object.
        record->tempWnd->m_hWnd = hWnd;
    }
    return record->tempWnd.get();
}

// Links the two but leaves the window's procedure alone; SubclassWindow is what routes the
// messages. An object that already has a window is refused.
BOOL CWnd::Attach(HWND hWndNew)
{
    HWND__* record = Lookup(hWndNew);
    if (record == nullptr || m_hWnd != NULL)
        return FALSE;
    m_hWnd = hWndNew;
    record->pWnd = this;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (HWND__* record = Lookup(hWnd)) {
        // A temporary object must not cut the link to the permanent one.
        if (record->pWnd == this)
            record->pWnd = nullptr;
    }
    m_hWnd = NULL;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Runs with the handle already set but before messages are routed to the object.
    PreSubclassWindow();
    m_pfnSuper = hWnd->proc;
    hWnd->proc = &AfxWndProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND hWndControl = ::GetDlgItem(AfxGetSafeHwnd(pParent), (int)nID);
    return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow()
{
    // The procedure goes back first, because Detach clears the handle needed to find the record.
    if (HWND__* record = Lookup(m_hWnd)) {
        if (m_pfnSuper != NULL)
            record->proc = m_pfnSuper;
    }
    m_pfnSuper = NULL;
    return Detach();
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL)
        cs.lpszClass = "AfxWnd";
    return TRUE;
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // Only child windows come this way.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    reinterpret_cast<HMENU>((UINT_PTR)nID), static_cast<LPVOID>(pContext));
}

// For a child window the menu argument carries the control's ID, hence the cast of nID.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxGetSafeHwnd(pParentWnd),
                    reinterpret_cast<HMENU>((UINT_PTR)nID), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // The structure's order puts height before width and y before x, the reverse of the
    // parameters.
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                    (LONG)dwStyle, lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // An object that deletes itself in PostNcDestroy, as CView does, is gone after this call,
        // so no member may be touched and the caller must drop its pointer.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                  cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    // Returns without reading a member, since the object may have deleted itself while creation
    // failed.
    if (hWnd == NULL)
        return FALSE;
    return m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    HWND hWnd = m_hWnd;
    // The window's own object (and its temporary one) is let go as the
    // window goes, and may delete itself then (PostNcDestroy): only an
    // object the window does not name is still ours to look at afterwards.
    HWND__* record = Lookup(hWnd);
    // Worked out beforehand, as both the record and the object may be gone after the call below.
    const bool bNamed = record != nullptr && (record->pWnd == this || record->tempWnd.get() == this);
    const BOOL result = ::DestroyWindow(hWnd);
    if (!bNamed && m_hWnd == hWnd && Lookup(hWnd) == nullptr)
        m_hWnd = NULL;
    return result;
}

void CWnd::PostNcDestroy() {}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    // Keeps the names for the life of the program. A set's elements do not move, so the pointers
    // returned stay good as more names are added.
    static std::set<std::string> names;
    char name[96];
    std::snprintf(name, sizeof name, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // The name is built from the arguments, so equal arguments find the same entry and the class
    // is registered only once.
    auto inserted = names.insert(name);
    if (inserted.second) {
        WNDCLASSA wndClass{};
        wndClass.style = nClassStyle;
        wndClass.lpfnWndProc = &DefWindowProcA;
        wndClass.hInstance = NULL;
        wndClass.hCursor = hCursor;
        wndClass.hbrBackground = hbrBackground;
        wndClass.hIcon = hIcon;
        wndClass.lpszClassName = inserted.first->c_str();
        RegisterClassA(&wndClass);
    }
    return inserted.first->c_str();
}
