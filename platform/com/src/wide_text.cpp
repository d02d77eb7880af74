/*
 * Converts text between UTF-16 and an 8-bit code page with the Windows conversion calls, first to
 * measure and then to fill. The public functions choose the code page and find the length; two
 * file-local helpers do the work. A conversion that fails gives an empty string, not an error.
 */
#include "wide_text.h"

#include "win/codepage.h"

namespace com {

namespace {

std::u16string ToWide(UINT codePage, const char* text, int length)
{
    // The system call refuses a length of 0 and takes -1 as "read up to the terminator", so
    // neither may reach it.
    if (length <= 0)
        return {};
    // Given an explicit length, the call counts no terminator, so the string gets exactly the
    // converted units.
    const int count = MultiByteToWideChar(codePage, 0, text, length, NULL, 0);
    std::u16string wide(static_cast<size_t>(count > 0 ? count : 0), u'\0');
    if (count > 0)
        MultiByteToWideChar(codePage, 0, text, length, wide.data(), count);
    return wide;
}

std::string ToNarrow(UINT codePage, const char16_t* text, int length)
{
    if (length <= 0)
        return {};
    const int count = WideCharToMultiByte(codePage, 0, text, length, NULL, 0, NULL, NULL);
    std::string narrow(static_cast<size_t>(count > 0 ? count : 0), '\0');
    if (count > 0)
        WideCharToMultiByte(codePage, 0, text, length, narrow.data(), count, NULL, NULL);
    return narrow;
}

} // namespace

std::u16string WideFromAnsi(LPCSTR text)
{
    return text ? ToWide(CP_ACP, text, static_cast<int>(std::char_traits<char>::length(text))) : std::u16string();
}

std::string AnsiFromWide(LPCWSTR text)
{
    return text ? ToNarrow(CP_ACP, text, static_cast<int>(std::char_traits<char16_t>::length(text)))
                : std::string();
}

std::u16string WideFromUtf8(const std::string& text)
{
    return ToWide(CP_UTF8, text.data(), static_cast<int>(text.size()));
}

std::string Utf8FromWide(const std::u16string& text)
{
    return ToNarrow(CP_UTF8, text.data(), static_cast<int>(text.size()));
}

} // namespace com
