// CUString comparison, extraction, searches and changes of the text.
#include "textcore/ustring.h"

#include "afx/exceptions.h"
#include "runtime_text.h"
#include "string_algorithms.h"
#include "unit_text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

const WCHAR kEmptyText[] = {0};

const WCHAR* OrEmpty(const WCHAR* psz)
{
    return psz ? psz : kEmptyText;
}

// The 36 units that end a word for the editor's whole-word search, in their
// stored order.
const WCHAR kWordSeparators[] = {
    0x20, 0x09, 0xA0, 0x60, 0xAC, 0xA6, 0x21, 0x22, 0xA3, 0x24, 0x25, 0x5E,
    0x26, 0x2A, 0x28, 0x29, 0x5F, 0x2D, 0x2B, 0x7B, 0x7D, 0x5B, 0x5D, 0x3A,
    0x3B, 0x40, 0x7E, 0x23, 0x3C, 0x2C, 0x3E, 0x2E, 0x3F, 0x2F, 0x7C, 0x5C, 0};

bool IsWordSeparator(WCHAR ch)
{
    return ch != 0 && textcore::UnitInSet(ch, kWordSeparators);
}

bool IsTrimSpace(const WCHAR* p)
{
    return textcore::rt::IsMultiByteSpace(*p);
}

int OneUnit(const WCHAR*)
{
    return 1;
}

std::vector<WCHAR> WithSpacesForNoBreak(const WCHAR* psz)
{
    std::vector<WCHAR> copy(psz, psz + textcore::UnitLen(psz) + 1);
    std::replace(copy.begin(), copy.end(), WCHAR(0xA0), WCHAR(0x20));
    return copy;
}

} // namespace

// Comparison

int CUString::Compare(const WCHAR* psz) const
{
    return textcore::UnitCmp(m_pchData, OrEmpty(psz));
}

int CUString::CompareNoCase(const WCHAR* psz) const
{
    return textcore::rt::WideCompareNoCase(m_pchData, OrEmpty(psz));
}

int CUString::Collate(const WCHAR* psz) const
{
    return textcore::rt::WideCollate(m_pchData, OrEmpty(psz));
}

int CUString::CompareNoCaseNoBrksp(const WCHAR* psz) const
{
    const std::vector<WCHAR> mine = WithSpacesForNoBreak(m_pchData);
    const std::vector<WCHAR> theirs = WithSpacesForNoBreak(OrEmpty(psz));
    return textcore::rt::WideCompareNoCase(mine.data(), theirs.data());
}

// Extraction

CUString CUString::Mid(int nFirst) const
{
    if (nFirst < 0)
        nFirst = 0;
    return Mid(nFirst, GetData()->nDataLength - nFirst);
}

CUString CUString::Mid(int nFirst, int nCount) const
{
    const int nLength = GetData()->nDataLength;
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLength)
        nFirst = nLength;
    if (nCount > nLength - nFirst)
        nCount = nLength - nFirst;
    CUString dest;
    AllocCopy(dest, nCount, nFirst, 0);
    return dest;
}

CUString CUString::Left(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetData()->nDataLength);
    CUString dest;
    AllocCopy(dest, nCount, 0, 0);
    return dest;
}

CUString CUString::Right(int nCount) const
{
    const int nLength = GetData()->nDataLength;
    nCount = std::clamp(nCount, 0, nLength);
    CUString dest;
    AllocCopy(dest, nCount, nLength - nCount, 0);
    return dest;
}

CUString CUString::SpanIncluding(const WCHAR* pszCharSet) const
{
    return Left(textcore::UnitSpan(m_pchData, OrEmpty(pszCharSet), true));
}

CUString CUString::SpanExcluding(const WCHAR* pszCharSet) const
{
    return Left(textcore::UnitSpan(m_pchData, OrEmpty(pszCharSet), false));
}

// Searches

