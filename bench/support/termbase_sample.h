// The termbase the termbase benchmarks run on: 100,000 concepts with a term
// in English and in German each and a pick-list value per English term,
// the same on every run.
#pragma once

#include <string>

#include "termbase/tbtext.h"

// 100,000, or a few thousand in a run of the test suite (K63_BENCH_SMOKE).
extern const long kSampleConcepts;

// The folder (made when missing) a benchmark keeps its termbases in: folder,
// or a folder of its own inside it in a run of the test suite.
std::string SampleDataFolder(const std::string& folder);
constexpr long kSampleEnglish = 1033, kSampleGerman = 1031;

// A pronounceable word of 4 to 12 letters, the same for a seed on every run.
std::string SampleWord(unsigned seed);
// The English term of a concept: two words.
std::string SampleEnglishTerm(long id);
CUString SampleWide(const std::string& utf8);

// Creates the termbase at path, of kSampleConcepts concepts or so many;
// withNotes adds a text field "Note" with a value per English term.
void BuildSampleTermBase(const std::string& path, bool withNotes, long concepts = kSampleConcepts);
