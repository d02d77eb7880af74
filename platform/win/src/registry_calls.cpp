// The Reg* entry points. Each A/W pair shares one template: names are
// brought to UTF-16 on the way in and to the caller's form on the way out.
#include "win/registry.h"

#include "registry_core.h"
#include "registry_handles.h"
#include "text_utf.h"

#include <cstring>

using winbase::OptionalName;
using winbase::TextForm;

namespace {

// Lets one template serve an A and a W call. kForm tells the core the caller's text form, In
// brings names to UTF-16 and Out brings them back. The primary template has no body, so a
// character type other than the two below does not compile.
template <class Char>
struct Form;

template <>
struct Form<char> {
    static constexpr TextForm kForm = TextForm::Ansi;
    // A null name becomes nullopt and an empty one an empty string, so the core can tell the two
    // apart.
    static OptionalName In(const char* s) { return s ? OptionalName(winbase::AnsiToWide(s)) : std::nullopt; }
    static std::string Out(const std::u16string& s) { return winbase::WideToAnsi(s); }
};

template <>
struct Form<char16_t> {
    static constexpr TextForm kForm = TextForm::Wide;
    static OptionalName In(const char16_t* s) { return s ? OptionalName(std::u16string(s)) : std::nullopt; }
    static std::u16string Out(const std::u16string& s) { return s; }
};

// Copies a name with its terminator into a buffer of *length characters;
// on success *length becomes the name's length without the terminator.
template <class Char>
LONG CopyName(const std::u16string& name, Char* buffer, LPDWORD length)
{
    if (!buffer || !length)
        return ERROR_INVALID_PARAMETER;
    // Converted before the size check, since a name can have a different length in ANSI bytes than
    // in UTF-16 units.
    const auto text = Form<Char>::Out(name);
    // One more for the terminator: "Software" needs a *length of 9 and sets it to 8. On
    // ERROR_MORE_DATA neither the buffer nor *length changes.
    if (text.size() + 1 > *length)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, text.data(), text.size() * sizeof(Char));
    buffer[text.size()] = 0;
    *length = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

// Takes the name at dwIndex from the core and hands it over in the caller's form. Any failure
// returns before the class and time outputs are touched, so they hold a result only after
// ERROR_SUCCESS.
template <class Char>
LONG EnumKeyEx(HKEY hKey, DWORD dwIndex, Char* lpName, LPDWORD lpcchName, Char* lpClass, LPDWORD lpcchClass,
               PFILETIME lpftLastWriteTime)
{
    std::u16string name;
    LONG status = winbase::RegEnumKeyCore(hKey, dwIndex, name);
    if (status != ERROR_SUCCESS)
        return status;
    status = CopyName(name, lpName, lpcchName);
    if (status != ERROR_SUCCESS)
        return status;
    // Keys carry no class text and no write time here.
    if (lpClass && lpcchClass && *lpcchClass > 0)
        lpClass[0] = 0;
    // The length is set to 0 even when the caller gave no class buffer.
    if (lpcchClass)
        *lpcchClass = 0;
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

// Delivers the name first, then type, size and data. ERROR_MORE_DATA can thus come from two
// places: if the name did not fit, nothing has been written; if the data did not fit, name, type
// and the needed byte count are already stored. By then *lpcchValueName holds the name's length
// and no longer the buffer's, so a second try has to set it again.
template <class Char>
LONG EnumValue(HKEY hKey, DWORD dwIndex, Char* lpValueName, LPDWORD lpcchValueName, LPDWORD lpType,
               LPBYTE lpData, LPDWORD lpcbData)
{
    // Data without a size gives no limit for the copy. The reverse, a size without data, is a
    // valid size query.
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    winbase::EnumeratedValue value;
    // The data is not converted in this function: the core gets the caller's text form, and its
    // bytes are copied as they come.
    LONG status = winbase::RegEnumValueCore(hKey, dwIndex, Form<Char>::kForm, value);
    if (status != ERROR_SUCCESS)
        return status;
    status = CopyName(value.name, lpValueName, lpcchValueName);
    if (status != ERROR_SUCCESS)
        return status;
    if (lpType)
        *lpType = value.type;
    if (!lpcbData)
        return ERROR_SUCCESS;
    // The capacity must be saved before the next line overwrites it with the real size; otherwise
    // the check below would compare the size with itself and let an overflow through.
    const DWORD room = *lpcbData;
    *lpcbData = static_cast<DWORD>(value.data.size());
    if (!lpData)
        return ERROR_SUCCESS;
    if (room < value.data.size())
        return ERROR_MORE_DATA;
    if (!value.data.empty()) // an empty value has no bytes to copy, nor a buffer
        std::memcpy(lpData, value.data.data(), value.data.size());
    return ERROR_SUCCESS;
}

// Each output is optional and tested on its own, so a caller passes null for what it does not
// need. A failure of the core returns before any of them is written. Class length and security
// descriptor size are reported as 0.
template <class Char>
LONG QueryInfoKey(HKEY hKey, Char* lpClass, LPDWORD lpcchClass, LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen,
                  LPDWORD lpcbMaxClassLen, LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen,
                  LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime)
{
    winbase::KeyInfo info;
    // Counts and maximum lengths come from one call and are passed on unchanged; the text form
    // goes along because lengths depend on it.
    const LONG status = winbase::RegQueryInfoCore(hKey, Form<Char>::kForm, info);
    if (status != ERROR_SUCCESS)
        return status;
    if (lpClass && lpcchClass && *lpcchClass > 0)
        lpClass[0] = 0;
    if (lpcchClass)
        *lpcchClass = 0;
    if (lpcSubKeys)
        *lpcSubKeys = info.subKeys;
    if (lpcbMaxSubKeyLen)
        *lpcbMaxSubKeyLen = info.maxSubKeyLength;
    if (lpcbMaxClassLen)
        *lpcbMaxClassLen = 0;
    if (lpcValues)
        *lpcValues = info.values;
    if (lpcbMaxValueNameLen)
        *lpcbMaxValueNameLen = info.maxValueNameLength;
    if (lpcbMaxValueLen)
        *lpcbMaxValueLen = info.maxValueLength;
    if (lpcbSecurityDescriptor)
        *lpcbSecurityDescriptor = 0;
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

// lpcbData counts bytes, terminator included.
template <class Char>
LONG QueryDefault(HKEY hKey, const Char* lpSubKey, Char* lpData, PLONG lpcbData)
{
    // Without the size there would be no limit for the copy into lpData.
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> text;
    const LONG status = winbase::RegQueryDefaultCore(hKey, Form<Char>::In(lpSubKey), Form<Char>::kForm, text);
    if (status != ERROR_SUCCESS)
        return status;
    // With no size pointer the status is the whole answer: the caller learns whether the value
    // could be read.
    if (!lpcbData)
        return ERROR_SUCCESS;
    // Saved before the next line replaces it with the needed size, as in EnumValue.
    const LONG room = *lpcbData;
    *lpcbData = static_cast<LONG>(text.size());
    if (!lpData)
        return ERROR_SUCCESS;
    // Compared as signed numbers, so a negative capacity counts as too small and does not turn
    // into a huge unsigned one.
    if (room < static_cast<LONG>(text.size()))
        return ERROR_MORE_DATA;
    std::memcpy(lpData, text.data(), text.size());
    return ERROR_SUCCESS;
}

template <class Char>
LONG SetDefault(HKEY hKey, const Char* lpSubKey, DWORD dwType, const Char* lpData)
{
    // This older interface stores strings only. The null test also protects the dereference below:
    // In gives no value for a null pointer.
    if (dwType != REG_SZ || !lpData)
        return ERROR_INVALID_PARAMETER;
    // In reads lpData up to its terminator, so the length comes from the text itself. A null
    // lpSubKey goes on as nullopt, while lpData must be present.
    return winbase::RegSetDefaultCore(hKey, Form<Char>::In(lpSubKey), *Form<Char>::In(lpData));
}

} // namespace

// The A and W calls differ only in how the name reaches UTF-16; from RegOpenCore on they share one
// path.
LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult)
{
    return winbase::RegOpenCore(hKey, Form<char>::In(lpSubKey), samDesired, phkResult);
}

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult)
{
    return winbase::RegOpenCore(hKey, Form<char16_t>::In(lpSubKey), samDesired, phkResult);
}

