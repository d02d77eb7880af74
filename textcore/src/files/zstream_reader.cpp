// Reading one entry of a container: finding it, inflating it and checking
// it. Damaged data is always reported: a zlib error, compressed bytes that
// end before the zlib stream does, and a CRC mismatch are result codes, and
// every later read repeats them, so no caller takes a cut entry for a whole one.
#include "zstream_handle.h"
#include "streamfile.h"
#include "zstream_target.h"

#include "win/errors.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<unsigned long long> g_plainCeiling{ZSTREAM_PLAIN_CEILING};

DWORD ErrorOf(int nFailure) { return nFailure == ZSTREAM_E_SHORT ? ERROR_HANDLE_EOF : ERROR_BAD_FORMAT; }

int Damage(ZStream* z, int nFailure)
{
    z->nFailure = nFailure;
    return ZFail(nFailure, ErrorOf(nFailure));
}

BOOL Readable(const ZStream* z) { return z && !z->bWriter; }

// Entries are written at level 1, which never packs more than about 230
// bytes into one, however repetitive they are; an entry that inflates far
// beyond that was made to exhaust memory and is refused as damaged once
// its output passes the bound. Small entries may always give a little more.
// The ratio alone would let a bigger entry take more; the ceiling holds
// every entry, however large.
constexpr unsigned long long kMaxInflateRatio = 256;
constexpr unsigned long long kMinInflateAllowance = 1 << 20;

bool InflatedTooFar(const ZStream* z)
{
    const unsigned long long allowed = std::min(
        ZStreamPlainCeiling(),
        std::max(kMinInflateAllowance, static_cast<unsigned long long>(z->dwEntrySize) * kMaxInflateRatio));
    return z->zs.total_out > allowed;
}

// The zlib stream has ended: the entry must end with it, and its CRC match.
int FinishEntry(ZStream* z, const BYTE* pOut, UINT produced)
{
    if (produced > 0)
        z->dwCrc = static_cast<DWORD>(crc32(z->dwCrc, pOut, produced));
    const BOOL bTrailing = z->zs.avail_in != 0 || z->dwRemaining != 0;
    const int end = inflateEnd(&z->zs);
    z->bActive = 0;
    if (end != Z_OK)
        return Damage(z, ZSTREAM_E_TRUNCATED);
    if (bTrailing)
        return Damage(z, ZSTREAM_E_DAMAGED);
    DWORD dwStored = 0;
    if (!ZReadDword(z->pFile.get(), dwStored))
        return Damage(z, ZSTREAM_E_SHORT);
    if (dwStored != z->dwCrc)
        return Damage(z, ZSTREAM_E_CRC);
    return static_cast<int>(produced);
}

int Inflate(ZStream* z, BYTE* pOut, UINT count)
{
    z_stream& zs = z->zs;
    zs.next_out = pOut;
    zs.avail_out = count;
    while (zs.avail_out > 0) {
        if (zs.avail_in == 0 && z->dwRemaining > 0 && !z->bInputEnded) {
            const UINT want = z->dwRemaining < kZBufferSize ? z->dwRemaining : kZBufferSize;
            const UINT n = ZReadFull(z->pFile.get(), z->buffer, want);
            if (n == 0) {
                z->bInputEnded = TRUE;
                return Damage(z, ZSTREAM_E_TRUNCATED);
            }
            z->dwRemaining -= n;
            zs.next_in = z->buffer;
            zs.avail_in = n;
        }
        const int r = inflate(&zs, Z_NO_FLUSH);
        if ((r == Z_OK || r == Z_STREAM_END) && InflatedTooFar(z))
            return Damage(z, ZSTREAM_E_DAMAGED);
        if (r == Z_STREAM_END)
            return FinishEntry(z, pOut, count - zs.avail_out);
        if (r == Z_BUF_ERROR) // no input left, the stream unfinished
            return Damage(z, ZSTREAM_E_TRUNCATED);
        if (r != Z_OK)
            return Damage(z, ZSTREAM_E_DAMAGED);
    }
    z->dwCrc = static_cast<DWORD>(crc32(z->dwCrc, pOut, count));
    return static_cast<int>(count);
}

} // namespace

