// The two small conversions of the language unit, over the editor's own
// conversion functions.
#include "textcore/languages.h"

#include "textcore/zefconv.h"

#include <cstring>
#include <vector>

// Converts NUL-terminated text between wide characters and a code page, each way in two calls: one
// for the size with the terminator, one to fill a buffer of that size. If either call fails, out
// stays as it was or the result is NULL.
void ConvertWideCharToMultiByte(const WCHAR* text, CString& out, long codePage)
{
    // Code page 0 becomes 1252 here, while the other direction passes 0 on.
    const UINT cp = codePage == 0 ? 1252 : (UINT)codePage;
    int size = zefWideCharToMultiByte(cp, 0, text, -1, NULL, 0, NULL, NULL);
    if (size == 0)
        return;
    std::vector<char> bytes(size);
    if (zefWideCharToMultiByte(cp, 0, text, -1, bytes.data(), size, NULL, NULL) == 0)
        return;
    out = CString(bytes.data(), (int)strnlen(bytes.data(), size));
}

// The caller owns the returned BSTR and releases it with SysFreeString.
BSTR ConvertMultibyteToWideChar(CString& text, long codePage)
{
    int length = zefMultiByteToWideChar((UINT)codePage, 0, text, -1, NULL, 0);
    if (length == 0)
        return NULL;
    std::vector<WCHAR> units(length);
    if (zefMultiByteToWideChar((UINT)codePage, 0, text, -1, units.data(), length) == 0)
        return NULL;
    return SysAllocString(units.data());
}
