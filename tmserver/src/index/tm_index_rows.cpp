#include "tm_index_rows.h"

namespace {

// The length up to and including the last TAB at a position not above nLimit;
// 0 when there is none.
int UpToLastTab(const CString& strRest, int nLimit)
{
    const char* p = strRest;
    const int nLength = strRest.GetLength();
    for (int i = nLimit < nLength - 1 ? nLimit : nLength - 1; i >= 0; --i) {
        if (p[i] == '\t')
            return i + 1;
    }
    return 0;
}

} // namespace

int TMIndexAppendLength(int nRowLength, const CString& strRest)
{
    const int nFree = kTMIndexRowChars - nRowLength;
    if (strRest.GetLength() < nFree)
        return strRest.GetLength();
    if (nFree > kTMIndexRowMinFree)
        return UpToLastTab(strRest, nFree);
    return 0;
}

int TMIndexNewRowLength(const CString& strRest)
{
    if (strRest.GetLength() < kTMIndexRowChars)
        return strRest.GetLength();
    const int nLength = UpToLastTab(strRest, kTMIndexRowChars);
    // A single posting longer than a row cannot be: postings are short.
    return nLength != 0 ? nLength : strRest.GetLength();
}