int CUString::Find(WCHAR ch) const
{
    const WCHAR* hit = textcore::UnitChr(static_cast<const WCHAR*>(m_pchData), ch);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CUString::Find(const WCHAR* pszSub) const
{
    return Find(pszSub, 0);
}

int CUString::Find(const WCHAR* pszSub, int nStart) const
{
    if (!pszSub)
        return -1;
    if (nStart < 0)
        nStart = 0;
    if (nStart > GetData()->nDataLength)
        return -1;
    const WCHAR* hit = textcore::UnitStr(static_cast<const WCHAR*>(m_pchData) + nStart, pszSub);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CUString::ReverseFind(WCHAR ch) const
{
    const WCHAR* hit = textcore::UnitRChr(static_cast<const WCHAR*>(m_pchData), ch);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CUString::FindOneOf(const WCHAR* pszCharSet) const
{
    const int n = textcore::UnitSpan(m_pchData, OrEmpty(pszCharSet), false);
    return m_pchData[n] ? n : -1;
}

int CUString::Find(int nStart, int bDown, int bMatchCase, int bWholeWord, const WCHAR* pszPattern) const
{
    const WCHAR* pattern = OrEmpty(pszPattern);
    auto equalN = [bMatchCase](const WCHAR* text, const WCHAR* pat, int k) {
        if (bMatchCase)
            return memcmp(text, pat, static_cast<size_t>(k) * sizeof(WCHAR)) == 0;
        return textcore::rt::WideCompareNoCaseN(text, pat, k) == 0;
    };
    return textcore::EditorFind<WCHAR>(m_pchData, nStart, bDown != 0, bWholeWord != 0, pattern,
                                       equalN, IsWordSeparator);
}

// Changes

void CUString::MakeUpper()
{
    CopyBeforeWrite();
    for (WCHAR* p = m_pchData; *p; ++p)
        *p = textcore::rt::WideToUpper(*p);
}

void CUString::MakeLower()
{
    CopyBeforeWrite();
    for (WCHAR* p = m_pchData; *p; ++p)
        *p = textcore::rt::WideToLower(*p);
}

void CUString::MakeReverse()
{
    CopyBeforeWrite();
    std::reverse(m_pchData, m_pchData + textcore::UnitLen(m_pchData));
}

void CUString::TrimRight()
{
    CopyBeforeWrite();
    const int cut = textcore::TrailingSpaceStart(static_cast<const WCHAR*>(m_pchData), IsTrimSpace, OneUnit);
    if (cut >= 0)
        SetDataLength(cut);
}

void CUString::TrimLeft()
{
    CopyBeforeWrite();
    const int skip = textcore::LeadingSpaceLength(static_cast<const WCHAR*>(m_pchData), IsTrimSpace, OneUnit);
    if (skip == 0)
        return;
    const int nNewLength = GetData()->nDataLength - skip;
    memmove(m_pchData, m_pchData + skip, (static_cast<size_t>(nNewLength) + 1) * sizeof(WCHAR));
    GetData()->nDataLength = nNewLength;
}

int CUString::Replace(WCHAR chOld, WCHAR chNew)
{
    if (chOld == chNew)
        return 0;
    CopyBeforeWrite();
    int nCount = 0;
    const int nLength = GetData()->nDataLength;
    for (int i = 0; i < nLength; ++i) {
        if (m_pchData[i] == chOld) {
            m_pchData[i] = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CUString::Replace(const WCHAR* pszOld, const WCHAR* pszNew)
{
    const int nOldLen = SafeStrlen(pszOld);
    if (nOldLen == 0)
        return 0;
    const int nCount = textcore::CountOccurrences<WCHAR>(m_pchData, GetData()->nDataLength, pszOld, nOldLen);
    if (nCount == 0)
        return 0;

    // Either text may live in this string's own block, which may move.
    const CUString old(pszOld, nOldLen);
    const int nNewLen = SafeStrlen(pszNew);
    const CUString replacement(pszNew, nNewLen);

    CopyBeforeWrite();
    const long long nGrown = GetData()->nDataLength + static_cast<long long>(nNewLen - nOldLen) * nCount;
    if (nGrown > INT_MAX / 2)
        AfxThrowMemoryException();
    if (nGrown > GetData()->nAllocLength)
        GetBuffer(static_cast<int>(nGrown));
    const int nResult = textcore::ReplaceInPlace<WCHAR>(m_pchData, GetData()->nDataLength, old.m_pchData,
                                                        nOldLen, replacement.m_pchData, nNewLen);
    SetDataLength(nResult);
    return nCount;
}

int CUString::Remove(WCHAR ch)
{
    CopyBeforeWrite();
    const int nLength = GetData()->nDataLength;
    int kept = 0;
    for (int i = 0; i < nLength; ++i) {
        if (m_pchData[i] != ch)
            m_pchData[kept++] = m_pchData[i];
    }
    const int nRemoved = nLength - kept;
    if (nRemoved > 0)
        SetDataLength(kept);
    return nRemoved;
}

int CUString::Insert(int nIndex, const WCHAR* psz)
{
    const int nLength = GetData()->nDataLength;
    nIndex = std::clamp(nIndex, 0, nLength);
    const int nInsertLen = SafeStrlen(psz);
    if (nInsertLen == 0)
        return nLength;

    const CUString inserted(psz, nInsertLen); // psz may live in this block
    CopyBeforeWrite();
    const int nNewLength = nLength + nInsertLen;
    if (nNewLength > GetData()->nAllocLength)
        GetBuffer(nNewLength);
    memmove(m_pchData + nIndex + nInsertLen, m_pchData + nIndex,
            (static_cast<size_t>(nLength - nIndex) + 1) * sizeof(WCHAR));
    memcpy(m_pchData + nIndex, inserted.m_pchData, static_cast<size_t>(nInsertLen) * sizeof(WCHAR));
    GetData()->nDataLength = nNewLength;
    return nNewLength;
}

int CUString::Delete(int nIndex, int nCount)
{
    const int nLength = GetData()->nDataLength;
    if (nIndex < 0)
        nIndex = 0;
    if (nCount < 1 || nIndex >= nLength)
        return nLength;
    if (nCount > nLength - nIndex)
        nCount = nLength - nIndex;
    CopyBeforeWrite();
    memmove(m_pchData + nIndex, m_pchData + nIndex + nCount,
            (static_cast<size_t>(nLength - nIndex - nCount) + 1) * sizeof(WCHAR));
    GetData()->nDataLength = nLength - nCount;
    return nLength;
}

UINT HashUString(const WCHAR* key)
{
    UINT nHash = 0;
    while (*key)
        nHash = nHash * 33 + *key++;
    return nHash;
}
