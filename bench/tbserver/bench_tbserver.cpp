// The termbase server on a termbase of 100,000 concepts: loading the index
// of a language pair (the first find) and the read of its rows (all of the
// load that holds the file; also at 400,000 concepts, and how long the
// termbase program's saves wait meanwhile), finding the terms of
// one 25-word segment (the glossary pane's look-up at every caret move), of
// segments of thousands of words, of a segment where every word starts many
// nested terms, and of a 10,000-segment document (the termbase apply).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "bench_smoke.h"
#include "child_loop.h"
#include "com/com.h"
#include "afx/msgbox_capture.h"
#include "com/safearray.h"
#include "dao/dao.h"
#include "termbase/tbterms.h"
#include "termbase/tbwritelock.h"
#include "termbase_sample.h"
#include "tbserverobject.h"
#include "win/oleauto.h"

namespace {

// The termbase of so many concepts, made at the first run.
std::string TermBasePathOf(long concepts)
{
    // A smoke run's small termbase is a file of its own.
    static const std::string folder = [] {
        const std::string path = SampleDataFolder(TBBENCH_DATA_DIR);
        // The server remembers its termbase in a registry of the benchmark's own.
        setenv("K63_REGISTRY_FILE", (path + "/registry.reg").c_str(), 1);
        return path;
    }();
    const std::string file =
        folder + (concepts == kSampleConcepts ? std::string("/server.tdb")
                                              : "/server-" + std::to_string(concepts) + ".tdb");
    struct stat info;
    if (::stat(file.c_str(), &info) != 0)
        BuildSampleTermBase(file, false, concepts);
    return file;
}

const std::string& TermBasePath()
{
    static const std::string path = TermBasePathOf(kSampleConcepts);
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

// nArg 0 as the termbase apply asks, 1 as Lookup asks (nested terms too).
LONG FindCount(CTermBaseServer* server, BSTR text, LONG nArg = 0)
{
    VARIANT answer;
    VariantInit(&answer);
    server->FindTerms(&text, kSampleEnglish, kSampleGerman, nArg, &answer);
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

// The longest the file is held while a reload reads the rows of the pair:
// as long as a save in the termbase program may wait. In one read
// (ReadTermRows) the file is held for all of it, in slices for one slice.
// Arguments: the termbase's concepts.
const long kHoldSizes[] = {static_cast<long>(k63bench::Sized(100000, 3000)),
                           static_cast<long>(k63bench::Sized(400000, 6000))};

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_ReadTermRows(benchmark::State& state)
{
    CTermBaseSession session;
    session.Open(TermBasePathOf(static_cast<long>(state.range(0))).c_str());
    double longest = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadTermRows(session.m_DB, kSampleEnglish, kSampleGerman).size());
        longest = std::max(longest, MillisecondsSince(start));
    }
    state.counters["longest_hold_ms"] = longest;
}
BENCHMARK(BM_ReadTermRows)->Arg(kHoldSizes[0])->Arg(kHoldSizes[1])->Iterations(3)->Unit(benchmark::kMillisecond);

// The read the server makes: the longest slice, and the median one, each
// measured from the end of the slice before.
void BM_ReadTermRowsInSlices(benchmark::State& state)
{
    CTermBaseSession session;
    session.Open(TermBasePathOf(static_cast<long>(state.range(0))).c_str());
    std::vector<double> holds;
    size_t slices = 0;
    for (auto _ : state) {
        auto sliceStart = std::chrono::steady_clock::now();
        slices = 0;
        TermRowSliceSteps steps;
        steps.after = [&] {
            holds.push_back(MillisecondsSince(sliceStart));
            ++slices;
            sliceStart = std::chrono::steady_clock::now();
        };
        const TermRowsRead read = ReadTermRowsInSlices(session.m_DB, kSampleEnglish, kSampleGerman, steps);
        benchmark::DoNotOptimize(read.rows.size());
    }
    std::sort(holds.begin(), holds.end());
    state.counters["longest_hold_ms"] = holds.back();
    state.counters["median_hold_ms"] = holds[holds.size() / 2];
    state.counters["slices"] = static_cast<double>(slices);
}
BENCHMARK(BM_ReadTermRowsInSlices)
    ->Arg(kHoldSizes[0])
    ->Arg(kHoldSizes[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The termbase program in a process of its own, saving concept 1's English
// term every gap, as Replace All in Find's results saves each hit, until it
// is stopped: each save writes the term in the other letter case (a save
// that wrote what is there would change nothing in the file), and the last
// leaves it as it was. Started before this process opens the file: a
// connection open at the fork is not the child's to use.
class SavingProgram {
public:
    struct Saves {
        int count = 0;
        int refused = 0;
        double longestMs = 0; // from the start of a save to its commit
    };

    // Returns once the first save is in.
    SavingProgram(const std::string& path, std::chrono::milliseconds gap)
        : m_loop([path, gap](const ChildLoop<Saves>::Control& control) { return Run(path, gap, control); })
    {
    }

    // FALSE when the program ended before its first save.
    bool Saving() const { return m_loop.Running(); }
    // Ends the saves; what they met (nothing when the program failed).
    Saves Stop() { return m_loop.Stop().value_or(Saves{}); }

private:
    static std::optional<Saves> Run(const std::string& path, std::chrono::milliseconds gap,
                                    const ChildLoop<Saves>::Control& control)
    {
        CMessageBoxCapture boxes; // a refused save's box, never shown
        CTermBaseSession program;
        if (!program.Open(path.c_str()))
            return std::nullopt;
        const CUString asItWas = SampleWide(SampleEnglishTerm(1));
        CUString other = asItWas;
        other.MakeUpper();
        CTermVal term;
        term.m_nConceptID = 1;
        term.m_nLCID = kSampleEnglish;
        term.m_nLangIndex = 1;
        term.m_strStoredText = asItWas;
        auto save = [&](const CUString& text) {
            term.m_strText = text;
            try {
                CTermBaseWriteLock unit(&program.m_DB);
                if (!term.Save(&program.m_DB, FALSE))
                    return false;
                unit.Commit();
            } catch (CDaoException* e) {
                e->Delete();
                return false;
            }
            const bool shown = !boxes.Boxes().empty();
            boxes.Clear();
            return !shown;
        };
        Saves saves;
        while (saves.count == 0 || !control.StopAsked(gap)) {
            const auto start = std::chrono::steady_clock::now();
            saves.refused += save(term.m_strStoredText == asItWas ? other : asItWas) ? 0 : 1;
            saves.longestMs = std::max(saves.longestMs, MillisecondsSince(start));
            if (++saves.count == 1 && !control.Begun())
                return std::nullopt;
        }
        if (term.m_strStoredText != asItWas)
            save(asItWas);
        program.Close();
        return saves;
    }

    ChildLoop<Saves> m_loop;
};

// The server's read again and again while the termbase program saves every
// 10 ms, faster than a read ends: the longest a save waits, and how many
// were refused. Arguments: the termbase's concepts.
void BM_SaveWhileReadingInSlices(benchmark::State& state)
{
    const std::string path = TermBasePathOf(static_cast<long>(state.range(0)));
    SavingProgram program(path, std::chrono::milliseconds(10));
    if (!program.Saving()) {
        state.SkipWithError("the termbase program did not save");
        return;
    }
    CTermBaseSession session;
    session.Open(path.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTermRowsInSlices(session.m_DB, kSampleEnglish, kSampleGerman).rows.size());
    session.Close();
    const SavingProgram::Saves saves = program.Stop();
    state.counters["longest_save_wait_ms"] = saves.longestMs;
    state.counters["saves"] = saves.count;
    state.counters["refused"] = saves.refused;
}
BENCHMARK(BM_SaveWhileReadingInSlices)
    ->Arg(kHoldSizes[0])
    ->Arg(kHoldSizes[1])
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// What the editor waits for at its first look-up: a server object that
// opens the termbase and loads the index at its first find.
void BM_FirstFind(benchmark::State& state)
{
    const std::string& path = TermBasePath();
    BSTR text = SysAllocString(SampleWide(Segment(1)));
    for (auto _ : state) {
        CTermBaseServer server;
        server.OpenFile(path.c_str());
        benchmark::DoNotOptimize(FindCount(&server, text));
    }
    SysFreeString(text);
}
BENCHMARK(BM_FirstFind)->Iterations(1)->Unit(benchmark::kMillisecond);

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

// A segment of so many words, made of the 25-word segments (with their
// "end."), found nested as Lookup finds.
void BM_FindLongSegment(benchmark::State& state)
{
    CTermBaseServer* server = Server();
    std::string text;
    for (unsigned n = 0; 26 * n < static_cast<unsigned>(state.range(0)); ++n)
        text += Segment(n + 20000) + " ";
    BSTR segment = SysAllocString(SampleWide(text));
    FindCount(server, segment); // the index loads at the first find
    LONG found = 0;
    for (auto _ : state)
        found = FindCount(server, segment, 1);
    state.counters["terms"] = static_cast<double>(found);
    SysFreeString(segment);
}
BENCHMARK(BM_FindLongSegment)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond);

// Every word of the segment starts a 40-word term ("data data ... data")
// and, with the second argument 40, also the 39 terms nested in it ("data",
// "data data" ...): the nested find walks 40 words from each word.
void BM_FindManyNestedTerms(benchmark::State& state)
{
    CTermIndex index(kSampleEnglish, kSampleGerman);
    CUString term;
    for (long words = 1; words <= 40; ++words) {
        term += words > 1 ? u" data" : u"data";
        if (words > 40 - state.range(1))
            index.Add(words, term, CUString(u"Daten"), 1);
    }
    std::string text;
    for (long w = 0; w < state.range(0); ++w)
        text += "data ";
    const CUString segment = SampleWide(text);
    size_t found = 0;
    for (auto _ : state)
        found = index.Find(segment, true).size();
    state.counters["terms"] = static_cast<double>(found);
}
BENCHMARK(BM_FindManyNestedTerms)
    ->Args({4000, 1})
    ->Args({16000, 1})
    ->Args({4000, 40})
    ->Args({16000, 40})
    ->Unit(benchmark::kMillisecond);

} // namespace
