// CAString comparison, extraction, searches and changes of the text. Single
// bytes are compared; Replace(char, char), Remove and trimming step by the
// characters of the run-time library's current multibyte code page.
#include "textcore/astring.h"

#include "afx/exceptions.h"
#include "runtime_text.h"
#include "string_algorithms.h"
#include "unit_text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

const char* OrEmpty(const char* psz)
{
    return psz ? psz : "";
}

// Only the members of the editor's separator set below 0x80 separate words
// in 8-bit text: bytes from 0x80 up belong to the code page's characters.
const char kWordSeparators[] = " \t`!\"$%^&*()_-+{}[]:;@~#<,>.?/|\\";

bool IsWordSeparator(char ch)
{
    return ch != 0 && textcore::UnitInSet(ch, kWordSeparators);
}

// Bytes below 0x80 by the locale's classification; bytes from 0x80 up
// (lead bytes included) never.
bool IsTrimSpace(const char* p)
{
    const unsigned char b = static_cast<unsigned char>(*p);
    return b < 0x80 && (b == ' ' || (b >= 0x09 && b <= 0x0D));
}

std::string WithSpacesForNoBreak(const char* psz)
{
    std::string copy(psz);
    std::replace(copy.begin(), copy.end(), '\xA0', ' ');
    return copy;
}

} // namespace

// Comparison

int CAString::Compare(const char* psz) const
{
    return textcore::UnitCmp(m_pchData, OrEmpty(psz));
}

int CAString::CompareNoCase(const char* psz) const
{
    return textcore::rt::NarrowCompareNoCase(m_pchData, OrEmpty(psz));
}

int CAString::Collate(const char* psz) const
{
    return textcore::rt::NarrowCollate(m_pchData, OrEmpty(psz));
}

int CAString::CompareNoCaseNoBrksp(const char* psz) const
{
    const std::string mine = WithSpacesForNoBreak(m_pchData);
    const std::string theirs = WithSpacesForNoBreak(OrEmpty(psz));
    return textcore::rt::NarrowCompareNoCase(mine.c_str(), theirs.c_str());
}

// Extraction

CAString CAString::Mid(int nFirst) const
{
    if (nFirst < 0)
        nFirst = 0;
    return Mid(nFirst, GetData()->nDataLength - nFirst);
}

CAString CAString::Mid(int nFirst, int nCount) const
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
    CAString dest;
    AllocCopy(dest, nCount, nFirst, 0);
    return dest;
}

CAString CAString::Left(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetData()->nDataLength);
    CAString dest;
    AllocCopy(dest, nCount, 0, 0);
    return dest;
}

CAString CAString::Right(int nCount) const
{
    const int nLength = GetData()->nDataLength;
    nCount = std::clamp(nCount, 0, nLength);
    CAString dest;
    AllocCopy(dest, nCount, nLength - nCount, 0);
    return dest;
}

CAString CAString::SpanIncluding(const char* pszCharSet) const
{
    return Left(textcore::UnitSpan(m_pchData, OrEmpty(pszCharSet), true));
}

CAString CAString::SpanExcluding(const char* pszCharSet) const
{
    return Left(textcore::UnitSpan(m_pchData, OrEmpty(pszCharSet), false));
}

// Searches (byte-wise: a byte of a double-byte character can match)