// The older form has no access mask, so it asks for MAXIMUM_ALLOWED, whatever the key grants.
LSTATUS RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return winbase::RegOpenCore(hKey, Form<char>::In(lpSubKey), MAXIMUM_ALLOWED, phkResult);
}

LSTATUS RegOpenKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    return winbase::RegOpenCore(hKey, Form<char16_t>::In(lpSubKey), MAXIMUM_ALLOWED, phkResult);
}

// Takes the same arguments to its core as opening a key, plus lpdwDisposition, which in this
// interface tells a new key from one that was there.
LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition)
{
    return winbase::RegCreateCore(hKey, Form<char>::In(lpSubKey), samDesired, phkResult, lpdwDisposition);
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition)
{
    return winbase::RegCreateCore(hKey, Form<char16_t>::In(lpSubKey), samDesired, phkResult, lpdwDisposition);
}

// Passes no disposition pointer, so the caller cannot learn whether the key existed before.
LSTATUS RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return winbase::RegCreateCore(hKey, Form<char>::In(lpSubKey), MAXIMUM_ALLOWED, phkResult, nullptr);
}

LSTATUS RegCreateKeyW(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    return winbase::RegCreateCore(hKey, Form<char16_t>::In(lpSubKey), MAXIMUM_ALLOWED, phkResult, nullptr);
}

