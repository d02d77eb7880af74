// The archive form of CAString is the framework's own 8-bit string form:
// the length prefix, then the bytes, no marker. Reading also takes the
// marked UTF-16 form of CUString, converted through g_mbcp.
#include "textcore/astring.h"

#include "afx/exceptions.h"
#include "archive_string_length.h"

#include <climits>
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
    if (!unicode) {
        char* buffer = s.GetBufferSetLength(nLength);
        textcore::ReadExactly(ar, buffer, static_cast<size_t>(nLength));
        return ar;
    }
    std::vector<WCHAR> units(static_cast<size_t>(nLength));
    textcore::ReadExactly(ar, units.data(), units.size() * sizeof(WCHAR));
    s.AssignFromWide(units.data(), nLength);
    return ar;
}

template <>
void AFXAPI SerializeElements<CAString>(CArchive& ar, CAString* pElements, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (ar.IsStoring())
            ar << pElements[i];
        else
            ar >> pElements[i];
    }
}
