#include "archive_string_length.h"

#include "afx/exceptions.h"

#include <climits>

namespace textcore {

void WriteStringLength(CArchive& ar, DWORD length)
{
    if (length < 0xFF) {
        ar << static_cast<BYTE>(length);
        return;
    }
    ar << static_cast<BYTE>(0xFF);
    if (length < 0xFFFE) {
        ar << static_cast<WORD>(length);
        return;
    }
    ar << static_cast<WORD>(0xFFFF);
    ar << length;
}

StringLengthPrefix ReadStringLength(CArchive& ar)
{
    StringLengthPrefix prefix;
    BYTE b;
    ar >> b;
    if (b < 0xFF) {
        prefix.length = b;
        return prefix;
    }
    WORD w;
    ar >> w;
    if (w == 0xFFFE) {
        prefix.unicodeMarker = true;
        return prefix;
    }
    if (w < 0xFFFF) {
        prefix.length = w;
        return prefix;
    }
    DWORD d;
    ar >> d;
    prefix.length = d;
    return prefix;
}

std::string ReadTextBytes(CArchive& ar, size_t nBytes)
{
    std::string bytes;
    ar.ReadBytes(bytes, nBytes);
    return bytes;
}

ArchivedStringHeader ReadStringHeader(CArchive& ar)
{
    StringLengthPrefix prefix = ReadStringLength(ar);
    const bool unicode = prefix.unicodeMarker;
    if (unicode) {
        prefix = ReadStringLength(ar);
        if (prefix.unicodeMarker) // a damaged archive: two markers
            AfxThrowArchiveException(CArchiveException::generic);
    }
    if (prefix.length > static_cast<DWORD>(INT_MAX / 2))
        AfxThrowMemoryException();
    ar.CheckBytesLeft(static_cast<ULONGLONG>(prefix.length) * (unicode ? sizeof(WCHAR) : 1));
    return {unicode, static_cast<int>(prefix.length)};
}

} // namespace textcore
