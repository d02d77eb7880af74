// Byte-level work shared by the container's writer and reader: integers,
// the signature, the entry scan and the handle's own lifetime.
#include "zstream_handle.h"

#include <cstring>
#include <filesystem>
#include <new>

#include "win/errors.h"

// Handles the container's primitives: little-endian 32-bit integers, the signature, and the walk
// over entries laid out as name length, name, compressed size, data and CRC. The reading functions
// rest on ZReadFull, so a short count means the file ended. The destructor takes a handle down
// from whatever state it reached: zlib first, then the new file, its temporary name, and the old
// container.
ZStream::~ZStream()
{
    if (bActive) {
        if (bWriter)
            deflateEnd(&zs);
        else
            inflateEnd(&zs);
    }
    // A new container that never replaced its target is dropped.
    if (pFile) {
        pFile->Abort();
        pFile.reset();
    }
    // ZReplaceTarget empties strTemp after its rename, so a finished save has nothing to remove
    // here. The error_code overload keeps a failed removal from throwing out of the destructor.
    if (!strTemp.IsEmpty()) {
        std::error_code ec;
        std::filesystem::remove(static_cast<LPCSTR>(strTemp), ec);
    }
    if (pOld)
        pOld->Abort();
}

std::unique_ptr<ZStream> NewZStream()
{
    return std::unique_ptr<ZStream>(new (std::nothrow) ZStream);
}

int ZFail(int nResult, DWORD dwError)
{
    SetLastError(dwError);
    return nResult;
}

UINT ZReadFull(CFile* pFile, void* pData, UINT count)
{
    BYTE* p = static_cast<BYTE*>(pData);
    UINT got = 0;
    while (got < count) {
        UINT n = pFile->Read(p + got, count - got);
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

// Records no error itself; callers choose the result code. On FALSE dw keeps its old value.
BOOL ZReadDword(CFile* pFile, DWORD& dw)
{
    BYTE b[4];
    if (ZReadFull(pFile, b, 4) != 4)
        return FALSE;
    // Bytes 34 12 00 00 give 0x1234. Each byte is widened before its shift, so a high byte of 0x80
    // or more never reaches a sign bit.
    dw = static_cast<DWORD>(b[0]) | static_cast<DWORD>(b[1]) << 8 | static_cast<DWORD>(b[2]) << 16 |
         static_cast<DWORD>(b[3]) << 24;
    return TRUE;
}

void ZWriteDword(CFile* pFile, DWORD dw)
{
    const BYTE b[4] = {static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8), static_cast<BYTE>(dw >> 16),
                       static_cast<BYTE>(dw >> 24)};
    pFile->Write(b, 4);
}

void ZSkip(CFile* pFile, DWORD count)
{
    // The largest step a signed 32-bit offset can hold: a count of 0x80000000 takes two seeks,
    // 0x7FFFFFFF and then 1.
    constexpr DWORD kMaxStep = 0x7FFFFFFF;
    while (count > 0) {
        DWORD step = count < kMaxStep ? count : kMaxStep;
        pFile->Seek(static_cast<LONG>(step), CFile::current);
        count -= step;
    }
}

int ZReadCompressedSize(CFile* pFile, DWORD& dwSize)
{
    if (!ZReadDword(pFile, dwSize))
        return ZFail(ZSTREAM_E_SHORT, ERROR_HANDLE_EOF);
    // Even empty data deflates to a few bytes, so zero is never a finished entry's size.
    if (dwSize == 0)
        return ZFail(ZSTREAM_E_UNFINISHED, ERROR_BAD_FORMAT);
    return ZSTREAM_OK;
}

BOOL ZReadSignature(CFile* pFile)
{
    char sig[sizeof kZSignature];
    return ZReadFull(pFile, sig, sizeof sig) == sizeof sig && std::memcmp(sig, kZSignature, sizeof sig) == 0;
}

int ZScanForEntry(CFile* pFile, const char* pszName, DWORD* pEntryStart)
{
    const char* name = ZEntryName(pszName);
    const size_t nameLength = std::strlen(name);
    for (;;) {
        const DWORD start = pEntryStart ? pFile->GetPosition() : 0;
        BYTE lengthBytes[4];
        const UINT n = ZReadFull(pFile, lengthBytes, 4);
        // Only an end exactly between two entries is clean; one to three bytes of a length count
        // as damage.
        if (n == 0)
            return ZSCAN_ABSENT;
        if (n < 4)
            return ZFail(ZSTREAM_E_SHORT, ERROR_HANDLE_EOF);
        const DWORD length = static_cast<DWORD>(lengthBytes[0]) | static_cast<DWORD>(lengthBytes[1]) << 8 |
                             static_cast<DWORD>(lengthBytes[2]) << 16 | static_cast<DWORD>(lengthBytes[3]) << 24;
        // Must precede the read below, which fills a fixed array of this size.
        if (length > kZMaxNameLength)
            return ZFail(ZSTREAM_E_SHORT, ERROR_BAD_FORMAT);
        char stored[kZMaxNameLength];
        if (ZReadFull(pFile, stored, length) != length)
            return ZFail(ZSTREAM_E_SHORT, ERROR_HANDLE_EOF);
        if (length == nameLength && std::memcmp(stored, name, length) == 0) {
            if (pEntryStart)
                *pEntryStart = start;
            return ZSCAN_FOUND;
        }
        // Passed over without reading its data.
        DWORD size;
        if (int r = ZReadCompressedSize(pFile, size))
            return r;
        // The seek lands on the entry's CRC. Reading that, though its value goes unused, reaches
        // the next entry and shows that the file extends this far.
        ZSkip(pFile, size);
        DWORD crc;
        if (!ZReadDword(pFile, crc))
            return ZFail(ZSTREAM_E_SHORT, ERROR_HANDLE_EOF);
    }
}
