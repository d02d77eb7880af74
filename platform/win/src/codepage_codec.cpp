/*
 * Sends each conversion down the road its catalogue row names and returns that converter's outcome
 * unchanged. Encoders that meet a character missing from the code page can share PutDefault, which
 * writes either an entity or a default character.
 */
#include "codepage_codec.h"

#include <cstdio>

namespace wincp {

Outcome Decode(const CodePageRow& row, std::string_view src, WideOut& out,
               const DecodeOptions& options)
{
    switch (row.road) {
    case Road::Utf8:
        return DecodeUtf8(src, out, options);
    case Road::Symbol:
    case Road::SingleByte:
        return DecodeSingleByte(row, src, out, options);
    case Road::Iconv:
        return DecodeIconv(row, src, out, options);
    case Road::Hz: {
        // The shift state lasts for this call only: text passed here starts outside GB mode.
        bool inGb = false;
        return DecodeHz(src, out, options, inGb);
    }
    }
    return {Status::Invalid, 0};
}

Outcome Encode(const CodePageRow& row, std::u16string_view src, ByteOut& out,
               const EncodeOptions& options)
{
    switch (row.road) {
    case Road::Utf8:
        return EncodeUtf8(src, out, options);
    case Road::Symbol:
    case Road::SingleByte:
        return EncodeSingleByte(row, src, out, options);
    case Road::Iconv:
        return EncodeIconv(row, src, out, options);
    case Road::Hz:
        return EncodeHz(src, out, options);
    }
    return {Status::Invalid, 0};
}

bool PutDefault(char32_t character, ByteOut& out, const EncodeOptions& options,
                std::string_view ownDefault)
{
    // U+20AC becomes "&#8364;". This path leaves usedDefault alone, since no default character is
    // written.
    if (options.numericEntities) {
        char entity[16];
        const int length = std::snprintf(entity, sizeof entity, "&#%u;",
                                         static_cast<unsigned>(character));
        return out.Put(std::string_view(entity, static_cast<size_t>(length)));
    }
    if (options.usedDefault)
        *options.usedDefault = true;
    // The caller's default wins; the code page's own is used only when that is empty.
    return out.Put(options.defaultChar.empty() ? ownDefault : options.defaultChar);
}

} // namespace wincp