unsigned long long ZStreamPlainCeiling() { return g_plainCeiling.load(std::memory_order_relaxed); }

unsigned long long ZStreamSetPlainCeiling(unsigned long long ceiling)
{
    return g_plainCeiling.exchange(ceiling != 0 ? ceiling : ZSTREAM_PLAIN_CEILING, std::memory_order_relaxed);
}

ZStream* ZStreamOpenRead(const char* path)
{
    std::unique_ptr<ZStream> z = NewZStream();
    if (!z || !path)
        return NULL;
    std::unique_ptr<CFile> pFile(new CFile);
    if (!pFile->Open(path, CFile::modeRead | CFile::shareExclusive))
        return NULL;
    z->pFile = std::move(pFile);
    if (!ZReadSignature(z->pFile.get()))
        return NULL;
    // Held now, the container has no save of its own under way.
    ZRemoveLeftoverContainers(ZTargetOf(path));
    return z.release();
}

ZStream* ZStreamOpenReadStream(const char* /*name*/, IStream* stream)
{
    std::unique_ptr<ZStream> z = NewZStream();
    if (!z || !stream || !PrepareStream(stream))
        return NULL;
    z->pFile.reset(new CStreamFile(stream));
    if (!ZReadSignature(z->pFile.get()))
        return NULL;
    return z.release();
}

int ZStreamFindEntry(ZStream* z, const char* name)
{
    if (!Readable(z) || z->nEntryState)
        return ZSTREAM_E_NOENTRY;
    z->dwCrc = 0;
    z->bActive = 0;
    CFile* pFile = z->pFile.get();
    const int scan = ZScanForEntry(pFile, name, NULL);
    if (scan == ZSCAN_ABSENT)
        return ZFail(ZSTREAM_E_SHORT, ERROR_HANDLE_EOF);
    if (scan < 0)
        return scan;
    DWORD size = 0;
    if (int r = ZReadCompressedSize(pFile, size))
        return r;
    const UINT first = size < kZBufferSize ? size : kZBufferSize;
    if (ZReadFull(pFile, z->buffer, first) != first)
        return ZFail(ZSTREAM_E_SHORT, ERROR_HANDLE_EOF);
    z->dwRemaining = size - first;
    z->dwEntrySize = size;
    z->bInputEnded = FALSE;
    z->zs = z_stream{};
    z->zs.next_in = z->buffer;
    z->zs.avail_in = first;
    const int r = inflateInit2(&z->zs, 15);
    if (r != Z_OK)
        return ZFail(r, ERROR_BAD_FORMAT);
    z->bActive = 1;
    z->nEntryState = 1;
    return ZSTREAM_OK;
}

int ZStreamRead(ZStream* z, void* buffer, UINT count)
{
    if (!Readable(z))
        return ZSTREAM_E_NOENTRY;
    if (count == 0)
        return 0;
    if (!z->nEntryState)
        return ZSTREAM_E_NOENTRY;
    if (z->nFailure)
        return ZFail(z->nFailure, ErrorOf(z->nFailure));
    if (!z->bActive)
        return 0; // the entry's end was reached and checked
    try {
        return Inflate(z, static_cast<BYTE*>(buffer), count);
    } catch (...) {
        // The file failed underneath: whatever follows cannot be trusted.
        z->nFailure = ZSTREAM_E_TRUNCATED;
        throw;
    }
}

int ZStreamCloseRead(ZStream* z)
{
    if (!Readable(z))
        return ZSTREAM_E_NOENTRY;
    std::unique_ptr<ZStream> owner(z);
    int r = ZSTREAM_OK;
    if (z->bActive) {
        z->bActive = 0;
        if (inflateEnd(&z->zs) != Z_OK)
            r = ZFail(ZSTREAM_E_TRUNCATED, ERROR_BAD_FORMAT);
    }
    return r;
}
