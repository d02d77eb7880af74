// Writing entries: starting one (new, or in place of an old one of the same
// name), compressing bytes into it and finishing it with its size and CRC.
#include <cstring>

#include "zstream_handle.h"

#include "win/errors.h"

namespace {

// An exception of the file classes leaves the writer in an unknown state:
// from then on only ZStreamClose and ZStreamAbort, which drop the new
// container, do anything.
template <class Step>
int Guarded(ZStream* z, Step step)
{
    try {
        return step();
    } catch (...) {
        z->nFailure = ZSTREAM_E_NOENTRY;
        throw;
    }
}

BOOL Writable(const ZStream* z) { return z && z->bWriter && !z->nFailure; }

void WriteBuffer(ZStream* z, UINT count)
{
    z->pFile->Write(z->buffer, count);
    z->zs.next_out = z->buffer;
    z->zs.avail_out = kZBufferSize;
    z->dwPending = 0;
}

// Writes the name and the size placeholder, and starts the compressor.
int StartEntry(ZStream* z, const char* pszName, int level)
{
    const char* name = ZEntryName(pszName);
    const DWORD length = static_cast<DWORD>(std::strlen(name));
    if (length > kZMaxNameLength)
        return ZFail(ZSTREAM_E_SHORT, ERROR_BAD_FORMAT); // no scan could find it again
    z->dwCrc = 0;
    z->dwPending = 0;
    ZWriteDword(z->pFile.get(), length);
    z->pFile->Write(name, length);
    z->dwSizeFieldPos = z->pFile->GetPosition();
    ZWriteDword(z->pFile.get(), 0);

    z->zs = z_stream{};
    z->zs.next_out = z->buffer;
    z->zs.avail_out = kZBufferSize;
    int r = deflateInit2(&z->zs, level, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    if (r == Z_OK) {
        z->bActive = 1;
        z->nEntryState = 1;
    }
    return r;
}

// Copies count bytes of the old container into the new one.
int CopyFromOld(ZStream* z, DWORD count)
{
    while (count > 0) {
        const UINT want = count < kZBufferSize ? count : kZBufferSize;
        if (ZReadFull(z->pOld.get(), z->buffer, want) != want)
            return ZFail(ZSTREAM_E_SHORT, ERROR_HANDLE_EOF);
        z->pFile->Write(z->buffer, want);
        count -= want;
    }
    return ZSTREAM_OK;
}

// Moves the old container past the body of the entry being replaced. What
// lies behind an unfinished or cut entry cannot be found, so it is dropped.
void SkipReplacedBody(ZStream* z)
{
    CFile* pOld = z->pOld.get();
    DWORD size = 0;
    DWORD crc = 0;
    if (!ZReadDword(pOld, size) || size == 0) {
        z->bCarryOld = FALSE;
        return;
    }
    ZSkip(pOld, size);
    if (!ZReadDword(pOld, crc))
        z->bCarryOld = FALSE;
}

// Copies the old container's entries up to the one named (or all of them)
// into the new container; the named one is skipped, those behind it stay for
// later. A damaged container changes nothing and gives the scan's result.
int CarryOldUntil(ZStream* z, const char* name)
{
    CFile* pOld = z->pOld.get();
    const DWORD start = pOld->GetPosition();
    DWORD entryStart = 0;
    const int scan = ZScanForEntry(pOld, name, &entryStart);
    if (scan < 0) {
        pOld->Seek(static_cast<LONG>(start), CFile::begin);
        return scan;
    }
    const DWORD scanEnd = pOld->GetPosition();
    const DWORD copyEnd = scan == ZSCAN_FOUND ? entryStart : scanEnd;
    pOld->Seek(static_cast<LONG>(start), CFile::begin);
    if (int r = CopyFromOld(z, copyEnd - start))
        return r;
    if (scan == ZSCAN_ABSENT) {
        z->bCarryOld = FALSE;
        return ZSTREAM_OK;
    }
    pOld->Seek(static_cast<LONG>(scanEnd), CFile::begin);
    SkipReplacedBody(z);
    return ZSTREAM_OK;
}

} // namespace

int ZStreamAddEntry(ZStream* z, const char* name, int level)
{
    if (!Writable(z))
        return ZSTREAM_E_NOENTRY;
    if (z->nEntryState) {
        if (int r = ZStreamCloseEntry(z))
            return r;
    }
    return Guarded(z, [&]() -> int { return StartEntry(z, name, level); });
}

int ZStreamOpenEntry(ZStream* z, const char* name, int level)
{
    if (!Writable(z))
        return ZSTREAM_E_NOENTRY;
    if (z->bCreate)
        return ZStreamAddEntry(z, name, level);
    if (z->nEntryState) {
        if (int r = ZStreamCloseEntry(z))
            return r;
    }
    return Guarded(z, [&]() -> int {
        if (z->bCarryOld) {
            if (int r = CarryOldUntil(z, name))
                return r;
        }
        return StartEntry(z, name, level);
    });
}

int ZStreamWrite(ZStream* z, const void* data, UINT count)
{
    if (!Writable(z) || !z->nEntryState || !z->bActive)
        return ZSTREAM_E_NOENTRY;
    if (z->zs.total_in + static_cast<unsigned long long>(count) > ZStreamPlainCeiling()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return ZSTREAM_E_TOOLARGE;
    }
    return Guarded(z, [&]() -> int {
        if (count > 0)
            z->dwCrc = static_cast<DWORD>(crc32(z->dwCrc, static_cast<const Bytef*>(data), count));
        z->zs.next_in = static_cast<Bytef*>(const_cast<void*>(data));
        z->zs.avail_in = count;
        int r = Z_OK;
        while (z->zs.avail_in > 0) {
            r = deflate(&z->zs, Z_NO_FLUSH);
            if (z->zs.avail_out == 0)
                WriteBuffer(z, kZBufferSize);
            if (r != Z_OK)
                break;
        }
        z->dwPending = kZBufferSize - z->zs.avail_out;
        return r;
    });
}

int ZStreamCloseEntry(ZStream* z)
{
    if (!Writable(z) || !z->nEntryState || !z->bActive)
        return ZSTREAM_E_NOENTRY;
    return Guarded(z, [&]() -> int {
        z->zs.next_in = NULL;
        z->zs.avail_in = 0;
        for (;;) {
            int r = deflate(&z->zs, Z_FINISH);
            if (r == Z_STREAM_END)
                break;
            if (r != Z_OK)
                return r;
            if (z->zs.avail_out == 0)
                WriteBuffer(z, kZBufferSize);
        }
        z->dwPending = kZBufferSize - z->zs.avail_out;
        if (z->dwPending > 0)
            WriteBuffer(z, z->dwPending);
        const DWORD dwCompressed = static_cast<DWORD>(z->zs.total_out);
        deflateEnd(&z->zs);
        z->bActive = 0;

        CFile* pFile = z->pFile.get();
        const DWORD dwEnd = pFile->GetPosition();
        pFile->Seek(static_cast<LONG>(z->dwSizeFieldPos), CFile::begin);
        ZWriteDword(pFile, dwCompressed);
        pFile->Seek(static_cast<LONG>(dwEnd), CFile::begin);
        ZWriteDword(pFile, z->dwCrc);
        z->nEntryState = 0;
        return ZSTREAM_OK;
    });
}
