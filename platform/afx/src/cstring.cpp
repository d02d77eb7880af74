// CString storage: blocks, sharing, assignment, concatenation and buffers.
#include "afx/cstring.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "afx/exceptions.h"

namespace {

// The shared empty block: header {-1, 0, 0} and one zero byte. It is never
// written: every writer checks for it first.
struct EmptyBlock {
    CStringData header;
    char terminator;
};
// The count of -1 sends copies of an empty string down the same path as a locked one, so the count
// is never raised; Release recognises the block by its address and never lowers it.
EmptyBlock g_emptyBlock = {{-1, 0, 0}, 0};

CStringData* EmptyData() { return &g_emptyBlock.header; }

// Other threads may share the block: its count is read and changed atomically.
LONG Refs(const CStringData* pData)
{
    // A count of 1 or more is the number of owners; -1 marks a locked block or the shared empty
    // one.
    return std::atomic_ref<LONG>(const_cast<CStringData*>(pData)->nRefs).load(std::memory_order_acquire);
}

LONG AddRef(CStringData* pData)
{
    return std::atomic_ref<LONG>(pData->nRefs).fetch_add(1) + 1;
}

LONG DropRef(CStringData* pData)
{
    return std::atomic_ref<LONG>(pData->nRefs).fetch_sub(1) - 1;
}

} // namespace

const CString& AfxGetEmptyString()
{
    static const CString empty;
    return empty;
}

// ---- construction -------------------------------------------------------

CString::CString() { Init(); }

CString::CString(std::nullptr_t) { Init(); }

CString::CString(const CString& stringSrc)
{
    // An empty source also has a negative count and takes the second branch, where assigning "" to
    // an empty string returns at once without allocating.
    if (Refs(stringSrc.GetData()) >= 0) {
        m_pchData = stringSrc.m_pchData;
        AddRef(GetData());
    } else {
        // A locked source is never shared.
        Init();
        *this = stringSrc.m_pchData;
    }
}

CString::CString(char ch, int nRepeat)
{
    Init();
    if (nRepeat >= 1) {
        AllocBuffer(nRepeat);
        memset(m_pchData, ch, nRepeat);
    }
}

CString::CString(LPCSTR lpsz)
{
    Init();
    // A pointer value that fits in 16 bits is a string resource ID and must not be read as text.
    // NULL would pass that test too, so it is excluded first.
    if (lpsz != NULL && IS_INTRESOURCE(lpsz)) {
        LoadString(LOWORD(reinterpret_cast<ULONG_PTR>(lpsz)));
        return;
    }
    int nLen = SafeStrlen(lpsz);
    if (nLen != 0) {
        AllocBuffer(nLen);
        memcpy(m_pchData, lpsz, nLen);
    }
}

CString::CString(LPCSTR lpch, int nLength)
{
    Init();
    if (lpch != NULL && nLength > 0) {
        AllocBuffer(nLength);
        memcpy(m_pchData, lpch, nLength);
    }
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCSTR>(psz)) {}

CString::CString(LPCWSTR lpsz)
{
    Init();
    AssignWide(lpsz);
}

CString::~CString() { Release(GetData()); }

// ---- block management ---------------------------------------------------

void CString::Init() { m_pchData = EmptyData()->data(); }

int CString::SafeStrlen(LPCSTR lpsz)
{
    return lpsz == NULL ? 0 : static_cast<int>(strlen(lpsz));
}

// Points the string at a new block with one owner, where length and capacity are both nLen and
// only the terminator is set. The old block is not released: the caller must have released it or
// kept its pointer. If allocation throws, m_pchData is unchanged.
void CString::AllocBuffer(int nLen)
{
    if (nLen == 0) {
        Init();
        return;
    }
    if (nLen < 0 || static_cast<size_t>(nLen) > (SIZE_MAX - sizeof(CStringData) - 1))
        AfxThrowMemoryException();
    auto* pData = static_cast<CStringData*>(malloc(sizeof(CStringData) + nLen + 1));
    if (pData == NULL)
        AfxThrowMemoryException();
    pData->nRefs = 1;
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    pData->data()[nLen] = '\0';
    m_pchData = pData->data();
}

void CString::FreeData(CStringData* pData) { free(pData); }

void CString::Release(CStringData* pData)
{
    // The address test comes first so that the empty block's count is never touched. Testing for
    // <= 0 also frees a locked block, whose count goes from -1 to -2.
    if (pData != EmptyData() && DropRef(pData) <= 0)
        FreeData(pData);
}

void CString::Release()
{
    Release(GetData());
    Init();
}

