// What keeps the client's windows alive while a long operation of the
// memory runs on its thread: the message pump, the wait cursor and the
// progress window (the window itself comes with the windows of the server;
// until it is there a silent stand-in takes its place).
#pragma once

#include <memory>

#include "win/types.h"

class CWinThread;

// While a message waits in the thread's queue, lets the thread's framework
// object handle one; returns when the queue is empty.
void PumpMessages(CWinThread* pThread);

// The hourglass for the length of an operation: shown on construction,
// removed on every way out.
class CTMWaitCursor {
public:
    CTMWaitCursor();
    ~CTMWaitCursor();
    CTMWaitCursor(const CTMWaitCursor&) = delete;
    CTMWaitCursor& operator=(const CTMWaitCursor&) = delete;

    // Shows it again after messages were pumped.
    void Restore();
    // Removes it before the end of the scope (a message box follows).
    void End();

private:
    bool m_bShown;
};

// The modeless progress window of long operations (dialog IDD_TM_PROGRESS).
class ITMProgressWindow {
public:
    virtual ~ITMProgressWindow() = default;
    virtual void SetText(LPCSTR lpszText) = 0;
    virtual void SetPos(int nPos) = 0; // 0 to 100
};

// Makes the window, owned by the active window. The windows of the server
// install theirs; without one the operations run with a silent window.
typedef ITMProgressWindow* (*TMProgressWindowFactory)();
void TMSetProgressWindowFactory(TMProgressWindowFactory pfnFactory);
std::unique_ptr<ITMProgressWindow> TMCreateProgressWindow();
