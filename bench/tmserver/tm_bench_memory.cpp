/*
 * Builds translation memories from one shared corpus, keeps them as files for later runs and wraps
 * the engine calls that benchmarks time. DataFolder does the one-time setup, and MemoryOf,
 * ScratchCopyOf and SharedCorpus all reach it for their paths. A path goes from MemoryOf, or
 * through ScratchCopyOf when the memory will be changed, to an OpenMemory, which holds one engine
 * for its lifetime. The order of the corpus matters: memories take pairs from its start and
 * FreshPair takes those behind the largest memory.
 */
#include "tm_bench_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "../support/bench_smoke.h"
#include "afx/msgbox_capture.h"
#include "engine/tmtransaction.h"
#include "win/codepage.h"
#include "win/oleauto.h"

namespace tmbench {

namespace {

// A BSTR argument from UTF-8, freed at the end of scope.
class Bstr {
public:
    explicit Bstr(const std::string& text)
    {
        const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, NULL, 0);
        std::vector<WCHAR> wide(static_cast<size_t>(length > 0 ? length : 1), 0);
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), length);
        m_bstr = SysAllocString(wide.data());
    }
    ~Bstr() { SysFreeString(m_bstr); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR* operator&() { return &m_bstr; }

private:
    BSTR m_bstr;
};

// The memory's database, which the memory maker stores its batches in.
struct DatabaseOfEngine : CTMDaoEngine {
    // Naming the member through a derived class satisfies the access rule for protected members.
    // The resulting pointer to member belongs to CTMDaoEngine itself, so it works on a plain
    // engine without a cast.
    static CDaoDatabase* Of(CTMDaoEngine& engine) { return engine.*(&DatabaseOfEngine::m_pDatabase); }
};

// Units stored in one transaction while a memory is made: the same rows as
// one by one, without a synced commit for each.
constexpr size_t kMakingBatch = 1000;

const char* const kSource = "EN-US";
const char* const kTarget = "DE";

// No box may wait for an answer in a benchmark; the settings go to a
// registry file of the data folder, not the user's.
CMessageBoxCapture& Boxes()
{
    static CMessageBoxCapture boxes;
    return boxes;
}

} // namespace

const std::string& DataFolder()
{
    // Runs once. The folder must exist before anything is written to it. The separate smoke folder
    // matters because MemoryOf names files by the requested size: a small smoke memory would
    // otherwise be taken for a full one.
    static const std::string folder = [] {
        const std::string path = std::string(TMBENCH_DATA_DIR) + (k63bench::SmokeRun() ? "/smoke" : "");
        std::filesystem::create_directories(path);
        setenv("K63_REGISTRY_FILE", (path + "/registry.reg").c_str(), 0);
        Boxes();
        return path;
    }();
    return folder;
}

size_t UnitsOf(size_t nUnits)
{
    // The minimum keeps a memory from holding more units than its name says when the smoke size is
    // the larger number.
    return std::min(nUnits, k63bench::Sized(nUnits, k63bench::kSmokeUnits));
}

const std::vector<TMPair>& SharedCorpus()
{
    static const std::vector<TMPair> corpus = [] {
        size_t nFromCatalogs = 0;
        // A full run asks for 100000 + 5000 = 105000 pairs.
        std::vector<TMPair> pairs =
            Corpus(UnitsOf(kLargestMemory) + kFreshPairs, (DataFolder() + "/corpus.tsv").c_str(), &nFromCatalogs);
        std::fprintf(stderr, "corpus: %zu pairs, %zu from catalogues\n", pairs.size(), nFromCatalogs);
        return pairs;
    }();
    return corpus;
}

const TMPair& FreshPair(size_t i)
{
    // Wraps after kFreshPairs: in a full run i = 5001 gives pair 100001, the same as i = 1.
    return SharedCorpus()[UnitsOf(kLargestMemory) + i % kFreshPairs];
}

bool CreateMemory(const std::string& path)
{
    CTMDaoEngine* pEngine = new CTMDaoEngine;
    Bstr name(path);
    // Starts as a failure, so only an engine that sets 0 counts as having made the memory.
    LONG nResult = 1;
    pEngine->Create(&name, &nResult);
    pEngine->Release();
    return nResult == 0;
}