void CString::CopyBeforeWrite()
{
    // A sole owner and a locked block, with counts 1 and -1, are written in place. The empty block
    // passes here too, so callers must keep from writing to it.
    if (Refs(GetData()) > 1) {
        // Copy first, then drop the share: another owner may free the old
        // block as soon as our reference is gone.
        CStringData* pOld = GetData();
        AllocBuffer(pOld->nDataLength);
        memcpy(m_pchData, pOld->data(), pOld->nDataLength + 1);
        Release(pOld);
    }
}

// The old text is dropped, not copied, and its block may be freed, so the new text must not come
// from this string.
void CString::AllocBeforeWrite(int nLen)
{
    if (Refs(GetData()) > 1 || nLen > GetData()->nAllocLength) {
        Release();
        AllocBuffer(nLen);
    }
}

// The old block of dest is not released, so dest should be a fresh string. The nExtraLen bytes
// after the copied text are left unset, and the index and length are not checked here.
void CString::AllocCopy(CString& dest, int nCopyLen, int nCopyIndex, int nExtraLen) const
{
    int nNewLen = nCopyLen + nExtraLen;
    if (nNewLen == 0) {
        dest.Init();
        return;
    }
    dest.AllocBuffer(nNewLen);
    memcpy(dest.m_pchData, m_pchData + nCopyIndex, nCopyLen);
}

void CString::AssignCopy(int nSrcLen, LPCSTR lpszSrcData)
{
    // Returning here keeps the writes at the end of this method away from the shared empty block.
    if (nSrcLen == 0 && GetData() == EmptyData())
        return;
    // The source may lie inside this string's own block.
    if (Refs(GetData()) > 1 || nSrcLen > GetData()->nAllocLength) {
        // The old block is released last because it may hold the source text.
        CStringData* pOld = GetData();
        AllocBuffer(nSrcLen);
        memcpy(m_pchData, lpszSrcData, nSrcLen);
        Release(pOld);
        return;
    }
    memmove(m_pchData, lpszSrcData, nSrcLen);
    GetData()->nDataLength = nSrcLen;
    m_pchData[nSrcLen] = '\0';
}

void CString::ConcatCopy(int nSrc1Len, LPCSTR lpszSrc1Data, int nSrc2Len, LPCSTR lpszSrc2Data)
{
    // Tested by subtraction, since the sum itself could overflow an int.
    if (nSrc1Len > INT_MAX - nSrc2Len)
        AfxThrowMemoryException();
    int nNewLen = nSrc1Len + nSrc2Len;
    if (nNewLen != 0) {
        AllocBuffer(nNewLen);
        memcpy(m_pchData, lpszSrc1Data, nSrc1Len);
        memcpy(m_pchData + nSrc1Len, lpszSrc2Data, nSrc2Len);
    }
}

void CString::ConcatInPlace(int nSrcLen, LPCSTR lpszSrcData)
{
    if (nSrcLen == 0)
        return;
    CStringData* pData = GetData();
    // The sum is widened so that it cannot overflow. With length 5 and capacity 8, adding 3
    // characters stays in place, while adding 4 moves to a new block of exactly 9.
    if (Refs(pData) > 1 || pData->nDataLength + static_cast<long long>(nSrcLen) > pData->nAllocLength) {
        ConcatCopy(pData->nDataLength, m_pchData, nSrcLen, lpszSrcData);
        // Released only after the copy, so appending a string to itself still reads valid text.
        Release(pData);
    } else {
        memmove(m_pchData + pData->nDataLength, lpszSrcData, nSrcLen);
        pData->nDataLength += nSrcLen;
        m_pchData[pData->nDataLength] = '\0';
    }
}

// ---- assignment and concatenation ---------------------------------------

const CString& CString::operator=(const CString& stringSrc)
{
    if (m_pchData != stringSrc.m_pchData) {
        // The empty block also has a negative count but is not a lock, so a string on it can still
        // share the source's block.
        bool destLocked = Refs(GetData()) < 0 && GetData() != EmptyData();
        // If either side is locked, the text is copied and a locked target keeps its block when
        // the text fits. An empty source comes this way too.
        if (destLocked || Refs(stringSrc.GetData()) < 0) {
            AssignCopy(stringSrc.GetData()->nDataLength, stringSrc.m_pchData);
        } else {
            // The source holds its own reference, so its block stays alive until AddRef.
            Release();
            m_pchData = stringSrc.m_pchData;
            AddRef(GetData());
        }
    }
    return *this;
}

const CString& CString::operator=(char ch)
{
    AssignCopy(1, &ch);
    return *this;
}

const CString& CString::operator=(LPCSTR lpsz)
{
    AssignCopy(SafeStrlen(lpsz), lpsz);
    return *this;
}

const CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<LPCSTR>(psz);
}

const CString& CString::operator=(LPCWSTR lpsz)
{
    AssignWide(lpsz);
    return *this;
}

