// Text to and from the ANSI code page without loss. A file is often not in
// the code page the system expects (a Latin-1 page on a UTF-8 system): its
// bytes that are no character there stand in the text as U+DC80..U+DCFF, a
// low surrogate alone that no real text holds, and go out again as the very
// byte. Whatever a class leaves alone thus comes back byte for byte.
#include "zef_text.h"

#include <cstdint>

#include "win/codepage.h"

namespace {

constexpr char16_t kByteEscape = 0xDC00;

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}

bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

// The unit at i stands for a byte that was no character.
bool IsEscapedByte(const ZString& text, size_t i)
{
    const char16_t c = text[i];
    return c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !IsHighSurrogate(text[i - 1]));
}

char16_t EscapeByte(unsigned char byte)
{
    return static_cast<char16_t>(kByteEscape | byte);
}

// The length of the well-formed UTF-8 character at i, 0 when there is none.
size_t Utf8CharacterAt(const std::string& bytes, size_t i, uint32_t& code)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > bytes.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the last character are no characters.
    if ((length == 3 && code < 0x800) || (code >= 0xD800 && code < 0xE000) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
        return 0;
    return length;
}

ZString FromUtf8(const std::string& bytes)
{
    ZString out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        uint32_t code = 0;
        const size_t length = Utf8CharacterAt(bytes, i, code);
        if (length == 0) {
            out.push_back(EscapeByte(c));
            ++i;
        } else if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
            i += length;
        } else {
            out.push_back(static_cast<char16_t>(code));
            i += length;
        }
    }
    return out;
}

std::string ToUtf8(const ZString& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t code = text[i];
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
            continue;
        }
        if (IsEscapedByte(text, i)) {
            out.push_back(static_cast<char>(code & 0xFF));
            continue;
        }
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
        } else if (code >= 0xD800 && code < 0xE000) {
            code = 0xFFFD; // half a pair is no character
        }
        if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    return out;
}

ZString DecodeByPage(UINT page, const char* bytes, size_t count)
{
    if (count == 0)
        return {};
    const int length = static_cast<int>(count);
    const int units = MultiByteToWideChar(page, 0, bytes, length, NULL, 0);
    ZString out(static_cast<size_t>(units > 0 ? units : 0), u'\0');
    if (units > 0)
        MultiByteToWideChar(page, 0, bytes, length, out.data(), units);
    return out;
}

std::string EncodeByPage(UINT page, const char16_t* text, size_t count)
{
    if (count == 0)
        return {};
    const int length = static_cast<int>(count);
    const int bytes = WideCharToMultiByte(page, 0, text, length, NULL, 0, NULL, NULL);
    std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(page, 0, text, length, out.data(), bytes, NULL, NULL);
    return out;
}

// Another code page: the system's conversion, checked by converting back;
// where that does not give the bytes again, character by character.
ZString FromOtherPage(UINT page, const std::string& bytes)
{
    ZString whole = DecodeByPage(page, bytes.data(), bytes.size());
    if (EncodeByPage(page, whole.data(), whole.size()) == bytes)
        return whole;
    ZString out;
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const size_t length = i + 1 < bytes.size() && IsDBCSLeadByteEx(page, c) ? 2 : 1;
        const ZString one = DecodeByPage(page, bytes.data() + i, length);
        if (!one.empty() && EncodeByPage(page, one.data(), one.size()) == bytes.substr(i, length)) {
            out += one;
            i += length;
        } else {
            out.push_back(c < 0x80 ? static_cast<char16_t>(c) : EscapeByte(c));
            ++i;
        }
    }
    return out;
}

std::string ToOtherPage(UINT page, const ZString& text)
{
    std::string out;
    size_t runStart = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsEscapedByte(text, i))
            continue;
        out += EncodeByPage(page, text.data() + runStart, i - runStart);
        if (i < text.size())
            out.push_back(static_cast<char>(text[i] & 0xFF));
        runStart = i + 1;
    }
    return out;
}

} // namespace

std::string ToAnsi(const ZString& text)
{
    const UINT page = GetACP();
    return page == CP_UTF8 ? ToUtf8(text) : ToOtherPage(page, text);
}

ZString FromAnsi(const std::string& bytes)
{
    const UINT page = GetACP();
    return page == CP_UTF8 ? FromUtf8(bytes) : FromOtherPage(page, bytes);
}

size_t AnsiByteCount(const ZString& text)
{
    if (GetACP() != CP_UTF8)
        return ToAnsi(text).size();
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80 || IsEscapedByte(text, i))
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}