int CAString::Find(char ch) const
{
    const char* hit = textcore::UnitChr(static_cast<const char*>(m_pchData), ch);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CAString::Find(const char* pszSub) const
{
    if (!pszSub)
        return -1;
    const char* hit = textcore::UnitStr(static_cast<const char*>(m_pchData), pszSub);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CAString::ReverseFind(char ch) const
{
    const char* hit = textcore::UnitRChr(static_cast<const char*>(m_pchData), ch);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CAString::FindOneOf(const char* pszCharSet) const
{
    const int n = textcore::UnitSpan(m_pchData, OrEmpty(pszCharSet), false);
    return m_pchData[n] ? n : -1;
}

int CAString::Find(int nStart, int bDown, int bMatchCase, int bWholeWord, const char* pszPattern) const
{
    auto equalN = [bMatchCase](const char* text, const char* pat, int k) {
        if (bMatchCase)
            return memcmp(text, pat, static_cast<size_t>(k)) == 0;
        return textcore::rt::NarrowCompareNoCaseN(text, pat, k) == 0;
    };
    return textcore::EditorFind<char>(m_pchData, nStart, bDown != 0, bWholeWord != 0, OrEmpty(pszPattern),
                                      equalN, IsWordSeparator);
}

// Changes

void CAString::MakeUpper()
{
    CopyBeforeWrite();
    for (char* p = m_pchData; *p; ++p)
        *p = textcore::rt::NarrowToUpper(*p);
}

void CAString::MakeLower()
{
    CopyBeforeWrite();
    for (char* p = m_pchData; *p; ++p)
        *p = textcore::rt::NarrowToLower(*p);
}

void CAString::MakeReverse()
{
    CopyBeforeWrite();
    std::reverse(m_pchData, m_pchData + textcore::UnitLen(m_pchData));
}

void CAString::TrimRight()
{
    CopyBeforeWrite();
    const int cut = textcore::TrailingSpaceStart(static_cast<const char*>(m_pchData), IsTrimSpace,
                                                 textcore::rt::MultiByteStep);
    if (cut >= 0)
        SetDataLength(cut);
}

void CAString::TrimLeft()
{
    CopyBeforeWrite();
    const int skip = textcore::LeadingSpaceLength(static_cast<const char*>(m_pchData), IsTrimSpace,
                                                  textcore::rt::MultiByteStep);
    if (skip == 0)
        return;
    const int nNewLength = GetData()->nDataLength - skip;
    memmove(m_pchData, m_pchData + skip, static_cast<size_t>(nNewLength) + 1);
    GetData()->nDataLength = nNewLength;
}

int CAString::Replace(char chOld, char chNew)
{
    if (chOld == chNew)
        return 0;
    CopyBeforeWrite();
    int nCount = 0;
    char* p = m_pchData;
    char* const end = m_pchData + GetData()->nDataLength;
    while (p < end) {
        // Only the lead byte of a double-byte character is compared.
        if (*p == chOld) {
            *p = chNew;
            ++nCount;
        }
        p += textcore::rt::MultiByteStep(p);
    }
    return nCount;
}

int CAString::Replace(const char* pszOld, const char* pszNew)
{
    const int nOldLen = SafeStrlen(pszOld);
    if (nOldLen == 0)
        return 0;
    const int nCount = textcore::CountOccurrences<char>(m_pchData, GetData()->nDataLength, pszOld, nOldLen);
    if (nCount == 0)
        return 0;

    // Either text may live in this string's own block, which may move.
    const std::string old(pszOld, static_cast<size_t>(nOldLen));
    const std::string replacement(OrEmpty(pszNew));
    const int nNewLen = static_cast<int>(replacement.size());

    CopyBeforeWrite();
    const long long nGrown = GetData()->nDataLength + static_cast<long long>(nNewLen - nOldLen) * nCount;
    if (nGrown > INT_MAX / 2)
        AfxThrowMemoryException();
    if (nGrown > GetData()->nAllocLength)
        GetBuffer(static_cast<int>(nGrown));
    const int nResult = textcore::ReplaceInPlace<char>(m_pchData, GetData()->nDataLength, old.c_str(), nOldLen,
                                                       replacement.c_str(), nNewLen);
    SetDataLength(nResult);
    return nCount;
}

int CAString::Remove(char ch)
{
    CopyBeforeWrite();
    const int nLength = GetData()->nDataLength;
    const char* src = m_pchData;
    const char* const end = m_pchData + nLength;
    char* dest = m_pchData;
    while (src < end) {
        // A double-byte character goes or stays whole, by its lead byte.
        const int step = textcore::rt::MultiByteStep(src);
        if (*src != ch) {
            memmove(dest, src, static_cast<size_t>(step));
            dest += step;
        }
        src += step;
    }
    const int nRemoved = static_cast<int>(src - dest);
    if (nRemoved > 0)
        SetDataLength(static_cast<int>(dest - m_pchData));
    return nRemoved;
}
