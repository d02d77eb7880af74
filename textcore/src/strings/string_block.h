// The storage design CUString and CAString share, written once over the
// string class S: one pointer to the units, the header (CUStringData,
// CAStringData) directly before them, reference counting with copy before
// write, one shared empty block for each class. The classes' members call
// these, and these reach each other through the class's members again, so
// that every operation keeps its one home in the class. S names StringBlock
// a friend.
#pragma once

#include "afx/exceptions.h"
#include "unit_text.h"
#include "win/system.h"
#include "win/types.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace textcore {

template <class S>
class StringBlock {
public:
    using Ch = std::remove_pointer_t<decltype(S::m_pchData)>;
    using Data = std::remove_pointer_t<decltype(std::declval<const S&>().GetData())>;

    static int SafeStrlen(const Ch* psz) { return psz ? UnitLen(psz) : 0; }
    static bool IsEmptyBlock(const S& s) { return s.GetData() == &s_emptyBlock.header; }
    static void Init(S& s) { s.m_pchData = s_emptyBlock.header.data(); }

    static void AllocBuffer(S& s, int nLen)
    {
        if (nLen <= 0) {
            s.Init();
            return;
        }
        if (nLen > kMaxUnits)
            AfxThrowMemoryException();
        void* block = malloc(sizeof(Data) + (static_cast<size_t>(nLen) + 1) * sizeof(Ch));
        if (!block)
            AfxThrowMemoryException();
        Data* pData = static_cast<Data*>(block);
        pData->nRefs = 1;
        pData->nDataLength = nLen;
        pData->nAllocLength = nLen;
        pData->data()[nLen] = 0;
        s.m_pchData = pData->data();
    }

    static void Release(Data* pData)
    {
        if (pData == &s_emptyBlock.header)
            return;
        // A locked block (-1) drops below zero and goes with its one owner.
        if (InterlockedDecrement(&pData->nRefs) <= 0)
            free(pData);
    }

    static void Release(S& s)
    {
        S::Release(s.GetData());
        s.Init();
    }

    // Length and terminator; never touches the shared empty block.
    static void SetDataLength(S& s, int nLength)
    {
        if (s.IsEmptyBlock())
            return;
        s.GetData()->nDataLength = nLength;
        s.m_pchData[nLength] = 0;
    }

    static void CopyBeforeWrite(S& s)
    {
        Data* pOld = s.GetData();
        if (pOld->nRefs <= 1)
            return;
        // The copy is made before the old block is let go, so another owner
        // releasing it at the same time cannot pull it away underneath.
        s.AllocBuffer(pOld->nDataLength);
        CopyUnits(s.m_pchData, pOld->data(), pOld->nDataLength);
        S::Release(pOld);
    }

    static void AllocBeforeWrite(S& s, int nLen)
    {
        if (s.GetData()->nRefs > 1 || nLen > s.GetData()->nAllocLength) {
            s.Release();
            s.AllocBuffer(nLen);
        }
    }

    static void AllocCopy(const S& src, S& dest, int nCopyLen, int nCopyIndex, int nExtraLen)
    {
        const int nNewLen = CheckedSum(nCopyLen, nExtraLen);
        if (nNewLen == 0) {
            dest.Init();
            return;
        }
        dest.AllocBuffer(nNewLen);
        CopyUnits(dest.m_pchData, src.m_pchData + nCopyIndex, nCopyLen);
    }

    static void AssignCopy(S& s, int nSrcLen, const Ch* pszSrcData)
    {
        s.AllocBeforeWrite(nSrcLen);
        CopyUnits(s.m_pchData, pszSrcData, nSrcLen);
        s.SetDataLength(nSrcLen);
    }

    static void ConcatCopy(S& s, int nSrc1Len, const Ch* pszSrc1Data, int nSrc2Len, const Ch* pszSrc2Data)
    {
        const int nNewLen = CheckedSum(nSrc1Len, nSrc2Len);
        if (nNewLen == 0)
            return;
        s.AllocBuffer(nNewLen);
        CopyUnits(s.m_pchData, pszSrc1Data, nSrc1Len);
        CopyUnits(s.m_pchData + nSrc1Len, pszSrc2Data, nSrc2Len);
    }

    static void ConcatInPlace(S& s, int nSrcLen, const Ch* pszSrcData)
    {
        if (nSrcLen <= 0)
            return;
        Data* pData = s.GetData();
        const int nNewLen = CheckedSum(pData->nDataLength, nSrcLen);
        if (pData->nRefs > 1 || nNewLen > pData->nAllocLength) {
            // The old block stays alive until the copy is made: the text to
            // append may live in it.
            s.ConcatCopy(pData->nDataLength, s.m_pchData, nSrcLen, pszSrcData);
            S::Release(pData);
        } else {
            CopyUnits(s.m_pchData + pData->nDataLength, pszSrcData, nSrcLen);
            s.SetDataLength(nNewLen);
        }
    }

    // Construction and assignment

