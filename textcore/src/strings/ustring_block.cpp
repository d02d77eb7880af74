// CUString storage: the shared empty block, reference counting, copy before
// write, construction, assignment, concatenation and caller buffers.
#include "textcore/ustring.h"

#include "afx/exceptions.h"
#include "unit_text.h"
#include "win/system.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

struct EmptyUStringBlock {
    CUStringData header;
    WCHAR terminator;
};
static_assert(offsetof(EmptyUStringBlock, terminator) == sizeof(CUStringData),
              "the characters follow the header directly");

// Every empty string points here; its count -1 keeps it out of sharing.
EmptyUStringBlock s_emptyBlock = {{-1, 0, 0}, 0};

constexpr int kMaxUnits = static_cast<int>((INT_MAX - sizeof(CUStringData)) / sizeof(WCHAR)) - 1;

WCHAR* EmptyData()
{
    return s_emptyBlock.header.data();
}

int CheckedSum(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    if (sum > kMaxUnits)
        AfxThrowMemoryException();
    return static_cast<int>(sum);
}

void CopyUnits(WCHAR* dst, const WCHAR* src, int count)
{
    if (count > 0)
        memmove(dst, src, static_cast<size_t>(count) * sizeof(WCHAR));
}

} // namespace

const CUString& AfxGetEmptyUString()
{
    static const CUString empty;
    return empty;
}

int CUString::SafeStrlen(const WCHAR* psz)
{
    return psz ? textcore::UnitLen(psz) : 0;
}

bool CUString::IsEmptyBlock() const
{
    return GetData() == &s_emptyBlock.header;
}

void CUString::Init()
{
    m_pchData = EmptyData();
}

void CUString::AllocBuffer(int nLen)
{
    if (nLen <= 0) {
        Init();
        return;
    }
    if (nLen > kMaxUnits)
        AfxThrowMemoryException();
    void* block = malloc(sizeof(CUStringData) + (static_cast<size_t>(nLen) + 1) * sizeof(WCHAR));
    if (!block)
        AfxThrowMemoryException();
    CUStringData* pData = static_cast<CUStringData*>(block);
    pData->nRefs = 1;
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    pData->data()[nLen] = 0;
    m_pchData = pData->data();
}

void CUString::Release(CUStringData* pData)
{
    if (pData == &s_emptyBlock.header)
        return;
    // A locked block (-1) drops below zero and goes with its one owner.
    if (InterlockedDecrement(&pData->nRefs) <= 0)
        free(pData);
}

void CUString::Release()
{
    Release(GetData());
    Init();
}

void CUString::SetDataLength(int nLength)
{
    if (IsEmptyBlock())
        return;
    GetData()->nDataLength = nLength;
    m_pchData[nLength] = 0;
}

void CUString::CopyBeforeWrite()
{
    CUStringData* pOld = GetData();
    if (pOld->nRefs <= 1)
        return;
    // The copy is made before the old block is let go, so another owner
    // releasing it at the same time cannot pull it away underneath.
    AllocBuffer(pOld->nDataLength);
    CopyUnits(m_pchData, pOld->data(), pOld->nDataLength);
    Release(pOld);
}

void CUString::AllocBeforeWrite(int nLen)
{
    if (GetData()->nRefs > 1 || nLen > GetData()->nAllocLength) {
        Release();
        AllocBuffer(nLen);
    }
}

