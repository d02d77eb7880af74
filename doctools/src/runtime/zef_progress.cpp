#include "zef_progress.h"

#include "afx/winthread.h"
#include "com/variant.h"
#include "doctools/zeftools.h"
#include "zef_text.h"

void CZefProgress::Report(short percent, bool pumpMessages)
{
    if (percent <= m_highest)
        return;
    m_highest = percent;
    short value = percent;
    VARIANT arg;
    VariantInit(&arg);
    if (m_byReference) {
        arg.vt = VT_I2 | VT_BYREF;
        arg.piVal = &value;
    } else {
        arg.vt = VT_I2;
        arg.iVal = value;
    }
    m_events.Fire(DISPID_ZEF_PROGRESS, &arg, 1);
    // By reference the handler may change the value it was given: it is the stored one.
    if (m_byReference)
        m_highest = value;
    if (pumpMessages)
        ZefProcessPendingMessages();
}

void ZefProcessPendingMessages()
{
    const AFX_WINDOW_LAYER* layer = AfxGetWindowLayer();
    CWinThread* thread = AfxGetThread();
    if (layer == NULL || thread == NULL)
        return;
    MSG msg;
    // Only what waits now: a message posted by a handler waits for the next time.
    for (int budget = 64; budget > 0 && layer->pfnPeekMessage(&msg, 0); --budget) {
        if (!thread->PumpMessage())
            break;
    }
}
