// CArray: the framework's growable array template.
//
// Growth follows the framework: with no grow-by set, an array that must
// grow gains max(4, min(1024, size / 8)) spare elements; the first
// allocation is exactly the size asked for.
#pragma once

#include "afx/coll_elements.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace afx_detail {

// Moves n elements into raw storage and ends the old ones (the framework
// copies the bytes; classes with their own storage need a real move).
template <class TYPE>
void RelocateElements(TYPE* pDest, TYPE* pSrc, int nCount)
{
    if (nCount <= 0)
        return;
    // Either branch leaves pSrc as raw storage, so callers free the old block without running
    // destructors on it. The two ranges must not overlap.
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        std::memcpy((void*)pDest, (const void*)pSrc, (size_t)nCount * sizeof(TYPE));
    } else {
        std::uninitialized_move(pSrc, pSrc + nCount, pDest);
        std::destroy(pSrc, pSrc + nCount);
    }
}

} // namespace afx_detail

// Elements sit in one block of m_nMaxSize slots, of which only the first m_nSize hold constructed
// objects; the rest is raw storage. The adding, copying and inserting methods let SetSize make
// room and then assign into it. A call that grows the array can move the block, so pointers and
// references to elements do not outlive it.
template <class TYPE, class ARG_TYPE>
class CArray : public CObject {
public:
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    CArray();
    ~CArray() override;
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    int GetSize() const { return m_nSize; }
    // Gives -1 for an empty array, so a loop up to and including it does not run.
    int GetUpperBound() const { return m_nSize - 1; }
    void SetSize(int nNewSize, int nGrowBy = -1);

    void FreeExtra();
    void RemoveAll() { SetSize(0, -1); }

    // The accessors do not check indexes; the caller keeps them between 0 and m_nSize - 1.
    TYPE GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    TYPE& ElementAt(int nIndex) { return m_pData[nIndex]; }

    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement);
    int Append(const CArray& src);
    void Copy(const CArray& src);

    TYPE operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }

    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void RemoveAt(int nIndex, int nCount = 1);
    void InsertAt(int nStartIndex, CArray* pNewArray);

    void Serialize(CArchive& ar) override;

protected:
    // True when newElement lives inside this array, where a reallocation
    // would leave the reference dangling.
    bool RefersIntoArray(ARG_TYPE newElement) const;
    // Expects nIndex >= 0, nCount > 0 and an element outside this array; InsertAt sees to all
    // three.
    void DoInsertAt(int nIndex, ARG_TYPE newElement, int nCount);

    TYPE* m_pData;
    int m_nSize;
    // Slots allocated; m_pData is NULL exactly when this is 0.
    int m_nMaxSize;
    // 0 lets SetSize pick the growth step from the current size.
    int m_nGrowBy;
};

template <class TYPE, class ARG_TYPE>
CArray<TYPE, ARG_TYPE>::CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0)
{
}

template <class TYPE, class ARG_TYPE>
CArray<TYPE, ARG_TYPE>::~CArray()
{
    if (m_pData != NULL) {
        DestructElements(m_pData, m_nSize);
        AfxFreeElementBytes(m_pData);
    }
}

