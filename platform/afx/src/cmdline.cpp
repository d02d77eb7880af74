// The command-line record and the parsing of a program's parameters.
#include "afx/cmdline.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

// Turns a program's arguments into one CCommandLineInfo record. AfxParseCommandLine takes the
// arguments after argv[0] in order, strips the switch character and calls ParseParam, which
// updates the record and then lets ParseLast settle the command. The order of arguments matters,
// because plain text is stored by what the record holds at that moment: FilePrintTo must already
// be set when the printer, driver and port names arrive.
CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew)
{
}

CCommandLineInfo::~CCommandLineInfo() = default;

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

// Names must match in full, ignoring case; an unknown switch leaves the record unchanged. If
// several switches set the command, the last one wins.
void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    if (strcasecmp(pszParam, "pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (strcasecmp(pszParam, "p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (strcasecmp(pszParam, "Register") == 0 || strcasecmp(pszParam, "Regserver") == 0) {
        m_nShellCommand = AppRegister;
    } else if (strcasecmp(pszParam, "Unregister") == 0 || strcasecmp(pszParam, "Unregserver") == 0) {
        m_nShellCommand = AppUnregister;
    } else if (strcasecmp(pszParam, "dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (strcasecmp(pszParam, "Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (strcasecmp(pszParam, "Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

// Text goes into the first empty slot: "/pt a.txt P D X" gives file a.txt, printer P, driver D and
// port X. Without /pt, text after the file name is dropped.
void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    // FileNew here means no switch chose a command. The test waits for the last parameter because
    // a switch may follow the file name, as in "a.txt /p".
    if (bLast && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
}

namespace {

// '-' always starts a switch. '/' starts one too, unless the parameter is
// a path: something that exists, or text whose first part before the next
// '/' is longer than one letter ("/home/a.duv" is a path, "/T/home/a.mdb"
// the switch T with its path).
bool IsSwitch(const char* pszParam)
{
    if (pszParam[0] == '-')
        return pszParam[1] != '\0';
    if (pszParam[0] != '/' || pszParam[1] == '\0')
        return false;
    struct stat st;
    if (stat(pszParam, &st) == 0)
        return false;
    const char* pszNextSlash = std::strchr(pszParam + 1, '/');
    return pszNextSlash == nullptr || pszNextSlash - pszParam <= 2;
}

} // namespace

void AfxParseCommandLine(CCommandLineInfo& rCmdInfo, int argc, char** argv)
{
    for (int i = 1; i < argc; i++) {
        const char* pszParam = argv[i];
        const BOOL bFlag = IsSwitch(pszParam);
        rCmdInfo.ParseParam(bFlag ? pszParam + 1 : pszParam, bFlag, i == argc - 1);
    }
}
