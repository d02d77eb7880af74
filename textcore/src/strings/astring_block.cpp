// CAString storage: the shared empty block, reference counting, copy before
// write, construction, assignment, concatenation and caller buffers.
#include "textcore/astring.h"

#include "afx/exceptions.h"
#include "unit_text.h"
#include "win/system.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

struct EmptyAStringBlock {
    CAStringData header;
    char terminator;
};
static_assert(offsetof(EmptyAStringBlock, terminator) == sizeof(CAStringData),
              "the characters follow the header directly");

// Every empty string points here; its count -1 keeps it out of sharing.
EmptyAStringBlock s_emptyBlock = {{-1, 0, 0}, 0};

constexpr int kMaxBytes = static_cast<int>((INT_MAX - sizeof(CAStringData)) / sizeof(char)) - 1;

char* EmptyData()
{
    return s_emptyBlock.header.data();
}

int CheckedSum(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    if (sum > kMaxBytes)
        AfxThrowMemoryException();
    return static_cast<int>(sum);
}

void CopyBytes(char* dst, const char* src, int count)
{
    if (count > 0)
        memmove(dst, src, static_cast<size_t>(count) * sizeof(char));
}

} // namespace

const CAString& AfxGetEmptyAString()
{
    static const CAString empty;
    return empty;
}

int CAString::SafeStrlen(const char* psz)
{
    return psz ? textcore::UnitLen(psz) : 0;
}

bool CAString::IsEmptyBlock() const
{
    return GetData() == &s_emptyBlock.header;
}

void CAString::Init()
{
    m_pchData = EmptyData();
}

void CAString::AllocBuffer(int nLen)
{
    if (nLen <= 0) {
        Init();
        return;
    }
    if (nLen > kMaxBytes)
        AfxThrowMemoryException();
    void* block = malloc(sizeof(CAStringData) + (static_cast<size_t>(nLen) + 1) * sizeof(char));
    if (!block)
        AfxThrowMemoryException();
    CAStringData* pData = static_cast<CAStringData*>(block);
    pData->nRefs = 1;
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    pData->data()[nLen] = 0;
    m_pchData = pData->data();
}

void CAString::Release(CAStringData* pData)
{
    if (pData == &s_emptyBlock.header)
        return;
    // A locked block (-1) drops below zero and goes with its one owner.
    if (InterlockedDecrement(&pData->nRefs) <= 0)
        free(pData);
}

void CAString::Release()
{
    Release(GetData());
    Init();
}

void CAString::SetDataLength(int nLength)
{
    if (IsEmptyBlock())
        return;
    GetData()->nDataLength = nLength;
    m_pchData[nLength] = 0;
}

void CAString::CopyBeforeWrite()
{
    CAStringData* pOld = GetData();
    if (pOld->nRefs <= 1)
        return;
    // The copy is made before the old block is let go, so another owner
    // releasing it at the same time cannot pull it away underneath.
    AllocBuffer(pOld->nDataLength);
    CopyBytes(m_pchData, pOld->data(), pOld->nDataLength);
    Release(pOld);
}

void CAString::AllocBeforeWrite(int nLen)
{
    if (GetData()->nRefs > 1 || nLen > GetData()->nAllocLength) {
        Release();
        AllocBuffer(nLen);
    }
}

void CAString::AllocCopy(CAString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const
{
    const int nNewLen = CheckedSum(nCopyLen, nExtraLen);
    if (nNewLen == 0) {
        dest.Init();
        return;
    }
    dest.AllocBuffer(nNewLen);
    CopyBytes(dest.m_pchData, m_pchData + nCopyIndex, nCopyLen);
}

void CAString::AssignCopy(int nSrcLen, const char* pszSrcData)
{
    AllocBeforeWrite(nSrcLen);
    CopyBytes(m_pchData, pszSrcData, nSrcLen);
    SetDataLength(nSrcLen);
}

void CAString::ConcatCopy(int nSrc1Len, const char* pszSrc1Data, int nSrc2Len, const char* pszSrc2Data)
{
    const int nNewLen = CheckedSum(nSrc1Len, nSrc2Len);
    if (nNewLen == 0)
        return;
    AllocBuffer(nNewLen);
    CopyBytes(m_pchData, pszSrc1Data, nSrc1Len);
    CopyBytes(m_pchData + nSrc1Len, pszSrc2Data, nSrc2Len);
}

void CAString::ConcatInPlace(int nSrcLen, const char* pszSrcData)
{
    if (nSrcLen <= 0)
        return;
    CAStringData* pData = GetData();
    const int nNewLen = CheckedSum(pData->nDataLength, nSrcLen);
    if (pData->nRefs > 1 || nNewLen > pData->nAllocLength) {
        // The old block stays alive until the copy is made: the text to
        // append may live in it.
        ConcatCopy(pData->nDataLength, m_pchData, nSrcLen, pszSrcData);
        Release(pData);
    } else {
        CopyBytes(m_pchData + pData->nDataLength, pszSrcData, nSrcLen);
        SetDataLength(nNewLen);
    }
}

// Construction

CAString::CAString()
{
    Init();
}

CAString::CAString(const CAString& src)
{
    if (src.GetData()->nRefs >= 0) {
        m_pchData = src.m_pchData;
        InterlockedIncrement(&GetData()->nRefs);
    } else {
        // A locked buffer is never shared.
        Init();
        *this = src.m_pchData;
    }
}

CAString::CAString(const char* psz)
{
    Init();
    if (psz && IS_INTRESOURCE(psz)) {
        LoadStringA(LOWORD(reinterpret_cast<ULONG_PTR>(psz)));
        return;
    }
    const int nLen = SafeStrlen(psz);
    if (nLen > 0) {
        AllocBuffer(nLen);
        CopyBytes(m_pchData, psz, nLen);
    }
}

CAString::CAString(const unsigned char* psz) : CAString(reinterpret_cast<const char*>(psz))
{
}

CAString::CAString(const char* pch, int nLength)
{
    Init();
    if (pch && nLength > 0) {
        AllocBuffer(nLength);
        CopyBytes(m_pchData, pch, nLength);
    }
}

CAString::CAString(char ch, int nRepeat)
{
    Init();
    if (nRepeat >= 1) {
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, static_cast<size_t>(nRepeat));
    }
}

