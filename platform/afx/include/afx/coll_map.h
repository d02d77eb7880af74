// CMap: the framework's hash map template.
//
// Associations hang in chains off a table of buckets (17 unless
// InitHashTable says otherwise); a new key goes to the front of its chain.
// Iteration walks the buckets in order, which also fixes the order in
// which Serialize writes the pairs.
#pragma once

#include "afx/coll_elements.h"
#include "afx/coll_hash.h"

// Finds a key by taking its hash modulo the table size and comparing along that one chain; lookup,
// insertion and removal all start this way. Associations are carved out of CPlex blocks and
// recycled through a free list, so each keeps its address until it is removed. The table is
// allocated at the first insertion, or earlier by InitHashTable, so a search must cope with a null
// table. Emptying the map frees table and blocks but keeps the bucket count for the next
// insertion.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject {
protected:
    struct CAssoc {
        // Links the chain of a bucket while the association is in use, and the free list
        // otherwise.
        CAssoc* pNext;
        UINT nHashValue; // the bucket index
        KEY key;
        VALUE value;
    };

public:
    // Lets CTypedPtrMap name the base map's types when it declares arguments and temporaries.
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    explicit CMap(int nBlockSize = 10);
    ~CMap() override;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const;
    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Only while the map is empty: sets the bucket count.
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* pAssoc);
    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHash) const;

    CAssoc** m_pHashTable;
    // Does not grow with the contents: 1700 pairs in 17 buckets make chains of 100 on average, so
    // a large map needs InitHashTable before it is filled.
    UINT m_nHashTableSize;
    int m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    int m_nBlockSize;
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CMap(int nBlockSize)
    : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_pFreeList(NULL), m_pBlocks(NULL),
      m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::~CMap()
{
    RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    // Stored associations carry bucket indexes for the current size, so a filled map ignores the
    // call, as does a size of zero, which would break the modulo.
    if (m_nCount != 0 || nHashSize == 0)
        return;
    delete[] m_pHashTable;
    // Cleared before the allocation: if that throws, the map is still a valid empty one with its
    // old size.
    m_pHashTable = NULL;
    if (bAllocNow) {
        try {
            // The trailing parentheses zero the buckets; chain walks rely on NULL for an empty
            // one.
            m_pHashTable = new CAssoc*[nHashSize]();
        } catch (const std::bad_alloc&) {
            AfxThrowMemoryException();
        }
    }
    m_nHashTableSize = nHashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != NULL) {
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++) {
            // Reading pNext after the destructors is fine, because the node's memory belongs to a
            // block that is freed only further down.
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
                DestructElements(&pAssoc->key, 1);
                DestructElements(&pAssoc->value, 1);
            }
        }
        delete[] m_pHashTable;
        m_pHashTable = NULL;
    }
    m_nCount = 0;
    // The free nodes lie inside the blocks about to be freed, so the list must be dropped with
    // them.
    m_pFreeList = NULL;
    if (m_pBlocks != NULL)
        m_pBlocks->FreeDataChain();
    m_pBlocks = NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc()
{
    static_assert(alignof(CAssoc) <= alignof(CPlex), "association blocks align to max_align_t only");
    if (m_pFreeList == NULL) {
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, (UINT)m_nBlockSize, sizeof(CAssoc));
        // Starts at the last node and works back, so the list ends up in address order: with a
        // block size of 10, node 9 is pushed first and node 0 is handed out first.
        CAssoc* pAssoc = static_cast<CAssoc*>(pNewBlock->data()) + (m_nBlockSize - 1);
        for (int i = m_nBlockSize - 1; i >= 0; i--, pAssoc--) {
            pAssoc->pNext = m_pFreeList;
            m_pFreeList = pAssoc;
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    m_nCount++;
    // Only key and value are constructed here. The caller must set nHashValue and pNext, which
    // still points into the free list.
    ConstructElements(&pAssoc->key, 1);
    ConstructElements(&pAssoc->value, 1);
    return pAssoc;
}

// As in the framework, the last removal frees the table and all blocks.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc)
{
    // The association must already be unlinked from its chain; otherwise RemoveAll could destroy
    // it a second time, and its pNext would lead the chain into the free list.
    DestructElements(&pAssoc->key, 1);
    DestructElements(&pAssoc->value, 1);
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    m_nCount--;
    if (m_nCount == 0)
        RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nHash) const
{
    // Set even when nothing is found, since operator[] uses the index to insert the missing key.
    nHash = HashKey<ARG_KEY>(key) % m_nHashTableSize;
    if (m_pHashTable == NULL)
        return NULL;
    for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
        if (CompareElements(&pAssoc->key, &key))
            return pAssoc;
    }
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE& rValue) const
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == NULL)
        return FALSE;
    // Reached only on a hit; a miss leaves rValue as the caller had it.
    rValue = pAssoc->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (pAssoc == NULL) {
        // Allocating with the unchanged size keeps the nHash computed above valid.
        if (m_pHashTable == NULL)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc();
        pAssoc->nHashValue = nHash;
        pAssoc->key = key;
        pAssoc->pNext = m_pHashTable[nHash];
        m_pHashTable[nHash] = pAssoc;
    }
    // The reference holds until this key is removed or the map is emptied; later insertions do not
    // move the value.
    return pAssoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == NULL)
        return FALSE;
    // Points at the link that leads to the current association, be it the bucket or the previous
    // pNext, so the first of a chain needs no special case.
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey<ARG_KEY>(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != NULL; pAssoc = pAssoc->pNext) {
        if (CompareElements(&pAssoc->key, &key)) {
            *ppAssocPrev = pAssoc->pNext;
            // Comes after the unlinking because FreeAssoc overwrites pNext and, for the last pair,
            // frees the table that ppAssocPrev may point into.
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    // A position holds the address of the association to return next. The pair just returned may
    // therefore be removed during a walk, but not the one the position refers to.
    CAssoc* pAssocRet = (CAssoc*)rNextPosition;
    if (rNextPosition == BEFORE_START_POSITION) {
        pAssocRet = NULL;
        for (UINT nBucket = 0; nBucket < m_nHashTableSize && pAssocRet == NULL; nBucket++)
            pAssocRet = m_pHashTable[nBucket];
    }
    CAssoc* pAssocNext = pAssocRet->pNext;
    // The chain has ended, so the search goes on in later buckets: after bucket 3 of 17 it tries 4
    // to 16, and NULL ends the walk.
    for (UINT nBucket = pAssocRet->nHashValue + 1; pAssocNext == NULL && nBucket < m_nHashTableSize; nBucket++)
        pAssocNext = m_pHashTable[nBucket];
    rNextPosition = (POSITION)pAssocNext;
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount((DWORD)m_nCount);
        // An empty map may have no table, so the loop below must not run.
        if (m_nCount == 0)
            return;
        for (UINT nHash = 0; nHash < m_nHashTableSize; nHash++) {
            for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc != NULL; pAssoc = pAssoc->pNext) {
                SerializeElements(ar, &pAssoc->key, 1);
                SerializeElements(ar, &pAssoc->value, 1);
            }
        }
    } else {
        DWORD nNewCount = ar.ReadCount();
        if (nNewCount > 0xFFFF)
            ar.CheckBytesLeft(nNewCount); // a byte an entry at least
        // Pairs go in through SetAt, so existing entries stay and a repeated key takes the last
        // value. Front insertion also reverses a chain: B, A in one bucket loads as A, B if hash
        // and table size are the same.
        while (nNewCount-- > 0) {
            KEY newKey{};
            VALUE newValue{};
            SerializeElements(ar, &newKey, 1);
            SerializeElements(ar, &newValue, 1);
            SetAt(newKey, newValue);
        }
    }
}
