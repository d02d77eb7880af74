// Look-ups, walks and filters on a termbase of 100,000 concepts with a term
// in English and in German each, and a pick-list value per English term.
// The termbase is built on the first run and kept in the build folder.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "dao/dao.h"
#include "termbase_sample.h"
#include "termbase/tbfilters.h"
#include "termbase/tbnavigation.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

CTermBaseSession& Session()
{
    // Kept open to the end of the process: the database engine's own state
    // goes before static objects would be destroyed.
    static CTermBaseSession& session = *new CTermBaseSession;
    if (!session.IsOpen()) {
        const std::string folder = SampleDataFolder(TBBENCH_DATA_DIR);
        const std::string path = folder + "/bench-100k.tdb";
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
            BuildSampleTermBase(path, false);
        session.Open(path.c_str());
    }
    return session;
}

void Percentiles(benchmark::State& state, std::vector<double>& latencies)
{
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies[static_cast<size_t>(q * (latencies.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p95_ms"] = at(0.95);
    state.counters["max_ms"] = latencies.back();
}

// A term found by the first letters of its text (as the related-term dialog
// and the editor's look-up as you type do).
void BM_FindTermPrefix(benchmark::State& state)
{
    CTermBaseSession& session = Session();
    std::vector<CUString> prefixes;
    for (long i = 0; i < 1000; ++i)
        prefixes.push_back(SampleWide(SampleEnglishTerm(1 + (i * 7919) % kSampleConcepts).substr(0, 5)));
    std::vector<double> latencies;
    size_t next = 0, found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        found += session.m_TermsTable.FindTerm(prefixes[next++ % prefixes.size()], kSampleEnglish, -1, FALSE);
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, latencies);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(latencies.size());
}
BENCHMARK(BM_FindTermPrefix);

// The editor's termbase look-up of one segment: each of its ten words
// looked up as a term.
void BM_SegmentLookup(benchmark::State& state)
{
    CTermBaseSession& session = Session();
    std::vector<CUString> words;
    for (long i = 0; i < 1000; ++i)
        words.push_back(SampleWide(i % 2 == 0 ? SampleEnglishTerm(1 + (i * 104729) % kSampleConcepts) : SampleWord(static_cast<unsigned>(i) + 999u)));
    std::vector<double> latencies;
    size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int w = 0; w < 10; ++w)
            benchmark::DoNotOptimize(session.m_TermsTable.FindTerm(words[next++ % words.size()], kSampleEnglish, -1, TRUE));
        latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, latencies);
}
BENCHMARK(BM_SegmentLookup);

// A thousand steps to the next concept in index order.
void BM_Walk1000(benchmark::State& state)
{
    CTermBaseSession& session = Session();
    CNavigationView view;
    view.m_Languages.Add(kSampleEnglish);
    view.m_Languages.Add(kSampleGerman);
    CNavigationSet navigation(&session.m_DB);
    long start = 1;
    for (auto _ : state) {
        navigation.m_nCurrentConcept = start;
        for (int i = 0; i < 1000; ++i)
            navigation.Move(view, NULL, NAV_NEXT);
        start = (start + 1000) % (kSampleConcepts - 2000);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Walk1000)->Unit(benchmark::kMillisecond);

std::unique_ptr<CFilterObj> TwoConditions()
{
    auto filter = std::make_unique<CFilterObj>();
    auto term = std::make_unique<CFilterConditionObj>();
    term->m_nFieldID = 0;
    term->m_nOperatorID = FILTER_OP_LIKE;
    term->m_nLCID = kSampleEnglish;
    term->m_strValue = SampleWide("kalo*");
    auto pick = std::make_unique<CFilterConditionObj>();
    pick->m_nFieldID = 1;
    pick->m_nOperatorID = FILTER_OP_PICK_EQUALS;
    pick->m_nLCID = kSampleEnglish;
    pick->m_nValueID = 3;
    pick->m_bAnd = 1;
    filter->m_Conditions.push_back(std::move(term));
    filter->m_Conditions.push_back(std::move(pick));
    return filter;
}

// A term pattern and a pick-list value, evaluated condition by condition.
void BM_FilterByConditions(benchmark::State& state)
{
    Session();
    std::unique_ptr<CFilterObj> filter = TwoConditions();
    CDWordArray result;
    for (auto _ : state)
        filter->GetConceptIDs(result);
    state.counters["concepts"] = static_cast<double>(result.GetSize());
}
BENCHMARK(BM_FilterByConditions)->Unit(benchmark::kMillisecond);

// The same filter as one query.
void BM_FilterOneQuery(benchmark::State& state)
{
    CTermBaseSession& session = Session();
    std::unique_ptr<CFilterObj> filter = TwoConditions();
    long rows = 0;
    for (auto _ : state) {
        const CString where = filter->BuildQuery(FALSE);
        CDaoQueryDef query(&session.m_DB);
        query.Create(NULL, filter->BuildParameters() + "SELECT DISTINCT A.[ConceptID] from " + filter->m_strTableList +
                               " WHERE (" + where + ")");
        filter->SetParameters(&query, CUString());
        CDaoRecordset set(&session.m_DB);
        set.Open(&query, dbOpenSnapshot);
        rows = 0;
        for (; !set.IsEOF(); set.MoveNext())
            ++rows;
        set.Close();
    }
    state.counters["concepts"] = static_cast<double>(rows);
}
BENCHMARK(BM_FilterOneQuery)->Unit(benchmark::kMillisecond);

} // namespace
