// CString comparison, extraction, search and in-place changes.
#include "afx/cstring.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "cstring_chartype.h"

namespace ct = afx_chartype;

// ---- comparison ---------------------------------------------------------

int CString::Compare(LPCSTR lpsz) const { return strcmp(m_pchData, lpsz ? lpsz : ""); }

// A null argument compares as an empty string, as it does in Compare and Collate.
int CString::CompareNoCase(LPCSTR lpsz) const { return ct::CompareNoCase(m_pchData, lpsz ? lpsz : ""); }

int CString::Collate(LPCSTR lpsz) const { return ct::Collate(m_pchData, lpsz ? lpsz : ""); }

// The operators all rest on Compare, which uses strcmp and never looks at the stored length. Two
// strings that differ only after an embedded zero byte are therefore equal, and a null pointer
// equals an empty string.
bool operator==(const CString& s1, const CString& s2) { return s1.Compare(s2) == 0; }
bool operator==(const CString& s1, LPCSTR s2) { return s1.Compare(s2) == 0; }
bool operator==(LPCSTR s1, const CString& s2) { return s2.Compare(s1) == 0; }
bool operator!=(const CString& s1, const CString& s2) { return s1.Compare(s2) != 0; }
bool operator!=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) != 0; }
bool operator!=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) != 0; }
bool operator<(const CString& s1, const CString& s2) { return s1.Compare(s2) < 0; }
bool operator<(const CString& s1, LPCSTR s2) { return s1.Compare(s2) < 0; }
// Compare needs the CString on its left, so with the pointer first the operands are swapped and
// the test is mirrored: s1 < s2 becomes s2.Compare(s1) > 0.
bool operator<(LPCSTR s1, const CString& s2) { return s2.Compare(s1) > 0; }
bool operator>(const CString& s1, const CString& s2) { return s1.Compare(s2) > 0; }
bool operator>(const CString& s1, LPCSTR s2) { return s1.Compare(s2) > 0; }
bool operator>(LPCSTR s1, const CString& s2) { return s2.Compare(s1) < 0; }
bool operator<=(const CString& s1, const CString& s2) { return s1.Compare(s2) <= 0; }
bool operator<=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) <= 0; }
bool operator<=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) >= 0; }
bool operator>=(const CString& s1, const CString& s2) { return s1.Compare(s2) >= 0; }
bool operator>=(const CString& s1, LPCSTR s2) { return s1.Compare(s2) >= 0; }
bool operator>=(LPCSTR s1, const CString& s2) { return s2.Compare(s1) <= 0; }

// ---- extraction ---------------------------------------------------------

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetData()->nDataLength - nFirst); }

// Out-of-range arguments are cut to fit instead of failing. For "hello", Mid(3, 10) starts at 3,
// reduces the count to 5 - 3 = 2 and gives "lo"; Mid(9, 1) moves the start to 5 and gives an empty
// string.
CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    int nLength = GetData()->nDataLength;
    if (nFirst > nLength)
        nFirst = nLength;
    // Comparing with the remaining length avoids the sum nFirst + nCount, which could overflow for
    // a very large count.
    if (nCount > nLength - nFirst)
        nCount = nLength - nFirst;
    if (nFirst == 0 && nCount == nLength)
        return *this;
    CString dest;
    AllocCopy(dest, nCount, nFirst, 0);
    return dest;
}

CString CString::Left(int nCount) const
{
    // A negative count gives an empty string and one beyond the length gives the whole string.
    nCount = std::clamp(nCount, 0, GetData()->nDataLength);
    if (nCount == GetData()->nDataLength)
        return *this;
    CString dest;
    AllocCopy(dest, nCount, 0, 0);
    return dest;
}

CString CString::Right(int nCount) const
{
    int nLength = GetData()->nDataLength;
    nCount = std::clamp(nCount, 0, nLength);
    if (nCount == nLength)
        return *this;
    CString dest;
    // The clamp above keeps the start offset from going negative. For "hello", Right(2) copies 2
    // bytes from offset 5 - 2 = 3, which gives "lo".
    AllocCopy(dest, nCount, nLength - nCount, 0);
    return dest;
}

// strspn stops at the first zero byte, so the result never reaches past an embedded one. A null
// set matches nothing and gives an empty string.
CString CString::SpanIncluding(LPCSTR lpszCharSet) const
{
    return Left(static_cast<int>(strspn(m_pchData, lpszCharSet ? lpszCharSet : "")));
}

// With a null or empty set nothing is excluded, and the result is the text up to the first zero
// byte.
CString CString::SpanExcluding(LPCSTR lpszCharSet) const
{
    return Left(static_cast<int>(strcspn(m_pchData, lpszCharSet ? lpszCharSet : "")));
}

