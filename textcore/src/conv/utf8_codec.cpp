// The library's own UTF-8 codec. Its encoder writes a surrogate pair as two
// three-byte sequences; stored memories and documents hold that form, so it
// must not change. The decoder reads both that form and real four-byte
// sequences.
#include "textcore/zefconv.h"

#include "win/errors.h"

#include <cstring>

namespace {

// Continuation bytes that follow a lead byte; -1 marks a byte that cannot
// start a sequence.
constexpr signed char kInvalidLead = -1;

constexpr signed char TrailCount(unsigned char b)
{
    if (b < 0x80)
        return 0;
    if (b < 0xC0)
        return kInvalidLead;
    if (b < 0xE0)
        return 1;
    if (b < 0xF0)
        return 2;
    if (b < 0xF8)
        return 3;
    if (b < 0xFC)
        return 4;
    if (b < 0xFE)
        return 5;
    return kInvalidLead;
}

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

int InputLength(const char* src, int srcLen)
{
    return srcLen == -1 ? static_cast<int>(strlen(src)) + 1 : srcLen;
}

} // namespace

int Utf8Decode(DWORD flags, const char* src, int srcLen, WCHAR* dst, int dstLen)
{
    if (!src || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const bool failOnInvalid = (flags & MB_ERR_INVALID_CHARS) != 0;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    int n = InputLength(src, srcLen);
    int count = 0;

    while (n > 0) {
        const unsigned char lead = *in++;
        --n;
        WCHAR units[2];
        int unitCount = 1;

        const int trail = TrailCount(lead);
        if (trail == kInvalidLead) {
            if (failOnInvalid) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            units[0] = u'?';
        } else {
            unsigned long value = trail == 0 ? lead : lead & (0x3F >> trail);
            int taken = 0;
            while (taken < trail && n > 0 && IsContinuation(*in)) {
                value = (value << 6) | (*in++ & 0x3F);
                --n;
                ++taken;
            }
            if (taken < trail && failOnInvalid) {
                SetLastError(ERROR_NO_UNICODE_TRANSLATION);
                return 0;
            }
            // A whole four-byte sequence for a supplementary code point gives
            // its surrogate pair; everything else keeps the low 16 bits.
            if (trail == 3 && taken == 3 && value >= 0x10000 && value <= 0x10FFFF) {
                value -= 0x10000;
                units[0] = static_cast<WCHAR>(0xD800 + (value >> 10));
                units[1] = static_cast<WCHAR>(0xDC00 + (value & 0x3FF));
                unitCount = 2;
            } else {
                units[0] = static_cast<WCHAR>(value & 0xFFFF);
            }
        }

        if (dstLen == 0) {
            count += unitCount;
            continue;
        }
        // A destination that cannot hold the whole text is a failure, never
        // a silently shortened result.
        if (count + unitCount > dstLen) {
            SetLastError(ERROR_INSUFFICIENT_BUFFER);
            return 0;
        }
        for (int i = 0; i < unitCount; ++i)
            dst[count++] = units[i];
    }
    return count;
}

int Utf8Encode(const WCHAR* src, int srcLen, char* dst, int dstLen)
{
    if (!src || srcLen < -1 || dstLen < 0 || (dstLen > 0 && !dst)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int n = srcLen;
    if (n == -1) {
        n = 0;
        while (src[n])
            ++n;
        ++n;
    }
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const WCHAR u = src[i];
        unsigned char bytes[3];
        int size;
        if (u < 0x80) {
            bytes[0] = static_cast<unsigned char>(u);
            size = 1;
        } else if (u < 0x800) {
            bytes[0] = static_cast<unsigned char>(0xC0 | (u >> 6));
            bytes[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            size = 2;
        } else {
            bytes[0] = static_cast<unsigned char>(0xE0 | (u >> 12));
            bytes[1] = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
            bytes[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            size = 3;
        }
        if (dstLen == 0) {
            count += size;
            continue;
        }
        for (int b = 0; b < size && count < dstLen; ++b)
            dst[count++] = static_cast<char>(bytes[b]);
    }
    return count;
}
