// Common settings over the registry. Every call opens the key, does its one
// read or write and closes it again: nothing is cached between calls.
#include "textcore/cmnsettings.h"

#include "win/errors.h"
#include "win/registry.h"

#include <cstring>

namespace {

// Keeps settings as values under one per-user registry key. Each getter and writer holds the key
// through a local CmnSettingsKey, so every return path closes it. Getters give the caller's
// default, or FALSE for binary data, when the key or value cannot be read; writers return FALSE on
// failure. String and binary reads query twice, first for the size and then for the bytes.
const char kCmnSettingsKey[] = "Software\\Zef\\Zef Edit\\Settings";

// Closes the settings key when the call is done.
class CmnSettingsKey {
public:
    CmnSettingsKey() : m_hKey(OpenCmnSettingsKey()) {}
    ~CmnSettingsKey()
    {
        if (m_hKey != NULL)
            RegCloseKey(m_hKey);
    }
    CmnSettingsKey(const CmnSettingsKey&) = delete;
    CmnSettingsKey& operator=(const CmnSettingsKey&) = delete;

    operator HKEY() const { return m_hKey; }

private:
    HKEY m_hKey;
};

} // namespace

// Opens the key if it exists and creates it otherwise. The caller owns the handle and must close
// it; NULL means both attempts failed.
HKEY OpenCmnSettingsKey()
{
    HKEY hKey = NULL;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kCmnSettingsKey, 0, KEY_READ | KEY_WRITE, &hKey) == ERROR_SUCCESS)
        return hKey;
    DWORD disposition = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kCmnSettingsKey, 0, NULL, 0, KEY_READ | KEY_WRITE, NULL, &hKey,
                        &disposition) == ERROR_SUCCESS)
        return hKey;
    return NULL;
}

// The result is unsigned: a default or stored value of -1 comes back as 0xFFFFFFFF, and converting
// it to int restores -1.
UINT GetCmnSettingsInt(const char* name, int defaultValue)
{
    CmnSettingsKey key;
    if (key == NULL)
        return defaultValue;
    DWORD value = 0;
    DWORD size = sizeof(value);
    DWORD type = 0;
    if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        return defaultValue;
    // A shorter value would leave bytes of the number unset.
    if (size != sizeof(value))
        return defaultValue;
    return value;
}

CString GetCmnSettingsString(const char* name, const char* defaultValue)
{
    CString fallback(defaultValue != NULL ? defaultValue : "");
    CmnSettingsKey key;
    if (key == NULL)
        return fallback;
    DWORD size = 0;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, NULL, &type, NULL, &size) != ERROR_SUCCESS)
        return fallback;
    CString text;
    // One byte more keeps a value stored without its terminator terminated.
    char* buffer = text.GetBuffer(size + 1);
    // ReleaseBuffer measures the text up to its first zero byte, so one must be there even if the
    // second query fails. A value stored as the 3 bytes "abc" gets a 4-byte buffer with the zero
    // at index 3.
    buffer[size] = '\0';
    LONG result = RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(buffer), &size);
    if (result == ERROR_SUCCESS)
        buffer[size] = '\0';
    text.ReleaseBuffer();
    return result == ERROR_SUCCESS ? text : fallback;
}

// On TRUE the caller owns the block and frees it with delete[]; on FALSE the outputs stay NULL and
// 0.
BOOL GetCmnSettingsBinary(const char* name, BYTE** data, UINT* size)
{
    *data = NULL;
    *size = 0;
    CmnSettingsKey key;
    if (key == NULL)
        return FALSE;
    DWORD length = 0;
    DWORD type = 0;
    if (RegQueryValueExA(key, name, NULL, &type, NULL, &length) != ERROR_SUCCESS)
        return FALSE;
    // An empty value still gets a one-byte block, so it returns TRUE with a non-NULL pointer and
    // size 0.
    BYTE* block = new BYTE[length > 0 ? length : 1];
    // A value that grew since the first query no longer fits and fails here, so the block is
    // freed.
    if (RegQueryValueExA(key, name, NULL, &type, block, &length) != ERROR_SUCCESS) {
        delete[] block;
        return FALSE;
    }
    *data = block;
    *size = length;
    return TRUE;
}

BOOL WriteCmnSettingsInt(const char* name, int value)
{
    CmnSettingsKey key;
    if (key == NULL)
        return FALSE;
    DWORD number = static_cast<DWORD>(value);
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number)) ==
           ERROR_SUCCESS;
}

BOOL WriteCmnSettingsString(const char* name, const char* value)
{
    // The registry takes a NULL name as the key's default value, which must not be set or deleted
    // by accident.
    if (name == NULL)
        return FALSE;
    CmnSettingsKey key;
    if (key == NULL)
        return FALSE;
    // NULL removes the setting, so later reads give their default; removing an absent one returns
    // FALSE. An empty string is instead stored, as its terminator alone.
    if (value == NULL)
        return RegDeleteValueA(key, name) == ERROR_SUCCESS;
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(strlen(value) + 1)) == ERROR_SUCCESS;
}

BOOL WriteCmnSettingsBinary(const char* name, BYTE* data, UINT size)
{
    CmnSettingsKey key;
    if (key == NULL)
        return FALSE;
    return RegSetValueExA(key, name, 0, REG_BINARY, data, size) == ERROR_SUCCESS;
}