// ---- search -------------------------------------------------------------

int CString::Find(char ch) const { return Find(ch, 0); }

// A negative start means the beginning. The result counts from the start of the string, not from
// nStart, so it can be passed back plus one to find the next hit.
int CString::Find(char ch, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // Searching for 0 finds the terminator at the length.
    if (nStart > GetData()->nDataLength || (nStart == GetData()->nDataLength && ch != '\0'))
        return -1;
    // For a character other than 0 the search ends at the first zero byte after nStart; text
    // behind an embedded zero is only reached by starting beyond it.
    const char* p = strchr(m_pchData + nStart, ch);
    return p == NULL ? -1 : static_cast<int>(p - m_pchData);
}

int CString::Find(LPCSTR lpszSub) const { return Find(lpszSub, 0); }

int CString::Find(LPCSTR lpszSub, int nStart) const
{
    if (nStart < 0)
        nStart = 0;
    // A start equal to the length is allowed, since the terminator is there to read. An empty
    // pattern matches at once, so it is found at nStart itself.
    if (nStart > GetData()->nDataLength || lpszSub == NULL)
        return -1;
    const char* p = strstr(m_pchData + nStart, lpszSub);
    return p == NULL ? -1 : static_cast<int>(p - m_pchData);
}

// strrchr sees the text up to the first zero byte only, so this is the last hit before that byte.
// Searching for 0 gives the position of that byte.
int CString::ReverseFind(char ch) const
{
    const char* p = strrchr(m_pchData, ch);
    return p == NULL ? -1 : static_cast<int>(p - m_pchData);
}

int CString::FindOneOf(LPCSTR lpszCharSet) const
{
    const char* p = strpbrk(m_pchData, lpszCharSet ? lpszCharSet : "");
    return p == NULL ? -1 : static_cast<int>(p - m_pchData);
}

// ---- case and order -----------------------------------------------------

void CString::MakeUpper()
{
    // This must come before m_pchData is read: it may replace the buffer, and writing to a shared
    // one would change other strings too.
    CopyBeforeWrite();
    // The loop ends at the first zero byte, so text behind an embedded zero keeps its case.
    for (char* p = m_pchData; *p; ++p)
        *p = ct::ToUpper(*p);
}

void CString::MakeLower()
{
    CopyBeforeWrite();
    for (char* p = m_pchData; *p; ++p)
        *p = ct::ToLower(*p);
}

void CString::MakeReverse()
{
    CopyBeforeWrite();
    // The range is measured with strlen, not the stored length, so an embedded zero and all that
    // follows it stay in place.
    std::reverse(m_pchData, m_pchData + strlen(m_pchData));
}

// ---- trimming -----------------------------------------------------------

namespace {

// The three tests share one signature so that they can be passed to the trimming methods. White
// space needs no target set, which is why the second argument is ignored and may be NULL.
bool IsWhiteSpace(char ch, LPCSTR) { return ct::IsSpace(ch); }
bool IsTarget(char ch, LPCSTR targets) { return ch == targets[0]; }
// strchr would also match a zero byte, as the end of the set, but both trimming loops stop at zero
// before they call the test.
bool IsInSet(char ch, LPCSTR targets) { return strchr(targets, ch) != NULL; }

} // namespace

void CString::TrimRightWhere(bool (*isTrimmed)(char, LPCSTR), LPCSTR lpszTargets)
{
    CopyBeforeWrite();
    if (GetData()->nDataLength == 0)
        return;
    // Cut at the start of the last run of trimmed characters before the
    // first zero byte.
    char* pLast = NULL;
    // The walk goes forward because CharSize gives the step from a character's start, not the way
    // back. For "a b  " pLast is set at 1, cleared at the b and set again at 3, where the text is
    // cut.
    for (char* p = m_pchData; *p; p += ct::CharSize(p)) {
        if (isTrimmed(*p, lpszTargets)) {
            if (pLast == NULL)
                pLast = p;
        } else {
            pLast = NULL;
        }
    }
    if (pLast != NULL) {
        *pLast = '\0';
        // The stored length has to follow the new terminator, or length-based methods such as Mid
        // would still see the trimmed part.
        GetData()->nDataLength = static_cast<int>(pLast - m_pchData);
    }
}

void CString::TrimLeftWhere(bool (*isTrimmed)(char, LPCSTR), LPCSTR lpszTargets)
{
    CopyBeforeWrite();
    if (GetData()->nDataLength == 0)
        return;
    const char* p = m_pchData;
    while (*p && isTrimmed(*p, lpszTargets))
        p += ct::CharSize(p);
    if (p != m_pchData) {
        // For "  ab" p stops at offset 2, so the new length is 4 - 2 = 2 and 3 bytes are moved,
        // the terminator among them. The ranges may overlap, which memmove allows and memcpy does
        // not.
        int nDataLength = GetData()->nDataLength - static_cast<int>(p - m_pchData);
        memmove(m_pchData, p, nDataLength + 1);
        GetData()->nDataLength = nDataLength;
    }
}

