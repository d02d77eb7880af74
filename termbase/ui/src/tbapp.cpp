// CTermBaseApp: start-up from the command line and the end of the program.
#include "tbapp.h"

#include <cstdlib>

#include "tbrelatedhooks.h"
#include "tbwizards.h"

#include "afxui/afxwin.h"
#include "afxui/winqueue.h"
#include "resource.h"
#include "tbframe.h"
#include "tboptionsdlg.h"
#include "tbsettings.h"

// Starts the program, owns the termbase session and closes it at the end. SetArguments has to run
// before InitInstance, which reads the file and concept number from the stored arguments. The main
// frame's view reaches the session through a pointer into this object, and ExitInstance closes it.
BEGIN_MESSAGE_MAP(CTermBaseApp, CWinApp)
END_MESSAGE_MAP()

CTermBaseApp::CTermBaseApp() : CWinApp(), m_bShowSynonyms(TRUE), m_bShowRels(TRUE) {}

void CTermBaseApp::SetArguments(int argc, char** argv)
{
    m_argc = argc;
    m_argv = argv;
}

CMainFrame* CTermBaseApp::MainFrame() const
{
    return static_cast<CMainFrame*>(m_pMainWnd);
}

BOOL CTermBaseApp::InitInstance()
{
    SetRegistryKey("Zef");
    m_bShowSynonyms = GetTermBaseSetting("ShowSynonyms", 1) != 0;
    m_bShowRels = GetTermBaseSetting("ShowRels", 1) != 0;
    // Written back at once so that a first start leaves both switches stored.
    WriteTermBaseSetting("ShowSynonyms", m_bShowSynonyms);
    WriteTermBaseSetting("ShowRels", m_bShowRels);

    auto* pFrame = new CMainFrame;
    m_pMainWnd = pFrame;
    // The view gets its session and dialog hooks before LoadFrame, so whatever runs while the
    // window is being created already finds them set.
    pFrame->m_wndView.m_pSession = &m_Session;
    InstallExchangeWizards(pFrame->m_wndView);
    InstallRelatedTermDialogs(pFrame->m_wndView);
    // The program cannot go on without its window.
    if (!pFrame->LoadFrame(IDR_TB_MAINFRAME, WS_OVERLAPPEDWINDOW))
        return FALSE;
    CString title;
    title.LoadString(AFX_IDS_APP_TITLE);
    pFrame->SetWindowText(title);
    pFrame->MoveWindow(0, 0, 720, 480);
    pFrame->CenterWindow();
    pFrame->ShowWindow(SW_SHOW);
    pFrame->UpdateWindow();
    // The concept number counts only once the file has opened. strtol gives 0 for text that is no
    // number, so such an argument is ignored like 0 or a negative one.
    if (m_argc > 1 && m_argv[1] != nullptr && *m_argv[1] != '\0' &&
        pFrame->m_wndView.OpenFromCommandLine(m_argv[1]) && m_argc > 2 && m_argv[2] != nullptr) {
        // A concept number after the file: the editor's termbase server
        // shows a concept so.
        const long conceptID = std::strtol(m_argv[2], nullptr, 10);
        if (conceptID > 0)
            pFrame->m_wndView.GoToConcept(-1, conceptID, -1);
    }
    return TRUE;
}

int CTermBaseApp::ExitInstance()
{
    m_Session.Close();
    return CWinApp::ExitInstance();
}

BOOL CTermBaseApp::OnIdle(LONG lCount)
{
    const BOOL bMore = CWinApp::OnIdle(lCount);
    // The pending flag is set before the action runs, so a later idle call cannot run it twice.
    // WM_CLOSE is posted, not sent, so this call returns before the window closes.
    if (lCount == 0 && m_exitAfterFirstPaint && !m_bExitPending && m_pMainWnd != NULL &&
        m_pMainWnd->IsWindowVisible()) {
        m_bExitPending = TRUE;
        m_pMainWnd->UpdateWindow();
        m_exitAfterFirstPaint(m_pMainWnd);
        m_pMainWnd->PostMessage(WM_CLOSE);
    }
    return bMore;
}

void CTermBaseApp::PumpWaitingMessages()
{
    MSG msg;
    CWinThread* pThread = AfxGetApp();
    // PM_NOREMOVE only looks; PumpMessage takes the message out. Its FALSE, the answer to WM_QUIT,
    // ends the loop.
    while (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE))
        if (pThread == NULL || !pThread->PumpMessage())
            break;
}

