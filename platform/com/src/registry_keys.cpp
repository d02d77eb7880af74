/*
 * Reads, writes, lists and deletes registry keys and string values, each call opening the key it
 * needs and closing it again, so no handle outlives a call. Failures come back as false or an
 * empty list, and the deleting functions report nothing. Removing a tree builds on the other
 * steps: it checks the key, lists its subkeys, deletes them recursively and then the key itself.
 */
#include "registry_keys.h"

#include <vector>

namespace com {

namespace {

// Closes the key when the scope ends.
class OpenKey {
public:
    OpenKey(HKEY root, const std::u16string& subKey, REGSAM access)
    {
        if (RegOpenKeyExW(root, subKey.c_str(), 0, access, &m_key) != ERROR_SUCCESS)
            m_key = NULL;
    }
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    HKEY get() const { return m_key; }

private:
    HKEY m_key = NULL;
};

// An empty parent stands for the root key itself, where a leading backslash must not appear.
std::u16string ChildPath(const std::u16string& parent, const std::u16string& child)
{
    return parent.empty() ? child : parent + u"\\" + child;
}

} // namespace

bool ReadStringValue(HKEY root, const std::u16string& subKey, LPCWSTR valueName, std::u16string& value)
{
    OpenKey key(root, subKey, KEY_QUERY_VALUE);
    if (!key.get())
        return false;
    DWORD type = 0;
    DWORD size = 0;
    // The first query fetches only type and size, so other value types are turned away before any
    // data is read.
    if (RegQueryValueExW(key.get(), valueName, NULL, &type, NULL, &size) != ERROR_SUCCESS
        || (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // The size is in bytes, and stored strings may lack a terminator, so one more character is
    // reserved: "ab" stored with its terminator is 6 bytes and gets 4 characters.
    std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 1, u'\0');
    if (RegQueryValueExW(key.get(), valueName, NULL, &type, reinterpret_cast<LPBYTE>(buffer.data()), &size)
        != ERROR_SUCCESS)
        return false;
    buffer.back() = u'\0';
    // Copied up to the first zero; variables in a REG_EXPAND_SZ value are not expanded.
    value = buffer.data();
    return true;
}

bool WriteStringValue(HKEY root, const std::u16string& subKey, LPCWSTR valueName, const std::u16string& value)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(root, subKey.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return false;
    // The registry expects the size in bytes with the terminator, 6 for "ab".
    const LSTATUS status = RegSetValueExW(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                          static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool CreateKey(HKEY root, const std::u16string& subKey)
{
    HKEY key = NULL;
    if (RegCreateKeyExW(root, subKey.c_str(), 0, NULL, 0, KEY_WRITE, NULL, &key, NULL) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool KeyExists(HKEY root, const std::u16string& subKey)
{
    return OpenKey(root, subKey, KEY_READ).get() != NULL;
}

bool KeyIsEmpty(HKEY root, const std::u16string& subKey)
{
    OpenKey key(root, subKey, KEY_READ);
    // A key that cannot be opened does not count as empty, so DeleteKeyIfEmpty leaves it alone.
    if (!key.get())
        return false;
    DWORD subKeys = 0;
    DWORD values = 0;
    if (RegQueryInfoKeyW(key.get(), NULL, NULL, NULL, &subKeys, NULL, NULL, &values, NULL, NULL, NULL, NULL)
        != ERROR_SUCCESS)
        return false;
    return subKeys == 0 && values == 0;
}

void DeleteValue(HKEY root, const std::u16string& subKey, LPCWSTR valueName)
{
    OpenKey key(root, subKey, KEY_SET_VALUE);
    if (key.get())
        RegDeleteValueW(key.get(), valueName);
}

std::vector<std::u16string> SubKeyNames(HKEY root, const std::u16string& subKey)
{
    std::vector<std::u16string> children;
    OpenKey key(root, subKey, KEY_READ);
    if (!key.get())
        return children;
    // A key name has at most 255 characters, plus the terminator.
    WCHAR name[256];
    for (DWORD index = 0;; ++index) {
        // Reset for each name, because the call replaces the capacity with the length it wrote.
        DWORD length = sizeof name / sizeof name[0];
        if (RegEnumKeyExW(key.get(), index, name, &length, NULL, NULL, NULL, NULL) != ERROR_SUCCESS)
            break;
        children.emplace_back(name, length);
    }
    return children;
}

void DeleteKeyTree(HKEY root, const std::u16string& subKey)
{
    if (!KeyExists(root, subKey))
        return;
    // RegDeleteKeyW refuses a key that still has subkeys, so the children go first. Their names
    // are collected beforehand because deleting while enumerating by index would skip some.
    for (const std::u16string& child : SubKeyNames(root, subKey))
        DeleteKeyTree(root, ChildPath(subKey, child));
    RegDeleteKeyW(root, subKey.c_str());
}

void DeleteKeyIfEmpty(HKEY root, const std::u16string& subKey)
{
    if (KeyIsEmpty(root, subKey))
        RegDeleteKeyW(root, subKey.c_str());
}

} // namespace com
