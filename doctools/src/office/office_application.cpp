/*
 * Finds or starts an Office application and decides when it may be ended. Attach and Detach keep
 * two maps keyed by the application's IDispatch pointer and guarded by g_lock: one counts users,
 * the other remembers which applications were started here. The macro timeout the conversions wait
 * by is kept here too.
 */
#include "office_application.h"

#include <map>
#include <mutex>

#include "com/active_object.h"
#include "afx/exceptions.h"
#include "com/objbase.h"
#include "com/variant.h"
#include "runtime/zef_latebound.h"

namespace {

std::mutex g_lock;
// Objects of this library using each application.
std::map<IDispatch*, int> g_users;
// Applications an object of this library started (and so may end).
std::map<IDispatch*, bool> g_startedHere;
// Ten minutes: 10 * 60 * 1000 is 600000 milliseconds.
DWORD g_macroTimeout = 10 * 60 * 1000;

IDispatch* AsDispatch(IUnknown* unknown)
{
    IDispatch* dispatch = nullptr;
    if (unknown)
        unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

} // namespace

DWORD ZefMacroTimeout()
{
    return g_macroTimeout;
}

void ZefSetMacroTimeout(DWORD milliseconds)
{
    g_macroTimeout = milliseconds;
}

bool CZefOfficeApplication::Attach()
{
    if (m_app)
        return true;
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(m_progId.c_str(), &clsid)))
        return false;
    IUnknown* running = nullptr;
    if (SUCCEEDED(GetActiveObject(clsid, nullptr, &running)) && running) {
        m_app = AsDispatch(running);
        // AsDispatch took its own reference through QueryInterface, so the one from
        // GetActiveObject is given back.
        running->Release();
    }
    if (!m_app) {
        IDispatch* created = nullptr;
        if (FAILED(CoCreateInstance(clsid, NULL, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&created))) ||
            !created)
            return false;
        m_app = created;
        m_started = true;
    }
    std::lock_guard<std::mutex> hold(g_lock);
    ++g_users[m_app];
    if (m_started)
        g_startedHere[m_app] = true;
    return true;
}

void CZefOfficeApplication::Detach()
{
    if (!m_app)
        return;
    bool quit = false;
    {
        std::lock_guard<std::mutex> hold(g_lock);
        // If A starts the application and B joins it, A leaving takes the count from 2 to 1 and
        // nothing ends; B leaving takes it to 0 and ends it, although B did not start it.
        if (--g_users[m_app] == 0) {
            g_users.erase(m_app);
            quit = g_startedHere.erase(m_app) > 0;
        }
    }
    // Done after g_lock is released, so a slow shutdown does not hold other threads at the lock.
    if (quit) {
        try {
            VARIANT noSave = VariantI4(0);
            VARIANT ignored = LateCall(m_app, u"Quit", DISPATCH_METHOD, {noSave});
            VariantClear(&ignored);
        } catch (CException* e) {
            e->Delete(); // the user may have closed it already
        }
    }
    m_app->Release();
    m_app = nullptr;
    m_started = false;
}
