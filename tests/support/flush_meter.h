// Counts the program's flushes to disk and the time they take, whoever
// calls them (the registry, the database engine), so that a test can judge
// how often its program flushes, or how long it waited apart from its
// flushes. A test program that links it has every fsync and fdatasync
// pass through here on their way to the system.
#pragma once

#include <chrono>

namespace flushmeter {

struct Reading {
    long long flushes = 0;
    std::chrono::nanoseconds spent{0};
};

// What the process has flushed since it started.
Reading Read();

// What the process flushed since a reading.
inline Reading Since(const Reading& before)
{
    const Reading now = Read();
    return {now.flushes - before.flushes, now.spent - before.spent};
}

} // namespace flushmeter
