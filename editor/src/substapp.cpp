// CSubstApp: start-up, the end of the program and the application's commands.
#include "substapp.h"

#include "printverb.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "afx/msgbox.h"
#include "afxui/afxwin.h"
#include "afxui/commdlg.h"
#include "com/ole_app.h"
#include "resource.h"
#include "textcore/cmnsettings.h"
#include "win/message.h"
#include "win/registry.h"

#include "mainframe.h"
#include "panes.h"
#include "placement.h"
#include "recentfiles.h"
#include "shippedservers.h"
#include "substcmdline.h"
#include "substdoc.h"

BEGIN_MESSAGE_MAP(CSubstApp, CYeildApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_OPEN, OnSubstFileOpen)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_SETUP, OnUpdateFilePrintSetup)
END_MESSAGE_MAP()

// The shared library's strings and dialogs are found after the program's own.
extern "C" int AddDLLToResourceChain();

namespace {

// The automation class of "K63Subst.Document": fixed, for it is registered.
const char kDocumentClassId[] = "{5C1D7A60-3E2B-4F08-9B6A-71D2E4C8A913}";

// Writes the default value of a key under HKEY_CLASSES_ROOT.
BOOL SetClassesValue(const char* pszKey, const char* pszValue)
{
    return RegSetValueA(HKEY_CLASSES_ROOT, pszKey, REG_SZ, pszValue, static_cast<DWORD>(std::strlen(pszValue))) ==
           ERROR_SUCCESS;
}

} // namespace

CSubstApp::CSubstApp() : CYeildApp() {}

// Only the pointer is kept, so the array has to live until InitInstance has parsed it and
// RegisterFileTypes has read argv[0].
void CSubstApp::SetArguments(int argc, char** argv)
{
    m_argc = argc;
    m_argv = argv;
}

// FALSE ends the program without a message loop. That is the result of a failed start, of an
// automation request and of a print verb, whether or not it printed; only an editor with a
// document returns TRUE.
BOOL CSubstApp::InitInstance()
{
    // Comes first so that even the OLE failure message below goes to the sink.
    if (m_pBoxesAfterStart != nullptr)
        AfxSetMessageBoxSink(m_pBoxesAfterStart);
    AddDLLToResourceChain();
    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    SetRegistryKey("Zef");
    RegisterShippedServers();
    // RegisterFileTypes reads its strings from the first template, so the template has to be added
    // before it is called.
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CSubstDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CK63SubstView)));
    RegisterFileTypes();

    CSubstCommandLineInfo cmdInfo;
    AfxParseCommandLine(cmdInfo, m_argc, m_argv);
    if (cmdInfo.m_bRunEmbedded || cmdInfo.m_bRunAutomated) {
        // No class factory serves other programs here: say so rather than
        // wait for a client that never comes.
        AfxMessageBox(IDS_NO_AUTOMATION_SERVER, MB_ICONEXCLAMATION);
        return FALSE;
    }
    EditorRecentFiles().Load();
    POSITION pos = m_pDocManager->GetFirstDocTemplatePosition();
    if (cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrint ||
        cmdInfo.m_nShellCommand == CCommandLineInfo::FilePrintTo) {
        // The print verbs print and end; the status says whether they did.
        m_nExitStatus = PrintFromCommandLine(m_pDocManager->GetNextDocTemplate(pos), cmdInfo);
        // The framework still calls ExitInstance after this FALSE, and that hands on
        // m_nExitStatus.
        return FALSE;
    }
    return StartEditor(m_pDocManager->GetNextDocTemplate(pos), cmdInfo) != NULL;
}

