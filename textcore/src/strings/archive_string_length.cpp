/*
 * Writes the framework's string length prefix, and reads a string's header and text bytes,
 * checking the header against what the archive still holds before any text is read.
 */
#include "archive_string_length.h"

#include "afx/exceptions.h"

namespace textcore {

void WriteStringLength(CArchive& ar, DWORD length)
{
    if (length < 0xFF) {
        ar << static_cast<BYTE>(length);
        return;
    }
    ar << static_cast<BYTE>(0xFF);
    // A length of 65534 must not take the 16-bit form, where 0xFFFE marks UTF-16 text, so it goes
    // out as 0xFF, 0xFFFF and the 32-bit length.
    if (length < 0xFFFE) {
        ar << static_cast<WORD>(length);
        return;
    }
    ar << static_cast<WORD>(0xFFFF);
    ar << length;
}

namespace {

// The archive as a source of the prefix's values.
class CArchiveValues {
public:
    explicit CArchiveValues(CArchive& ar) : m_ar(ar) {}
    BYTE U8() { return Take<BYTE>(); }
    WORD U16() { return Take<WORD>(); }
    DWORD U32() { return Take<DWORD>(); }

private:
    template <class T>
    T Take()
    {
        T v;
        m_ar >> v;
        return v;
    }
    CArchive& m_ar;
};

} // namespace

std::string ReadTextBytes(CArchive& ar, size_t nBytes)
{
    std::string bytes;
    ar.ReadBytes(bytes, nBytes);
    return bytes;
}

ArchivedStringHeader ReadStringHeader(CArchive& ar)
{
    CArchiveValues in(ar);
    const ArchivedStringHeader header = DecodeStringHeader(in);
    ar.CheckBytesLeft(header.Bytes());
    CheckedStringLength(header);
    return header;
}

} // namespace textcore
