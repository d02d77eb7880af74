// The paste entries of the editor's main menu: one item per hit shown,
// found by the command of the popup's first item.
#include "document/k63substdoc.h"

#include "afx/winthread.h"
#include "afxui/menu.h"
#include "afxui/wnd.h"
#include "document_ids.h"

namespace {

// The popup of bar whose first item has id, searched from the last.
CMenu* FindPopup(CMenu* bar, UINT id)
{
    // Callers pass on an unchecked result: a missing main window or menu arrives here as NULL, and
    // so does a tools popup that was not found.
    if (bar == NULL)
        return NULL;
    for (int i = static_cast<int>(bar->GetMenuItemCount()) - 1; i >= 0; --i) {
        CMenu* popup = bar->GetSubMenu(i);
        // A plain item has no submenu and an empty popup has no first id, so both are passed over.
        if (popup != NULL && popup->GetMenuItemCount() > 0 && popup->GetMenuItemID(0) == id)
            return popup;
    }
    return NULL;
}

bool LastIsSeparator(CMenu& popup)
{
    const UINT count = popup.GetMenuItemCount();
    return count > 0 && (popup.GetMenuState(count - 1, MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

void DeleteIds(CMenu& popup, UINT first, UINT last)
{
    for (UINT id = first; id <= last; ++id) {
        // Repeated until the call fails, so an id that occurs twice is removed entirely.
        while (popup.DeleteMenu(id, MF_BYCOMMAND)) {
        }
    }
}

void AddNumberedItems(CMenu& popup, int n, UINT textId)
{
    // The numbered items must be deleted by now, because the separator is recognised only as the
    // popup's last item.
    if (n == 0) {
        if (LastIsSeparator(popup))
            popup.DeleteMenu(popup.GetMenuItemCount() - 1, MF_BYPOSITION);
        return;
    }
    if (!LastIsSeparator(popup))
        popup.AppendMenu(MF_SEPARATOR);
    for (int i = 1; i <= n && i <= 10; ++i) {
        CString text;
        // Hit 3 gives "", 3, 3 and hit 10 gives "1", 0, 0, so the tenth reads 1&0 with the key 0.
        text.Format(textId, i == 10 ? "1" : "", i % 10, i % 10);
        popup.AppendMenu(MF_STRING, ID_PASTE_OPTION_BASE + i, text);
    }
}

} // namespace

CMenu* CK63SubstDoc::GetMainMenu()
{
    CWnd* main = AfxGetMainWnd();
    if (main == NULL || main->GetSafeHwnd() == NULL)
        return NULL;
    return CMenu::FromHandle(::GetMenu(main->GetSafeHwnd()));
}

void CK63SubstDoc::SetPasteOptionMenu(int n)
{
    CMenu* popup = FindPopup(GetMainMenu(), ID_NEW_TM);
    if (popup == NULL)
        return;
    DeleteIds(*popup, ID_PASTE_OPTION_BASE + 1, ID_PASTE_OPTION_LAST);
    AddNumberedItems(*popup, n, IDS_PASTE_OPTION);
}

void CK63SubstDoc::SetGlosPasteOptionMenu(int n)
{
    CMenu* popup = FindPopup(GetMainMenu(), ID_OPEN_GLOS);
    if (popup == NULL)
        return;
    DeleteIds(*popup, ID_PASTE_OPTION_BASE + 1, ID_PASTE_OPTION_LAST);
    // Has to go before AddNumberedItems: left in place, this entry would be the last item and hide
    // the separator.
    DeleteIds(*popup, ID_GLOS_PASTE_NUMBER, ID_GLOS_PASTE_NUMBER);
    AddNumberedItems(*popup, n, IDS_GLOS_PASTE_OPTION);
    if (n > 10) {
        CString text;
        text.LoadString(IDS_GLOS_PASTE_NUMBER);
        popup->AppendMenu(MF_STRING, ID_GLOS_PASTE_NUMBER, text);
    }
}

void CK63SubstDoc::EnableMTOptionMenu(int b)
{
    CMenu* tools = FindPopup(GetMainMenu(), ID_TOOLS_MENU_FIRST);
    CMenu* mt = FindPopup(tools, ID_MT_MENU_FIRST);
    if (mt == NULL)
        return;
    // Deleting first keeps repeated calls with b set from stacking up the same item.
    DeleteIds(*mt, ID_PASTE_OPTION_BASE + 1, ID_PASTE_OPTION_BASE + 1);
    if (b) {
        CString text;
        text.LoadString(IDS_MT_PASTE_TRANSLATION);
        mt->AppendMenu(MF_STRING, ID_PASTE_OPTION_BASE + 1, text);
    }
}
