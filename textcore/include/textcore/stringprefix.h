// The length prefix of the framework's archived strings, read one way by
// every reader: the archive operators of the string classes and the layout
// check of a document's bytes. A prefix is one byte below 255; else 0xFF and
// a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a 32-bit length. The
// 16-bit value 0xFFFE marks UTF-16 text, whose length prefix follows.
#pragma once

#include <climits>

#include "afx/exceptions.h"
#include "win/types.h"

namespace textcore {

struct StringLengthPrefix {
    bool unicodeMarker = false;
    DWORD length = 0;
};

// What stands before an archived string's text: whether it is UTF-16 and its
// length in units.
struct ArchivedStringHeader {
    bool unicode = false;
    DWORD length = 0;
    unsigned long long Bytes() const { return static_cast<unsigned long long>(length) * (unicode ? 2 : 1); }
};

// A length no string can hold: a damaged archive, raised once the length
// was found to fit the bytes there are (or their number is not known).
inline int CheckedStringLength(const ArchivedStringHeader& header)
{
    if (header.length > static_cast<DWORD>(INT_MAX / 2))
        AfxThrowArchiveException(CArchiveException::generic);
    return static_cast<int>(header.length);
}

// Source reads little-endian values (U8, U16, U32) and raises the archive's
// end-of-file exception when they are not there.
template <class Source>
StringLengthPrefix DecodeStringLength(Source& in)
{
    StringLengthPrefix prefix;
    const BYTE b = in.U8();
    if (b < 0xFF) {
        prefix.length = b;
        return prefix;
    }
    const WORD w = in.U16();
    if (w == 0xFFFE)
        prefix.unicodeMarker = true;
    else if (w < 0xFFFF)
        prefix.length = w;
    else
        prefix.length = in.U32();
    return prefix;
}

// Two markers are a damaged archive.
template <class Source>
ArchivedStringHeader DecodeStringHeader(Source& in)
{
    StringLengthPrefix prefix = DecodeStringLength(in);
    const bool unicode = prefix.unicodeMarker;
    if (unicode) {
        prefix = DecodeStringLength(in);
        if (prefix.unicodeMarker)
            AfxThrowArchiveException(CArchiveException::generic);
    }
    return {unicode, prefix.length};
}

} // namespace textcore
