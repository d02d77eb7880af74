// Node blocks and element storage of the collections.
#include "afx/coll_plex.h"

#include "afx/exceptions.h"

#include <cstdlib>
#include <limits>

// Supplies raw memory to the collections: Create puts a new block at the head of a chain,
// FreeDataChain frees from its own block to the end, and no element constructors or destructors
// run here.
CPlex* CPlex::Create(CPlex*& pHead, UINT nMax, UINT cbElement)
{
    const size_t bytes = sizeof(CPlex) + (size_t)nMax * cbElement;
    CPlex* p = static_cast<CPlex*>(std::malloc(bytes));
    if (p == NULL)
        AfxThrowMemoryException();
    p->pNext = pHead;
    pHead = p;
    return p;
}

void CPlex::FreeDataChain()
{
    CPlex* p = this;
    while (p != NULL) {
        CPlex* pNext = p->pNext;
        std::free(p);
        p = pNext;
    }
}

void* AfxAllocElementBytes(size_t nBytes)
{
    // malloc(0) may return NULL, which would look like a failure, so one byte is requested.
    void* p = std::malloc(nBytes == 0 ? 1 : nBytes);
    if (p == NULL)
        AfxThrowMemoryException();
    return p;
}

void AfxFreeElementBytes(void* p)
{
    std::free(p);
}
