// CTermBaseApp: start-up, the open termbase and the display switches.
#pragma once

#include <functional>

#include "afxui/afxwin.h"
#include "termbase/tbsession.h"

class CMainFrame;

class CTermBaseApp : public CWinApp {
public:
    CTermBaseApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    void SetArguments(int argc, char** argv);
    CMainFrame* MainFrame() const;

    // Dispatches what waits in the queue and returns; long operations call it.
    static void PumpWaitingMessages();

    CTermBaseSession m_Session;
    BOOL m_bShowSynonyms;
    BOOL m_bShowRels;

    // Test-only: once the window has painted, the action runs and the window closes.
    std::function<void(CWnd*)> m_exitAfterFirstPaint;

protected:
    int m_argc = 0;
    char** m_argv = nullptr;
    BOOL m_bExitPending = FALSE;

    DECLARE_MESSAGE_MAP()
};
