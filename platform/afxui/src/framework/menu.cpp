// CMenu over the menu calls.
#include "framework_state.h"
#include "temp_wrappers.h"

#include "afx/resdata.h"
#include "afx/resources.h"
#include "afxui/menu.h"
#include "afxui/wnd.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace afxui {

CMenu* MenuFromHandle(HMENU hMenu)
{
    return CMenu::FromHandle(hMenu);
}

} // namespace afxui

CMenu::CMenu() : m_hMenu(NULL) {}

// The object owns what it holds: a menu that must outlive it has to be taken out with Detach
// first.
CMenu::~CMenu()
{
    DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const
{
    // A compiler may take this to be non-null and drop a plain test of it; reading the pointer
    // back from a volatile local keeps the test, and a null pointer gives NULL.
    const CMenu* volatile self = this;
    return self == NULL ? NULL : self->m_hMenu;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (hMenu == NULL)
        return NULL;
    // Menu wrappers live as long as the process; a handle is rarely reused.
    return static_cast<CMenu*>(afxui::TempWrapper(hMenu, [hMenu]() -> CObject* {
        // Nothing marks the handle as merely wrapped: deleting this object would destroy the menu,
        // so callers must not delete what FromHandle returns.
        auto* pMenu = new CMenu;
        pMenu->m_hMenu = hMenu;
        return pMenu;
    }));
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // One handle at a time, and never NULL: a failed create or load call passes its NULL in here
    // and so comes back as FALSE.
    if (hMenu == NULL || m_hMenu != NULL)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = NULL;
    return hMenu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    return Attach(::LoadMenuA(AfxFindResourceHandle(lpszResourceName, RT_MENU), lpszResourceName));
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEA(nIDResource)); }
BOOL CMenu::LoadMenuIndirect(const void* lpMenuTemplate) { return Attach(::LoadMenuIndirectA(lpMenuTemplate)); }

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == NULL)
        return FALSE;
    // Needs the handle, so it runs before Detach clears the member. With m_hMenu NULL after that,
    // a second call or the destructor returns at the test above.
    afxui::ForgetTempWrapper(m_hMenu);
    return ::DestroyMenu(Detach());
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) { return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem); }
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) { return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) { return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) { return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) { return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags); }
UINT CMenu::GetMenuItemCount() const { return (UINT)::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const { return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags); }

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // Without a buffer the call returns the text's length, terminator not counted; the second call
    // is given one more for it. "Open" gives 4, then 5.
    const int length = ::GetMenuStringA(m_hMenu, nIDItem, NULL, 0, nFlags);
    ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBufferSetLength(length), length + 1, nFlags);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

CMenu* CMenu::GetSubMenu(int nPos) const { return CMenu::FromHandle(::GetSubMenu(m_hMenu, nPos)); }

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    // With TPM_RETURNCMD in nFlags the result is the chosen command's id, or 0 for none, not a
    // success flag.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxGetSafeHwnd(pWnd), lpRect);
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    // pMenu keeps its handle too, so a local CMenu needs Detach after this, or its destructor
    // destroys the menu the window shows. A null pMenu takes the menu off.
    return ::SetMenu(m_hWnd, pMenu != NULL ? pMenu->m_hMenu : NULL);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}
