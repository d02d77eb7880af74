// The table of live windows, both ways: handle to record, widget to handle.
#include "window_record.h"

#include "dialog_state.h"

#include "afxui/wnd.h"
#include "win/system.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

// Owns the records of live windows and maps Qt widgets back to them. Register takes a record over
// and Unregister frees it; in between, Lookup tells whether a handle is still live. One mutex
// guards both containers and is released before a result is returned, so a record pointer is good
// only until its window is unregistered.
HWND__::HWND__() = default;
// Defined here, where the included headers complete the types that the record's unique_ptr members
// must delete.
HWND__::~HWND__() = default;

namespace afxui {

namespace {

struct WindowTable {
    std::mutex lock; // PostMessage and IsWindow come from any thread
    std::unordered_set<HWND> live;
    std::unordered_map<const QWidget*, HWND> widgets;
};

WindowTable& Table()
{
    static WindowTable* table = new WindowTable;
    return *table;
}

} // namespace

HWND__* Lookup(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    WindowTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // Searches by address alone, so a stale handle is never dereferenced.
    return table.live.count(hWnd) != 0 ? hWnd : nullptr;
}

HWND FromWidget(const QWidget* widget)
{
    WindowTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (; widget != nullptr; widget = widget->parentWidget()) {
        auto found = table.widgets.find(widget);
        if (found != table.widgets.end())
            return found->second;
        // Tested after the search, so a top-level widget can match itself, but a separate popup
        // doesn't resolve to the window it belongs to.
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

HWND Register(std::unique_ptr<HWND__> record)
{
    HWND hWnd = record.release();
    WindowTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.live.insert(hWnd);
    if (hWnd->widget)
        table.widgets[hWnd->widget.data()] = hWnd;
    return hWnd;
}

void AddInputWidget(HWND hWnd, QWidget* widget)
{
    WindowTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.widgets[widget] = hWnd;
}

void Unregister(HWND hWnd)
{
    {
        WindowTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        if (table.live.erase(hWnd) == 0)
            return;
        // Several widgets may lead to one window through AddInputWidget, so all entries are
        // checked by value.
        for (auto it = table.widgets.begin(); it != table.widgets.end();) {
            if (it->second == hWnd)
                it = table.widgets.erase(it);
            else
                ++it;
        }
    }
    // Runs after the lock is released: destroying the record runs destructors of framework
    // objects, and a call from there into this table would block on the non-recursive mutex.
    delete hWnd;
}

std::vector<HWND> TopLevelWindows()
{
    const DWORD thread = GetCurrentThreadId();
    std::vector<HWND> result;
    WindowTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // The set is unordered, so the result says nothing about z-order or age.
    for (HWND hWnd : table.live) {
        if (hWnd->parent == nullptr && hWnd->threadId == thread)
            result.push_back(hWnd);
    }
    return result;
}

HWND TopLevelOf(HWND hWnd)
{
    while (Lookup(hWnd) != nullptr && hWnd->parent != nullptr)
        hWnd = hWnd->parent;
    return Lookup(hWnd) != nullptr ? hWnd : nullptr;
}

} // namespace afxui