    static void InitShared(S& s, const S& src)
    {
        if (src.GetData()->nRefs >= 0) {
            s.m_pchData = src.m_pchData;
            InterlockedIncrement(&s.GetData()->nRefs);
        } else {
            // A locked buffer is never shared; its text is taken up to the
            // first zero unit.
            s.Init();
            s.AssignCopy(S::SafeStrlen(src.m_pchData), src.m_pchData);
        }
    }

    static void InitUnits(S& s, const Ch* pch, int nLength)
    {
        s.Init();
        if (pch && nLength > 0) {
            s.AllocBuffer(nLength);
            CopyUnits(s.m_pchData, pch, nLength);
        }
    }

    static void InitRepeat(S& s, Ch ch, int nRepeat)
    {
        s.Init();
        if (nRepeat >= 1) {
            s.AllocBuffer(nRepeat);
            std::fill_n(s.m_pchData, nRepeat, ch);
        }
    }

    static void Assign(S& s, const S& src)
    {
        if (s.m_pchData == src.m_pchData)
            return;
        const bool destLocked = s.GetData()->nRefs < 0 && !s.IsEmptyBlock();
        if (destLocked || src.GetData()->nRefs < 0) {
            s.AssignCopy(src.GetData()->nDataLength, src.m_pchData);
        } else {
            s.Release();
            s.m_pchData = src.m_pchData;
            InterlockedIncrement(&s.GetData()->nRefs);
        }
    }

    static S Concat(int nSrc1Len, const Ch* pszSrc1Data, int nSrc2Len, const Ch* pszSrc2Data)
    {
        S s;
        s.ConcatCopy(nSrc1Len, pszSrc1Data, nSrc2Len, pszSrc2Data);
        return s;
    }

    // Access

    static void Empty(S& s)
    {
        if (s.GetData()->nDataLength == 0)
            return;
        if (s.GetData()->nRefs >= 0)
            s.Release();
        else
            s.SetDataLength(0); // a locked string keeps its block
    }

    static Ch GetAt(const S& s, int nIndex)
    {
        if (nIndex < 0 || nIndex > s.GetData()->nDataLength)
            return 0;
        return s.m_pchData[nIndex];
    }

    static void SetAt(S& s, int nIndex, Ch ch)
    {
        if (nIndex < 0 || nIndex >= s.GetData()->nDataLength)
            return;
        s.CopyBeforeWrite();
        s.m_pchData[nIndex] = ch;
    }

    // Caller buffers

    static Ch* GetBuffer(S& s, int nMinBufLength)
    {
        if (nMinBufLength < 0)
            nMinBufLength = 0;
        Data* pOld = s.GetData();
        if (pOld->nRefs > 1 || nMinBufLength > pOld->nAllocLength) {
            const int nOldLen = pOld->nDataLength;
            s.AllocBuffer(std::max(nMinBufLength, nOldLen));
            CopyUnits(s.m_pchData, pOld->data(), nOldLen);
            s.SetDataLength(nOldLen);
            S::Release(pOld);
        }
        return s.m_pchData;
    }

    static void ReleaseBuffer(S& s, int nNewLength)
    {
        s.CopyBeforeWrite();
        const int nAlloc = s.GetData()->nAllocLength;
        if (nNewLength == -1)
            nNewLength = UnitLenWithin(s.m_pchData, nAlloc);
        s.SetDataLength(std::clamp(nNewLength, 0, nAlloc));
    }

    static Ch* GetBufferSetLength(S& s, int nNewLength)
    {
        if (nNewLength < 0)
            nNewLength = 0;
        s.GetBuffer(nNewLength);
        s.SetDataLength(nNewLength);
        return s.m_pchData;
    }

    static void FreeExtra(S& s)
    {
        Data* pOld = s.GetData();
        if (pOld->nDataLength == pOld->nAllocLength)
            return;
        s.AllocBuffer(pOld->nDataLength);
        CopyUnits(s.m_pchData, pOld->data(), pOld->nDataLength);
        S::Release(pOld);
    }

    static Ch* LockBuffer(S& s)
    {
        Ch* p = s.GetBuffer(0);
        if (!s.IsEmptyBlock())
            s.GetData()->nRefs = -1;
        return p;
    }

    static void UnlockBuffer(S& s)
    {
        if (!s.IsEmptyBlock())
            s.GetData()->nRefs = 1;
    }

private:
    struct EmptyBlock {
        Data header;
        Ch terminator;
    };
    static_assert(offsetof(EmptyBlock, terminator) == sizeof(Data), "the units follow the header directly");

    // Every empty string points here; its count -1 keeps it out of sharing.
    static inline EmptyBlock s_emptyBlock = {{-1, 0, 0}, 0};

    static constexpr int kMaxUnits = static_cast<int>((INT_MAX - sizeof(Data)) / sizeof(Ch)) - 1;

    static int CheckedSum(int a, int b)
    {
        const long long sum = static_cast<long long>(a) + b;
        if (sum > kMaxUnits)
            AfxThrowMemoryException();
        return static_cast<int>(sum);
    }

    static void CopyUnits(Ch* dst, const Ch* src, int count)
    {
        if (count > 0)
            memmove(dst, src, static_cast<size_t>(count) * sizeof(Ch));
    }
};

} // namespace textcore
