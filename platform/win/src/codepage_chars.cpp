/*
 * Measures the first character of a text by the cheapest means its code page allows. CharLength
 * tries the lead-byte ranges, then the UTF-8 lead byte, and last a strict Decode of ever longer
 * prefixes. The sinks there have no buffer, so those decodes only check and count.
 */
#include "codepage_codec.h"

#include <algorithm>

namespace wincp {

namespace {

size_t Utf8SequenceLength(std::string_view text)
{
    WideOut sink(nullptr, 0);
    DecodeOptions options;
    options.failOnInvalid = true;
    const auto lead = static_cast<uint8_t>(text[0]);
    const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (length > text.size())
        return 1;
    return DecodeUtf8(text.substr(0, length), sink, options).status == Status::Done ? length : 1;
}

// The shortest prefix that reads as one character.
size_t ProbedLength(const CodePageRow& row, std::string_view text)
{
    DecodeOptions options;
    options.failOnInvalid = true;
    const size_t longest = std::min<size_t>(std::max<uint8_t>(row.maxCharSize, 1), text.size());
    for (size_t length = 1; length <= longest; ++length) {
        WideOut sink(nullptr, 0);
        // A prefix that only switches the shift state decodes without output, so the count must be
        // above zero too.
        if (Decode(row, text.substr(0, length), sink, options).status == Status::Done &&
            sink.Count() > 0)
            return length;
    }
    return 1;
}

} // namespace

size_t CharLength(const CodePageRow& row, std::string_view text)
{
    if (text.empty())
        return 0;
    // A lead byte at the end or before a null counts as one byte, so a caller never steps over the
    // terminator.
    if (row.lead[0].first != 0)
        return text.size() >= 2 && text[1] != '\0' && IsLeadByte(row, static_cast<uint8_t>(text[0]))
                   ? 2
                   : 1;
    if (row.road == Road::Utf8)
        return Utf8SequenceLength(text);
    if (row.maxCharSize <= 1)
        return 1;
    return ProbedLength(row, text);
}

} // namespace wincp
