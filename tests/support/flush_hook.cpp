#include "flush_hook.h"

#include <dlfcn.h>

namespace {

// The next definition along: the system's, or a preloaded one's.
flushhook::Flush Next(const char* name)
{
    return reinterpret_cast<flushhook::Flush>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const flushhook::Flush next = Next("fsync");
    return flushhook::PassFlush(next, fd);
}

extern "C" int fdatasync(int fd)
{
    static const flushhook::Flush next = Next("fdatasync");
    return flushhook::PassFlush(next, fd);
}
