// Positions and node blocks shared by the framework's collections.
#pragma once

#include "win/types.h"

#include <cstddef>

#ifndef AFXAPI
#define AFXAPI
#endif

// A position is an opaque handle to a list node or map association.
struct AfxPositionTag;
typedef AfxPositionTag* POSITION;

// The maps hand this out before the first association is found.
#define BEFORE_START_POSITION ((POSITION)(INT_PTR)-1)

// One block of collection nodes. Blocks form a chain that is freed as a
// whole, so nodes keep their addresses until the collection is emptied.
struct alignas(std::max_align_t) CPlex {
    CPlex* pNext;

    void* data() { return this + 1; }

    // Allocates a block of nMax elements of cbElement bytes and puts it at
    // the front of the chain. Raises the memory exception on failure.
    static CPlex* Create(CPlex*& pHead, UINT nMax, UINT cbElement);

    // Frees this block and every block after it.
    void FreeDataChain();
};

// Raw storage for the growable arrays; raises the memory exception on
// failure, as the framework's allocator does.
void* AfxAllocElementBytes(size_t nBytes);
void AfxFreeElementBytes(void* p);