void CString::TrimRight() { TrimRightWhere(IsWhiteSpace, NULL); }
void CString::TrimLeft() { TrimLeftWhere(IsWhiteSpace, NULL); }

void CString::TrimRight(char chTarget)
{
    // IsTarget reads only the first byte. A target of 0 trims nothing, since the loops end at a
    // zero byte.
    const char targets[2] = {chTarget, '\0'};
    TrimRightWhere(IsTarget, targets);
}

void CString::TrimLeft(char chTarget)
{
    const char targets[2] = {chTarget, '\0'};
    TrimLeftWhere(IsTarget, targets);
}

void CString::TrimRight(LPCSTR lpszTargets)
{
    // A null or empty set has nothing to trim, so the string is left alone without even a private
    // copy of its buffer.
    if (SafeStrlen(lpszTargets) != 0)
        TrimRightWhere(IsInSet, lpszTargets);
}

void CString::TrimLeft(LPCSTR lpszTargets)
{
    if (SafeStrlen(lpszTargets) != 0)
        TrimLeftWhere(IsInSet, lpszTargets);
}

// ---- replacing, removing, inserting, deleting -----------------------------

int CString::Replace(char chOld, char chNew)
{
    if (chOld == chNew)
        return 0;
    CopyBeforeWrite();
    int nCount = 0;
    // The end is taken after CopyBeforeWrite, which may move the buffer. Going by the stored
    // length, the loop also reaches text behind embedded zeros and can replace zero bytes
    // themselves.
    char* pEnd = m_pchData + GetData()->nDataLength;
    for (char* p = m_pchData; p < pEnd; p += ct::CharSize(p)) {
        if (*p == chOld) {
            *p = chNew;
            ++nCount;
        }
    }
    return nCount;
}

namespace {

// The first occurrence of a pattern in [text, runEnd). Searched within the
// run's known end, not with strstr: a search that measures the rest of the
// run on each call (as the address checker's strstr does) makes a text of
// many hits take time in the square of its length.
const char* FindInRun(const char* text, const char* runEnd, const char* pattern, int nPatternLen)
{
    // The view is bounded by runEnd and needs no terminator, so the caller measures a run once and
    // reuses its end for each search in it.
    const std::string_view run(text, runEnd - text);
    const size_t at = run.find(std::string_view(pattern, nPatternLen));
    return at == std::string_view::npos ? NULL : text + at;
}

// Occurrences of a pattern in the zero-terminated runs of [text, end),
// without overlap.
int CountOccurrences(const char* text, const char* end, const char* pattern, int nPatternLen)
{
    int nCount = 0;
    for (const char* run = text; run < end;) {
        // strlen finds either an embedded zero or the terminator at end, so a pattern never
        // matches across a zero byte. Hits do not overlap: "aaa" holds "aa" once, as the next
        // search starts at offset 2.
        const char* runEnd = run + strlen(run);
        for (const char* hit = FindInRun(run, runEnd, pattern, nPatternLen); hit != NULL;
             hit = FindInRun(hit + nPatternLen, runEnd, pattern, nPatternLen))
            ++nCount;
        run = runEnd + 1;
    }
    return nCount;
}

} // namespace

// Two passes: the first counts the hits to size the result, the second copies. Turning "-" into
// "--" in "a-b-c" finds 2 hits and needs 5 + (2 - 1) * 2 = 7 bytes. An empty pattern or no hit
// returns 0 and leaves the string untouched.
int CString::Replace(LPCSTR lpszOld, LPCSTR lpszNew)
{
    int nOldLen = SafeStrlen(lpszOld);
    if (nOldLen == 0)
        return 0;
    int nNewLen = SafeStrlen(lpszNew);
    int nOldDataLen = GetData()->nDataLength;
    int nCount = CountOccurrences(m_pchData, m_pchData + nOldDataLen, lpszOld, nOldLen);
    if (nCount == 0)
        return 0;

    // Build the result aside; AssignCopy then keeps this block when it is
    // unshared and large enough, else takes one of exactly the new length.
    long long nNewDataLen = nOldDataLen + static_cast<long long>(nNewLen - nOldLen) * nCount;
    if (nNewDataLen > INT32_MAX)
        nNewDataLen = INT32_MAX; // AllocBuffer below refuses it
    CString result;
    result.AllocBuffer(static_cast<int>(nNewDataLen));
    char* out = result.m_pchData;
    const char* end = m_pchData + nOldDataLen;
    // This walk must find exactly the hits CountOccurrences counted, with the same runs and the
    // same step past each hit, because the buffer was sized from that count.
    for (const char* run = m_pchData; run < end;) {
        const char* runEnd = run + strlen(run);
        for (const char* hit = FindInRun(run, runEnd, lpszOld, nOldLen); hit != NULL;
             hit = FindInRun(run, runEnd, lpszOld, nOldLen)) {
            memcpy(out, run, hit - run);
            out += hit - run;
            if (nNewLen > 0)
                memcpy(out, lpszNew, nNewLen);
            out += nNewLen;
            run = hit + nOldLen;
        }
        // Copy the rest of the run and the zero byte that ends it (within the length).
        size_t nTail = (runEnd < end ? runEnd + 1 : runEnd) - run;
        memcpy(out, run, nTail);
        out += nTail;
        run += nTail;
    }
    // Only now is this string's own buffer written, so lpszOld and lpszNew may point into it
    // during the copying above.
    AssignCopy(result.GetLength(), result.m_pchData);
    return nCount;
}

