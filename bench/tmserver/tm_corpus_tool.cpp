// tm_corpus: writes the benchmarks' corpus (the catalogues' pairs topped up
// with generated ones) to a file and shows what it holds.
//   tm_corpus [pairs] [file]
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "tm_corpus.h"

int main(int argc, char** argv)
{
    const size_t nPairs = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 105000;
    const std::string file = argc > 2 ? argv[2] : "tm-corpus.tsv";
    size_t nFromCatalogs = 0;
    const std::vector<tmbench::TMPair> pairs = tmbench::Corpus(nPairs, file.c_str(), &nFromCatalogs);
    std::map<int, size_t> lengths;
    size_t nWords = 0;
    for (const tmbench::TMPair& pair : pairs) {
        const int n = tmbench::WordCount(pair.source);
        nWords += static_cast<size_t>(n);
        ++lengths[n < 10 ? 0 : n < 20 ? 1 : n < 40 ? 2 : 3];
    }
    std::printf("%zu pairs in %s, %zu from catalogues, %.1f source words a pair\n", pairs.size(), file.c_str(),
                nFromCatalogs, pairs.empty() ? 0.0 : static_cast<double>(nWords) / pairs.size());
    std::printf("3-9 words: %zu, 10-19: %zu, 20-39: %zu, 40-80: %zu\n", lengths[0], lengths[1], lengths[2],
                lengths[3]);
    for (size_t i = 0; i < pairs.size() && i < 3; ++i)
        std::printf("  %s\n  -> %s\n", pairs[i].source.c_str(), pairs[i].target.c_str());
    return 0;
}
