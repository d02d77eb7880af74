/*
 * Keeps a process-wide table of running objects by class identifier. Registering adds an entry and
 * returns a cookie, revoking removes the entry by that cookie, and lookup hands out a new
 * reference. One mutex guards both the table and the cookie counter.
 */
#include "com/active_object.h"

#include <mutex>
#include <vector>

namespace {

struct ActiveEntry {
    DWORD cookie;
    CLSID clsid;
    // Counted only when strong is set; a weak entry is a bare pointer and must be removed before
    // its object dies, since lookup calls AddRef on it.
    IUnknown* object;
    bool strong;
};

std::mutex g_activeLock;
std::vector<ActiveEntry> g_activeObjects;
DWORD g_nextActiveCookie = 1;

} // namespace

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister)
{
    if (!punk || !pdwRegister)
        return E_INVALIDARG;
    const bool strong = (dwFlags & ACTIVEOBJECT_WEAK) == 0;
    if (strong)
        punk->AddRef();
    std::lock_guard<std::mutex> hold(g_activeLock);
    *pdwRegister = g_nextActiveCookie++;
    g_activeObjects.push_back({*pdwRegister, rclsid, punk, strong});
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD dwRegister, void*)
{
    IUnknown* release = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_activeLock);
        for (auto it = g_activeObjects.begin(); it != g_activeObjects.end(); ++it) {
            if (it->cookie != dwRegister)
                continue;
            if (it->strong)
                release = it->object;
            g_activeObjects.erase(it);
            break;
        }
    }
    if (!release)
        return E_INVALIDARG;
    // Called after the mutex is released: a final Release can run the object's destructor, and
    // re-entering these functions with the non-recursive mutex held would deadlock.
    release->Release();
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID rclsid, void*, IUnknown** ppunk)
{
    if (!ppunk)
        return E_POINTER;
    *ppunk = nullptr;
    std::lock_guard<std::mutex> hold(g_activeLock);
    // With several entries for one class, the earliest still registered wins.
    for (const ActiveEntry& entry : g_activeObjects) {
        if (entry.clsid == rclsid) {
            // Taken under the lock, so a concurrent revoke can't drop the table's reference first.
            entry.object->AddRef();
            *ppunk = entry.object;
            return S_OK;
        }
    }
    return MK_E_UNAVAILABLE;
}