// A negative size counts as 0, and nGrowBy of -1 keeps the earlier setting. Size 0 gives the block
// back, while a shrink to a size above 0 only ends the surplus elements and keeps the capacity.
template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy)
{
    if (nNewSize < 0)
        nNewSize = 0;
    if (nGrowBy != -1)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        if (m_pData != NULL) {
            DestructElements(m_pData, m_nSize);
            AfxFreeElementBytes(m_pData);
            m_pData = NULL;
        }
        m_nSize = m_nMaxSize = 0;
    } else if (m_pData == NULL) {
        m_pData = static_cast<TYPE*>(AfxAllocElementBytes((size_t)nNewSize * sizeof(TYPE)));
        ConstructElements(m_pData, nNewSize);
        m_nSize = m_nMaxSize = nNewSize;
    } else if (nNewSize <= m_nMaxSize) {
        if (nNewSize > m_nSize)
            ConstructElements(&m_pData[m_nSize], nNewSize - m_nSize);
        else if (m_nSize > nNewSize)
            DestructElements(&m_pData[nNewSize], m_nSize - nNewSize);
        m_nSize = nNewSize;
    } else {
        int nGrow = m_nGrowBy;
        // A full array of 100 elements steps by 100 / 8 = 12, so one Add takes the capacity to
        // 112; 8 elements step by the minimum of 4, and 10000 by the maximum of 1024.
        if (nGrow == 0)
            nGrow = std::min(1024, std::max(4, m_nSize / 8));
        int nNewMax = std::max(nNewSize, m_nMaxSize + nGrow);
        TYPE* pNewData = static_cast<TYPE*>(AfxAllocElementBytes((size_t)nNewMax * sizeof(TYPE)));
        afx_detail::RelocateElements(pNewData, m_pData, m_nSize);
        // Only the slots up to nNewSize are constructed; spare ones stay raw until a later SetSize
        // reaches them.
        ConstructElements(&pNewData[m_nSize], nNewSize - m_nSize);
        // No DestructElements here: RelocateElements has already ended the old elements, and a
        // second destructor call would release what they own twice.
        AfxFreeElementBytes(m_pData);
        m_pData = pNewData;
        m_nSize = nNewSize;
        m_nMaxSize = nNewMax;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    // Stays NULL for an empty array, which then has no block, just as after SetSize(0).
    TYPE* pNewData = NULL;
    if (m_nSize != 0) {
        pNewData = static_cast<TYPE*>(AfxAllocElementBytes((size_t)m_nSize * sizeof(TYPE)));
        afx_detail::RelocateElements(pNewData, m_pData, m_nSize);
    }
    AfxFreeElementBytes(m_pData);
    m_pData = pNewData;
    m_nMaxSize = m_nSize;
}