int CString::Remove(char chRemove)
{
    CopyBeforeWrite();
    char* pSource = m_pchData;
    char* pDest = m_pchData;
    char* pEnd = m_pchData + GetData()->nDataLength;
    // Kept characters are moved down over removed ones; pDest never passes pSource, so no unread
    // byte is overwritten. Removing "-" from "a-b-c" ends with pSource at 5 and pDest at 3, a
    // count of 2.
    while (pSource < pEnd) {
        int nSize = ct::CharSize(pSource);
        if (*pSource != chRemove) {
            memmove(pDest, pSource, nSize);
            pDest += nSize;
        }
        pSource += nSize;
    }
    *pDest = '\0';
    int nCount = static_cast<int>(pSource - pDest);
    GetData()->nDataLength -= nCount;
    return nCount;
}

int CString::Insert(int nIndex, char ch)
{
    const char text[2] = {ch, '\0'};
    // A zero byte is inserted like any other character.
    if (ch == '\0') {
        // The other overload measures its text up to the first zero byte and would see nothing to
        // insert, so this case opens the gap itself.
        nIndex = std::clamp(nIndex, 0, GetData()->nDataLength);
        int nNewLength = GetData()->nDataLength + 1;
        GetBuffer(nNewLength);
        // The count includes the old terminator: for "ab" and index 1 the new length is 3, and 3 -
        // 1 = 2 bytes move up, the b and the zero.
        memmove(m_pchData + nIndex + 1, m_pchData + nIndex, nNewLength - nIndex);
        m_pchData[nIndex] = '\0';
        GetData()->nDataLength = nNewLength;
        return nNewLength;
    }
    return Insert(nIndex, text);
}

int CString::Insert(int nIndex, LPCSTR pstr)
{
    // A negative index inserts at the front and one beyond the length appends.
    nIndex = std::clamp(nIndex, 0, GetData()->nDataLength);
    int nInsertLength = SafeStrlen(pstr);
    int nNewLength = GetData()->nDataLength;
    if (nInsertLength > 0) {
        // GetBuffer may replace the buffer and the memmove shifts its text, and either would spoil
        // a source lying inside it. The copy has its own buffer, so the second call does not come
        // back here.
        if (pstr >= m_pchData && pstr <= m_pchData + nNewLength) {
            // Inserting a part of this string into itself.
            CString copy(pstr);
            return Insert(nIndex, static_cast<LPCSTR>(copy));
        }
        nNewLength += nInsertLength;
        GetBuffer(nNewLength);
        // The bytes from nIndex on move up, terminator included. Inserting "XY" into "abc" at 1
        // gives a new length of 5 and moves 5 - 1 - 2 + 1 = 3 bytes.
        memmove(m_pchData + nIndex + nInsertLength, m_pchData + nIndex, nNewLength - nIndex - nInsertLength + 1);
        memcpy(m_pchData + nIndex, pstr, nInsertLength);
        GetData()->nDataLength = nNewLength;
    }
    return nNewLength;
}

int CString::Delete(int nIndex, int nCount)
{
    if (nIndex < 0)
        nIndex = 0;
    int nLength = GetData()->nDataLength;
    // A count of zero or less, or an index at or past the end, changes nothing and makes no
    // private copy.
    if (nCount > 0 && nIndex < nLength) {
        if (nCount > nLength - nIndex)
            nCount = nLength - nIndex;
        CopyBeforeWrite();
        // The tail moves down with its terminator. Delete(1, 3) on "hello" moves 5 - 4 + 1 = 2
        // bytes, the o and the zero, and leaves "ho".
        memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, nLength - (nIndex + nCount) + 1);
        GetData()->nDataLength = nLength - nCount;
    }
    return nLength;
}
