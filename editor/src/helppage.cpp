// The program's help page, shown by the desktop's viewer.
#include "helppage.h"

#include <unistd.h>

#include <climits>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "afx/msgbox.h"
#include "resource.h"

namespace editorhelp {

namespace {

// Follows the system's link to the running executable and cuts the name off, leaving the folder
// without a closing slash. Empty when the link cannot be read.
CString ProgramFolder()
{
    char path[PATH_MAX] = "";
    // readlink writes no terminating zero, so one byte is held back for the one set below.
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return CString();
    path[length] = '\0';
    CString folder(path);
    return folder.Left(folder.ReverseFind('/'));
}

BOOL OpenWithDesktopViewer(const CString& page)
{
    // The page goes as a separate argument, not through a shell, so blanks in the path need no
    // quoting. TRUE means the viewer was started, not that it showed the page.
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{QString::fromLocal8Bit(static_cast<LPCSTR>(page))}) ? TRUE
                                                                                                        : FALSE;
}

} // namespace

std::function<BOOL(const CString&)> g_openPage = OpenWithDesktopViewer;
CString g_helpFolder;

CString FindHelpPage()
{
    const CString folder = g_helpFolder.IsEmpty() ? ProgramFolder() + "/help" : g_helpFolder;
    const CString page = folder + "/index.html";
    // A page that exists but cannot be read counts as not installed, and ShowHelp then gives its
    // plain message.
    return ::access(page, R_OK) == 0 ? page : CString();
}

void ShowHelp()
{
    const CString page = FindHelpPage();
    if (page.IsEmpty()) {
        AfxMessageBox(IDS_NO_HELP_INSTALLED, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!g_openPage(page)) {
        CString text;
        text.FormatMessage(IDS_HELP_VIEWER_FAILED, static_cast<LPCSTR>(page));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}

} // namespace editorhelp
