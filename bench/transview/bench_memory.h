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
const std::string& UseBenchFolder();
// The corpus whose first pairs the memories hold.
const std::vector<tmbench::TMPair>& Corpus();
// The memory named by nUnits units (made once, then reused), and the units
// it holds (fewer in a run of the test suite).
std::string MemoryOf(size_t nUnits = kMemoryUnits);
size_t UnitsOf(size_t nUnits = kMemoryUnits);

} // namespace transbench
