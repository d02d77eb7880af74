// Global memory blocks for clipboard and drag formats.
#pragma once

#include "win/system.h"

#include <cstring>

// A movable, shareable block holding a copy of the bytes; NULL when it
// cannot be allocated or locked.
inline HGLOBAL GlobalBlockOf(const void* bytes, size_t size)
{
    HGLOBAL hMem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (hMem == NULL)
        return NULL;
    void* p = GlobalLock(hMem);
    if (p == NULL) {
        GlobalFree(hMem);
        return NULL;
    }
    std::memcpy(p, bytes, size);
    GlobalUnlock(hMem);
    return hMem;
}
