// A disk whose flushes are slow, in this process only: for the tests of
// writers on a busy disk. The program's fsync and fdatasync stand in for the
// C library's (the dynamic linker finds a program's own first), so SQLite's
// flushes take them too.
#pragma once

#include <functional>

namespace slowflush {

// Every flush from now on sleeps nMilliseconds first (0: none); the first of
// them calls onFirst before it sleeps (the program is inside a flush).
void SetFlushDelay(int nMilliseconds, std::function<void()> onFirst = {});

} // namespace slowflush
