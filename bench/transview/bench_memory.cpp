#include "bench_memory.h"

#include "tm_bench_memory.h"

namespace transbench {

void UseBenchFolder()
{
    tmbench::DataFolder();
}

const std::vector<tmbench::TMPair>& Corpus()
{
    return tmbench::SharedCorpus();
}

std::string Memory()
{
    static_assert(kMemoryUnits <= tmbench::kLargestMemory);
    return tmbench::MemoryOf(kMemoryUnits);
}

} // namespace transbench
