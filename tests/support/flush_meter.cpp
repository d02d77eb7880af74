/*
 * Times each flush around the system's own call and adds it to two running totals, which Read
 * returns as a snapshot.
 */
#include "flush_meter.h"

#include "flush_hook.h"

#include <atomic>

namespace {

// Atomic, as several threads may flush at once.
std::atomic<long long> g_flushes{0};
std::atomic<long long> g_nanoseconds{0};

} // namespace

int flushhook::PassFlush(Flush next, int fd)
{
    const auto start = std::chrono::steady_clock::now();
    const int result = next(fd);
    g_nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
                         .count();
    ++g_flushes;
    return result;
}

namespace flushmeter {

Reading Read()
{
    return {g_flushes.load(), std::chrono::nanoseconds(g_nanoseconds.load())};
}

} // namespace flushmeter
