// The archive form of CUString: 0xFF, the UTF-16 marker 0xFFFE, the
// framework's length prefix and the units in UTF-16LE. Reading also takes the
// framework's own 8-bit form, converted through g_mbcp.
#include "textcore/ustring.h"

#include "archive_string_length.h"

#include <bit>
#include <cstring>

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
    const textcore::ArchivedStringHeader header = textcore::ReadStringHeader(ar);
    const int nLength = static_cast<int>(header.length);
    if (nLength == 0) {
        s.Empty();
        return ar;
    }
    if (header.unicode) {
        const std::string bytes = textcore::ReadTextBytes(ar, static_cast<size_t>(nLength) * sizeof(WCHAR));
        memcpy(s.GetBufferSetLength(nLength), bytes.data(), bytes.size());
        return ar;
    }
    const std::string bytes = textcore::ReadTextBytes(ar, static_cast<size_t>(nLength));
    s = bytes.c_str();
    return ar;
}

template <>
void AFXAPI SerializeElements<CUString>(CArchive& ar, CUString* pElements, int nCount)
{
    textcore::SerializeEach(ar, pElements, nCount);
}
