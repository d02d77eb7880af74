// HZ-GB-2312 (code page 52936): 7-bit text where "~{" switches to GB2312
// pairs with their high bits cleared and "~}" back to ASCII; "~~" is a
// tilde and "~" before a line break joins the lines. iconv has no HZ, so the
// shifting is done here and the pairs go through iconv's GB2312.
#include "codepage_codec.h"
#include "codepage_iconv.h"

namespace wincp {

namespace {

constexpr const char* kGb2312 = "GB2312";
// U+FFFF is a Unicode noncharacter, so no GB2312 pair decodes to it and it can mark a failed read.
constexpr char16_t kNone = 0xFFFF;

// Both halves of a pair lie in 0x21 to 0x7E. Blanks, line breaks and other controls fall outside,
// so DecodeHz reads them as ASCII even in GB mode.
bool IsGbHalf(uint8_t b)
{
    return b >= 0x21 && b <= 0x7E;
}

char16_t ReadGbPair(uint8_t first, uint8_t second)
{
    iconv_t cd = ThreadIconv(Utf16Name(), kGb2312);
    if (cd == NoIconv())
        return kNone;
    // iconv's GB2312 expects both high bits set: the HZ pair 0x30 0x21 becomes 0xB0 0xA1, which
    // reads as U+554A.
    char in[2] = {static_cast<char>(first | 0x80), static_cast<char>(second | 0x80)};
    char16_t unit;
    char* inPtr = in;
    size_t inLeft = 2;
    char* outPtr = reinterpret_cast<char*>(&unit);
    size_t outLeft = sizeof unit;
    // Puts the descriptor back in its initial state, so that nothing left by an earlier call on it
    // affects this pair.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // The pair must fill the single unit exactly; an unassigned pair makes iconv fail.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || outLeft != 0)
        return kNone;
    return unit;
}

// The GB2312 pair of a character with the high bits cleared, or false.
bool WriteGbPair(char16_t unit, char pair[2])
{
    iconv_t cd = ThreadIconv(kGb2312, Utf16Name());
    if (cd == NoIconv())
        return false;
    char* inPtr = reinterpret_cast<char*>(&unit);
    size_t inLeft = sizeof unit;
    char bytes[4];
    char* outPtr = bytes;
    size_t outLeft = sizeof bytes;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // A character outside GB2312 makes iconv fail, as does half of a surrogate pair. The length
    // check rejects whatever does not encode as a two-byte pair.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        sizeof bytes - outLeft != 2)
        return false;
    pair[0] = static_cast<char>(bytes[0] & 0x7F);
    pair[1] = static_cast<char>(bytes[1] & 0x7F);
    return true;
}

} // namespace

// The mode is read from and left in inGb, so a text cut into several calls goes on where it
// stopped. The returned index is the first byte not consumed, and inGb is the mode in force there.
Outcome DecodeHz(std::string_view src, WideOut& out, const DecodeOptions& options, bool& inGb)
{
    const auto* p = reinterpret_cast<const uint8_t*>(src.data());
    const size_t n = src.size();
    size_t i = 0;
    // One byte that cannot be read: replaced, or the end of the conversion.
    auto bad = [&](Outcome& stop) {
        if (options.failOnInvalid) {
            stop = {Status::Invalid, i};
            return false;
        }
        if (!out.Put(options.replacement)) {
            stop = {Status::Full, i};
            return false;
        }
        // Only one byte is given up, so the next is read afresh: "~A" in ASCII mode yields the
        // replacement and then "A".
        ++i;
        return true;
    };
    Outcome stop;
    while (i < n) {
        const uint8_t b = p[i];
        if (b == '~') {
            if (i + 1 >= n) {
                // A final "~" may be the first half of an escape. Reporting Done before it lets
                // the caller hand it in again with the bytes that follow.
                if (options.keepIncompleteTail)
                    return {Status::Done, i};
                if (!bad(stop))
                    return stop;
                continue;
            }
            const uint8_t next = p[i + 1];
            // Repeating the shift already in force is accepted and changes nothing.
            if (next == '{' || next == '}') {
                inGb = next == '{';
                i += 2;
            } else if (next == '\n') {
                i += 2;
            } else if (next == '~' && !inGb) {
                // In GB mode "~~" is no escape: the first tilde is bad and the second is tried
                // again, so "~~}" still shifts back to ASCII.
                if (!out.Put(u'~'))
                    return {Status::Full, i};
                i += 2;
            } else if (!bad(stop)) {
                return stop;
            }
            continue;
        }
        if (inGb && IsGbHalf(b)) {
            if (i + 1 >= n && options.keepIncompleteTail)
                return {Status::Done, i};
            // A missing or unfit second byte and an unassigned pair all count as one bad byte; the
            // second byte is then looked at on its own.
            const char16_t unit = i + 1 < n && IsGbHalf(p[i + 1]) ? ReadGbPair(b, p[i + 1]) : kNone;
            if (unit == kNone) {
                if (!bad(stop))
                    return stop;
                continue;
            }
            if (!out.Put(unit))
                return {Status::Full, i};
            i += 2;
            continue;
        }
        // ASCII, and the line breaks and blanks that may stand in GB mode too.
        if (b >= 0x80) {
            if (!bad(stop))
                return stop;
            continue;
        }
        if (!out.Put(b))
            return {Status::Full, i};
        ++i;
    }
    return {Status::Done, n};
}

// The output starts and ends in ASCII mode, so each result can be read alone. "A" followed by
// U+554A becomes "A~{0!~}".
Outcome EncodeHz(std::u16string_view src, ByteOut& out, const EncodeOptions& options)
{
    bool inGb = false;
    // Writes an escape only when the mode changes, so a run of GB2312 characters shares one "~{".
    // The result is false when the output has no room.
    auto shift = [&](bool toGb) {
        if (inGb == toGb)
            return true;
        inGb = toGb;
        return out.Put(toGb ? "~{" : "~}");
    };
    for (size_t i = 0; i < src.size(); ++i) {
        const char16_t unit = src[i];
        char pair[2];
        bool room;
        if (unit < 0x80) {
            room = shift(false) && (unit == u'~' ? out.Put("~~") : out.Put(static_cast<char>(unit)));
        } else if (WriteGbPair(unit, pair)) {
            room = shift(true) && out.Put(std::string_view(pair, 2));
        } else {
            char32_t cp = unit;
            size_t used = 1;
            // Joins a surrogate pair so that it gets one default character instead of two: 0xD83D
            // 0xDE00 gives 0x1F600.
            if (IsHighSurrogate(unit) && i + 1 < src.size() && IsLowSurrogate(src[i + 1])) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (src[i + 1] - 0xDC00);
                used = 2;
            }
            // The shift must come first, since "?" in GB mode would be read as half of a pair.
            room = shift(false) && PutDefault(cp, out, options, "?");
            i += used - 1;
        }
        if (!room)
            return {Status::Full, i};
    }
    // Closes a GB run still open at the end of the text.
    if (!shift(false))
        return {Status::Full, src.size()};
    return {Status::Done, src.size()};
}

} // namespace wincp
