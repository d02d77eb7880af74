#include "com/active_object.h"

#include <mutex>
#include <vector>

namespace {

struct Entry {
    DWORD cookie;
    CLSID clsid;
    IUnknown* object;
    bool strong;
};

std::mutex g_lock;
std::vector<Entry> g_table;
DWORD g_nextCookie = 1;

} // namespace

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister)
{
    if (!punk || !pdwRegister)
        return E_INVALIDARG;
    const bool strong = (dwFlags & ACTIVEOBJECT_WEAK) == 0;
    if (strong)
        punk->AddRef();
    std::lock_guard<std::mutex> hold(g_lock);
    *pdwRegister = g_nextCookie++;
    g_table.push_back({*pdwRegister, rclsid, punk, strong});
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD dwRegister, void*)
{
    IUnknown* release = nullptr;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        for (auto it = g_table.begin(); it != g_table.end(); ++it) {
            if (it->cookie != dwRegister)
                continue;
            if (it->strong)
                release = it->object;
            g_table.erase(it);
            break;
        }
    }
    if (!release)
        return E_INVALIDARG;
    release->Release();
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID rclsid, void*, IUnknown** ppunk)
{
    if (!ppunk)
        return E_POINTER;
    *ppunk = nullptr;
    std::lock_guard<std::mutex> hold(g_lock);
    for (const Entry& entry : g_table) {
        if (entry.clsid == rclsid) {
            entry.object->AddRef();
            *ppunk = entry.object;
            return S_OK;
        }
    }
    return MK_E_UNAVAILABLE;
}
