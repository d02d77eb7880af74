// The container handle and the byte-level helpers its writer and reader share.
#pragma once

#include <zlib.h>

#include <memory>

#include "afx/cstring.h"
#include "afx/file.h"
#include "textcore/zarchive.h"
#include "win/types.h"

inline constexpr char kZSignature[8] = {'Q', 'u', 'o', 'n', 'A', 'R', 'C', 'H'};
inline constexpr UINT kZBufferSize = 0x20000; // all compressed traffic goes through it
inline constexpr DWORD kZMaxNameLength = 255;

struct ZStream {
    // Reader: the container. Writer: the new container being built.
    std::unique_ptr<CFile> pFile;
    int nEntryState = 0; // 1 while an entry is open
    z_stream zs = {};
    int bActive = 0; // the entry's compressor or inflater is initialised
    DWORD dwSizeFieldPos = 0;
    DWORD dwPending = 0; // compressed bytes waiting in the buffer
    BYTE buffer[kZBufferSize];
    DWORD dwCrc = 0;
    DWORD dwRemaining = 0; // compressed bytes of the entry not yet read
    DWORD dwEntrySize = 0; // reader: the entry's compressed size
    BOOL bInputEnded = FALSE;
    BOOL bCreate = FALSE;

    BOOL bWriter = FALSE;
    // Writer: the container being replaced (a disk file or the caller's
    // stream), read for the entries that stay.
    std::unique_ptr<CFile> pOld;
    BOOL bCarryOld = FALSE; // entries of pOld from its position on still belong to the container
    BOOL bOnStream = FALSE; // pOld is the caller's stream, rewritten from its start at the end
    CString strTarget;      // the file the new container replaces
    CString strTemp;        // the new container's own file until it replaces the target
    // Writer: an exception of the file classes left the handle unusable.
    // Reader: the damage the entry showed, repeated by every later read.
    int nFailure = 0;

    ZStream() = default;
    ZStream(const ZStream&) = delete;
    ZStream& operator=(const ZStream&) = delete;
    // Ends zlib and drops an unfinished new container.
    ~ZStream();
};

// Makes a handle, or NULL when there is no memory for one.
std::unique_ptr<ZStream> NewZStream();

// Records the thread's last error and returns the result.
int ZFail(int nResult, DWORD dwError);

// Reads until count bytes are there or the file ends; returns the count read.
UINT ZReadFull(CFile* pFile, void* pData, UINT count);
// TRUE when four bytes were there.
BOOL ZReadDword(CFile* pFile, DWORD& dw);
void ZWriteDword(CFile* pFile, DWORD dw);
// Moves forward by a 32-bit count (Seek takes a signed offset).
void ZSkip(CFile* pFile, DWORD count);

// Scans entries from the file's position for name. ZSCAN_FOUND leaves the
// file right after the stored name with *pEntryStart at the entry's first
// byte; ZSCAN_ABSENT means the container ended cleanly (the file is at its
// end). Damage gives a negative result code, recorded.
enum { ZSCAN_FOUND = 1, ZSCAN_ABSENT = 2 };
int ZScanForEntry(CFile* pFile, const char* pszName, DWORD* pEntryStart);

// Reads a compressed size: 0 and the size, or a recorded result code.
int ZReadCompressedSize(CFile* pFile, DWORD& dwSize);

// Checks the signature at the file's position: TRUE when all 8 bytes match.
BOOL ZReadSignature(CFile* pFile);

// The name an entry is stored under: NULL means "-".
inline const char* ZEntryName(const char* pszName) { return pszName ? pszName : ZSTREAM_DEFAULT_ENTRY; }
