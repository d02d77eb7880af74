// The application object: its names, the process's pointer to it, start-up.
#include "afx/app.h"

#include "afx/msgbox.h"
#include "afx/resources.h"
#include "module_state.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Keeps a process-wide pointer to the application object constructed last and fills in the names
// that object goes by. The constructor publishes the object and makes it the calling thread's
// framework object; AfxWinInit later stores the start-up values in it and derives the names still
// unset, so the object must exist before AfxWinInit runs. Document calls go to a manager created
// with the first template; until then they do nothing, return a neutral result or, for the file
// prompt, use a temporary manager.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

CWinApp* g_pApp = NULL;

// The old text is freed before the new one is copied, so text must not point into the field's own
// string. A field must hold NULL or memory from strdup.
void ReplaceText(LPCSTR& field, const char* text)
{
    std::free(const_cast<char*>(field));
    field = text != NULL ? strdup(text) : NULL;
}

std::string ModulePath(HINSTANCE hModule)
{
    // Starts empty so that a failed lookup gives an empty path.
    char path[MAX_PATH] = "";
    GetModuleFileNameA(hModule, path, MAX_PATH);
    return path;
}

// Start of the extension in a path, or its end when there is none.
size_t ExtensionStart(const std::string& path)
{
    // A dot counts only after the last slash: "/opt/app.exe" gives 8, while "/opt/v1.2/app" gives
    // its full length, 13, because its dot belongs to a directory.
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
}

} // namespace

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_pszAppName(lpszAppName != NULL ? strdup(lpszAppName) : NULL), m_hInstance(NULL), m_hPrevInstance(NULL),
      m_lpCmdLine(NULL), m_nCmdShow(1 /* SW_SHOWNORMAL until AfxWinInit says */), m_pszExeName(NULL), m_pszHelpFilePath(NULL), m_pszProfileName(NULL),
      m_pszRegistryKey(NULL), m_pDocManager(NULL)
{
    g_pApp = this;
    AfxSetThread(this);
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    for (LPCSTR* field : {&m_pszAppName, &m_pszExeName, &m_pszHelpFilePath, &m_pszProfileName, &m_pszRegistryKey})
        ReplaceText(*field, NULL);
    // A newer application object may have taken the pointer over; it keeps it.
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT /*nIDPrompt*/)
{
    return MessageBoxA(NULL, lpszPrompt, m_pszAppName != NULL ? m_pszAppName : m_pszExeName, nType);
}

void CWinApp::SetCurrentHandles()
{
    const std::string path = ModulePath(m_hInstance);
    const size_t extension = ExtensionStart(path);
    const size_t slash = path.find_last_of("/\\");
    const size_t titleStart = slash == std::string::npos ? 0 : slash + 1;

    // The program name comes first because the title and the profile name below fall back on it or
    // build on it. Only NULL fields are filled, so a name given earlier stays. "/opt/app.exe"
    // gives "app", "/opt/app.HLP" and "app.INI".
    if (m_pszExeName == NULL)
        ReplaceText(m_pszExeName, path.substr(titleStart, extension - titleStart).c_str());
    if (m_pszHelpFilePath == NULL)
        ReplaceText(m_pszHelpFilePath, (path.substr(0, extension) + ".HLP").c_str());
    if (m_pszAppName == NULL) {
        char title[256];
        ReplaceText(m_pszAppName, AfxLoadString(AFX_IDS_APP_TITLE, title, sizeof title) > 0 ? title : m_pszExeName);
    }
    if (m_pszProfileName == NULL)
        ReplaceText(m_pszProfileName, (std::string(m_pszExeName) + ".INI").c_str());
}

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    ReplaceText(m_pszRegistryKey, lpszRegistryKey);
    // The profile name now serves as a registry key below the given one, so it becomes the plain
    // application name instead of the ".INI" name. Call this after AfxWinInit unless the
    // constructor was given a name; otherwise the profile name becomes NULL.
    ReplaceText(m_pszProfileName, m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    char key[256];
    AfxLoadString(nIDRegistryKey, key, sizeof key);
    SetRegistryKey(key);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (m_pDocManager == NULL)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    return m_pDocManager != NULL ? m_pDocManager->OpenDocumentFile(lpszFileName) : NULL;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                               CDocTemplate* pTemplate)
{
    CDocManager fallback;
    return (m_pDocManager != NULL ? m_pDocManager : &fallback)
        ->DoPromptFileName(fileName, nIDSTitle, lFlags, bOpenFileDialog, pTemplate);
}

BOOL CWinApp::SaveAllModified()
{
    return m_pDocManager == NULL || m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager != NULL)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager != NULL)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager != NULL)
        m_pDocManager->OnFileOpen();
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}

LPCSTR AfxGetAppName()
{
    return g_pApp != NULL ? g_pApp->m_pszAppName : NULL;
}

BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    // The resource handle must be set before SetCurrentHandles, which loads the application title
    // through the resource chain.
    AfxSetInstanceHandle(hInstance);
    AfxSetResourceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL) {
        pApp->m_hInstance = hInstance;
        pApp->m_hPrevInstance = hPrevInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
        pApp->SetCurrentHandles();
    }
    return TRUE;
}
