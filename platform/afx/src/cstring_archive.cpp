// The framework's archive form of a string: a length prefix of 1, 3 or 7
// bytes, then the bytes. A 16-bit prefix of 0xFFFE marks UTF-16 text, which
// this 8-bit class reads and converts but never writes.
#include <cstring>
#include <string>

#include "afx/archive.h"
#include "afx/cstring.h"
#include "afx/exceptions.h"

namespace {

void WriteStringLength(CArchive& ar, UINT nLength)
{
    if (nLength < 0xFF) {
        ar << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        ar << static_cast<BYTE>(0xFF);
        ar << static_cast<WORD>(nLength);
    } else {
        ar << static_cast<BYTE>(0xFF);
        ar << static_cast<WORD>(0xFFFF);
        ar << static_cast<DWORD>(nLength);
    }
}

// The length; bMarker tells the UTF-16 marker apart from every length,
// 0xFFFFFFFF among them.
UINT ReadStringLength(CArchive& ar, bool& bMarker)
{
    bMarker = false;
    BYTE bLen;
    ar >> bLen;
    if (bLen < 0xFF)
        return bLen;
    WORD wLen;
    ar >> wLen;
    if (wLen == 0xFFFE) {
        bMarker = true;
        return 0;
    }
    if (wLen < 0xFFFF)
        return wLen;
    DWORD dwLen;
    ar >> dwLen;
    return dwLen;
}

} // namespace

CArchive& operator<<(CArchive& ar, const CString& string)
{
    UINT nLength = static_cast<UINT>(string.GetLength());
    WriteStringLength(ar, nLength);
    ar.Write(static_cast<LPCSTR>(string), nLength);
    return ar;
}

CArchive& operator>>(CArchive& ar, CString& string)
{
    bool bWide = false;
    UINT nLength = ReadStringLength(ar, bWide);
    bool bSecondMarker = false;
    if (bWide)
        nLength = ReadStringLength(ar, bSecondMarker);
    // A second marker, or a length no string can have, is a damaged archive.
    if (bSecondMarker || nLength > 0x3FFFFFFF)
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);

    if (nLength == 0) {
        string.Empty();
        return ar;
    }
    const ULONGLONG nBytes = bWide ? 2ULL * nLength : nLength;
    std::string bytes;
    ar.ReadBytes(bytes, nBytes);
    if (!bWide) {
        memcpy(string.GetBufferSetLength(static_cast<int>(nLength)), bytes.data(), nLength);
        return ar;
    }
    // UTF-16LE units, converted through the ANSI code page.
    const char* pBytes = bytes.data();
    std::u16string text(nLength, u'\0');
    for (UINT i = 0; i < nLength; ++i)
        text[i] = static_cast<char16_t>(static_cast<BYTE>(pBytes[2 * i]) | (static_cast<BYTE>(pBytes[2 * i + 1]) << 8));
    string = text.c_str(); // stops at a zero unit, as the conversion does
    return ar;
}
