// CUString comparison, extraction, searches and changes of the text: the
// shared textcore::StringText on UTF-16 units, the editor's whole-word set,
// and the members only CUString has (Insert, Delete, the hash).
#include "textcore/ustring.h"

#include "runtime_text.h"
#include "string_text.h"
#include "unit_text.h"

#include <algorithm>
#include <cstring>

using Text = textcore::StringText<CUString>;

namespace {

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

// Function objects rather than functions, so that the shared algorithms
// call them directly.
const auto IsTrimSpace = [](const WCHAR* p) { return textcore::rt::IsMultiByteSpace(*p); };
// Every unit is a character of its own.
const auto OneUnit = [](const WCHAR*) { return 1; };

} // namespace

int CUString::Compare(const WCHAR* psz) const { return Text::Compare(*this, psz); }
int CUString::CompareNoCase(const WCHAR* psz) const { return Text::CompareNoCase(*this, psz); }
int CUString::Collate(const WCHAR* psz) const { return Text::Collate(*this, psz); }
int CUString::CompareNoCaseNoBrksp(const WCHAR* psz) const { return Text::CompareNoCaseNoBrksp(*this, psz); }

CUString CUString::Mid(int nFirst) const { return Text::MidFrom(*this, nFirst); }
CUString CUString::Mid(int nFirst, int nCount) const { return Text::Mid(*this, nFirst, nCount); }
CUString CUString::Left(int nCount) const { return Text::Left(*this, nCount); }
CUString CUString::Right(int nCount) const { return Text::Right(*this, nCount); }
CUString CUString::SpanIncluding(const WCHAR* pszCharSet) const { return Text::Span(*this, pszCharSet, true); }
CUString CUString::SpanExcluding(const WCHAR* pszCharSet) const { return Text::Span(*this, pszCharSet, false); }

int CUString::Find(WCHAR ch) const { return Text::Find(*this, ch); }
int CUString::Find(const WCHAR* pszSub) const { return Text::Find(*this, pszSub, 0); }
int CUString::Find(const WCHAR* pszSub, int nStart) const { return Text::Find(*this, pszSub, nStart); }
int CUString::ReverseFind(WCHAR ch) const { return Text::ReverseFind(*this, ch); }
int CUString::FindOneOf(const WCHAR* pszCharSet) const { return Text::FindOneOf(*this, pszCharSet); }

int CUString::Find(int nStart, int bDown, int bMatchCase, int bWholeWord, const WCHAR* pszPattern) const
{
    // A lambda of this function's own keeps the search's instance here,
    // where the compiler can fit it to this one call.
    auto equalN = [bMatchCase](const WCHAR* text, const WCHAR* pattern, int k) {
        return Text::EditorUnitsEqual(text, pattern, k, bMatchCase);
    };
    return textcore::EditorFind<WCHAR>(m_pchData, nStart, bDown != 0, bWholeWord != 0, Text::OrEmpty(pszPattern), equalN,
                                    IsWordSeparator);
}

void CUString::MakeUpper() { Text::MakeUpper(*this); }
void CUString::MakeLower() { Text::MakeLower(*this); }
void CUString::MakeReverse() { Text::MakeReverse(*this); }
void CUString::TrimRight() { Text::TrimRight(*this, IsTrimSpace, OneUnit); }
void CUString::TrimLeft() { Text::TrimLeft(*this, IsTrimSpace, OneUnit); }
int CUString::Replace(WCHAR chOld, WCHAR chNew) { return Text::Replace(*this, chOld, chNew, OneUnit); }
int CUString::Replace(const WCHAR* pszOld, const WCHAR* pszNew) { return Text::Replace(*this, pszOld, pszNew); }
int CUString::Remove(WCHAR ch) { return Text::Remove(*this, ch, OneUnit); }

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