CSubstDoc* CSubstApp::StartEditor(CDocTemplate* pTemplate, const CSubstCommandLineInfo& given)
{
    // Paths are taken from where the program was started: a file dialog
    // may change the current folder later, and the recent lists hold each
    // file once, under its one absolute name.
    CSubstCommandLineInfo cmdInfo = given;
    // Done on a copy, since the caller's command line is const.
    cmdInfo.MakePathsAbsolute();
    const BOOL bOpen = cmdInfo.m_nShellCommand == CCommandLineInfo::FileOpen;
    // Only opening and starting anew lead to an editor; any other command yields NULL, which ends
    // the program.
    if (cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew && !bOpen)
        return NULL;
    // A NULL path makes the template create an empty document instead of reading one.
    auto* pDoc = dynamic_cast<CSubstDoc*>(pTemplate->OpenDocumentFile(bOpen ? static_cast<LPCSTR>(cmdInfo.m_strFileName)
                                                                           : NULL));
    CMainFrame* pFrame = pDoc != NULL ? pDoc->GetMainFrame() : NULL;
    if (pFrame == NULL)
        return NULL;
    // This is also what first shows the window, so it comes before the painting and the Word
    // check, whose message boxes then appear over a visible editor.
    RestoreWindowPlacement(pFrame);
    pFrame->UpdateWindow();
    pFrame->DragAcceptFiles();
    pDoc->m_bWordSpelling = CheckWordSpelling() ? 1 : 0;
    if (cmdInfo.m_bNewDocument) {
        pDoc->OnNewDocument();
        // Hint 0 tells the views to refresh completely, as the document's content was replaced
        // after they were first shown.
        pDoc->UpdateAllViews(NULL, 0, NULL);
    }
    // Comes after the possible new document, so the memory is opened in the document the user will
    // work with.
    if (!cmdInfo.m_strTMPath.IsEmpty())
        pDoc->OnOpenSpecifiedTM(cmdInfo.m_strTMPath);
    return pDoc;
}

// Links the extension to the type ID, and the type ID to its name, class and shell commands. It
// runs at every start, so the commands follow the program's present path, and the results of the
// writes are ignored.
void CSubstApp::RegisterFileTypes()
{
    CString ext, typeId, typeName;
    POSITION pos = m_pDocManager->GetFirstDocTemplatePosition();
    CDocTemplate* pTemplate = m_pDocManager->GetNextDocTemplate(pos);
    pTemplate->GetDocString(ext, CDocTemplate::filterExt);
    pTemplate->GetDocString(typeId, CDocTemplate::regFileTypeId);
    pTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
    // The program's name as it was started; the fixed name serves only when there are no
    // arguments.
    const CString program = m_argv != NULL && m_argc > 0 ? CString(m_argv[0]) : CString("K63Subst");
    SetClassesValue(ext, typeId);
    SetClassesValue(typeId, typeName);
    SetClassesValue(typeId + "\\CLSID", kDocumentClassId);
    SetClassesValue(typeId + "\\shell\\open\\command", program + " \"%1\"");
    // The quotes keep a path with spaces in one argument. The shell's print command comes back
    // through InitInstance as a print verb.
    SetClassesValue(typeId + "\\shell\\print\\command", program + " /p \"%1\"");
    SetClassesValue(CString("CLSID\\") + kDocumentClassId, typeName);
    SetClassesValue(CString("CLSID\\") + kDocumentClassId + "\\ProgID", typeId);
    // A failure here is no reason not to start.
    SetClassesValue(".ttd", typeId);
}

void CSubstApp::RestoreWindowPlacement(CWnd* pWnd)
{
    WINDOWPLACEMENT wp{};
    const CString stored = GetCmnSettingsString("WindowPlacement", "");
    if (ParseWindowPlacement(stored, wp)) {
        // SetWindowPlacement requires the structure's length, so it is filled in after parsing,
        // whatever the stored text held.
        wp.length = sizeof wp;
        pWnd->SetWindowPlacement(&wp);
    } else {
        // Reached on a first start or with unreadable text; without it the window would stay
        // hidden.
        pWnd->ShowWindow(SW_SHOW);
    }
}

// Reads the version from the end of the registered class name. "Word.Document.8" gives 8 and
// passes, "Word.Document.6" is too old. Each failure shows its own message and returns FALSE, and
// the editor starts all the same.
BOOL CSubstApp::CheckWordSpelling()
{
    HKEY hKey = NULL;
    const LSTATUS status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\Word.Document\\CurVer", 0,
                                         KEY_QUERY_VALUE, &hKey);
    // A missing key simply means no Word; any other error is shown with the system's own text.
    if (status == ERROR_FILE_NOT_FOUND) {
        AfxMessageBox(IDS_WORD_NOT_INSTALLED);
        return FALSE;
    }
    if (status != ERROR_SUCCESS) {
        char reason[1024] = "";
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, NULL, static_cast<DWORD>(status), 0, reason, sizeof reason, NULL);
        CString format, text;
        format.LoadString(IDS_WORD_REGISTRY_ERROR);
        text.Format(format, reason);
        AfxMessageBox(text, MB_OK);
        return FALSE;
    }
    char value[129] = "";
    DWORD size = 128;
    DWORD type = 0;
    // The result is not checked: a value that is not there leaves the zeroed buffer empty, which
    // has no dot and is reported as not installed.
    RegQueryValueExA(hKey, NULL, NULL, &type, reinterpret_cast<LPBYTE>(value), &size);
    RegCloseKey(hKey);
    value[128] = '\0';
    const char* pszDot = std::strrchr(value, '.');
    // A value without a version number counts as no Word at all.
    if (pszDot == NULL) {
        AfxMessageBox(IDS_WORD_NOT_INSTALLED);
        return FALSE;
    }
    // atoi gives 0 for text without digits, so a name like "Word.Document" is reported as too old.
    if (std::atoi(pszDot + 1) < 8) {
        AfxMessageBox(IDS_WORD_TOO_OLD);
        return FALSE;
    }
    return TRUE;
}