// No text is involved, so one function serves both kinds of caller.
LSTATUS RegCloseKey(HKEY hKey)
{
    return winbase::CloseKeyHandle(hKey);
}

// Needs no shared template, unlike enumeration: the core gets the caller's type, data and size
// pointers directly, and TextForm::Ansi tells it the form of the text.
LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData)
{
    return winbase::RegQueryValueCore(hKey, Form<char>::In(lpValueName), TextForm::Ansi, lpType, lpData, lpcbData);
}

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData)
{
    return winbase::RegQueryValueCore(hKey, Form<char16_t>::In(lpValueName), TextForm::Wide, lpType, lpData,
                                      lpcbData);
}

// lpData is plain bytes and does not show its encoding, so the text form must go along with it. A
// wrong form here would have ANSI text taken for UTF-16.
LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData)
{
    return winbase::RegSetValueCore(hKey, Form<char>::In(lpValueName), dwType, lpData, cbData, TextForm::Ansi);
}

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData)
{
    return winbase::RegSetValueCore(hKey, Form<char16_t>::In(lpValueName), dwType, lpData, cbData,
                                    TextForm::Wide);
}

// Only a name goes in and no text comes back, so the core needs no text form.
LSTATUS RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    return winbase::RegDeleteValueCore(hKey, Form<char>::In(lpValueName));
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    return winbase::RegDeleteValueCore(hKey, Form<char16_t>::In(lpValueName));
}

// The name is passed on as with the other calls, a null as nullopt; what that means for a deletion
// is the core's decision.
LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    return winbase::RegDeleteKeyCore(hKey, Form<char>::In(lpSubKey));
}

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey)
{
    return winbase::RegDeleteKeyCore(hKey, Form<char16_t>::In(lpSubKey));
}

// Char is deduced from lpName and lpClass, which must have the same character type; that alone
// selects the ANSI form.
LSTATUS RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR lpClass,
                      LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    return EnumKeyEx(hKey, dwIndex, lpName, lpcchName, lpClass, lpcchClass, lpftLastWriteTime);
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                      LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    return EnumKeyEx(hKey, dwIndex, lpName, lpcchName, lpClass, lpcchClass, lpftLastWriteTime);
}

// The older form takes the size by value. Its parameter serves as the in and out length, so the
// name's length is lost on return and the caller has to go by the terminator. Char is spelled out
// because it cannot be deduced from the nullptr given for lpClass.
LSTATUS RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName)
{
    return EnumKeyEx<char>(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr);
}

LSTATUS RegEnumKeyW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, DWORD cchName)
{
    return EnumKeyEx<char16_t>(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr);
}

// lpData is a byte pointer in both forms, so the type of lpValueName alone decides which one is
// used.
LSTATUS RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return EnumValue(hKey, dwIndex, lpValueName, lpcchValueName, lpType, lpData, lpcbData);
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return EnumValue(hKey, dwIndex, lpValueName, lpcchValueName, lpType, lpData, lpcbData);
}

// lpClass is the one character pointer here and selects the form by its type, even when its value
// is null.
LSTATUS RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime)
{
    return QueryInfoKey(hKey, lpClass, lpcchClass, lpcSubKeys, lpcbMaxSubKeyLen, lpcbMaxClassLen, lpcValues,
                        lpcbMaxValueNameLen, lpcbMaxValueLen, lpcbSecurityDescriptor, lpftLastWriteTime);
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime)
{
    return QueryInfoKey(hKey, lpClass, lpcchClass, lpcSubKeys, lpcbMaxSubKeyLen, lpcbMaxClassLen, lpcValues,
                        lpcbMaxValueNameLen, lpcbMaxValueLen, lpcbSecurityDescriptor, lpftLastWriteTime);
}

// Takes neither value name nor type: this pair reads a key's default value as text. The size in
// lpcbData is in bytes for the W call too.
LSTATUS RegQueryValueA(HKEY hKey, LPCSTR lpSubKey, LPSTR lpData, PLONG lpcbData)
{
    return QueryDefault(hKey, lpSubKey, lpData, lpcbData);
}

LSTATUS RegQueryValueW(HKEY hKey, LPCWSTR lpSubKey, LPWSTR lpData, PLONG lpcbData)
{
    return QueryDefault(hKey, lpSubKey, lpData, lpcbData);
}

// Succeeds for REG_SZ only; other types get ERROR_INVALID_PARAMETER from SetDefault before the
// core is reached.
LSTATUS RegSetValueA(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD cbData)
{
    return SetDefault(hKey, lpSubKey, dwType, lpData);
}

LSTATUS RegSetValueW(HKEY hKey, LPCWSTR lpSubKey, DWORD dwType, LPCWSTR lpData, DWORD cbData)
{
    return SetDefault(hKey, lpSubKey, dwType, lpData);
}

// The result is that of the handle check alone.
LSTATUS RegFlushKey(HKEY hKey)
{
    return winbase::RegCheckHandle(hKey);
}
