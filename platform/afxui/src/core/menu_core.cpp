// Menus: items with flags, ids, texts and popups; loading MENU templates;
// tracking a popup with the display's menu.
#include "display.h"
#include "menu_bar.h"
#include "window_record.h"

#include "afx/resdata.h"
#include "afxui/winmenu.h"
#include "afxui/winqueue.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// Only one of id and popup is in use, chosen by MF_POPUP in flags; MakeItem leaves the other at
// its default.
struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
    HMENU popup = nullptr;
};

// The handle is this object's own address, and it counts as a menu only while it is in LiveMenus.
// An item's position is its index in items, so an insertion or removal shifts the ones after it
// and makes pointers from FindItem invalid.
struct HMENU__ {
    bool popup = false;
    std::vector<MenuItem> items;
};

namespace {

std::unordered_set<HMENU>& LiveMenus()
{
    // Allocated once and not freed, so menus can still be looked up while static objects are being
    // destroyed at exit.
    static auto* live = new std::unordered_set<HMENU>;
    return *live;
}

HMENU__* LookupMenu(HMENU hMenu)
{
    // The set is searched by pointer value alone, so a handle that was destroyed is turned away
    // without being read.
    return hMenu != nullptr && LiveMenus().count(hMenu) != 0 ? hMenu : nullptr;
}

HMENU NewMenu(bool popup)
{
    HMENU hMenu = new HMENU__;
    hMenu->popup = popup;
    LiveMenus().insert(hMenu);
    return hMenu;
}

// The item by position, or by command id searched through the popups too.
MenuItem* FindItem(HMENU hMenu, UINT uPosition, UINT uFlags, HMENU* pOwner = nullptr)
{
    HMENU__* menu = LookupMenu(hMenu);
    if (menu == nullptr)
        return nullptr;
    // MF_BYCOMMAND is 0, so a missing MF_BYPOSITION bit means a search by id. A negative position
    // arrives here as a huge unsigned number and fails the range check.
    if (uFlags & MF_BYPOSITION) {
        if (uPosition >= menu->items.size())
            return nullptr;
        if (pOwner != nullptr)
            *pOwner = hMenu;
        return &menu->items[uPosition];
    }
    // The search goes depth first in item order and the first match wins. The owner reported is
    // the menu that directly holds the item, which callers need to work out its index.
    for (MenuItem& item : menu->items) {
        // Separators are left out because their id is normally 0 and would answer a search for
        // command 0.
        if (!(item.flags & MF_POPUP) && item.id == uPosition && !(item.flags & MF_SEPARATOR)) {
            if (pOwner != nullptr)
                *pOwner = hMenu;
            return &item;
        }
        if (item.flags & MF_POPUP) {
            // A popup that has been destroyed fails LookupMenu inside the call and is passed over
            // as if it were empty.
            if (MenuItem* found = FindItem(item.popup, uPosition, uFlags, pOwner))
                return found;
        }
    }
    return nullptr;
}

MenuItem MakeItem(UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    MenuItem item;
    // These bits say how to find or change an item and are no part of its state. Callers hand the
    // same flags to FindItem and to this function, so they are taken off here.
    item.flags = uFlags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
    if (uFlags & MF_POPUP)
        item.popup = reinterpret_cast<HMENU>(uIDNewItem);
    else
        item.id = uIDNewItem;
    // For bitmap and owner-drawn items the last argument is not a string, so it must not be read
    // as text.
    if (!(uFlags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && lpNewItem != nullptr)
        item.text = lpNewItem;
    return item;
}

// Reads a MENU template: items of flags, an id (not for popups) and a
// UTF-16 text; MF_END closes a level.
const BYTE* ReadItems(const BYTE* p, HMENU hMenu)
{
    for (;;) {
        // Words are put together from single bytes, low byte first, so the template needs no
        // alignment: bytes 10 00 (hex) give 0x0010, which is MF_POPUP.
        const WORD flags = (WORD)(p[0] | p[1] << 8);
        p += 2;
        WORD id = 0;
        if (!(flags & MF_POPUP)) {
            id = (WORD)(p[0] | p[1] << 8);
            p += 2;
        }
        std::u16string text;
        for (WORD unit = (WORD)(p[0] | p[1] << 8); unit != 0; unit = (WORD)(p[0] | p[1] << 8)) {
            text.push_back((char16_t)unit);
            p += 2;
        }
        // Steps over the terminating zero, which the loop has read but not passed.
        p += 2;
        const std::string ansi = afxui::ToAnsi(QString::fromUtf16(text.data(), (qsizetype)text.size()));
        // MF_END describes the template's layout, not the item, so it is kept out of the stored
        // flags.
        const UINT itemFlags = flags & ~(UINT)MF_END;
        if (flags & MF_POPUP) {
            HMENU popup = CreatePopupMenu();
            // The nested call returns the address just after the last item of its level, which is
            // where this level goes on.
            p = ReadItems(p, popup);
            AppendMenuA(hMenu, itemFlags, reinterpret_cast<UINT_PTR>(popup), ansi.c_str());
        } else if (id == 0 && ansi.empty() && (itemFlags & ~(UINT)MF_GRAYED) == 0) {
            // A template has no separator flag of its own: an item with id 0, no text and no flags
            // other than grayed stands for one.
            AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(hMenu, itemFlags, id, ansi.c_str());
        }
        // Tested after the item is added, because the flag sits on the last item of a level. It is
        // the only way out of the loop, so each level of the template must have one.
        if (flags & MF_END)
            return p;
    }
}

} // namespace

// The display's menu for a popup; chosen actions carry the command id.
void afxui::FillQMenu(QMenu* menu, HMENU hMenu)
{
    HMENU__* source = LookupMenu(hMenu);
    if (source == nullptr)
        return;
    for (const MenuItem& item : source->items) {
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
            continue;
        }
        const QString text = afxui::FromAnsi(item.text.c_str()).replace('\t', "\t");
        if (item.flags & MF_POPUP) {
            QMenu* sub = menu->addMenu(text);
            sub->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
            // Nested popups are copied in full at once, so they show the states they had when the
            // outer menu was filled.
            FillQMenu(sub, item.popup);
            continue;
        }
        QAction* action = menu->addAction(text);
        action->setData(QVariant::fromValue<qulonglong>(item.id));
        action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
        // Only checked items become checkable. A click may toggle the QAction, but the stored
        // MF_CHECKED bit changes only through the menu functions.
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU hMenu)
{
    HMENU__* menu = LookupMenu(hMenu);
    if (menu == nullptr)
        return FALSE;
    // A menu owns the popups attached to it, so they go first, each with its own nested popups.
    // One that was already destroyed just returns FALSE.
    for (MenuItem& item : menu->items) {
        if (item.flags & MF_POPUP)
            DestroyMenu(item.popup);
    }
    // Taken out of the set before the delete, so that the handle is refused from then on.
    LiveMenus().erase(hMenu);
    delete hMenu;
    return TRUE;
}

BOOL IsMenu(HMENU hMenu)
{
    return LookupMenu(hMenu) != nullptr;
}

HMENU LoadMenuIndirectA(const void* lpMenuTemplate)
{
    if (lpMenuTemplate == nullptr)
        return nullptr;
    const BYTE* p = static_cast<const BYTE*>(lpMenuTemplate);
    const WORD version = (WORD)(p[0] | p[1] << 8);
    const WORD offset = (WORD)(p[2] | p[3] << 8);
    if (version != 0)
        return nullptr; // only the MENU form
    HMENU hMenu = CreateMenu();
    // The items start after the two header words plus the offset: with offset 0 at byte 4, with
    // offset 4 at byte 8.
    ReadItems(p + 4 + offset, hMenu);
    return hMenu;
}

HMENU LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName)
{
    HRSRC resource = FindResourceA(hInstance, lpMenuName, RT_MENU);
    if (resource == nullptr)
        return nullptr;
    // LoadMenuIndirectA turns away a null template, so a resource that cannot be loaded also gives
    // a null menu.
    return LoadMenuIndirectA(LockResource(LoadResource(hInstance, resource)));
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    HMENU__* menu = LookupMenu(hMenu);
    if (menu == nullptr)
        return FALSE;
    // An appended popup now belongs to this menu and is destroyed with it, unless RemoveMenu takes
    // it out first.
    menu->items.push_back(MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

BOOL InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    // Starts as the outer menu, which is where the item goes if nothing is found. An id found
    // inside a popup changes it to that popup, and the new item lands there.
    HMENU owner = hMenu;
    MenuItem* before = FindItem(hMenu, uPosition, uFlags, &owner);
    HMENU__* menu = LookupMenu(owner);
    if (menu == nullptr)
        return FALSE;
    // A position past the end, or an id that is not there, appends.
    const size_t index = before != nullptr ? (size_t)(before - menu->items.data()) : menu->items.size();
    // The new item takes the place of the one found: inserting at position 1 of three items moves
    // the old items 1 and 2 to 2 and 3.
    menu->items.insert(menu->items.begin() + (long)index, MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

BOOL ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    MenuItem* item = FindItem(hMnu, uPosition, uFlags);
    if (item == nullptr)
        return FALSE;
    *item = MakeItem(uFlags, uIDNewItem, lpNewItem);
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    HMENU owner = hMenu;
    MenuItem* item = FindItem(hMenu, uPosition, uFlags, &owner);
    HMENU__* menu = LookupMenu(owner);
    if (item == nullptr || menu == nullptr)
        return FALSE;
    // Only the entry goes. A popup it held stays alive and is the caller's to destroy or attach
    // elsewhere.
    menu->items.erase(menu->items.begin() + (item - menu->items.data()));
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    MenuItem* item = FindItem(hMenu, uPosition, uFlags);
    if (item == nullptr)
        return FALSE;
    // Read before RemoveMenu, since the erase leaves item pointing at another entry or past the
    // end.
    const HMENU popup = (item->flags & MF_POPUP) ? item->popup : nullptr;
    RemoveMenu(hMenu, uPosition, uFlags);
    if (popup != nullptr)
        DestroyMenu(popup);
    return TRUE;
}

DWORD EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    MenuItem* item = FindItem(hMenu, uIDEnableItem, uEnable);
    if (item == nullptr)
        return (DWORD)-1;
    // uEnable gives both the search mode and the new state. Enabling a grayed item (flag 1) with
    // MF_ENABLED (0) returns 1 and clears the bit; an item not found returns -1.
    const DWORD previous = item->flags & (MF_GRAYED | MF_DISABLED);
    item->flags = (item->flags & ~(UINT)(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    MenuItem* item = FindItem(hMenu, uIDCheckItem, uCheck);
    if (item == nullptr)
        return (DWORD)-1;
    const DWORD previous = item->flags & MF_CHECKED;
    item->flags = (item->flags & ~(UINT)MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags)
{
    // Both ends are included: first 10, last 12 and check 11 clears 10 and 12 and checks 11. Ids
    // that are not in the menu are skipped, as the result of CheckMenuItem is not looked at.
    for (UINT position = first; position <= last; position++)
        CheckMenuItem(hmenu, position, (flags & MF_BYPOSITION) | (position == check ? MF_CHECKED : MF_UNCHECKED));
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu)
{
    HMENU__* menu = LookupMenu(hMenu);
    return menu != nullptr ? (int)menu->items.size() : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    MenuItem* item = FindItem(hMenu, (UINT)nPos, MF_BYPOSITION);
    if (item == nullptr || (item->flags & MF_POPUP))
        return (UINT)-1;
    // A separator gives 0 and a popup or bad position gives -1, so callers can tell them from a
    // command.
    return (item->flags & MF_SEPARATOR) ? 0 : (UINT)item->id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    MenuItem* item = FindItem(hMenu, uId, uFlags);
    if (item == nullptr)
        return (UINT)-1;
    // A popup's item count goes above the low byte: three items and only MF_POPUP (0x10) set give
    // 0x0310.
    if (item->flags & MF_POPUP)
        return (UINT)(GetMenuItemCount(item->popup) << 8) | (item->flags & 0xFF);
    return item->flags;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags)
{
    MenuItem* item = FindItem(hMenu, uIDItem, flags);
    if (item == nullptr)
        return 0;
    // A null buffer asks only for the length, without the terminating zero.
    if (lpString == nullptr)
        return (int)item->text.size();
    return afxui::CopyText(item->text, lpString, cchMax);
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    MenuItem* item = FindItem(hMenu, (UINT)nPos, MF_BYPOSITION);
    return item != nullptr && (item->flags & MF_POPUP) ? item->popup : nullptr;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    HWND__* record = afxui::Lookup(hWnd);
    if (record == nullptr || (record->style & WS_CHILD))
        return FALSE;
    // Stored before ShowMenuBar, which reads the menu back through GetMenu. The menu held before
    // is not destroyed and stays with the caller.
    record->menu = hMenu;
    afxui::ShowMenuBar(hWnd);
    return TRUE;
}

HMENU GetMenu(HWND hWnd)
{
    HWND__* record = afxui::Lookup(hWnd);
    return record != nullptr ? record->menu : nullptr;
}

BOOL DrawMenuBar(HWND hWnd)
{
    if (!IsWindow(hWnd))
        return FALSE;
    // Needed after a change to the top-level items: they are copied when the bar is built, while
    // popup contents are read at each opening.
    afxui::ShowMenuBar(hWnd);
    return TRUE;
}

HMENU GetSystemMenu(HWND, BOOL)
{
    return nullptr;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    if (LookupMenu(hMenu) == nullptr)
        return FALSE;
    afxui::EnsureDisplay();
    // The owner may update the items first, as for any popup.
    if (IsWindow(hWnd) && !(uFlags & TPM_NONOTIFY))
        SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    QMenu menu(afxui::WidgetOf(hWnd));
    afxui::FillQMenu(&menu, hMenu);
    // Blocks in an event loop of its own until the menu closes. Handlers run meanwhile and may
    // destroy the owner, hence the second IsWindow check below.
    QAction* chosen = menu.exec(QPoint(x, y));
    const UINT command = chosen != nullptr ? (UINT)chosen->data().toULongLong() : 0;
    // The caller asked for the id itself, so no WM_COMMAND goes out; 0 means that nothing was
    // chosen.
    if (uFlags & TPM_RETURNCMD)
        return (BOOL)command;
    // Posted, not sent, so the command runs only after this call has returned and the owner takes
    // its next message.
    if (command != 0 && IsWindow(hWnd))
        PostMessageA(hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return TRUE;
}
