// Searches from a start position and the insertion of one unit.
#include "textcore/ustring.h"

#include <algorithm>
#include <cwctype>

namespace {

// Folds one unit at a time by the C locale in force, for the search below that ignores case.
WCHAR UpperUnit(WCHAR ch)
{
    return static_cast<WCHAR>(std::towupper(static_cast<wint_t>(ch)));
}

} // namespace

int CUString::Insert(int nIndex, WCHAR ch)
{
    const WCHAR text[2] = {ch, 0};
    // A zero unit inserts nothing, and the present length is returned.
    if (ch == 0)
        return GetLength();
    return Insert(nIndex, text);
}

int CUString::Find(int nStart, BOOL bMatchCase, const WCHAR* pszSub) const
{
    const int nLength = GetLength();
    const int nSubLength = SafeStrlen(pszSub);
    if (nStart < 0)
        nStart = 0;
    // An empty pattern is never found here, unlike in Find(pszSub, nStart).
    if (nStart >= nLength || nSubLength == 0)
        return -1;
    // The last start tried is nLength - nSubLength: 3 for length 5 and pattern length 2.
    for (int i = nStart; i + nSubLength <= nLength; ++i) {
        int k = 0;
        while (k < nSubLength && (bMatchCase ? m_pchData[i + k] == pszSub[k]
                                             : UpperUnit(m_pchData[i + k]) == UpperUnit(pszSub[k])))
            ++k;
        if (k == nSubLength)
            return i;
    }
    return -1;
}

int CUString::FindOneOf(int nStart, const WCHAR* pszCharSet) const
{
    const int nLength = GetLength();
    if (nStart < 0)
        nStart = 0;
    if (nStart >= nLength || pszCharSet == nullptr)
        return -1;
    // The earliest position in the text wins, whatever the order of the set.
    for (int i = nStart; i < nLength; ++i)
        for (const WCHAR* p = pszCharSet; *p != 0; ++p)
            if (*p == m_pchData[i])
                return i;
    return -1;
}
