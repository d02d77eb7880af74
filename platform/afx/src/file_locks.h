// Sharing modes and byte-range locks of open files, kept as locks owned by
// the open file (not the process), so they hold between objects of one
// process as between processes, and go away when the last descriptor of
// the open file is closed.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace afx_filelocks {

struct ShareRequest {
    bool read;       // the opener reads
    bool write;      // the opener writes
    bool denyRead;   // others may not read
    bool denyWrite;  // others may not write
};

// Takes the opener's share locks, or returns ERROR_SHARING_VIOLATION (and
// holds nothing) when this open conflicts with another opener of the file.
// File systems without locks share everything.
DWORD AcquireShare(int fd, const ShareRequest& request);

// An exclusive lock on [pos, pos + count); ERROR_LOCK_VIOLATION when another
// open file holds a lock that overlaps it. A count of 0 locks nothing.
DWORD LockRange(int fd, uint64_t pos, uint64_t count);
DWORD UnlockRange(int fd, uint64_t pos, uint64_t count);

} // namespace afx_filelocks
