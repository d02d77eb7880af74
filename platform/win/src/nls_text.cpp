/*
 * Converts between a code page's 8-bit text and UTF-16 in two passes: one call measures, the
 * output is resized, and a second must fill just that size. Empty input succeeds at once, because
 * the system calls reject a length of 0. Text longer than an int can count is refused before the
 * cast.
 */
#include "nls_text.h"

#include "win/codepage.h"

#include <climits>

namespace winnls {

bool ToWide(UINT codePage, std::string_view text, std::u16string& out)
{
    out.clear();
    if (text.empty())
        return true;
    if (text.size() > INT_MAX)
        return false;
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    if (size <= 0)
        return false;
    out.resize(static_cast<size_t>(size));
    return MultiByteToWideChar(codePage, 0, text.data(), length, out.data(), size) == size;
}

bool ToBytes(UINT codePage, std::u16string_view text, std::string& out)
{
    out.clear();
    if (text.empty())
        return true;
    if (text.size() > INT_MAX)
        return false;
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    out.resize(static_cast<size_t>(size));
    return WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), size, nullptr,
                               nullptr) == size;
}

} // namespace winnls
