// The local and global heap as plain heap blocks. Each block carries a small
// header (size, flags, lock count) so GlobalSize and locking work; handles
// are the addresses of the blocks' data, which never move while allocated.
#include "win/system.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Implements the Local and Global memory calls on one shared heap built on malloc. The exported
// functions only forward to the helpers, so a block from one family can be passed to the other. A
// handle is the data address; HeaderOf steps back from it to the header and checks the magic value
// before the size, flags or lock count of an existing block is used.
constexpr uint32_t kBlockMagic = 0x4B363348; // marks a live block of this heap

// The alignment also rounds up the header's size, so the data behind it is as well aligned as
// malloc's own result.
struct alignas(std::max_align_t) BlockHeader {
    SIZE_T size;
    UINT flags;
    LONG lockCount;
    uint32_t magic;
};

BlockHeader* HeaderOf(HANDLE h)
{
    // Null and a block without the magic value both give null. The check reads the bytes just
    // before the handle, so they must be readable.
    if (!h)
        return nullptr;
    auto* header = reinterpret_cast<BlockHeader*>(static_cast<char*>(h) - sizeof(BlockHeader));
    return header->magic == kBlockMagic ? header : nullptr;
}

HANDLE DataOf(BlockHeader* header)
{
    return reinterpret_cast<char*>(header) + sizeof(BlockHeader);
}

HANDLE Allocate(UINT flags, SIZE_T bytes)
{
    // Without this test the sum below could wrap around and give a tiny block for a huge request.
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    void* raw = (flags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(BlockHeader) + bytes)
                                        : std::malloc(sizeof(BlockHeader) + bytes);
    if (!raw) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    auto* header = static_cast<BlockHeader*>(raw);
    header->size = bytes;
    header->flags = flags;
    header->lockCount = 0;
    header->magic = kBlockMagic;
    return DataOf(header);
}

HANDLE Reallocate(HANDLE h, SIZE_T bytes, UINT flags)
{
    BlockHeader* header = HeaderOf(h);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    if (flags & GMEM_MODIFY) {
        // Changes only the moveable attribute; bytes is ignored and the block stays where it is.
        header->flags = (header->flags & ~GMEM_MOVEABLE) | (flags & GMEM_MOVEABLE);
        return h;
    }
    if (bytes > SIZE_MAX - sizeof(BlockHeader)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    const SIZE_T oldSize = header->size;
    // realloc may move the block, so the caller must go on with the returned handle. If it fails,
    // the old block and handle stay valid. Flags and lock count travel with the header.
    auto* grown = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + bytes));
    if (!grown) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return NULL;
    }
    grown->size = bytes;
    // Growing from 8 to 20 bytes clears offsets 8 to 19.
    if ((flags & GMEM_ZEROINIT) && bytes > oldSize)
        std::memset(static_cast<char*>(DataOf(grown)) + oldSize, 0, bytes - oldSize);
    return DataOf(grown);
}

HANDLE Free(HANDLE h)
{
    // NULL is the success result, also for a null handle; a refused handle is returned to the
    // caller.
    if (!h)
        return NULL;
    BlockHeader* header = HeaderOf(h);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return h;
    }
    header->magic = 0;
    std::free(header);
    return NULL;
}

LPVOID Lock(HANDLE h)
{
    BlockHeader* header = HeaderOf(h);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    // Fixed blocks keep a lock count of zero.
    if (header->flags & GMEM_MOVEABLE)
        __atomic_add_fetch(&header->lockCount, 1, __ATOMIC_SEQ_CST);
    return h;
}

BOOL Unlock(HANDLE h)
{
    BlockHeader* header = HeaderOf(h);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(header->flags & GMEM_MOVEABLE)) {
        SetLastError(NO_ERROR);
        return FALSE;
    }
    // Two locks unlock as 2 to 1 with TRUE, then 1 to 0 with FALSE and NO_ERROR; a third call
    // gives FALSE and ERROR_NOT_LOCKED. A failed exchange reloads count, so the zero test runs
    // again before each try.
    LONG count = __atomic_load_n(&header->lockCount, __ATOMIC_SEQ_CST);
    do {
        if (count == 0) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
    } while (!__atomic_compare_exchange_n(&header->lockCount, &count, count - 1, false, __ATOMIC_SEQ_CST,
                                          __ATOMIC_SEQ_CST));
    if (count - 1 == 0)
        SetLastError(NO_ERROR);
    return count - 1 != 0;
}

SIZE_T Size(HANDLE h)
{
    BlockHeader* header = HeaderOf(h);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The size asked for, without the header; a block of zero bytes also gives 0.
    return header->size;
}

} // namespace

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    return Allocate(uFlags, uBytes);
}

HLOCAL LocalReAlloc(HLOCAL hMem, SIZE_T uBytes, UINT uFlags)
{
    return Reallocate(hMem, uBytes, uFlags);
}

HLOCAL LocalFree(HLOCAL hMem)
{
    return Free(hMem);
}

LPVOID LocalLock(HLOCAL hMem)
{
    return Lock(hMem);
}

BOOL LocalUnlock(HLOCAL hMem)
{
    return Unlock(hMem);
}

SIZE_T LocalSize(HLOCAL hMem)
{
    return Size(hMem);
}

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    return Allocate(uFlags, dwBytes);
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    return Reallocate(hMem, dwBytes, uFlags);
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    return Free(hMem);
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    return Lock(hMem);
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    return Unlock(hMem);
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    return Size(hMem);
}
