/*
 * Starts and stops OLE once for each thread through a thread-local flag, and keeps one
 * process-wide count of locks that has to be back at zero before the application may exit.
 */
#include "com/ole_app.h"

#include <atomic>

#include "com/objbase.h"

namespace {

std::atomic<LONG> g_appLocks{0};
thread_local bool t_oleStarted = false;

} // namespace

BOOL AfxOleInit()
{
    if (t_oleStarted)
        return TRUE;
    if (FAILED(OleInitialize(NULL)))
        return FALSE;
    t_oleStarted = true;
    return TRUE;
}

void AfxOleTerm(BOOL bJustRevoke)
{
    if (bJustRevoke || !t_oleStarted)
        return;
    t_oleStarted = false;
    OleUninitialize();
}

void AfxOleLockApp()
{
    ++g_appLocks;
}

void AfxOleUnlockApp()
{
    if (g_appLocks > 0)
        --g_appLocks;
}

BOOL AfxOleCanExitApp()
{
    return g_appLocks == 0;
}
