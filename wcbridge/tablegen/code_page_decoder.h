// Decodes single codes of a multibyte code page through the system's iconv.
#pragma once

#include <iconv.h>

#include <optional>
#include <span>

namespace wcbridge::tablegen {

class CodePageDecoder {
public:
    // Throws std::runtime_error when the system has no converter of that name.
    explicit CodePageDecoder(const char* converterName);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    // The one character that exactly these bytes stand for; nothing when the
    // bytes are not a whole code of the code page or decode to more than one
    // character.
    std::optional<char32_t> Decode(std::span<const unsigned char> bytes) const;

private:
    iconv_t m_converter;
};

} // namespace wcbridge::tablegen
