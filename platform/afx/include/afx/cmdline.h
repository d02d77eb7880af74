// The command-line record of a program: what the shell asked of it (a new
// document, a file to open or print, automation) as its parameters say.
#pragma once

#include "afx/cstring.h"
#include "win/types.h"

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    CCommandLineInfo();
    virtual ~CCommandLineInfo();

    // One parameter: bFlag when it began with '/' or '-' (removed from
    // pszParam), bLast for the last one.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    int m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// Hands each of argv[1..argc-1] to rCmdInfo.ParseParam.
void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, int argc, char** argv);
