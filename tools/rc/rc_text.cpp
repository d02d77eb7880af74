// String literals and UTF-8 decoding of resource scripts.
#include "rc_text.h"

#include "rc_source.h"

#include <cctype>

namespace rc {

// Writes one to four bytes by the size of the value: the lead byte holds the top bits, and each
// byte after it holds six more. 0xE9 gives 0xC3 (0xE9 >> 6 is 3) and 0xA9 (the low six bits are
// 0x29).
void AppendUtf8(std::string& out, unsigned codePoint)
{
    if (codePoint < 0x80) {
        out += (char)codePoint;
    } else if (codePoint < 0x800) {
        out += (char)(0xC0 | (codePoint >> 6));
        out += (char)(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += (char)(0xE0 | (codePoint >> 12));
        out += (char)(0x80 | ((codePoint >> 6) & 0x3F));
        out += (char)(0x80 | (codePoint & 0x3F));
    } else {
        out += (char)(0xF0 | (codePoint >> 18));
        out += (char)(0x80 | ((codePoint >> 12) & 0x3F));
        out += (char)(0x80 | ((codePoint >> 6) & 0x3F));
        out += (char)(0x80 | (codePoint & 0x3F));
    }
}

// Expects the text without its outer quotes. Plain bytes are copied unchanged, so UTF-8 in the
// script passes through, and numeric escapes join it as UTF-8 too.
std::string DecodeStringLiteral(const std::string& raw, const std::string& where)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); i++) {
        const char c = raw[i];
        // This test comes before the one for backslashes: of a doubled quote one is written and
        // the other skipped.
        if (c == '"' && i + 1 < raw.size() && raw[i + 1] == '"') {
            out += '"';
            i++;
            continue;
        }
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'v': out += '\v'; break;
        case '\\': out += '\\'; break;
        case '"': out += '"'; break;
        case '\'': out += '\''; break;
        case 'x':
        case 'X': {
            unsigned value = 0;
            int digits = 0;
            // Takes up to four digits greedily: \x41 before a G is the letter A, but \x41BC is the
            // single character 0x41BC. To put a hexadecimal digit behind a character, write all
            // four digits, as in \x0041B.
            while (digits < 4 && i + 1 < raw.size() && std::isxdigit((unsigned char)raw[i + 1])) {
                const char d = raw[++i];
                value = value * 16 + (unsigned)(std::isdigit((unsigned char)d) ? d - '0' : std::toupper(d) - 'A' + 10);
                digits++;
            }
            if (digits == 0)
                throw Error(where, "\\x without hexadecimal digits");
            AppendUtf8(out, value);
            break;
        }
        default:
            if (e >= '0' && e <= '7') {
                unsigned value = (unsigned)(e - '0');
                // The first digit is already in value, so two more at most are read: \101 gives 1,
                // 8, 65, the letter A. A lone \0 adds a zero byte, which the string keeps, so the
                // result's length must come from size().
                for (int digits = 1; digits < 3 && i + 1 < raw.size() && raw[i + 1] >= '0' && raw[i + 1] <= '7'; digits++)
                    value = value * 8 + (unsigned)(raw[++i] - '0');
                AppendUtf8(out, value);
            } else {
                // An unknown escape keeps its backslash, as the system's compiler does.
                out += '\\';
                out += e;
            }
            break;
        }
    }
    return out;
}

// Decodes one character in each round. The lead byte tells how many bytes follow, and a sequence
// that is cut short or has a wrong following byte throws instead of being replaced. Empty text
// gives an empty result.
std::u16string Utf16FromUtf8(const std::string& text, const std::string& where)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = (unsigned char)text[i];
        unsigned codePoint = 0;
        int extra = 0;
        // The shifts compare the marker bits of the lead byte: 110 for one more byte, 1110 for
        // two, 11110 for three. A following byte (10...) in the lead's place falls to the error.
        if (lead < 0x80) {
            codePoint = lead;
        } else if ((lead >> 5) == 6) {
            codePoint = lead & 0x1F;
            extra = 1;
        } else if ((lead >> 4) == 14) {
            codePoint = lead & 0x0F;
            extra = 2;
        } else if ((lead >> 3) == 30) {
            codePoint = lead & 0x07;
            extra = 3;
        } else {
            throw Error(where, "the text is not UTF-8");
        }
        // The last byte needed is at i + extra and must lie inside the text; this check lets the
        // loop below index without one of its own.
        if (extra > 0 && i + (size_t)extra >= text.size())
            throw Error(where, "the text is not UTF-8");
        for (int k = 1; k <= extra; k++) {
            const unsigned char next = (unsigned char)text[i + (size_t)k];
            if ((next >> 6) != 2)
                throw Error(where, "the text is not UTF-8");
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        i += (size_t)extra + 1;
        if (codePoint >= 0x10000) {
            // Beyond 16 bits a character takes two units of ten bits each. 0x1F600 leaves 0xF600,
            // which gives 0xD83D and 0xDE00.
            codePoint -= 0x10000;
            out += (char16_t)(0xD800 + (codePoint >> 10));
            out += (char16_t)(0xDC00 + (codePoint & 0x3FF));
        } else {
            out += (char16_t)codePoint;
        }
    }
    return out;
}

} // namespace rc
