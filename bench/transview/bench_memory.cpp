/*
 * Passes each call on to tmbench and keeps no state of its own.
 */
#include "bench_memory.h"

#include "tm_bench_memory.h"

namespace transbench {

const std::string& UseBenchFolder()
{
    return tmbench::DataFolder();
}

const std::vector<tmbench::TMPair>& Corpus()
{
    return tmbench::SharedCorpus();
}

std::string MemoryOf(size_t nUnits)
{
    // The build stops if the default size exceeds the largest one.
    static_assert(kMemoryUnits <= tmbench::kLargestMemory);
    return tmbench::MemoryOf(nUnits);
}

size_t UnitsOf(size_t nUnits)
{
    return tmbench::UnitsOf(nUnits);
}

} // namespace transbench
