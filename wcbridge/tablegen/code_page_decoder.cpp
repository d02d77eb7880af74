/*
 * Turns the bytes of one code into one UTF-32 character through an iconv descriptor that the
 * object opens in its constructor and closes in its destructor. Each decode resets that descriptor
 * first, so a result does not depend on the calls before it. Failed, partial or multi-character
 * conversions all come back as an empty optional.
 */
#include "code_page_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace wcbridge::tablegen {

namespace {
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
}

CodePageDecoder::CodePageDecoder(const char* converterName)
    : m_converter(iconv_open("UTF-32LE", converterName))
{
    // Throwing here means the destructor never runs, so iconv_close is not given the failed
    // descriptor.
    if (m_converter == kNoConverter)
        throw std::runtime_error(std::string("the system has no converter for ") + converterName);
}

CodePageDecoder::~CodePageDecoder()
{
    iconv_close(m_converter);
}

std::optional<char32_t> CodePageDecoder::Decode(std::span<const unsigned char> bytes) const
{
    std::array<char, 8> in {};
    if (bytes.size() > in.size())
        return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), in.begin());
    std::array<unsigned char, 16> out {};

    char* inPtr = in.data();
    size_t inLeft = bytes.size();
    char* outPtr = reinterpret_cast<char*>(out.data());
    size_t outLeft = out.size();

    iconv(m_converter, nullptr, nullptr, nullptr, nullptr);   // fresh shift state per code
    if (iconv(m_converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    // Four bytes are one UTF-32 character; empty input yields zero and a two-character code eight.
    if (out.size() - outLeft != 4)
        return std::nullopt;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<uint32_t>(out[3]) << 24);
}

} // namespace wcbridge::tablegen
