// Accelerator tables: loaded from ACCELERATORS resources (entries of
// flags, key, command and padding; 0x80 marks the last) or made by hand;
// key messages that match an entry become WM_COMMAND.
#include "window_record.h"

#include "afx/resdata.h"
#include "afxui/winmenu.h"
#include "afxui/winqueue.h"

#include <unordered_set>
#include <vector>

struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {

std::unordered_set<HACCEL>& LiveTables()
{
    static auto* live = new std::unordered_set<HACCEL>;
    return *live;
}

HACCEL__* LookupTable(HACCEL hAccel)
{
    return hAccel != nullptr && LiveTables().count(hAccel) != 0 ? hAccel : nullptr;
}

bool Matches(const ACCEL& entry, const MSG& msg)
{
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0 || msg.message == WM_SYSKEYDOWN;
    if (entry.fVirt & FVIRTKEY) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
            return false;
        return entry.key == msg.wParam && shift == ((entry.fVirt & FSHIFT) != 0) &&
               control == ((entry.fVirt & FCONTROL) != 0) && alt == ((entry.fVirt & FALT) != 0);
    }
    // Character entries match the characters typed (Alt only with FALT).
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)
        return false;
    return entry.key == msg.wParam && alt == ((entry.fVirt & FALT) != 0);
}

// The popups from the menu bar down to the one holding the command's item
// (the first item of that id, as GetMenuState finds it), each with its
// place in the menu above it; false when no item has the id.
struct PopupStep {
    HMENU popup;
    int index;
};

bool FindCommand(HMENU hMenu, UINT command, std::vector<PopupStep>& path)
{
    const int count = GetMenuItemCount(hMenu);
    for (int i = 0; i < count; i++) {
        HMENU hPopup = GetSubMenu(hMenu, i);
        if (hPopup == nullptr) {
            if (GetMenuItemID(hMenu, i) == command)
                return true;
            continue;
        }
        path.push_back(PopupStep{hPopup, i});
        if (FindCommand(hPopup, command, path))
            return true;
        path.pop_back();
    }
    return false;
}

// The command's menu item, its state asked anew as if its menu opened: the
// window's update handlers set it (the state from the menu's last opening
// may be stale). (UINT)-1 when the window's menu has no such item.
UINT FreshMenuState(HWND hWnd, UINT command)
{
    HMENU hMenu = GetMenu(hWnd);
    std::vector<PopupStep> path;
    if (hMenu == nullptr || !FindCommand(hMenu, command, path))
        return (UINT)-1;
    SendMessageA(hWnd, WM_INITMENU, reinterpret_cast<WPARAM>(hMenu), 0);
    for (const PopupStep& step : path) {
        if (!IsWindow(hWnd))
            return (UINT)-1;
        SendMessageA(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(step.popup), MAKELPARAM(step.index, FALSE));
    }
    return IsWindow(hWnd) ? GetMenuState(GetMenu(hWnd), command, MF_BYCOMMAND) : (UINT)-1;
}

} // namespace

HACCEL CreateAcceleratorTableA(LPACCEL paccel, int cAccel)
{
    if (paccel == nullptr || cAccel <= 0)
        return nullptr;
    HACCEL table = new HACCEL__;
    table->entries.assign(paccel, paccel + cAccel);
    LiveTables().insert(table);
    return table;
}

HACCEL LoadAcceleratorsA(HINSTANCE hInstance, LPCSTR lpTableName)
{
    HRSRC resource = FindResourceA(hInstance, lpTableName, RT_ACCELERATOR);
    if (resource == nullptr)
        return nullptr;
    const BYTE* p = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, resource)));
    const DWORD size = SizeofResource(hInstance, resource);
    std::vector<ACCEL> entries;
    for (DWORD offset = 0; offset + 8 <= size; offset += 8) {
        const WORD flags = (WORD)(p[offset] | p[offset + 1] << 8);
        const WORD key = (WORD)(p[offset + 2] | p[offset + 3] << 8);
        const WORD command = (WORD)(p[offset + 4] | p[offset + 5] << 8);
        entries.push_back(ACCEL{(BYTE)(flags & 0x7F), key, command});
        if (flags & 0x80)
            break;
    }
    return CreateAcceleratorTableA(entries.data(), (int)entries.size());
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    if (LookupTable(hAccel) == nullptr)
        return FALSE;
    LiveTables().erase(hAccel);
    delete hAccel;
    return TRUE;
}

int CopyAcceleratorTableA(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries)
{
    HACCEL__* table = LookupTable(hAccelSrc);
    if (table == nullptr)
        return 0;
    if (lpAccelDst == nullptr)
        return (int)table->entries.size();
    int n = 0;
    for (; n < cAccelEntries && n < (int)table->entries.size(); n++)
        lpAccelDst[n] = table->entries[(size_t)n];
    return n;
}

int TranslateAcceleratorA(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    HACCEL__* table = LookupTable(hAccTable);
    if (table == nullptr || lpMsg == nullptr || !IsWindow(hWnd))
        return 0;
    for (const ACCEL& entry : table->entries) {
        if (!Matches(entry, *lpMsg))
            continue;
        // A command whose menu item is disabled is not sent.
        const UINT state = FreshMenuState(hWnd, entry.cmd);
        if (state != (UINT)-1 && (state & (MF_GRAYED | MF_DISABLED)))
            return 1;
        if (IsWindow(hWnd))
            SendMessageA(hWnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
