// CSubstApp: the editor program's application object: start-up from the
// command line, registration of its file types, the main window's
// placement, the Word check, idle-time auto-save and the File Open command.
#pragma once

#include <functional>

#include "document/yeildapp.h"

class CSubstCommandLineInfo;
class IMessageBoxSink;
class CSubstDoc;
class CDocTemplate;

class CSubstApp : public CYeildApp {
public:
    CSubstApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    // The program's parameters (argv[1] on), parsed by InitInstance.
    void SetArguments(int argc, char** argv);

    // Whether Word can serve for spelling, as the registry says; shows why
    // not when it cannot.
    static BOOL CheckWordSpelling();
    // Puts a stored placement on the window, or shows it normally.
    static void RestoreWindowPlacement(CWnd* pWnd);
    // The start-up after the command line is read: the document (new or
    // opened) in its frame, the window placed, the Word check, then the
    // switches N and T. The document, or NULL when the program is to end.
    static CSubstDoc* StartEditor(CDocTemplate* pTemplate, const CSubstCommandLineInfo& cmdInfo);

    // File Open: asks for a document in the document's default folder and
    // opens it; the folder the dialog ended in becomes the default, also
    // when the dialog was cancelled.
    static void PromptAndOpen(CDocTemplate* pTemplate, CSubstDoc* pDoc);

    // A test-only end: once the window has painted, the action runs (a
    // screenshot) and the program closes its window.
    std::function<void(CWnd*)> m_exitAfterFirstPaint;
    // Where message boxes go from start-up on, when not to the display.
    IMessageBoxSink* m_pBoxesAfterStart = nullptr;

protected:
    // Registers ".duv", ".ttd" and the document's automation class.
    void RegisterFileTypes();
    CSubstDoc* GetActiveSubstDoc();

    afx_msg void OnAppAbout();
    afx_msg void OnSubstFileOpen();
    afx_msg void OnUpdateFilePrintSetup(CCmdUI* pCmdUI);

    int m_argc = 0;
    char** m_argv = nullptr;
    BOOL m_bExitPending = FALSE;
    // Non-zero when the program ends because a print verb failed.
    int m_nExitStatus = 0;

    DECLARE_MESSAGE_MAP()
};
