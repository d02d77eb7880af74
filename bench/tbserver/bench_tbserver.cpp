// The termbase server on a termbase of 100,000 concepts: finding the terms
// of one 25-word segment (the glossary pane's look-up at every caret move)
// and of a 10,000-segment document (the termbase apply).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "com/com.h"
#include "com/safearray.h"
#include "termbase_sample.h"
#include "tbserverobject.h"
#include "win/oleauto.h"

namespace {

const std::string& TermBasePath()
{
    static const std::string path = [] {
        const std::string folder = TBBENCH_DATA_DIR;
        ::mkdir(folder.c_str(), 0755);
        // The server remembers its termbase in a registry of the benchmark's own.
        setenv("K63_REGISTRY_FILE", (folder + "/registry.reg").c_str(), 1);
        const std::string file = folder + "/server.tdb";
        struct stat info;
        if (::stat(file.c_str(), &info) != 0)
            BuildSampleTermBase(file, false);
        return file;
    }();
    return path;
}

// 25 words: three two-word terms of the termbase among nineteen other words.
std::string Segment(unsigned n)
{
    std::string text;
    for (unsigned w = 0; w < 19; ++w) {
        text += SampleWord(n * 131u + w * 7u + 900001u);
        text += w % 6 == 5 ? ", " : " ";
        if (w % 6 == 2)
            text += SampleEnglishTerm(static_cast<long>((n * 7919u + w) % kSampleConcepts) + 1) + " ";
    }
    return text + "end.";
}

CTermBaseServer* Server()
{
    static CTermBaseServer* server = [] {
        auto* object = new CTermBaseServer;
        object->OpenFile(TermBasePath().c_str());
        return object;
    }();
    return server;
}

LONG FindCount(CTermBaseServer* server, BSTR text)
{
    VARIANT answer;
    VariantInit(&answer);
    server->FindTerms(&text, kSampleEnglish, kSampleGerman, 0, &answer);
    LONG upper = -1;
    SafeArrayGetUBound(answer.parray, 1, &upper);
    SafeArrayDestroy(answer.parray);
    return upper + 1;
}

void BM_LoadTermIndex(benchmark::State& state)
{
    const std::string& path = TermBasePath();
    for (auto _ : state) {
        CTermBaseSession session;
        session.Open(path.c_str());
        CTermIndex index(kSampleEnglish, kSampleGerman);
        index.Load(session.m_DB);
        benchmark::DoNotOptimize(index.Size());
    }
}
BENCHMARK(BM_LoadTermIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FindInSegment(benchmark::State& state)
{
    CTermBaseServer* server = Server();
    FindCount(server, SysAllocString(u"warm up")); // the index loads at the first find
    std::vector<BSTR> segments;
    for (unsigned n = 0; n < 1000; ++n) {
        CUString text = SampleWide(Segment(n));
        segments.push_back(SysAllocString(text));
    }
    std::vector<double> micros;
    size_t next = 0;
    LONG found = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        found += FindCount(server, segments[next++ % segments.size()]);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
    state.counters["terms_per_segment"] = static_cast<double>(found) / static_cast<double>(micros.size());
    for (BSTR text : segments)
        SysFreeString(text);
}
BENCHMARK(BM_FindInSegment)->Unit(benchmark::kMicrosecond);

void BM_ApplyTenThousandSegments(benchmark::State& state)
{
    CTermBaseServer* server = Server();
    std::vector<BSTR> segments;
    for (unsigned n = 0; n < 10000; ++n) {
        CUString text = SampleWide(Segment(n + 5000));
        segments.push_back(SysAllocString(text));
    }
    for (auto _ : state) {
        LONG found = 0;
        for (BSTR text : segments)
            found += FindCount(server, text);
        benchmark::DoNotOptimize(found);
    }
    for (BSTR text : segments)
        SysFreeString(text);
}
BENCHMARK(BM_ApplyTenThousandSegments)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
