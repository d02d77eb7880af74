// UTF-8 as the system converts it: well-formed sequences only (no overlong
// forms, no surrogates, nothing above U+10FFFF), characters above U+FFFF as
// surrogate pairs, and one U+FFFD for each maximal ill-formed part.
#include "codepage_codec.h"

namespace wincp {

namespace {

// Number of continuation bytes after a lead byte and the range the first of
// them must lie in (the later ones are always 0x80-0xBF); 0 for bytes that
// cannot start a sequence.
struct LeadInfo {
    uint8_t trail;
    uint8_t low;
    uint8_t high;
};

// The narrowed ranges shut out what the bit layout alone would allow: C0, C1, E0 80-9F and F0
// 80-8F would be overlong, ED A0-BF would be surrogates, and F4 90 and up would lie above
// U+10FFFF.
constexpr LeadInfo Lead(uint8_t b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {1, 0x80, 0xBF};
    if (b == 0xE0)
        return {2, 0xA0, 0xBF};
    if (b == 0xED)
        return {2, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {2, 0x80, 0xBF};
    if (b == 0xF0)
        return {3, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {3, 0x80, 0xBF};
    if (b == 0xF4)
        return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

// U+1F600 leaves 0xF600 after the subtraction, which splits into D83D and DE00. Both go out in one
// Put, so a full buffer never receives half a pair.
bool PutCodePoint(WideOut& out, char32_t cp)
{
    if (cp < 0x10000)
        return out.Put(static_cast<char16_t>(cp));
    cp -= 0x10000;
    const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (cp >> 10)),
                              static_cast<char16_t>(0xDC00 + (cp & 0x3FF))};
    return out.Put(std::u16string_view(pair, 2));
}

} // namespace

// On Full or Invalid, `consumed` is the start of the character that was not written, so a caller
// can resume there.
Outcome DecodeUtf8(std::string_view src, WideOut& out, const DecodeOptions& options)
{
    const auto* p = reinterpret_cast<const uint8_t*>(src.data());
    const size_t n = src.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            if (!out.Put(b))
                return {Status::Full, i};
            ++i;
            continue;
        }
        const LeadInfo lead = Lead(b);
        size_t length = 1; // bytes of the sequence examined so far
        bool wellFormed = lead.trail != 0;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // continuation bytes.
        char32_t cp = b & (0x3F >> lead.trail);
        for (uint8_t k = 0; wellFormed && k < lead.trail; ++k) {
            if (i + length >= n) {
                // The bytes so far are a valid beginning, and `i` still stands on the lead byte,
                // so the next call must be given the sequence from there.
                if (options.keepIncompleteTail)
                    return {Status::Done, i};
                wellFormed = false;
                break;
            }
            const uint8_t c = p[i + length];
            const uint8_t low = k == 0 ? lead.low : 0x80;
            const uint8_t high = k == 0 ? lead.high : 0xBF;
            if (c < low || c > high) {
                // The offending byte is not added to `length` and is read again as a new start: E2
                // 82 41 gives one replacement, then "A".
                wellFormed = false;
                break;
            }
            // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
            ++length;
        }
        if (!wellFormed) {
            if (options.failOnInvalid)
                return {Status::Invalid, i};
            if (!out.Put(options.replacement))
                return {Status::Full, i};
        } else if (!PutCodePoint(out, cp)) {
            return {Status::Full, i};
        }
        // Steps over a whole character or over the ill-formed part examined so far, at least one
        // byte either way.
        i += length;
    }
    return {Status::Done, n};
}

Outcome EncodeUtf8(std::u16string_view src, ByteOut& out, const EncodeOptions& options)
{
    const size_t n = src.size();
    size_t i = 0;
    while (i < n) {
        char32_t cp = src[i];
        size_t used = 1;
        if (cp < 0x80) {
            if (!out.Put(static_cast<char>(cp)))
                return {Status::Full, i};
            ++i;
            continue;
        }
        // `cp` still holds a single UTF-16 unit here, so passing it as char16_t loses nothing.
        if (IsHighSurrogate(cp) && i + 1 < n && IsLowSurrogate(src[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00);
            used = 2;
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            if (options.failOnInvalid)
                return {Status::Invalid, i};
            // A lone surrogate has no UTF-8 form and is written as EF BF BD.
            cp = 0xFFFD;
        }
        char bytes[4];
        size_t length;
        if (cp < 0x800) {
            bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
            length = 2;
        } else if (cp < 0x10000) {
            bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            length = 3;
        } else {
            bytes[0] = static_cast<char>(0xF0 | (cp >> 18));
            bytes[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            bytes[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            length = 4;
        }
        // The last byte carries the low six bits in each of the three forms, so the branches fill
        // only the bytes before it: U+20AC becomes E2 82 and then AC.
        bytes[length - 1] = static_cast<char>(0x80 | (cp & 0x3F));
        if (!out.Put(std::string_view(bytes, length)))
            return {Status::Full, i};
        i += used;
    }
    return {Status::Done, n};
}

} // namespace wincp
