// Preloaded into a program (LD_PRELOAD), makes every flush to disk slower
// by K63_FLUSH_DELAY_MS (250 when unset), as a busy disk makes it: a test
// that judges its program and not the disk passes all the same.
#include "flush_hook.h"

#include <cstdlib>
#include <ctime>

int flushhook::PassFlush(Flush next, int fd)
{
    const char* set = std::getenv("K63_FLUSH_DELAY_MS");
    const long ms = set && *set ? std::atol(set) : 250;
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
    return next(fd);
}