std::string MemoryOf(size_t nNamedUnits)
{
    const size_t nUnits = UnitsOf(nNamedUnits);
    const std::string path = DataFolder() + "/memory-" + std::to_string(nNamedUnits) + ".mdb";
    // A file under the final name counts as finished and is not compared with the corpus, so
    // delete it after changing the corpus or the sizes.
    if (std::filesystem::exists(path))
        return path;
    const std::vector<TMPair>& corpus = SharedCorpus();
    // Built under another name and renamed at the end, so an interrupted run leaves no half-filled
    // memory under the final name. The leftover is removed on the next try.
    const std::string building = path + ".building";
    std::filesystem::remove(building);
    if (!CreateMemory(building)) {
        std::fprintf(stderr, "cannot create %s\n", building.c_str());
        return std::string();
    }
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner block closes the memory before the file is renamed.
        OpenMemory memory(building);
        // With 2500 units the batches are [0, 1000), [1000, 2000) and [2000, 2500); a shorter
        // corpus ends them earlier.
        for (size_t first = 0; first < nUnits && first < corpus.size(); first += kMakingBatch)
            memory.StoreBatch(corpus, first, std::min({first + kMakingBatch, nUnits, corpus.size()}));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "memory of %zu units made in %.1f s (%.0f units/s)\n", nUnits, seconds, nUnits / seconds);
    std::filesystem::rename(building, path);
    return path;
}

std::string ScratchCopyOf(const std::string& path)
{
    // There is one scratch name, and each call overwrites the last copy, so an OpenMemory on it
    // must be gone before the next call.
    const std::string copy = DataFolder() + "/scratch.mdb";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

OpenMemory::OpenMemory(const std::string& path) : m_pEngine(new CTMDaoEngine)
{
    Bstr name(path);
    LONG nResult = 1;
    m_pEngine->Open(&name, &nResult);
    m_bOpen = nResult == 0;
}

// Runs after a failed open as well. The engine is given up through Release, not delete.
OpenMemory::~OpenMemory()
{
    m_pEngine->Close();
    m_pEngine->Release();
}

long OpenMemory::Store(const TMPair& pair, long nFlags)
{
    Bstr source(pair.source), sourceLang(kSource), target(pair.target), targetLang(kTarget);
    Bstr file("bench.txt"), project("bench");
    LONG nResult = 0;
    m_pEngine->Update(&source, &sourceLang, &target, &targetLang, &file, &project, nFlags, 0, &nResult);
    return nResult;
}

void OpenMemory::StoreBatch(const std::vector<TMPair>& pairs, size_t nFirst, size_t nEnd)
{
    // The transaction must begin before the first Store and be committed after the last for the
    // batch to share one commit.
    CTMTransaction batch(DatabaseOfEngine::Of(*m_pEngine));
    for (size_t i = nFirst; i < nEnd; ++i)
        Store(pairs[i]);
    batch.Commit();
}

long OpenMemory::CreateIndex(long nFlags)
{
    Bstr lang(kSource);
    LONG nResult = 1;
    m_pEngine->CreateIndex(&lang, nFlags, &nResult);
    return nResult;
}

int OpenMemory::Lookup(const std::string& query, double dAcceptance)
{
    Bstr text(query), source(kSource), target(kTarget);
    LONG nTID = 0;
    LONG nWords = 0;
    BSTR found = NULL;
    m_pEngine->GetFirstIndexMatch(&text, &source, &target, dAcceptance, &nTID, &nWords, &found);
    int nCandidates = 0;
    // The translation is fetched while the first candidate is still the current one, before
    // GetNextIndexMatch moves on.
    if (nTID != 0) {
        BSTR translation = NULL;
        m_pEngine->GetIndexMatchTranslation(&translation);
        SysFreeString(translation);
    }
    while (nTID != 0) {
        ++nCandidates;
        // The caller frees each returned text, and clearing the pointer keeps the final
        // SysFreeString from freeing it twice when no new text comes. SysFreeString accepts NULL.
        SysFreeString(found);
        found = NULL;
        m_pEngine->GetNextIndexMatch(&nTID, &nWords, &found);
    }
    SysFreeString(found);
    return nCandidates;
}

double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200 MiB. It is a high-water mark that does
    // not fall when memory is freed, so earlier work in the process counts too.
    return usage.ru_maxrss / 1024.0;
}

} // namespace tmbench
