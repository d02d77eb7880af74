// The archive form of CAString is the framework's own 8-bit string form:
// the length prefix, then the bytes, no marker. Reading also takes the
// marked UTF-16 form of CUString, converted through g_mbcp.
#include "textcore/astring.h"

#include "archive_string_length.h"

#include <cstring>
#include <vector>

CArchive& operator<<(CArchive& ar, const CAString& s)
{
    const DWORD nLength = static_cast<DWORD>(s.GetLength());
    textcore::WriteStringLength(ar, nLength);
    if (nLength > 0)
        ar.Write(s.m_pchData, nLength);
    return ar;
}

CArchive& operator>>(CArchive& ar, CAString& s)
{
    const textcore::ArchivedStringHeader header = textcore::ReadStringHeader(ar);
    const int nLength = static_cast<int>(header.length);
    if (nLength == 0) {
        s.Empty();
        return ar;
    }
    if (!header.unicode) {
        const std::string bytes = textcore::ReadTextBytes(ar, static_cast<size_t>(nLength));
        memcpy(s.GetBufferSetLength(nLength), bytes.data(), bytes.size());
        return ar;
    }
    const std::string bytes = textcore::ReadTextBytes(ar, static_cast<size_t>(nLength) * sizeof(WCHAR));
    std::vector<WCHAR> units(static_cast<size_t>(nLength));
    memcpy(units.data(), bytes.data(), bytes.size());
    s.AssignFromWide(units.data(), nLength);
    return ar;
}

template <>
void AFXAPI SerializeElements<CAString>(CArchive& ar, CAString* pElements, int nCount)
{
    textcore::SerializeEach(ar, pElements, nCount);
}
