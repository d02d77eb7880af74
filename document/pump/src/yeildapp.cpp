#include "document/yeildapp.h"

#include "afxui/docview.h"
#include "afxui/modalfocus.h"
#include "afxui/winqueue.h"
#include "document/k63cmndoc.h"

namespace {

BOOL CALLBACK RefuseClose(CFrameWnd*)
{
    return FALSE;
}

// The document is idle again and the frame as enabled as the pump found it,
// with its own close procedure, however the pump ends: inside a modal run
// the frame stays disabled, and so in its modal state. Keys typed meanwhile
// wait for the enabled frame instead of reaching the disabled one.
class CBusyWhilePumping {
public:
    CBusyWhilePumping(CK63CmnDoc* doc, CFrameWnd* frame) : m_doc(doc), m_frame(frame)
    {
        if (m_doc)
            m_doc->m_bIdle = 0;
        if (m_frame) {
            m_previousCloseProc = m_frame->m_lpfnCloseProc;
            m_frame->m_lpfnCloseProc = &RefuseClose;
            m_wasEnabled = m_frame->IsWindowEnabled() != FALSE;
            m_frame->EnableWindow(FALSE);
        }
    }
    ~CBusyWhilePumping()
    {
        if (m_doc)
            m_doc->m_bIdle = 1;
        if (m_frame) {
            m_frame->m_lpfnCloseProc = m_previousCloseProc;
            if (m_wasEnabled)
                m_frame->EnableWindow(TRUE);
        }
    }
    CBusyWhilePumping(const CBusyWhilePumping&) = delete;
    CBusyWhilePumping& operator=(const CBusyWhilePumping&) = delete;

private:
    // First made and last gone: it outlasts the frame's disabling.
    CKeysHeldWhileBusy m_keys;
    CK63CmnDoc* m_doc;
    CFrameWnd* m_frame;
    CYeildFrame::CloseProc m_previousCloseProc = NULL;
    bool m_wasEnabled = false;
};

} // namespace

void CYeildApp::YeildProcessing(CK63CmnDoc* doc)
{
    CWinApp* app = AfxGetApp();
    CFrameWnd* frame = NULL;
    if (app != NULL) {
        app->RestoreWaitCursor();
        CWnd* main = app->m_pMainWnd;
        if (main != NULL && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            frame = static_cast<CFrameWnd*>(main);
    }
    CBusyWhilePumping busy(doc, frame);
    if (app == NULL)
        return;
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
        if (!app->PumpMessage())
            break;
    }
}
