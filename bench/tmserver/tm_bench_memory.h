// Memories for the benchmarks: made once from the corpus into a folder of
// the build tree and reused by later runs, and the engine calls the
// benchmarks make, as the editor makes them.
#pragma once

#include <string>
#include <vector>

#include "tm_corpus.h"
#include "object/tmdaoengine.h"

namespace tmbench {

// The folder of the corpus and the memories (made when missing); a run of
// the test suite (k63bench::SmokeRun) has a folder of its own.
const std::string& DataFolder();

constexpr size_t kLargestMemory = 100000;
constexpr size_t kFreshPairs = 5000;
// The units a memory named by its size holds: nUnits, or a few hundred in a
// run of the test suite.
size_t UnitsOf(size_t nUnits);

// The corpus of every benchmark: the pairs the memories hold, then the
// pairs the storing benchmark adds (FreshPair).
const std::vector<TMPair>& SharedCorpus();
const TMPair& FreshPair(size_t i);

// Makes an empty memory; FALSE when it cannot.
bool CreateMemory(const std::string& path);

// A memory of the first UnitsOf(nUnits) pairs, indexed; made when missing,
// with the time its making took written to stderr.
std::string MemoryOf(size_t nUnits);

// A copy of a memory to be changed by one benchmark iteration.
std::string ScratchCopyOf(const std::string& path);

// The engine with one memory open (or nothing open when the open fails).
class OpenMemory {
public:
    explicit OpenMemory(const std::string& path);
    ~OpenMemory();
    OpenMemory(const OpenMemory&) = delete;
    OpenMemory& operator=(const OpenMemory&) = delete;

    bool IsOpen() const { return m_bOpen; }
    // Update with the flags (0: postings written at once, 0x40: deferred to
    // CreateIndex with 0x40): 1 when postings were recorded.
    long Store(const TMPair& pair, long nFlags = 0);
    // Pairs [nFirst, nEnd) in one transaction, as when the memory is made.
    void StoreBatch(const std::vector<TMPair>& pairs, size_t nFirst, size_t nEnd);
    long CreateIndex(long nFlags);
    // A look-up as the matcher runs it: the first candidate, the others,
    // and the translation of the first. Returns the number of candidates.
    int Lookup(const std::string& query, double dAcceptance);

private:
    CTMDaoEngine* m_pEngine;
    bool m_bOpen = false;
};

// Peak resident memory of the process so far, in MiB.
double PeakResidentMiB();

} // namespace tmbench
