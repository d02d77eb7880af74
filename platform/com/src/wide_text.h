// Conversions between the system's UTF-16 text and the 8-bit forms the
// layer meets: the process ANSI code page (ProgIDs, messages) and UTF-8
// (file names, which are UTF-8 on this system whatever the code page).
#pragma once

#include <string>

#include "win/types.h"

namespace com {

std::u16string WideFromAnsi(LPCSTR text);
std::string AnsiFromWide(LPCWSTR text);
std::u16string WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::u16string& text);

// NULL reads as empty.
inline std::u16string WideOrEmpty(LPCWSTR text)
{
    return text ? std::u16string(text) : std::u16string();
}

} // namespace com
