// Applying a 100,000-unit memory to a 10,000-segment document, and
// Translation Memory > Update of a 10,000-segment document into it, next to
// the rate of bare SQLite commits on the same disk. The memory is the one
// the memory benchmarks make (made here when missing); every run works on a
// copy of it.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "afx/msgbox_capture.h"
#include "com/com.h"
#include "document/bstrholder.h"
#include "document/k63substdoc.h"
#include "document/tmclient.h"
#include "../support/bench_smoke.h"
#include "bench_memory.h"

namespace {

using tmbench::TMPair;

constexpr size_t kUnits = 100000;
const size_t kSegments = k63bench::Sized(10000, 100);

const std::vector<TMPair>& Corpus()
{
    return transbench::Corpus();
}

// The server registered in a registry of the benchmark's own, COM up, and
// message boxes answered silently.
struct Environment {
    Environment()
    {
        setenv("K63_REGISTRY_FILE", (transbench::UseBenchFolder() + "/registry-wholedoc.reg").c_str(), 1);
        const std::string command = "\"" K63_REGSVR "\" /s \"" K63TM_LIBRARY "\" 2>/dev/null";
        registered = std::system(command.c_str()) == 0;
        CoInitialize(NULL);
    }
    bool registered = false;
    CMessageBoxCapture boxes;
};

Environment& Env()
{
    static Environment env;
    return env;
}

std::string ScratchMemory()
{
    const std::string source = transbench::MemoryOf(kUnits);
    if (source.empty())
        return std::string();
    const std::string copy = transbench::UseBenchFolder() + "/wholedoc-scratch.mdb";
    std::filesystem::copy_file(source, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

void AddText(CUndoSegList& list, long seg, const std::string& text)
{
    CSegment item;
    item.m_nSegNum = seg;
    item.m_dwFlags = SEG_TEXT;
    item.m_strText = CUString(text.c_str());
    list.AddTail(item);
}

// A document of kSegments sources. To be applied: stored sources, every
// fourth with one word in eight changed. To be stored (bConfirmed): the
// corpus's pairs the memory does not hold, then the same with one word in
// eight changed, all confirmed.
void FillDocument(CK63SubstDoc& doc, size_t first, bool bConfirmed)
{
    const std::vector<TMPair>& corpus = Corpus();
    doc.EnableUndo(FALSE);
    CSegment file;
    file.m_dwFlags = SEG_FILE;
    file.m_strText = CUString("<file>");
    doc.m_SourceSegList.AddTail(file);
    doc.m_TranSegList.AddTail(file);
    for (size_t i = 0; i < kSegments; ++i) {
        const size_t fresh = corpus.size() - first;
        const TMPair& pair = bConfirmed ? corpus[first + i % fresh] : corpus[(first + i * 7) % corpus.size()];
        const long n = static_cast<long>(i + 1);
        const bool changed = bConfirmed ? i >= fresh : i % 4 == 3;
        const std::string source =
            changed ? tmbench::Perturbed(pair.source, corpus, static_cast<unsigned>(i)) : pair.source;
        AddText(doc.m_SourceSegList, n, source);
        if (bConfirmed)
            AddText(doc.m_TranSegList, n, pair.target);
    }
    doc.m_nSourceSegs = static_cast<long>(kSegments);
    doc.m_SegDataArr.SetSize(static_cast<int>(kSegments + 2), -1);
    for (size_t i = 1; i <= kSegments && bConfirmed; ++i)
        const_cast<CSegData&>(doc.m_SegDataArr.ElementAt(static_cast<int>(i))).m_nFlags = SD_ACCEPTED;
    doc.m_strSourceLang = "EN-US";
    doc.m_strTargetLang = "DE";
    doc.m_nSourceCP = 1252;
    doc.m_nTargetCP = 1252;
    doc.EnableUndo(TRUE);
}

bool OpenMemory(CK63SubstDoc& doc, const std::string& path)
{
    if (doc.m_pTMObj == NULL)
        return false;
    doc.m_pTMObj->SetOptions(doc.m_pTMObj->GetOptions() | TMOPTION_NO_MESSAGES | TMOPTION_KEEP_WORD_INDEX);
    CBstrHolder file{CString(path.c_str())};
    return doc.m_pTMObj->Open(&file) == 0;
}

void BM_ApplyMemory(benchmark::State& state)
{
    if (!Env().registered)
        return state.SkipWithError("the memory server could not be registered");
    const double accept = static_cast<double>(state.range(0));
    long exact = 0, fuzzy = 0, none = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string memory = ScratchMemory();
        if (memory.empty())
            return state.SkipWithError("the memory could not be made");
        CK63SubstDoc doc;
        if (!OpenMemory(doc, memory))
            return state.SkipWithError("the memory does not open");
        FillDocument(doc, 0, false);
        state.ResumeTiming();
        int exactWords = 0, fuzzyWords = 0, usable = 0;
        doc.m_dApplyAccept = accept;
        doc.ReApplyTM(NULL, 0, 0, NULL, 0, 0, exactWords, fuzzyWords, usable, 1, 0, 0);
        state.PauseTiming();
        exact = fuzzy = none = 0;
        for (size_t i = 1; i <= kSegments; ++i) {
            const double score = doc.m_SegDataArr.ElementAt(static_cast<int>(i)).m_dScore;
            (score == 100.0 ? exact : score > 0.0 ? fuzzy : none)++;
        }
        state.ResumeTiming();
    }
    state.counters["exact"] = static_cast<double>(exact);
    state.counters["fuzzy"] = static_cast<double>(fuzzy);
    state.counters["unmatched"] = static_cast<double>(none);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSegments));
}
BENCHMARK(BM_ApplyMemory)->Arg(100)->Arg(75)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// New pairs of the corpus, confirmed, into the memory.
void BM_UpdateMemory(benchmark::State& state)
{
    if (!Env().registered)
        return state.SkipWithError("the memory server could not be registered");
    long stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string memory = ScratchMemory();
        if (memory.empty())
            return state.SkipWithError("the memory could not be made");
        CK63SubstDoc doc;
        if (!OpenMemory(doc, memory))
            return state.SkipWithError("the memory does not open");
        FillDocument(doc, transbench::UnitsOf(kUnits), true);
        state.ResumeTiming();
        doc.OnUpdateTm();
        stored = doc.m_nTMUpdateStored;
    }
    state.counters["stored"] = static_cast<double>(stored);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSegments));
}
BENCHMARK(BM_UpdateMemory)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// One row a transaction in a SQLite file beside the memory, with the
// rollback journal memories keep: the disk's bound on one-unit commits.
void BM_BareSqliteCommit(benchmark::State& state)
{
    const std::string path = transbench::UseBenchFolder() + "/wholedoc-commit.db";
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return state.SkipWithError("cannot open the SQLite file");
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                     "CREATE TABLE t(id INTEGER PRIMARY KEY, a TEXT, b TEXT)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(a, b) VALUES('source text of a unit', 'translation of it')", -1, &insert,
                       nullptr);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_step(insert);
        sqlite3_reset(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    std::filesystem::remove(path);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_BareSqliteCommit)->Iterations(static_cast<benchmark::IterationCount>(k63bench::Sized(2000, 20)))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
