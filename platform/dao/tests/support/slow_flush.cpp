// Flushes made slow on demand, in place of the C library's.
#include "slow_flush.h"

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace {

// Both flush functions go through Flush, which sleeps while a delay is set and then calls the C
// library's function of the same name.
std::atomic<int> g_delayMs{0};
std::function<void()> g_onFirst;

using FlushCall = int (*)(int);

int Flush(const char* name, int fd)
{
    if (const int delay = g_delayMs.load()) {
        // The callback is taken out before it runs, so it runs once even if it flushes something
        // itself.
        if (g_onFirst)
            std::exchange(g_onFirst, nullptr)();
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    // RTLD_NEXT looks past this program's own definition, which would otherwise call itself
    // without end.
    const auto real = reinterpret_cast<FlushCall>(dlsym(RTLD_NEXT, name));
    return real(fd);
}

} // namespace

namespace slowflush {

void SetFlushDelay(int nMilliseconds, std::function<void()> onFirst)
{
    // Stored ahead of the delay, because a flush looks at the callback once it sees a delay other
    // than 0.
    g_onFirst = std::move(onFirst);
    g_delayMs = nMilliseconds;
}

} // namespace slowflush

extern "C" int fsync(int fd)
{
    return Flush("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    return Flush("fdatasync", fd);
}
