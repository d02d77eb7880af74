/*
 * Converts between code page 1252, UTF-8 and the process code page, with UTF-16 as the step
 * between. ToUtf8 decides which encoding the incoming bytes have and reports it in bUtf8; the same
 * flag must go to FromUtf8, so that the answer returns in the caller's encoding. Text that came as
 * UTF-8 is copied unchanged both ways.
 */
#include "text_encoding.h"

#include "win/codepage.h"

#include <algorithm>

namespace spell {

namespace {

constexpr UINT kLatinCodePage = 1252;

std::u16string Widen(UINT codePage, std::string_view bytes)
{
    if (bytes.empty())
        return {};
    // The first call only measures, and a failure there ends in an empty string. The length is
    // passed explicitly, so n counts no terminating zero.
    const int n = MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), NULL, 0);
    std::u16string wide((size_t)std::max(n, 0), u'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, bytes.data(), (int)bytes.size(), wide.data(), n);
    return wide;
}

std::string Narrow(UINT codePage, const std::u16string& wide)
{
    if (wide.empty())
        return {};
    // UTF-8 has every character and takes no default one.
    const bool bUtf8 = codePage == CP_UTF8 || (codePage == CP_ACP && GetACP() == CP_UTF8);
    const char* unknown = bUtf8 ? NULL : "?";
    const int n = WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), NULL, 0, unknown, NULL);
    std::string bytes((size_t)std::max(n, 0), '\0');
    if (n > 0)
        WideCharToMultiByte(codePage, 0, wide.data(), (int)wide.size(), bytes.data(), n, unknown, NULL);
    return bytes;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = (unsigned char)bytes[i];
        // follow counts the continuation bytes, and cp starts with the payload bits of the lead
        // byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        int follow = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            i++;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            follow = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            follow = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            follow = 3;
            cp = c & 0x07;
        } else
            return false;
        // The last byte needed is at i + follow. In the bytes 47 72 F6 DF 65 the F6 at i = 2 asks
        // for three more, and 2 + 3 reaches the size 5, so the text is not UTF-8.
        if (i + follow >= bytes.size())
            return false;
        for (int k = 1; k <= follow; k++) {
            const unsigned char f = (unsigned char)bytes[i + k];
            if ((f & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (f & 0x3F);
        }
        // Overlong forms, surrogates and values past the last code point
        // are not UTF-8.
        static const char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // C0 AF would give 0x2F, below the 0x80 that a two-byte form must reach.
        if (cp < kLeast[follow] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += follow + 1;
    }
    return true;
}

std::string ToUtf8(std::string_view bytes, bool& bUtf8)
{
    // Plain ASCII reads the same either way; its replacements are written
    // in the lexicons' code page.
    const bool bAscii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; });
    bUtf8 = !bAscii && IsValidUtf8(bytes);
    if (bUtf8)
        return std::string(bytes);
    // Bytes that are not valid UTF-8 are no error here; they are read as code page 1252.
    return Narrow(CP_UTF8, Widen(kLatinCodePage, bytes));
}

std::string FromUtf8(const std::string& text, bool bUtf8)
{
    if (bUtf8)
        return text;
    return Narrow(kLatinCodePage, Widen(CP_UTF8, text));
}

std::string Utf8ToAnsi(const std::string& text)
{
    return Narrow(CP_ACP, Widen(CP_UTF8, text));
}

std::string AnsiToUtf8(const std::string& text)
{
    return Narrow(CP_UTF8, Widen(CP_ACP, text));
}

} // namespace spell
