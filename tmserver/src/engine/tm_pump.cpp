// The message pump, the wait cursor and the progress window's seam.
#include "tmserver/tmpump.h"

#include "afx/winthread.h"

namespace {

// PeekMessage without taking the message out of the queue.
constexpr UINT kPeekNoRemove = 0x0000;

// Used while the server has no window of its own.
class CSilentProgressWindow : public ITMProgressWindow {
public:
    void SetText(LPCSTR) override {}
    void SetPos(int) override {}
};

TMProgressWindowFactory g_pfnProgressFactory = NULL;

void WaitCursor(int nCode)
{
    if (const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer())
        pLayer->pfnWaitCursor(nCode);
}

} // namespace

void PumpMessages(CWinThread* pThread)
{
    const AFX_WINDOW_LAYER* pLayer = AfxGetWindowLayer();
    if (pLayer == NULL || pThread == NULL)
        return;
    MSG msg;
    while (pLayer->pfnPeekMessage(&msg, kPeekNoRemove)) {
        // WM_QUIT: leave it to the client's own loop.
        if (!pThread->PumpMessage())
            break;
    }
}

CTMWaitCursor::CTMWaitCursor() : m_bShown(true)
{
    WaitCursor(1);
}

CTMWaitCursor::~CTMWaitCursor()
{
    End();
}

void CTMWaitCursor::Restore()
{
    if (m_bShown)
        WaitCursor(0);
}

void CTMWaitCursor::End()
{
    if (m_bShown) {
        m_bShown = false;
        WaitCursor(-1);
    }
}

void TMSetProgressWindowFactory(TMProgressWindowFactory pfnFactory)
{
    g_pfnProgressFactory = pfnFactory;
}

std::unique_ptr<ITMProgressWindow> TMCreateProgressWindow()
{
    ITMProgressWindow* pWindow = g_pfnProgressFactory != NULL ? g_pfnProgressFactory() : NULL;
    if (pWindow == NULL)
        pWindow = new CSilentProgressWindow;
    return std::unique_ptr<ITMProgressWindow>(pWindow);
}
