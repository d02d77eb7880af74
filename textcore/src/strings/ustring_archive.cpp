// The archive form of CUString: 0xFF, the UTF-16 marker 0xFFFE, the
// framework's length prefix and the units in UTF-16LE. Reading also takes the
// framework's own 8-bit form, converted through g_mbcp.
#include "textcore/ustring.h"

#include "afx/exceptions.h"
#include "archive_string_length.h"

#include <bit>
#include <climits>
#include <vector>

static_assert(std::endian::native == std::endian::little,
              "the archive holds UTF-16LE units as they lie in memory");

CArchive& operator<<(CArchive& ar, const CUString& s)
{
    ar << static_cast<BYTE>(0xFF);
    ar << static_cast<WORD>(0xFFFE);
    const DWORD nLength = static_cast<DWORD>(s.GetLength());
    textcore::WriteStringLength(ar, nLength);
    if (nLength > 0)
        ar.Write(s.m_pchData, nLength * sizeof(WCHAR));
    return ar;
}

CArchive& operator>>(CArchive& ar, CUString& s)
{
    textcore::StringLengthPrefix prefix = textcore::ReadStringLength(ar);
    const bool unicode = prefix.unicodeMarker;
    if (unicode) {
        prefix = textcore::ReadStringLength(ar);
        if (prefix.unicodeMarker) // a damaged archive: two markers
            AfxThrowArchiveException(CArchiveException::generic);
    }
    if (prefix.length > static_cast<DWORD>(INT_MAX / 2))
        AfxThrowMemoryException();
    const int nLength = static_cast<int>(prefix.length);
    if (nLength == 0) {
        s.Empty();
        return ar;
    }
    if (unicode) {
        WCHAR* buffer = s.GetBufferSetLength(nLength);
        textcore::ReadExactly(ar, buffer, static_cast<size_t>(nLength) * sizeof(WCHAR));
        return ar;
    }
    std::vector<char> bytes(static_cast<size_t>(nLength) + 1);
    textcore::ReadExactly(ar, bytes.data(), static_cast<size_t>(nLength));
    bytes[static_cast<size_t>(nLength)] = 0;
    s = bytes.data();
    return ar;
}

template <>
void AFXAPI SerializeElements<CUString>(CArchive& ar, CUString* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}
