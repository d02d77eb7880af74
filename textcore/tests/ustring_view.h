// The characters of a CUString as a standard string, for comparisons.
#pragma once

#include "textcore/ustring.h"

#include <string>

inline std::u16string Text(const CUString& s)
{
    return std::u16string(static_cast<const WCHAR*>(s), static_cast<size_t>(s.GetLength()));
}
