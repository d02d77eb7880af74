// The application's profile in the registry:
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
#include "afx/app.h"

#include <cstring>

namespace {

// Stores and reads settings as registry values, opening the chain of keys anew for each call and
// closing it before returning. CreateKey opens a key or creates it when absent, so even a read
// leaves the section's key behind. GetAppRegistryKey builds the path down to the profile name,
// GetSectionKey adds the section, and the typed readers and writers work on the key they get.
// SetRegistryKey must have run first: without a registry key name, readers give their default and
// writers return FALSE.
HKEY CreateKey(HKEY hParent, LPCSTR lpszName)
{
    HKEY hKey = NULL;
    DWORD disposition;
    if (RegCreateKeyExA(hParent, lpszName, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, NULL, &hKey,
                        &disposition) != ERROR_SUCCESS)
        return NULL;
    return hKey;
}

} // namespace

// "Software" always exists on the original platform; here a new registry
// may lack it, so it is created like the keys below it.
HKEY CWinApp::GetAppRegistryKey()
{
    if (m_pszRegistryKey == NULL || m_pszProfileName == NULL)
        return NULL;
    HKEY hAppKey = NULL;
    HKEY hSoftKey = CreateKey(HKEY_CURRENT_USER, "Software");
    if (hSoftKey != NULL) {
        HKEY hCompanyKey = CreateKey(hSoftKey, m_pszRegistryKey);
        if (hCompanyKey != NULL) {
            hAppKey = CreateKey(hCompanyKey, m_pszProfileName);
            // A child key stays open when its parent is closed, so only the innermost handle
            // leaves this method. The caller must close it.
            RegCloseKey(hCompanyKey);
        }
        RegCloseKey(hSoftKey);
    }
    return hAppKey;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection)
{
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == NULL)
        return NULL;
    HKEY hSectionKey = CreateKey(hAppKey, lpszSection);
    RegCloseKey(hAppKey);
    return hSectionKey;
}

// The value's type is not checked, as in the framework; a value shorter
// than four bytes reads with its missing bytes as zero.
UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return (UINT)nDefault;
    DWORD dwValue = 0;
    DWORD dwType = 0;
    // The room offered is four bytes; a longer value makes the query fail and the default is
    // returned.
    DWORD dwCount = sizeof(DWORD);
    const LONG lResult = RegQueryValueExA(hSecKey, lpszEntry, NULL, &dwType, (LPBYTE)&dwValue, &dwCount);
    RegCloseKey(hSecKey);
    // A negative number comes back as its unsigned pattern: -1 reads as 0xFFFFFFFF, and a cast to
    // int restores it.
    return lResult == ERROR_SUCCESS ? (UINT)dwValue : (UINT)nDefault;
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return CString(lpszDefault);
    CString strValue;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    // The first query has no buffer and only learns the size in bytes; the second fetches the
    // data.
    LONG lResult = RegQueryValueExA(hSecKey, lpszEntry, NULL, &dwType, NULL, &dwCount);
    if (lResult == ERROR_SUCCESS) {
        // GetBuffer leaves room for one more character than asked, which the terminator below
        // relies on. A stored "abc" counts 4 bytes with its terminator, so index 4 is written and
        // ReleaseBuffer then finds length 3.
        LPSTR buffer = strValue.GetBuffer((int)dwCount);
        lResult = RegQueryValueExA(hSecKey, lpszEntry, NULL, &dwType, (LPBYTE)buffer, &dwCount);
        // A value written without its terminator still ends here.
        buffer[lResult == ERROR_SUCCESS ? dwCount : 0] = '\0';
        strValue.ReleaseBuffer();
    }
    RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS ? strValue : CString(lpszDefault);
}

// On TRUE the caller owns the array and must release it with delete[]. On FALSE *ppData is NULL.
BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes)
{
    *ppData = NULL;
    *pBytes = 0;
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    DWORD dwType = 0;
    DWORD dwCount = 0;
    LONG lResult = RegQueryValueExA(hSecKey, lpszEntry, NULL, &dwType, NULL, &dwCount);
    *pBytes = dwCount;
    if (lResult == ERROR_SUCCESS) {
        *ppData = new BYTE[dwCount];
        lResult = RegQueryValueExA(hSecKey, lpszEntry, NULL, &dwType, *ppData, &dwCount);
    }
    RegCloseKey(hSecKey);
    if (lResult == ERROR_SUCCESS)
        return TRUE;
    // Still NULL when the size query failed, which delete[] accepts.
    delete[] *ppData;
    *ppData = NULL;
    return FALSE;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    // Stored as four bytes, the size GetProfileInt reads back.
    const DWORD dwValue = (DWORD)nValue;
    const LONG lResult = RegSetValueExA(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof dwValue);
    RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

// A NULL entry deletes the whole section, a NULL value deletes the one entry, and otherwise the
// text is stored. Deleting something that does not exist returns FALSE.
BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    LONG lResult;
    if (lpszEntry == NULL) {
        // The section is deleted by name from its parent, so the application's key is opened here
        // and not the section's.
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == NULL)
            return FALSE;
        lResult = RegDeleteKeyA(hAppKey, lpszSection);
        RegCloseKey(hAppKey);
    } else {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == NULL)
            return FALSE;
        if (lpszValue == NULL)
            lResult = RegDeleteValueA(hSecKey, lpszEntry);
        else
            lResult = RegSetValueExA(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                                     (DWORD)std::strlen(lpszValue) + 1);
        RegCloseKey(hSecKey);
    }
    return lResult == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == NULL)
        return FALSE;
    const LONG lResult = RegSetValueExA(hSecKey, lpszEntry, 0, REG_BINARY, pData, nBytes);
    RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}
