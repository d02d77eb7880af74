/*
 * Implements the helpers the COM tests use to fill variants, read BSTRs and look into
 * HKEY_CLASSES_ROOT. The setters clear the variant before storing, so it must have been
 * initialised. The registry readers open a key, read and close it again, and report absence
 * through their result instead of failing the test.
 */
#include "com_test_support.h"

#include <vector>

#include "win/registry.h"

namespace comtest {

std::u16string Text(BSTR text)
{
    // Uses the stored length, so zeros inside the text are kept; a NULL BSTR is an empty string.
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

void SetI4(VARIANT& v, LONG value)
{
    VariantClear(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = value;
}

void SetR8(VARIANT& v, double value)
{
    VariantClear(&v);
    V_VT(&v) = VT_R8;
    V_R8(&v) = value;
}

void SetBool(VARIANT& v, bool value)
{
    VariantClear(&v);
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void SetText(VARIANT& v, const char16_t* text)
{
    VariantClear(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(text);
}

std::u16string ClassesValue(const std::u16string& key, const char16_t* valueName)
{
    HKEY handle = NULL;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return u"<missing>";
    DWORD size = 0;
    DWORD type = 0;
    std::u16string value = u"<missing>";
    if (RegQueryValueExW(handle, valueName, NULL, &type, NULL, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The size is in bytes: "abc" with its terminator is 8, which gives 4 + 1 = 5 units. The
        // spare zero ends text that was stored without a terminator.
        std::vector<WCHAR> buffer(size / sizeof(WCHAR) + 1, 0);
        RegQueryValueExW(handle, valueName, NULL, &type, reinterpret_cast<BYTE*>(buffer.data()), &size);
        value = buffer.data();
    }
    RegCloseKey(handle);
    return value;
}

bool ClassesKeyExists(const std::u16string& key)
{
    HKEY handle = NULL;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

std::u16string GuidText(REFGUID guid)
{
    // 38 characters for the braced form and one for the terminator.
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

} // namespace comtest
