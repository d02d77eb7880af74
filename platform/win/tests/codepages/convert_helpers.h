// Whole-string conversions through the system calls, for the tests.
#pragma once

#include "win/codepage.h"

#include <string>
#include <string_view>

// The locale most of the double-byte cases are about.
constexpr LCID kJapanese = 0x0411;

// Calls twice: without a buffer to learn the size, then to fill a string of that size. The length
// is passed explicitly, so zero bytes are converted and no terminator is added. A failed call or
// empty input gives an empty string.
inline std::u16string Widen(UINT codePage, std::string_view bytes, DWORD flags = 0)
{
    const int size = MultiByteToWideChar(codePage, flags, bytes.data(),
                                         static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string wide(static_cast<size_t>(size > 0 ? size : 0), u'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()),
                            wide.data(), size);
    return wide;
}

// Works in the same two steps as Widen. Both default character arguments go to both calls and must
// stay null for UTF-8, which refuses them.
inline std::string Narrow(UINT codePage, std::u16string_view wide, BOOL* usedDefault = nullptr,
                          const char* defaultChar = nullptr)
{
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, defaultChar, usedDefault);
    std::string bytes(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                            size, defaultChar, usedDefault);
    return bytes;
}
