// The memory benchmarks' corpus and memory, behind names that keep the
// engine's own interface out of the files that talk to the server.
#pragma once

#include "tm_corpus.h"

#include <cstddef>
#include <string>
#include <vector>

namespace transbench {

constexpr size_t kMemoryUnits = 100000;

// The folder the memory benchmarks keep their corpus, memories and
// registry in (made when missing).
void UseBenchFolder();
// The corpus whose first kMemoryUnits pairs the memory holds.
const std::vector<tmbench::TMPair>& Corpus();
// The memory of kMemoryUnits units (made once, then reused).
std::string Memory();

} // namespace transbench
