/*
 * Converts text between UTF-8 and UTF-16, and between the process ANSI code page and UTF-16. The
 * UTF-8 pair decodes to code points and encodes them again by hand, putting U+FFFD in place of bad
 * input, so these conversions never fail. The ANSI pair goes through the code page calls and falls
 * back on the UTF-8 pair when those give nothing.
 */
#include "text_utf.h"

#include "win/codepage.h"

namespace winbase {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Above 0xFFFF a surrogate pair is written: U+1F600 leaves 0xF600, which gives D83D DE00.
void AppendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        size_t extra;
        char32_t cp;
        char32_t minimum;
        // C0 and C1 are left out as leads because they could only start overlong forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t taken = 1;
        // Stops at the first byte that does not continue the sequence, so that byte is read afresh
        // as a lead.
        while (taken <= extra && i + taken < text.size()
               && IsContinuation(static_cast<unsigned char>(text[i + taken]))) {
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // Refuses cut-off, overlong and too large values with one U+FFFD for the bytes taken: E2
        // 82 41 gives U+FFFD and then "A". Surrogate values pass.
        if (taken != extra + 1 || cp < minimum || cp > 0x10FFFF) {
            out.push_back(kReplacement);
            i += taken;
            continue;
        }
        AppendCodePoint(out, cp);
        i += taken;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text, bool keepLoneSurrogates)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00
            && text[i + 1] <= 0xDFFF) {
            // Joins a high and a low half; the extra increment skips the low one.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF && !keepLoneSurrogates) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Through the process ANSI code page. Should the conversion itself fail,
// the text is read as UTF-8, the default ANSI code page.
std::u16string AnsiToWide(std::string_view text)
{
    // A length of 0 is an error for the conversion call, so empty text is answered here.
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // The first call only measures; the second fills a string of exactly that size.
    const int units = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    if (units <= 0)
        return Utf8ToUtf16(text);
    std::u16string out(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, out.data(), units);
    return out;
}

std::string WideToAnsi(std::u16string_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    // Same two steps as in AnsiToWide, counting bytes.
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return Utf16ToUtf8(text);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), length, out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace winbase