template <class TYPE, class ARG_TYPE>
bool CArray<TYPE, ARG_TYPE>::RefersIntoArray(ARG_TYPE newElement) const
{
    if constexpr (std::is_reference_v<ARG_TYPE>) {
        // std::addressof looks past an overloaded operator& of TYPE, and std::less orders pointers
        // to unrelated objects, which the built-in comparison does not promise.
        const void* p = std::addressof(newElement);
        return m_pData != NULL && std::less_equal<const void*>()(m_pData, p) &&
               std::less<const void*>()(p, m_pData + m_nSize);
    } else {
        (void)newElement;
        return false;
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement)
{
    if (nIndex >= m_nSize) {
        // In a call such as a.Add(a[0]) newElement refers into the block that SetSize may free, so
        // its value is saved first. Slots between the old end and nIndex are default-constructed:
        // setting index 7 in an array of 5 leaves 5 and 6 that way.
        if (RefersIntoArray(newElement)) {
            TYPE copy = newElement;
            SetSize(nIndex + 1, -1);
            m_pData[nIndex] = copy;
            return;
        }
        SetSize(nIndex + 1, -1);
    }
    m_pData[nIndex] = newElement;
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement)
{
    int nIndex = m_nSize;
    SetAtGrow(nIndex, newElement);
    return nIndex;
}

template <class TYPE, class ARG_TYPE>
int CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    int nOldSize = m_nSize;
    // The result is the index of the first appended element; appending an array to itself changes
    // nothing.
    if (this == &src)
        return nOldSize;
    SetSize(m_nSize + src.m_nSize, -1);
    CopyElements(m_pData + nOldSize, src.m_pData, src.m_nSize);
    return nOldSize;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    if (this == &src)
        return;
    SetSize(src.m_nSize, -1);
    CopyElements(m_pData, src.m_pData, src.m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nCount <= 0 || nIndex < 0)
        return;
    if (RefersIntoArray(newElement)) {
        TYPE copy = newElement;
        DoInsertAt(nIndex, copy, nCount);
    } else {
        DoInsertAt(nIndex, newElement, nCount);
    }
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::DoInsertAt(int nIndex, ARG_TYPE newElement, int nCount)
{
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        int nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            // SetSize constructed nCount new slots at the end; they are ended before raw bytes
            // move over them, and the gap is constructed afresh. With 5 elements, inserting 2 at
            // index 1 moves elements 1 to 4 into slots 3 to 6 and rebuilds slots 1 and 2.
            DestructElements(&m_pData[nOldSize], nCount);
            std::memmove((void*)&m_pData[nIndex + nCount], (const void*)&m_pData[nIndex],
                         (size_t)(nOldSize - nIndex) * sizeof(TYPE));
            ConstructElements(&m_pData[nIndex], nCount);
        } else {
            // Runs from the back because the ranges may overlap. Each slot remains a live object,
            // so the loop below can assign into the moved-from ones.
            std::move_backward(&m_pData[nIndex], &m_pData[nOldSize], &m_pData[nOldSize + nCount]);
        }
    }
    while (nCount-- > 0)
        m_pData[nIndex++] = newElement;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount)
{
    // A range not wholly inside the array removes nothing; it is not trimmed to fit.
    if (nIndex < 0 || nCount <= 0 || nIndex + nCount > m_nSize)
        return;
    int nMoveCount = m_nSize - (nIndex + nCount);
    if constexpr (std::is_trivially_copyable_v<TYPE>) {
        DestructElements(&m_pData[nIndex], nCount);
        if (nMoveCount > 0)
            std::memmove((void*)&m_pData[nIndex], (const void*)&m_pData[nIndex + nCount],
                         (size_t)nMoveCount * sizeof(TYPE));
    } else {
        // Survivors move down by assignment, which leaves the surplus objects at the end: removing
        // 2 of 6 at index 1 moves 3 to 5 onto 1 to 3, then ends slots 4 and 5.
        std::move(&m_pData[nIndex + nCount], &m_pData[m_nSize], &m_pData[nIndex]);
        DestructElements(&m_pData[m_nSize - nCount], nCount);
    }
    m_nSize -= nCount;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CArray* pNewArray)
{
    int nCount = pNewArray->GetSize();
    if (nCount <= 0)
        return;
    if (pNewArray == this) {
        // Inserting an array into itself: work from a snapshot.
        CArray snapshot;
        snapshot.Copy(*this);
        InsertAt(nStartIndex, &snapshot);
        return;
    }
    // Opens the whole gap at once with copies of the first element, which the loop then
    // overwrites; inserting one by one would shift the tail nCount times.
    InsertAt(nStartIndex, pNewArray->ElementAt(0), nCount);
    for (int i = 0; i < nCount; i++)
        SetAt(nStartIndex + i, pNewArray->ElementAt(i));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nSize);
        SerializeElements(ar, m_pData, m_nSize);
        return;
    }
    // Every element takes a byte of the archive at least. From a file that
    // cannot tell its length the array grows as elements arrive, so that a
    // damaged count costs no more than the elements that are there.
    const DWORD nFirstPiece = 4096;
    const DWORD nCount = ar.ReadCount();
    if (nCount > nFirstPiece)
        ar.CheckBytesLeft(nCount);
    // Sizes are int from here on, and a larger count would not survive the casts below.
    if (nCount > (DWORD)INT_MAX)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    const bool bKnown = nCount <= nFirstPiece || ar.GetBytesLeft() != CArchive::unknownBytesLeft;
    DWORD nDone = 0;
    // The loop does not run for a count of 0, so the old contents are dropped here.
    if (nCount == 0)
        SetSize(0, -1);
    while (nDone < nCount) {
        // With an unknown length and a count of 20000 the pieces are 4096, 4096, 8192 and 3616:
        // each is at most as large as what has already been read, after the first.
        DWORD nPiece = bKnown ? nCount - nDone : std::min(nCount - nDone, std::max(nFirstPiece, nDone));
        SetSize((int)(nDone + nPiece), -1);
        SerializeElements(ar, m_pData + nDone, (int)nPiece);
        nDone += nPiece;
    }
}
