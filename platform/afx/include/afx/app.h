// The application object, without its windows: names, module handles and
// the profile (the application's settings under
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>).
// The message loop, main window and idle time come from CWinThread, whose
// window half the window library supplies.
#pragma once

#include "afx/cstring.h"
#include "afx/document.h"
#include "afx/object.h"
#include "afx/winthread.h"
#include "win/registry.h"
#include "win/types.h"

// String resource that names the application when the constructor was not told.
#define AFX_IDS_APP_TITLE 0xE000

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The one application object of the process; AfxGetApp returns it, and
    // AfxGetThread too on the thread that made it.
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    ~CWinApp() override;

    // Texts allocated with malloc; code may replace them (free the old one)
    // before SetRegistryKey.
    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;
    LPCSTR m_pszExeName;      // the program's file name without extension
    LPCSTR m_pszHelpFilePath; // the program's path with ".HLP"
    LPCSTR m_pszProfileName;  // "<exe>.INI"; the application name once SetRegistryKey is called
    LPCSTR m_pszRegistryKey;  // NULL until SetRegistryKey

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Shows a box captioned with the application name (AfxMessageBox comes here).
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // From now on the profile lives in the registry under
    // Software\<lpszRegistryKey>\<application name>.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);

    // The profile calls create the application's key and the section when
    // they are missing. Without a registry key there is no profile: readers
    // give their defaults and writers FALSE.
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = NULL);
    // *ppData is allocated with new BYTE[] and freed by the caller.
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    // A NULL entry deletes the whole section; a NULL value deletes the entry.
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // Documents: the templates are the document manager's (made by the
    // first AddDocTemplate). Programs route ID_FILE_NEW and ID_FILE_OPEN to
    // OnFileNew and OnFileOpen in their message maps.
    CDocManager* m_pDocManager;
    void AddDocTemplate(CDocTemplate* pTemplate);
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    // Asks to save every modified document; FALSE when the user cancelled.
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();

    // Open keys that the caller closes with RegCloseKey; NULL on failure.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

protected:
    // Names derived from the module: exe name, help path, application and profile name.
    void SetCurrentHandles();
    friend BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
};

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();

// Start-up of a program: records the module as the instance and resource
// handle and completes the application object's names.
BOOL AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
