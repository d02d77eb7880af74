/*
 * Reads and writes whole numbers as REG_DWORD values below HKEY_CURRENT_USER. Both functions build
 * the key path with the same helper, so a written value is found again as long as the program
 * title stays the same. Nothing is cached, and a failed write goes unreported.
 */
#include "tbsettings.h"

#include "afx/cstring.h"
#include "afxui/afxres.h"
#include "resource.h"
#include "termbase/tbstrings.h"
#include "win/registry.h"

namespace {

CString SettingsKey()
{
    return "Software\\Zef\\" + TermBaseString(AFX_IDS_APP_TITLE) + "\\Settings";
}

} // namespace

int GetTermBaseSetting(const char* entry, int defaultValue)
{
    HKEY key = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return defaultValue;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    // A value of another type, or one too large for four bytes, counts as not found and yields the
    // default.
    const bool found = RegQueryValueExA(key, entry, NULL, &type, reinterpret_cast<LPBYTE>(&value), &size) ==
                           ERROR_SUCCESS &&
                       type == REG_DWORD;
    RegCloseKey(key);
    return found ? static_cast<int>(value) : defaultValue;
}

void WriteTermBaseSetting(const char* entry, int value)
{
    HKEY key = NULL;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKey(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return;
    const DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(key);
}
