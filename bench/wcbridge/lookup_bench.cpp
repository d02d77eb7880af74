// Code-to-unit and unit-to-position lookups, indexed against a plain scan.
// Each run cycles through a fixed mix of hits and misses.
#include "wcbridge/wcbridge.h"

#include "linear_scan.h"
#include "unit_index.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

struct CodeQuery {
    int32_t table;
    uint32_t code;
};

// Codes drawn evenly from the four tables' double-byte parts, plus one in
// eight that no table has.
const std::vector<CodeQuery>& CodeQueries()
{
    static const std::vector<CodeQuery> queries = [] {
        std::mt19937 random(63);
        std::vector<CodeQuery> q;
        for (int i = 0; i < 4096; ++i) {
            const int table = i % wcbridge::kTableCount;
            const auto entries = wcbridge::TableEntries(table);
            if (i % 8 == 7) {
                q.push_back({table, static_cast<uint32_t>(0xFF00u + random() % 0x100)});   // 0xFF leads nothing
            } else {
                const auto pick = wcbridge::kSingleByteCount + random() % (entries.size() - wcbridge::kSingleByteCount);
                q.push_back({table, entries[pick].code});
            }
        }
        return q;
    }();
    return queries;
}

// Every 16th unit of the BMP: hangul, kanji, symbols and units in no table.
const std::vector<uint16_t>& UnitQueries()
{
    static const std::vector<uint16_t> queries = [] {
        std::vector<uint16_t> q;
        for (uint32_t unit = 0; unit <= 0xFFFF; unit += 16)
            q.push_back(static_cast<uint16_t>(unit));
        return q;
    }();
    return queries;
}

void BM_MBCS2Uni_Indexed(benchmark::State& state)
{
    const auto& queries = CodeQueries();
    size_t i = 0;
    for (auto _ : state) {
        const CodeQuery& q = queries[i++ % queries.size()];
        benchmark::DoNotOptimize(MBCS2Uni(q.table, q.code));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MBCS2Uni_Indexed);

void BM_MBCS2Uni_Scan(benchmark::State& state)
{
    const auto& queries = CodeQueries();
    size_t i = 0;
    for (auto _ : state) {
        const CodeQuery& q = queries[i++ % queries.size()];
        benchmark::DoNotOptimize(wcbridge::ScanUnitOfCode(q.table, q.code));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MBCS2Uni_Scan);

void BM_UnitPosition_Indexed(benchmark::State& state)
{
    const auto& queries = UnitQueries();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(wcbridge::FirstPositionOfUnit(queries[i++ % queries.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnitPosition_Indexed);

void BM_UnitPosition_Scan(benchmark::State& state)
{
    const auto& queries = UnitQueries();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(wcbridge::ScanFirstPositionOfUnit(queries[i++ % queries.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnitPosition_Scan);

// The export as callers see it: calloc, indexed lookup, and the caller's free.
void BM_Uni2MBCS_WithFree(benchmark::State& state)
{
    const auto& queries = UnitQueries();
    size_t i = 0;
    for (auto _ : state) {
        MBCSPOS* pos = Uni2MBCS(queries[i++ % queries.size()]);
        benchmark::DoNotOptimize(pos);
        std::free(pos);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Uni2MBCS_WithFree);

} // namespace
