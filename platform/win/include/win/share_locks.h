// Sharing modes of open files, kept as advisory locks far beyond any data,
// so that opens in this process and in others keep each other out as their
// modes say. The framework's files, compound files and database files all
// keep them this way, so each sees the others' opens too. Byte-range locks
// of the data are kept the same way, below the share range.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace winshare {

struct ShareRequest {
    bool read;      // the opener reads
    bool write;     // the opener writes
    bool denyRead;  // others may not read
    bool denyWrite; // others may not write
};

// Takes the opener's share locks on fd, or returns ERROR_SHARING_VIOLATION
// (and holds nothing) when this open clashes with another open of the file.
// The locks belong to the open file description: closing its last
// descriptor gives them back. A file system without such locks shares
// everything (ERROR_SUCCESS).
DWORD AcquireShare(int fd, const ShareRequest& request);

// Gives back the share locks that AcquireShare took on fd.
void ReleaseShare(int fd);

// The start of the byte range the share locks use; byte-range locks of
// the data stay below it.
constexpr unsigned long long kShareLockBase = 1ULL << 62;

// An exclusive lock on [pos, pos + count); ERROR_LOCK_VIOLATION when another
// open file holds a lock that overlaps it. A count of 0 locks nothing. Like
// the share locks, it belongs to the open file description, so it holds
// between objects of one process as between processes.
DWORD LockRange(int fd, uint64_t pos, uint64_t count);
DWORD UnlockRange(int fd, uint64_t pos, uint64_t count);

} // namespace winshare
