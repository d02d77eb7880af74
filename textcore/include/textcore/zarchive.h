// The archive container: one file (or one caller's stream) that begins with
// the signature "QuonARCH" and holds named entries, each a zlib stream with
// the CRC-32 of its plain bytes. Documents, skeleton data and alignment
// documents are kept in it; CZFile is its only client.
//
// A writer never changes the container it opened: it builds the new one
// beside it (entries that stay are copied over) and puts it in place only
// when ZStreamClose has finished it. A save that fails part-way, is
// abandoned with ZStreamAbort or dies with the process leaves the old
// container whole.
#pragma once

#include "win/types.h"

struct IStream;
class CFile;
struct ZStream;

// Results: 0 is success, the named codes below are the container's own, any
// other value is zlib's result from starting or running (de)compression.
// The number in brackets is recorded as the thread's last error.
enum : int {
    ZSTREAM_OK = 0,
    ZSTREAM_E_SHORT = -2,       // a read came back short (38), or a stored name length over 255 (11)
    ZSTREAM_E_UNFINISHED = -3,  // an entry whose writing never finished: compressed size 0 (11)
    ZSTREAM_E_NOENTRY = -102,   // no handle, no open entry or no usable compressor
    ZSTREAM_E_TRUNCATED = -103, // the compressed bytes ran out before the zlib stream ended (11)
    ZSTREAM_E_DAMAGED = -104,   // zlib found the entry's data damaged (11)
    ZSTREAM_E_CRC = -105,       // the delivered bytes do not match the stored CRC-32 (11)
    ZSTREAM_E_TOOLARGE = -106,  // a write would take the entry past the ceiling below (8)
};

// The default entry: a document's own archive data.
inline constexpr const char* ZSTREAM_DEFAULT_ENTRY = "-";

// --- Writer ----------------------------------------------------------------
// flags are CFile open flags. With modeCreate the container starts empty;
// without it the file must already be a container, whose entries are kept
// unless replaced. Null on failure, with the thread's last error as the
// failed file operation left it (a wrong signature records nothing).
ZStream* ZStreamOpen(const char* path, UINT flags);
// The same on the caller's stream, which stays the caller's (never released).
// The stream is written only by ZStreamClose, from its start.
ZStream* ZStreamOpenStream(const char* name, IStream* stream, UINT flags);

// Starts a new entry (name NULL means "-") behind what is written so far.
int ZStreamAddEntry(ZStream* z, const char* name, int level);
// Starts the named entry: it takes the place of the first entry of that name
// (entries behind it are kept) or is added at the end.
int ZStreamOpenEntry(ZStream* z, const char* name, int level);
int ZStreamWrite(ZStream* z, const void* data, UINT count);
int ZStreamCloseEntry(ZStream* z);
// Finishes an open entry and puts the new container in place of the old one.
// Always frees the handle: when finishing fails (a result or an exception
// of the file classes, which passes through) the old container stays.
int ZStreamClose(ZStream* z);
// Frees the handle and drops everything written: the old container stays.
int ZStreamAbort(ZStream* z);

// --- Reader ----------------------------------------------------------------
ZStream* ZStreamOpenRead(const char* path);
ZStream* ZStreamOpenReadStream(const char* name, IStream* stream);
// Positions on the named entry (NULL means "-"); an absent entry is -2 with 38.
int ZStreamFindEntry(ZStream* z, const char* name);
// The bytes delivered (0 at the end) or a result code. Damage is reported
// by every read from the first one that meets it on.
int ZStreamRead(ZStream* z, void* buffer, UINT count);
int ZStreamCloseRead(ZStream* z);

// --- Inflating bound ------------------------------------------------------
// No entry inflates to more than the ceiling, however well it packs. A
// document's entry holds its texts in UTF-16 with a few bytes per item, so
// 128 MiB is some 60 million characters: far beyond any document the editor
// makes and keeps open, while a hostile entry is refused within seconds,
// before loading has taken a few hundred MB. A read that passes it fails as
// damaged data (ZSTREAM_E_DAMAGED). CZFile holds gzip files to the same
// ceiling. Writing holds to it too (ZSTREAM_E_TOOLARGE), so that nothing
// the suite saves is refused when it is opened again.
inline constexpr unsigned long long ZSTREAM_PLAIN_CEILING = 128ull << 20;
// The ceiling in force: ZSTREAM_PLAIN_CEILING unless a test lowered it.
unsigned long long ZStreamPlainCeiling();
// Tests put in a lower ceiling (0 restores the default); returns the previous.
unsigned long long ZStreamSetPlainCeiling(unsigned long long ceiling);

// --- Fault injection ---------------------------------------------------------
// Makes the (unopened) file object a writer builds a new container file in.
// Tests put in one that fails; NULL restores the default, a plain CFile.
// Returns the previous maker.
typedef CFile* (*ZStreamNewFileProc)();
ZStreamNewFileProc ZStreamSetNewFileProc(ZStreamNewFileProc pfnNewFile);
