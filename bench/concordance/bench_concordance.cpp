// The editor's side of a concordance search: scoring the candidates the
// memory proposes and marking the matched words of those kept.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "concordanceengine.h"
#include "textcore/undoseglist.h"

namespace {

const char* const kWords[] = {"the", "printer", "is", "out", "of", "paper", "toner", "please", "check", "tray",
                              "and", "replace", "cartridge", "before", "printing", "again", "document", "page"};

// Candidates of 12 to 30 words, some holding the search phrase.
std::vector<CUString> Candidates(int count)
{
    std::vector<CUString> out;
    // The fixed seed gives the same candidates on each run, so timings can be compared.
    unsigned seed = 7;
    for (int i = 0; i < count; i++) {
        std::string text;
        const int n = 12 + i % 19;
        for (int w = 0; w < n; w++) {
            seed = seed * 1103515245u + 12345u;
            // Takes the upper half of the seed, because the low bits of such a generator repeat
            // after short periods.
            text += kWords[(seed >> 16) % (sizeof kWords / sizeof kWords[0])];
            text += (w % 7 == 6) ? ", " : " ";
        }
        // Every third candidate ends with the sentence that contains the short search phrase: 167
        // of the 500.
        if (i % 3 == 0)
            text += "The printer is out of paper.";
        out.push_back(CUString(text.c_str()));
    }
    return out;
}

void BM_ScoreCandidates(benchmark::State& state)
{
    const std::vector<CUString> candidates = Candidates(500);
    // The argument works as a switch: 3 takes the short phrase, another value the long one.
    const char* search = state.range(0) == 3 ? "out of paper" : "please check the tray and replace the toner cartridge";
    CConcordanceEngine engine(NULL, NULL, 0);
    // The search text is set once, before the loop, so preparing it stays out of the time per
    // candidate.
    engine.SetSearchText(CUString(search), "EN-US", 1252);
    for (auto _ : state) {
        int kept = 0;
        for (const CUString& candidate : candidates) {
            double score = 0.0;
            kept += engine.ScoreCandidate(candidate, "EN-US", 1252, 70.0, score);
        }
        benchmark::DoNotOptimize(kept);
    }
    // Makes the reported rate candidates per second, not passes over the whole set.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(candidates.size()));
}
BENCHMARK(BM_ScoreCandidates)->Arg(3)->Arg(10);

void BM_MarkHit(benchmark::State& state)
{
    const CUString candidate("Before printing again, check that the printer is out of paper and the tray is empty.");
    CConcordanceEngine engine(NULL, NULL, 0);
    engine.SetSearchText(CUString("printer is out of paper"), "EN-US", 1252);
    double score = 0.0;
    // The hit is scored once, ahead of the loop, so the loop times the marking without the
    // scoring.
    engine.ScoreCandidate(candidate, "EN-US", 1252, 70.0, score);
    for (auto _ : state) {
        // A new list for each pass keeps hits from piling up. Creating and destroying it is part
        // of the measured time.
        CUndoSegList list;
        engine.AddHighlightedHit(list, NULL, 1, candidate);
        benchmark::DoNotOptimize(list.GetCount());
    }
}
BENCHMARK(BM_MarkHit);

} // namespace
