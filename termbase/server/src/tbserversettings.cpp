// The server's settings in the registry and its file dialog.
#include "tbserversettings.h"

#include <sys/stat.h>

#include "afxui/commdlg.h"
#include "tbserverids.h"
#include "win/registry.h"

namespace {

constexpr const char kPathValue[] = "TermBase";
constexpr const char kReopenValue[] = "Reopen";

CString ReadPath(HKEY key)
{
    // One byte of the zeroed buffer is kept back from the size, so a value stored without its
    // terminating zero still ends as a string. A value longer than 4095 bytes makes the query fail
    // and reads as empty.
    char buffer[4096] = {0};
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, kPathValue, NULL, &type, reinterpret_cast<LPBYTE>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return CString();
    return CString(buffer);
}

CString LastPath(BOOL* reopen)
{
    HKEY key = NULL;
    *reopen = FALSE;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kTBaseServerKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return CString();
    const CString path = ReadPath(key);
    DWORD value = 0, size = sizeof value, type = 0;
    // A missing value or one of another type leaves the flag FALSE; of a DWORD, whatever is not
    // zero counts as set.
    if (RegQueryValueExA(key, kReopenValue, NULL, &type, reinterpret_cast<LPBYTE>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD)
        *reopen = value != 0;
    RegCloseKey(key);
    return path;
}

} // namespace

CString RememberedTermBase()
{
    BOOL reopen = FALSE;
    const CString path = LastPath(&reopen);
    struct stat info;
    // Being there is not enough: a folder at the remembered path is turned down as well.
    if (!reopen || path.IsEmpty() || ::stat(path, &info) != 0 || !S_ISREG(info.st_mode))
        return CString();
    return path;
}

void RememberTermBase(const CString& path, BOOL reopen)
{
    HKEY key = NULL;
    if (RegCreateKeyA(HKEY_CURRENT_USER, kTBaseServerKey, &key) != ERROR_SUCCESS)
        return;
    // The length counts the terminating zero, which REG_SZ data is to include.
    RegSetValueExA(key, kPathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(path)),
                   static_cast<DWORD>(path.GetLength() + 1));
    const DWORD value = reopen ? 1 : 0;
    RegSetValueExA(key, kReopenValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

CString AskTermBasePath()
{
    BOOL reopen = FALSE;
    // The flag is read but not used here: a termbase that is not to be reopened is still offered
    // as the starting choice.
    const CString last = LastPath(&reopen);
    CFileDialog dialog(TRUE, "*.tdb", last.IsEmpty() ? NULL : static_cast<LPCSTR>(last), OFN_HIDEREADONLY,
                       "Terminology databases (*.tdb)|*.tdb|All files(*.*)|*.*||");
    if (dialog.DoModal() != IDOK)
        return CString();
    return dialog.GetPathName();
}
