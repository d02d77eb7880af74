// The class table and the class calls.
#include "window_class.h"

#include "builtin_classes.h"
#include "display.h"
#include "window_record.h"

#include "afxui/windialog.h"
#include "afxui/wingdi.h"
#include "win/errors.h"

#include <algorithm>
#include <cctype>
#include <list>
#include <mutex>

namespace afxui {

namespace {

// Keeps one process-wide list of window classes, filled with the built-in ones on first use, and
// puts the Win32 class calls on top of it. RegisterClassA copies a WNDCLASSA into a WindowClass
// and passes it to AddWindowClass; GetClassInfoA reads it back through FindWindowClass. A mutex
// covers each walk or change of the list, but not later use of the pointer a search returns. Names
// are compared only through Key, which ignores case and turns an integer name into text, so 32770
// and "#32770" mean the same class.
std::string Key(LPCSTR lpszClassName)
{
    if (IS_INTRESOURCE(lpszClassName))
        return "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(lpszClassName)));
    // A null pointer counts as an integer name and has already become "#0" above, so this copy
    // always starts from a real string.
    std::string key = lpszClassName;
    // The lambda takes unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 could give.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    return key;
}

// The common base of the framework's own classes. hInstance stays null and builtIn is set, so
// every module finds them and RemoveWindowClass passes them over.
WindowClass FrameworkClass(const char* name)
{
    WindowClass wndClass;
    wndClass.name = name;
    wndClass.style = CS_DBLCLKS;
    wndClass.proc = &DefWindowProcA;
    wndClass.createWidget = &CreateWindowWidget;
    wndClass.builtIn = true;
    return wndClass;
}

WindowClass FramesAndViewsClass()
{
    WindowClass wndClass = FrameworkClass("AfxFrameOrView");
    wndClass.style |= CS_HREDRAW | CS_VREDRAW;
    // Win32 passes a system colour as its index plus one, so that colour index 0 can be told from
    // a null brush.
    wndClass.background = reinterpret_cast<HBRUSH>((ULONG_PTR)(COLOR_WINDOW + 1));
    return wndClass;
}

WindowClass DialogClass()
{
    WindowClass wndClass = FrameworkClass(WC_DIALOG);
    wndClass.proc = &DefDlgProcA;
    wndClass.background = reinterpret_cast<HBRUSH>((ULONG_PTR)(COLOR_3DFACE + 1));
    return wndClass;
}

struct ClassTable {
    std::mutex lock;
    std::list<WindowClass> classes; // a list: class pointers stay valid
    ClassTable()
    {
        // Built-in classes enter the list before any registered one, and registered ones are
        // appended. The fallback in FindWindowClass takes the first match, so it prefers a
        // built-in class.
        for (const WindowClass& wndClass : {ButtonClass(), EditClass(), StaticClass(), ComboBoxClass(),
                                            ListBoxClass(), ProgressClass(), UpDownClass(), DialogClass(),
                                            FrameworkClass("AfxWnd"), FramesAndViewsClass(),
                                            FrameworkClass("AfxControlBar"), FrameworkClass("AfxMDIFrame")})
            classes.push_back(wndClass);
        for (const WindowClass& wndClass : {ToolTipClass(), TreeViewClass(), ListViewClass(), TabControlClass()})
            classes.push_back(wndClass);
    }
};

ClassTable& Classes()
{
    // Allocated once and never freed, so the table and the pointers into it still work while other
    // static objects are destroyed at exit.
    static ClassTable* table = new ClassTable;
    return *table;
}

} // namespace

const WindowClass* FindWindowClass(LPCSTR lpszClassName, HINSTANCE hInstance)
{
    if (lpszClassName == nullptr)
        return nullptr;
    const std::string key = Key(lpszClassName);
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    const WindowClass* global = nullptr;
    for (const WindowClass& wndClass : table.classes) {
        if (Key(wndClass.name.c_str()) != key)
            continue;
        // A module's own class ends the search at once. A program that registers its own "Button"
        // therefore gets that one, while other modules still get the built-in control.
        if (wndClass.hInstance == hInstance && !wndClass.builtIn)
            return &wndClass;
        if (global == nullptr)
            global = &wndClass;
    }
    return global;
}

// The search for a duplicate and the insertion share one lock, so two threads cannot both add the
// same name. Built-in classes don't count as duplicates, which lets a module register a name that
// a control already uses.
bool AddWindowClass(const WindowClass& wndClass)
{
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    const std::string key = Key(wndClass.name.c_str());
    for (const WindowClass& existing : table.classes) {
        if (!existing.builtIn && existing.hInstance == wndClass.hInstance && Key(existing.name.c_str()) == key)
            return false;
    }
    table.classes.push_back(wndClass);
    return true;
}

bool RemoveWindowClass(LPCSTR lpszClassName, HINSTANCE hInstance)
{
    ClassTable& table = Classes();
    std::lock_guard<std::mutex> guard(table.lock);
    const std::string key = Key(lpszClassName);
    for (auto it = table.classes.begin(); it != table.classes.end(); ++it) {
        // Name and module must both match; a built-in class is never erased, even when the name
        // fits.
        if (!it->builtIn && it->hInstance == hInstance && Key(it->name.c_str()) == key) {
            table.classes.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace afxui

using namespace afxui;

ATOM RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (lpWndClass == nullptr || lpWndClass->lpszClassName == nullptr || lpWndClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass wndClass;
    // Spells an integer name the same way as Key does, so the class can later be found by number
    // or by its "#n" text.
    wndClass.name = IS_INTRESOURCE(lpWndClass->lpszClassName)
                        ? "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(lpWndClass->lpszClassName)))
                        : std::string(lpWndClass->lpszClassName);
    wndClass.hInstance = lpWndClass->hInstance;
    wndClass.style = lpWndClass->style;
    wndClass.proc = lpWndClass->lpfnWndProc;
    wndClass.background = lpWndClass->hbrBackground;
    wndClass.cursor = lpWndClass->hCursor;
    wndClass.icon = lpWndClass->hIcon;
    // Only the pointer is stored, so the menu name has to outlive the registration.
    wndClass.menuName = lpWndClass->lpszMenuName;
    wndClass.createWidget = &CreateWindowWidget;
    if (!AddWindowClass(wndClass)) {
        SetLastError(1410); // ERROR_CLASS_ALREADY_EXISTS
        return 0;
    }
    // Atoms only need to be non-zero and stable for the name.
    return (ATOM)(0xC000 | (std::hash<std::string>()(wndClass.name) & 0x3FFF));
}

BOOL UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    return RemoveWindowClass(lpClassName, hInstance) ? TRUE : FALSE;
}

BOOL GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, LPWNDCLASSA lpWndClass)
{
    const WindowClass* wndClass = FindWindowClass(lpClassName, hInstance);
    if (wndClass == nullptr || lpWndClass == nullptr) {
        SetLastError(1411); // ERROR_CLASS_DOES_NOT_EXIST
        return FALSE;
    }
    *lpWndClass = WNDCLASSA{};
    lpWndClass->style = wndClass->style;
    lpWndClass->lpfnWndProc = wndClass->proc;
    lpWndClass->hInstance = wndClass->hInstance;
    lpWndClass->hIcon = wndClass->icon;
    lpWndClass->hCursor = wndClass->cursor;
    lpWndClass->hbrBackground = wndClass->background;
    lpWndClass->lpszMenuName = wndClass->menuName;
    // Points into the table's own entry, so the caller may use the string only as long as the
    // class stays registered.
    lpWndClass->lpszClassName = wndClass->name.c_str();
    return TRUE;
}

int GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount)
{
    HWND__* record = Lookup(hWnd);
    if (record == nullptr || record->wndClass == nullptr)
        return 0;
    // Gives the spelling used at registration, not the upper-case key.
    return CopyText(record->wndClass->name, lpClassName, nMaxCount);
}
