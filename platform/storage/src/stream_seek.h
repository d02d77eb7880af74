// The position a stream's Seek moves to, shared by the stream kinds.
#pragma once

#include <cstdint>

#include "storage/stgapi.h"

// The new position for a move from the origin, the stream being at current
// with end bytes in it; STG_E_INVALIDFUNCTION for an unknown origin or a
// position before the start.
inline HRESULT StreamSeekTarget(LONGLONG move, DWORD origin, uint64_t current, uint64_t end, uint64_t& target)
{
    int64_t base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<int64_t>(current);
        break;
    case STREAM_SEEK_END:
        base = static_cast<int64_t>(end);
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    int64_t moved = 0;
    if (__builtin_add_overflow(base, move, &moved) || moved < 0)
        return STG_E_INVALIDFUNCTION;
    target = static_cast<uint64_t>(moved);
    return S_OK;
}
