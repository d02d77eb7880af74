// The test suite runs every benchmark once (K63_BENCH_SMOKE set) to show it
// still runs to the end; a benchmark whose data takes long to make asks
// here for the small sizes of such a run.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace k63bench {

inline bool SmokeRun()
{
    static const bool smoke = std::getenv("K63_BENCH_SMOKE") != nullptr;
    return smoke;
}

// The units of the memories a smoke run makes.
constexpr size_t kSmokeUnits = 100;

// n, or smoke in a smoke run.
inline size_t Sized(size_t n, size_t smoke)
{
    return SmokeRun() ? smoke : n;
}

} // namespace k63bench
