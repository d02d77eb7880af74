// Per-thread initialisation of the COM library.
#include <atomic>

#include "runtime.h"

namespace {

// model has a meaning only while count is above zero; the first initialisation of a thread sets it
// afresh.
struct ThreadState {
    ULONG count = 0;
    DWORD model = COINIT_APARTMENTTHREADED;
};

thread_local ThreadState t_state;
// Threads that are initialised now; the last one out frees idle servers.
std::atomic<int> g_initialisedThreads{0};

DWORD ModelOf(DWORD dwCoInit)
{
    // COINIT_MULTITHREADED is zero, so the apartment bit alone decides. Other flags are dropped
    // and do not count as a changed mode.
    return (dwCoInit & COINIT_APARTMENTTHREADED) ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED;
}

} // namespace

namespace com {

bool IsThreadInitialized()
{
    return t_state.count > 0;
}

} // namespace com

HRESULT CoInitialize(LPVOID pvReserved)
{
    return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED);
}

HRESULT CoInitializeEx(LPVOID, DWORD dwCoInit)
{
    const DWORD model = ModelOf(dwCoInit);
    if (t_state.count > 0) {
        if (t_state.model != model)
            return RPC_E_CHANGED_MODE;
        // A nested call succeeds with S_FALSE and needs its own CoUninitialize.
        ++t_state.count;
        return S_FALSE;
    }
    t_state.model = model;
    t_state.count = 1;
    ++g_initialisedThreads;
    return S_OK;
}

void CoUninitialize()
{
    // Testing for zero first keeps an unmatched call from wrapping the unsigned count.
    if (t_state.count == 0 || --t_state.count > 0)
        return;
    com::RevokeThreadClassObjects();
    if (--g_initialisedThreads == 0)
        CoFreeUnusedLibraries();
}
