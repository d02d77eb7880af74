// The memory at the sizes users keep: storing units through Update as the
// editor does, building the word index, and fuzzy look-ups at 75%
// acceptance, on memories of 10,000 and 100,000 units made once from the
// corpus (tm_bench_memory.h) and kept in the build tree.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "../support/bench_smoke.h"
#include "tm_bench_memory.h"

namespace {

using namespace tmbench;

constexpr double kAcceptance = 75;
const size_t kStoredPerIteration = k63bench::Sized(1000, 20);
constexpr size_t kQueries = 2000;

void SetPeakMemory(benchmark::State& state)
{
    state.counters["peak_MiB"] = PeakResidentMiB();
}

// New units into a memory of the given size; each iteration stores into a
// fresh copy, so every unit is new to the memory. With 0x40 the postings
// wait in memory and one CreateIndex writes them at the end, as a client
// storing many units at once may do.
void StoreUnits(benchmark::State& state, long nFlags)
{
    const std::string memory = MemoryOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string copy = ScratchCopyOf(memory);
        {
            OpenMemory tm(copy);
            state.ResumeTiming();
            for (size_t i = 0; i < kStoredPerIteration; ++i)
                tm.Store(FreshPair(i), nFlags);
            if ((nFlags & 0x40) && tm.CreateIndex(0x40) != 0)
                state.SkipWithError("CreateIndex failed");
            state.PauseTiming();
        }
        std::filesystem::remove(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kStoredPerIteration));
    SetPeakMemory(state);
}

void BM_Store(benchmark::State& state)
{
    StoreUnits(state, 0);
}
BENCHMARK(BM_Store)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StoreDeferred(benchmark::State& state)
{
    StoreUnits(state, 0x40);
}
BENCHMARK(BM_StoreDeferred)->Arg(10000)->Arg(100000)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole index of a memory made again (CreateIndex with the rebuild flag).
void BM_CreateIndex(benchmark::State& state)
{
    const std::string memory = MemoryOf(static_cast<size_t>(state.range(0)));
    const size_t nUnits = UnitsOf(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        const std::string copy = ScratchCopyOf(memory);
        {
            OpenMemory tm(copy);
            state.ResumeTiming();
            if (tm.CreateIndex(0x100) != 0)
                state.SkipWithError("CreateIndex failed");
            state.PauseTiming();
        }
        std::filesystem::remove(copy);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * nUnits));
    SetPeakMemory(state);
}
BENCHMARK(BM_CreateIndex)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Look-ups of stored segments with about one word in eight changed, the
// first ones after the memory was opened (nothing of the index known yet)
// or all of them; each iteration is one look-up with all its candidates and
// one translation.
void LookUp(benchmark::State& state, size_t nFirstQuery)
{
    const std::string memory = MemoryOf(static_cast<size_t>(state.range(0)));
    const size_t nUnits = UnitsOf(static_cast<size_t>(state.range(0)));
    const std::vector<TMPair>& corpus = SharedCorpus();
    const std::vector<TMPair> stored(corpus.begin(), corpus.begin() + static_cast<ptrdiff_t>(nUnits));
    std::vector<std::string> queries;
    for (size_t i = nFirstQuery; i < nFirstQuery + kQueries; ++i)
        queries.push_back(Perturbed(stored[(i * 7919) % nUnits].source, stored, static_cast<unsigned>(i)));

    OpenMemory tm(memory);
    if (!tm.IsOpen()) {
        state.SkipWithError("cannot open the memory");
        return;
    }
    std::vector<double> latencies;
    size_t nNext = 0;
    int64_t nCandidates = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        nCandidates += tm.Lookup(queries[nNext++ % queries.size()], kAcceptance);
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies[static_cast<size_t>(q * (latencies.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = latencies.back();
    state.counters["candidates"] = static_cast<double>(nCandidates) / static_cast<double>(latencies.size());
    state.SetItemsProcessed(state.iterations());
    SetPeakMemory(state);
}

void BM_Lookup(benchmark::State& state)
{
    LookUp(state, 0);
}
BENCHMARK(BM_Lookup)->Arg(10000)->Arg(100000)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The first 100 look-ups after opening, with other queries than BM_Lookup's.
void BM_LookupAfterOpening(benchmark::State& state)
{
    LookUp(state, kQueries);
}
BENCHMARK(BM_LookupAfterOpening)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

} // namespace