// The base class always gets its clean-up; a failed print then takes precedence over its status.
int CSubstApp::ExitInstance()
{
    const int status = CYeildApp::ExitInstance();
    return m_nExitStatus != 0 ? m_nExitStatus : status;
}

// NULL when there is no frame window or its active document is of another class, so callers have
// to check.
CSubstDoc* CSubstApp::GetActiveSubstDoc()
{
    auto* pFrame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    return pFrame != NULL ? dynamic_cast<CSubstDoc*>(pFrame->GetActiveDocument()) : NULL;
}

BOOL CSubstApp::OnIdle(LONG lCount)
{
    const BOOL bMore = CYeildApp::OnIdle(lCount);
    // The count restarts at 0 after new messages, so the check runs once per idle period rather
    // than on every idle call.
    if (lCount == 0) {
        if (auto* pDoc = GetActiveSubstDoc()) {
            // A failed backup is reported; the work stays open.
            try {
                pDoc->CheckAutoSave();
            } catch (CException* e) {
                e->ReportError(MB_ICONEXCLAMATION);
                // MFC exceptions caught by pointer have to be deleted by the handler, or they
                // leak.
                e->Delete();
            }
        }
        if (m_exitAfterFirstPaint && !m_bExitPending && m_pMainWnd != NULL && m_pMainWnd->IsWindowVisible()) {
            // Set before the action runs, because idle processing may come round again before the
            // window has closed, and the action must run only once.
            m_bExitPending = TRUE;
            m_pMainWnd->UpdateWindow();
            m_exitAfterFirstPaint(m_pMainWnd);
            // Posted, not sent, so that OnIdle returns before the window is destroyed.
            m_pMainWnd->PostMessage(WM_CLOSE);
        }
    }
    return bMore;
}

void CSubstApp::OnAppAbout()
{
    CDialog about(IDD_ABOUTBOX);
    about.DoModal();
}

void CSubstApp::OnSubstFileOpen()
{
    POSITION pos = m_pDocManager->GetFirstDocTemplatePosition();
    PromptAndOpen(m_pDocManager->GetNextDocTemplate(pos), GetActiveSubstDoc());
}

void CSubstApp::PromptAndOpen(CDocTemplate* pTemplate, CSubstDoc* pDoc)
{
    // The dialog is given no folder of its own, so the current one is moved to the document's
    // default first.
    if (pDoc != NULL)
        pDoc->SetWorkingDirectory(pDoc->GetDocDefaultDirectory());
    CString filter;
    filter.LoadString(IDS_OPEN_FILTER);
    CFileDialog dialog(TRUE, NULL, NULL, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, filter);
    dialog.m_ofn.lpstrTitle = "Open";
    CDocument* pOpened = NULL;
    if (dialog.DoModal() == IDOK) {
        // The chosen file's folder is where the next dialog starts.
        CString folder = dialog.GetPathName();
        const int slash = folder.ReverseFind('/');
        // A file directly under the root has its slash at 0 and leaves the current folder as it
        // is. A failed chdir is ignored, since opening uses the full path.
        if (slash > 0) {
            folder = folder.Left(slash);
            static_cast<void>(chdir(folder));
        }
        if (pTemplate != NULL)
            pOpened = pTemplate->OpenDocumentFile(dialog.GetPathName());
    }
    // When no document was open, the one just opened takes the default folder; if the dialog was
    // cancelled too, there is none to set.
    if (pDoc == NULL)
        pDoc = dynamic_cast<CSubstDoc*>(pOpened);
    if (pDoc != NULL)
        pDoc->SetDocDefaultDirectory();
}

void CSubstApp::OnUpdateFilePrintSetup(CCmdUI* pCmdUI)
{
    // Enabled without asking for a printer, so the command can be chosen even when none is set up.
    pCmdUI->Enable(TRUE);
}
