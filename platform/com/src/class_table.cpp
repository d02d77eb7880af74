// Class objects that this process registered itself, found before the
// registry is asked.
#include <mutex>
#include <vector>

#include "runtime.h"
#include "win/system.h"

namespace {

// One successful CoRegisterClassObject call. The table owns a reference to classObject, and
// whoever takes the entry out must release it. threadId lets the thread's last CoUninitialize find
// its entries.
struct Registration {
    DWORD cookie;
    CLSID clsid;
    IUnknown* classObject;
    DWORD context;
    DWORD threadId;
};

// Guards the table and the cookie counter. QueryInterface and Release are called with it unlocked,
// since a class object may call back into this table and the mutex is not recursive.
std::mutex g_mutex;
std::vector<Registration> g_registrations;
DWORD g_nextCookie = 1;

// Takes the registrations that match out of the table; the caller releases
// their objects outside the lock.
template <class Predicate>
std::vector<IUnknown*> TakeOut(Predicate matches)
{
    std::vector<IUnknown*> taken;
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto it = g_registrations.begin(); it != g_registrations.end();) {
        if (matches(*it)) {
            taken.push_back(it->classObject);
            it = g_registrations.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

void ReleaseAll(const std::vector<IUnknown*>& objects)
{
    for (IUnknown* object : objects)
        object->Release();
}

} // namespace

namespace com {

HRESULT FindRegisteredClassObject(REFCLSID rclsid, DWORD dwClsContext, REFIID riid, LPVOID* ppv)
{
    IUnknown* found = NULL;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (const Registration& r : g_registrations) {
            // One context bit in common is enough, and the earliest matching registration wins.
            if (r.clsid == rclsid && (r.context & dwClsContext)) {
                found = r.classObject;
                // The reference is taken under the lock; otherwise another thread could revoke the
                // entry and free the object before QueryInterface runs.
                found->AddRef();
                break;
            }
        }
    }
    if (!found)
        return S_FALSE;
    const HRESULT hr = found->QueryInterface(riid, ppv);
    found->Release();
    return hr;
}

void RevokeThreadClassObjects()
{
    const DWORD thread = GetCurrentThreadId();
    ReleaseAll(TakeOut([thread](const Registration& r) { return r.threadId == thread; }));
}

} // namespace com

HRESULT CoRegisterClassObject(REFCLSID rclsid, LPUNKNOWN pUnk, DWORD dwClsContext, DWORD, LPDWORD lpdwRegister)
{
    if (!pUnk || !lpdwRegister)
        return E_INVALIDARG;
    if (!com::IsThreadInitialized())
        return CO_E_NOTINITIALIZED;
    // This is the table's own reference, given up by CoRevokeClassObject or
    // RevokeThreadClassObjects.
    pUnk->AddRef();
    std::lock_guard<std::mutex> lock(g_mutex);
    *lpdwRegister = g_nextCookie++;
    g_registrations.push_back({*lpdwRegister, rclsid, pUnk, dwClsContext, GetCurrentThreadId()});
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD dwRegister)
{
    if (!com::IsThreadInitialized())
        return CO_E_NOTINITIALIZED;
    // The cookie alone selects the entry, so an initialised thread may revoke what another thread
    // registered.
    const auto taken = TakeOut([dwRegister](const Registration& r) { return r.cookie == dwRegister; });
    if (taken.empty())
        return CO_E_OBJNOTREG;
    ReleaseAll(taken);
    return S_OK;
}
