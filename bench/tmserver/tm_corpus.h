// The bilingual corpus of the memory benchmarks: English and German pairs
// from the gettext catalogues installed on the machine, topped up with
// generated pairs whose words follow a Zipf distribution, and the fuzzy
// queries made from them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tmbench {

struct TMPair {
    std::string source; // English, UTF-8
    std::string target; // German, UTF-8
};

// Pairs of the catalogues under lpszFolder (*.mo, read with msgunfmt), each
// source used once, of 3 to 80 words and not made of format directives only.
std::vector<TMPair> CatalogPairs(const char* lpszFolder);

// Generated pairs: segments of 3 to 40 words from Zipf vocabularies.
std::vector<TMPair> GeneratedPairs(size_t nPairs, unsigned nSeed);

// nPairs pairs: the catalogues' (shuffled, so sizes below the catalogues'
// still mix every program's wording) topped up with generated ones.
// Written to lpszCacheFile on the first call and read back later.
std::vector<TMPair> Corpus(size_t nPairs, const char* lpszCacheFile, size_t* pnFromCatalogs = nullptr);

// A segment with about one word in eight (at least one) replaced by a word
// of another segment, as a fuzzy look-up meets it.
std::string Perturbed(const std::string& segment, const std::vector<TMPair>& corpus, unsigned nSeed);

// The words of a segment as a fuzzy look-up counts them (blank-separated).
int WordCount(const std::string& text);

} // namespace tmbench