CAString::CAString(const WCHAR* psz)
{
    Init();
    AssignFromWide(psz, psz ? static_cast<int>(u16len(psz)) : 0);
}

CAString::~CAString()
{
    Release(GetData());
}

// Assignment

const CAString& CAString::operator=(const CAString& src)
{
    if (m_pchData == src.m_pchData)
        return *this;
    const bool destLocked = GetData()->nRefs < 0 && !IsEmptyBlock();
    if (destLocked || src.GetData()->nRefs < 0) {
        AssignCopy(src.GetData()->nDataLength, src.m_pchData);
    } else {
        Release();
        m_pchData = src.m_pchData;
        InterlockedIncrement(&GetData()->nRefs);
    }
    return *this;
}

const CAString& CAString::operator=(const char* psz)
{
    AssignCopy(SafeStrlen(psz), psz);
    return *this;
}

const CAString& CAString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<const char*>(psz);
}

const CAString& CAString::operator=(const WCHAR* psz)
{
    AssignFromWide(psz, psz ? static_cast<int>(u16len(psz)) : 0);
    return *this;
}

const CAString& CAString::operator=(char ch)
{
    AssignCopy(1, &ch);
    return *this;
}

// Concatenation

const CAString& CAString::operator+=(const CAString& s)
{
    ConcatInPlace(s.GetData()->nDataLength, s.m_pchData);
    return *this;
}

const CAString& CAString::operator+=(const char* psz)
{
    ConcatInPlace(SafeStrlen(psz), psz);
    return *this;
}

const CAString& CAString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

CAString operator+(const CAString& a, const CAString& b)
{
    CAString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, b.GetLength(), b.m_pchData);
    return s;
}

CAString operator+(const CAString& a, const char* b)
{
    CAString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, CAString::SafeStrlen(b), b);
    return s;
}

CAString operator+(const char* a, const CAString& b)
{
    CAString s;
    s.ConcatCopy(CAString::SafeStrlen(a), a, b.GetLength(), b.m_pchData);
    return s;
}

CAString operator+(const CAString& a, char ch)
{
    CAString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, 1, &ch);
    return s;
}

CAString operator+(char ch, const CAString& b)
{
    CAString s;
    s.ConcatCopy(1, &ch, b.GetLength(), b.m_pchData);
    return s;
}

// Access

void CAString::Empty()
{
    if (GetData()->nDataLength == 0)
        return;
    if (GetData()->nRefs >= 0)
        Release();
    else
        SetDataLength(0); // a locked string keeps its block
}

char CAString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex > GetData()->nDataLength)
        return 0;
    return m_pchData[nIndex];
}

void CAString::SetAt(int nIndex, char ch)
{
    if (nIndex < 0 || nIndex >= GetData()->nDataLength)
        return;
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

// Caller buffers

char* CAString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    CAStringData* pOld = GetData();
    if (pOld->nRefs > 1 || nMinBufLength > pOld->nAllocLength) {
        const int nOldLen = pOld->nDataLength;
        AllocBuffer(nMinBufLength > nOldLen ? nMinBufLength : nOldLen);
        CopyBytes(m_pchData, pOld->data(), nOldLen);
        SetDataLength(nOldLen);
        Release(pOld);
    }
    return m_pchData;
}

void CAString::ReleaseBuffer(int nNewLength)
{
    CopyBeforeWrite();
    const int nAlloc = GetData()->nAllocLength;
    if (nNewLength == -1)
        nNewLength = textcore::UnitLenWithin(m_pchData, nAlloc);
    if (nNewLength < 0)
        nNewLength = 0;
    if (nNewLength > nAlloc)
        nNewLength = nAlloc;
    SetDataLength(nNewLength);
}

char* CAString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    SetDataLength(nNewLength);
    return m_pchData;
}

void CAString::FreeExtra()
{
    CAStringData* pOld = GetData();
    if (pOld->nDataLength == pOld->nAllocLength)
        return;
    AllocBuffer(pOld->nDataLength);
    CopyBytes(m_pchData, pOld->data(), pOld->nDataLength);
    Release(pOld);
}

char* CAString::LockBuffer()
{
    char* p = GetBuffer(0);
    if (!IsEmptyBlock())
        GetData()->nRefs = -1;
    return p;
}

void CAString::UnlockBuffer()
{
    if (!IsEmptyBlock())
        GetData()->nRefs = 1;
}
