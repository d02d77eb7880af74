// Byte-range locks of open files, kept as locks owned by the open file (not
// the process), so they hold between objects of one process as between
// processes, and go away when the last descriptor of the open file is
// closed. Sharing modes are kept by win/share_locks.h.
#pragma once

#include <cstdint>

#include "win/types.h"

namespace afx_filelocks {

// An exclusive lock on [pos, pos + count); ERROR_LOCK_VIOLATION when another
// open file holds a lock that overlaps it. A count of 0 locks nothing.
DWORD LockRange(int fd, uint64_t pos, uint64_t count);
DWORD UnlockRange(int fd, uint64_t pos, uint64_t count);

} // namespace afx_filelocks
