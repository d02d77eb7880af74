// The message pump of long document operations: between items they let the
// application handle waiting messages while the main frame is disabled, and
// the document's idle flag tells the editor that an operation is running.
#pragma once

#include "afx/app.h"
#include "afxui/docview.h"

class CK63CmnDoc;

class CYeildApp : public CWinApp {
public:
    // Pumps the application's waiting messages; doc (may be NULL) is marked
    // busy meanwhile.
    static void YeildProcessing(CK63CmnDoc* doc);
};

// A frame whose close can be refused through its close procedure; the pump
// refuses the main frame's close while it runs.
class CYeildFrame : public CFrameWnd {
public:
    using CloseProc = BOOL(CALLBACK*)(CFrameWnd*);
    void SetCloseProc(CloseProc proc) { m_lpfnCloseProc = proc; }
    CloseProc GetCloseProc() const { return m_lpfnCloseProc; }
};