const CString& CString::operator=(std::nullptr_t)
{
    // Unlike Empty, this keeps an unshared block and its capacity for later text.
    AssignCopy(0, "");
    return *this;
}

const CString& CString::operator+=(const CString& string)
{
    ConcatInPlace(string.GetData()->nDataLength, string.m_pchData);
    return *this;
}

const CString& CString::operator+=(char ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

const CString& CString::operator+=(LPCSTR lpsz)
{
    ConcatInPlace(SafeStrlen(lpsz), lpsz);
    return *this;
}

CString operator+(const CString& string1, const CString& string2)
{
    CString s;
    s.ConcatCopy(string1.GetLength(), string1.m_pchData, string2.GetLength(), string2.m_pchData);
    return s;
}

CString operator+(const CString& string, char ch)
{
    CString s;
    s.ConcatCopy(string.GetLength(), string.m_pchData, 1, &ch);
    return s;
}

CString operator+(char ch, const CString& string)
{
    CString s;
    s.ConcatCopy(1, &ch, string.GetLength(), string.m_pchData);
    return s;
}

CString operator+(const CString& string, LPCSTR lpsz)
{
    CString s;
    s.ConcatCopy(string.GetLength(), string.m_pchData, CString::SafeStrlen(lpsz), lpsz);
    return s;
}

CString operator+(LPCSTR lpsz, const CString& string)
{
    CString s;
    s.ConcatCopy(CString::SafeStrlen(lpsz), lpsz, string.GetLength(), string.m_pchData);
    return s;
}

// ---- state and buffers ----------------------------------------------------

void CString::Empty()
{
    if (GetData()->nDataLength == 0)
        return;
    if (Refs(GetData()) >= 0)
        Release();
    else
        AssignCopy(0, ""); // a locked buffer keeps its block
}

void CString::SetAt(int nIndex, char ch)
{
    // An index outside the text is ignored, so the terminator cannot be overwritten and an empty
    // string is never written to.
    if (nIndex < 0 || nIndex >= GetData()->nDataLength)
        return;
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

// Returns a block that no other string shares, with room for nMinBufLength characters and the
// present text. GetBuffer(0) on an empty string can return the shared empty block, which the
// caller must not write to. After writing, ReleaseBuffer must be called to bring the length up to
// date.
LPSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        nMinBufLength = 0;
    CStringData* pOld = GetData();
    if (Refs(pOld) > 1 || nMinBufLength > pOld->nAllocLength) {
        int nOldLen = pOld->nDataLength;
        if (nMinBufLength < nOldLen)
            nMinBufLength = nOldLen;
        AllocBuffer(nMinBufLength);
        memcpy(m_pchData, pOld->data(), nOldLen + 1);
        // AllocBuffer set the length to the full capacity; this puts back the length of the text.
        GetData()->nDataLength = nOldLen;
        Release(pOld);
    }
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength)
{
    CopyBeforeWrite();
    CStringData* pData = GetData();
    if (pData == EmptyData())
        return;
    // -1 means measure the text. The search is bounded by the capacity, so a buffer filled without
    // a terminator is not read past its end.
    if (nNewLength == -1)
        nNewLength = static_cast<int>(strnlen(m_pchData, pData->nAllocLength));
    if (nNewLength < 0)
        nNewLength = 0;
    // Keeps the terminator inside the block: with capacity 8, a request for 20 becomes 8.
    if (nNewLength > pData->nAllocLength)
        nNewLength = pData->nAllocLength;
    pData->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = 0;
    GetBuffer(nNewLength);
    if (GetData() != EmptyData()) {
        // Characters between the old length and the new one are not cleared, so the caller must
        // fill them.
        GetData()->nDataLength = nNewLength;
        m_pchData[nNewLength] = '\0';
    }
    return m_pchData;
}

void CString::FreeExtra()
{
    CStringData* pOld = GetData();
    // Only a block with spare room is replaced, by one of exactly the text's length; AllocBuffer
    // has already written the terminator.
    if (pOld->nDataLength != pOld->nAllocLength) {
        AllocBuffer(pOld->nDataLength);
        memcpy(m_pchData, pOld->data(), pOld->nDataLength);
        Release(pOld);
    }
}

LPSTR CString::LockBuffer()
{
    // GetBuffer first takes the string off any shared block, since a count of -1 would erase the
    // other owners. From then on, copies of this string get their own block.
    LPSTR lpsz = GetBuffer(0);
    if (GetData() != EmptyData())
        GetData()->nRefs = -1;
    return lpsz;
}

// Only for use after LockBuffer: setting the count to 1 on a shared block would lose its other
// owners.
void CString::UnlockBuffer()
{
    if (GetData() != EmptyData())
        GetData()->nRefs = 1;
}
