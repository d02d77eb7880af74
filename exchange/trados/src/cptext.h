// UTF-16 text in a code page (0: UTF-8).
#pragma once

#include <vector>

#include "afx/cstring.h"
#include "textcore/ustring.h"
#include "textcore/zefconv.h"

inline CString ToCodePage(const CUString& text, UINT cp)
{
    const int n = text.GetLength();
    if (n == 0)
        return CString();
    // UTF-8 needs at most three bytes for a UTF-16 unit, so five leave room to spare.
    std::vector<char> bytes(static_cast<size_t>(n) * 5 + 1);
    const int written = zefWideCharToMultiByte(cp == 0 ? CP_UTF8 : cp, 0, text, n, bytes.data(),
                                               static_cast<int>(bytes.size()), NULL, NULL);
    // When the conversion reports no bytes, the result is an empty string.
    return CString(bytes.data(), written > 0 ? written : 0);
}