void CUString::AllocCopy(CUString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const
{
    const int nNewLen = CheckedSum(nCopyLen, nExtraLen);
    if (nNewLen == 0) {
        dest.Init();
        return;
    }
    dest.AllocBuffer(nNewLen);
    CopyUnits(dest.m_pchData, m_pchData + nCopyIndex, nCopyLen);
}

void CUString::AssignCopy(int nSrcLen, const WCHAR* pszSrcData)
{
    AllocBeforeWrite(nSrcLen);
    CopyUnits(m_pchData, pszSrcData, nSrcLen);
    SetDataLength(nSrcLen);
}

void CUString::ConcatCopy(int nSrc1Len, const WCHAR* pszSrc1Data, int nSrc2Len, const WCHAR* pszSrc2Data)
{
    const int nNewLen = CheckedSum(nSrc1Len, nSrc2Len);
    if (nNewLen == 0)
        return;
    AllocBuffer(nNewLen);
    CopyUnits(m_pchData, pszSrc1Data, nSrc1Len);
    CopyUnits(m_pchData + nSrc1Len, pszSrc2Data, nSrc2Len);
}

void CUString::ConcatInPlace(int nSrcLen, const WCHAR* pszSrcData)
{
    if (nSrcLen <= 0)
        return;
    CUStringData* pData = GetData();
    const int nNewLen = CheckedSum(pData->nDataLength, nSrcLen);
    if (pData->nRefs > 1 || nNewLen > pData->nAllocLength) {
        // The old block stays alive until the copy is made: the text to
        // append may live in it.
        ConcatCopy(pData->nDataLength, m_pchData, nSrcLen, pszSrcData);
        Release(pData);
    } else {
        CopyUnits(m_pchData + pData->nDataLength, pszSrcData, nSrcLen);
        SetDataLength(nNewLen);
    }
}

// Construction

CUString::CUString()
{
    Init();
}

CUString::CUString(const CUString& src)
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

CUString::CUString(const WCHAR* psz)
{
    Init();
    if (psz && IS_INTRESOURCE(psz)) {
        LoadStringW(LOWORD(reinterpret_cast<ULONG_PTR>(psz)));
        return;
    }
    const int nLen = SafeStrlen(psz);
    if (nLen > 0) {
        AllocBuffer(nLen);
        CopyUnits(m_pchData, psz, nLen);
    }
}

CUString::CUString(const WCHAR* pch, int nLength)
{
    Init();
    if (pch && nLength > 0) {
        AllocBuffer(nLength);
        CopyUnits(m_pchData, pch, nLength);
    }
}

CUString::CUString(WCHAR ch, int nRepeat)
{
    Init();
    if (nRepeat >= 1) {
        AllocBuffer(nRepeat);
        for (int i = 0; i < nRepeat; ++i)
            m_pchData[i] = ch;
    }
}

CUString::CUString(const char* psz)
{
    Init();
    AssignFromMultiByte(psz);
}

CUString::CUString(const unsigned char* psz)
{
    Init();
    AssignFromMultiByte(reinterpret_cast<const char*>(psz));
}

CUString::~CUString()
{
    Release(GetData());
}

// Assignment

const CUString& CUString::operator=(const CUString& src)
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

const CUString& CUString::operator=(const WCHAR* psz)
{
    AssignCopy(SafeStrlen(psz), psz);
    return *this;
}

const CUString& CUString::operator=(const char* psz)
{
    AssignFromMultiByte(psz);
    return *this;
}

const CUString& CUString::operator=(const unsigned char* psz)
{
    AssignFromMultiByte(reinterpret_cast<const char*>(psz));
    return *this;
}

const CUString& CUString::operator=(WCHAR ch)
{
    AssignCopy(1, &ch);
    return *this;
}

namespace {

// A char is widened with its sign, without any code page.
WCHAR WidenSigned(char ch)
{
    return static_cast<WCHAR>(static_cast<short>(static_cast<signed char>(ch)));
}

} // namespace

const CUString& CUString::operator=(char ch)
{
    const WCHAR unit = WidenSigned(ch);
    AssignCopy(1, &unit);
    return *this;
}

// Concatenation

const CUString& CUString::operator+=(const CUString& s)
{
    ConcatInPlace(s.GetData()->nDataLength, s.m_pchData);
    return *this;
}

const CUString& CUString::operator+=(const WCHAR* psz)
{
    ConcatInPlace(SafeStrlen(psz), psz);
    return *this;
}

const CUString& CUString::operator+=(WCHAR ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

const CUString& CUString::operator+=(char ch)
{
    const WCHAR unit = WidenSigned(ch);
    ConcatInPlace(1, &unit);
    return *this;
}

CUString operator+(const CUString& a, const CUString& b)
{
    CUString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, b.GetLength(), b.m_pchData);
    return s;
}

CUString operator+(const CUString& a, const WCHAR* b)
{
    CUString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, CUString::SafeStrlen(b), b);
    return s;
}

CUString operator+(const WCHAR* a, const CUString& b)
{
    CUString s;
    s.ConcatCopy(CUString::SafeStrlen(a), a, b.GetLength(), b.m_pchData);
    return s;
}

CUString operator+(const CUString& a, WCHAR ch)
{
    CUString s;
    s.ConcatCopy(a.GetLength(), a.m_pchData, 1, &ch);
    return s;
}

CUString operator+(WCHAR ch, const CUString& b)
{
    CUString s;
    s.ConcatCopy(1, &ch, b.GetLength(), b.m_pchData);
    return s;
}

CUString operator+(const CUString& a, char ch)
{
    const WCHAR unit = WidenSigned(ch);
    return a + unit;
}

CUString operator+(char ch, const CUString& b)
{
    const WCHAR unit = WidenSigned(ch);
    return unit + b;
}

// Access

void CUString::Empty()
{
    if (GetData()->nDataLength == 0)
        return;
    if (GetData()->nRefs >= 0)
        Release();
    else
        SetDataLength(0); // a locked string keeps its block
}

WCHAR CUString::GetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex > GetData()->nDataLength)
        return 0;
    return m_pchData[nIndex];
}

void CUString::SetAt(int nIndex, WCHAR ch)
{
    if (nIndex < 0 || nIndex >= GetData()->nDataLength)
        return;
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

// Caller buffers

WCHAR* CUString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    CUStringData* pOld = GetData();
    if (pOld->nRefs > 1 || nMinBufLength > pOld->nAllocLength) {
        const int nOldLen = pOld->nDataLength;
        AllocBuffer(nMinBufLength > nOldLen ? nMinBufLength : nOldLen);
        CopyUnits(m_pchData, pOld->data(), nOldLen);
        SetDataLength(nOldLen);
        Release(pOld);
    }
    return m_pchData;
}

void CUString::ReleaseBuffer(int nNewLength)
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

WCHAR* CUString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    SetDataLength(nNewLength);
    return m_pchData;
}

void CUString::FreeExtra()
{
    CUStringData* pOld = GetData();
    if (pOld->nDataLength == pOld->nAllocLength)
        return;
    AllocBuffer(pOld->nDataLength);
    CopyUnits(m_pchData, pOld->data(), pOld->nDataLength);
    Release(pOld);
}

WCHAR* CUString::LockBuffer()
{
    WCHAR* p = GetBuffer(0);
    if (!IsEmptyBlock())
        GetData()->nRefs = -1;
    return p;
}

void CUString::UnlockBuffer()
{
    if (!IsEmptyBlock())
        GetData()->nRefs = 1;
}
