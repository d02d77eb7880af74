// The program's flushes to disk (fsync, fdatasync) pass through a hook on
// their way to the system: a program linked with flush_hook.cpp, or that
// has it preloaded, gets the hook that PassFlush defines.
#pragma once

namespace flushhook {

using Flush = int (*)(int);

// Passes a flush of fd on to next, the system's own.
int PassFlush(Flush next, int fd);

} // namespace flushhook
