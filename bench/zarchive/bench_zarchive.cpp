// Saving and loading documents through archive containers: compression at
// level 1, and the cost of a safe save, which copies the entries it keeps
// (the skeleton in front of a document) into the new container.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "../support/bench_folder.h"
#include "textcore/zfile.h"

namespace {

// The fixed seed gives the same text on every run, so timings stay comparable. Whole words are
// added until the size is reached, and the resize then cuts the last one to fit; size 0 gives an
// empty string.
std::string DocumentLike(size_t size)
{
    static const char* words[] = {"segment ", "translation ", "memory ", "the ", "of ", "term ", "\n"};
    std::mt19937 gen(3);
    std::string s;
    while (s.size() < size)
        s += words[gen() % 7];
    s.resize(size);
    return s;
}

std::string BenchPath(const char* name)
{
    return k63bench::RunFile(name);
}

// The mode goes unchanged to CZFile: the plain save and the fixtures pass "c", the save behind a
// skeleton passes NULL.
void WriteEntry(const std::string& path, const char* entry, const char* mode, const std::string& data)
{
    CZFile file(entry, mode);
    // Throwing stops the run, so a failed open is never timed as a fast save.
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive))
        throw std::runtime_error("open");
    file.Write(data.data(), static_cast<UINT>(data.size()));
    file.Close();
}

void BM_SaveDocument(benchmark::State& state)
{
    const std::string doc = DocumentLike(static_cast<size_t>(state.range(0)));
    const std::string path = BenchPath("bench_save.xx");
    // The text is built before the loop, so its generation stays out of the timing.
    for (auto _ : state)
        WriteEntry(path, "-", "c", doc);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveDocument)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_LoadDocument(benchmark::State& state)
{
    const std::string path = BenchPath("bench_load.xx");
    WriteEntry(path, "-", "c", DocumentLike(static_cast<size_t>(state.range(0))));
    std::string buf(4096, '\0');
    for (auto _ : state) {
        CZFile file(path.c_str(), CFile::modeRead);
        // Each pass reads to the end in 4096-byte pieces, the size of buf; the two numbers must
        // change together.
        while (file.Read(buf.data(), 4096) > 0) {
        }
        file.Close();
    }
    // This counts plain bytes, not the compressed size on disk.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    std::remove(path.c_str());
}
BENCHMARK(BM_LoadDocument)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// Replacing "-" behind a skeleton of the given plain size.
void BM_SaveBehindSkeleton(benchmark::State& state)
{
    const std::string path = BenchPath("bench_skl.xx");
    // The skeleton is written once, untimed. The document stays at 1 MiB, so the difference
    // between the 0 and 16 MiB runs is the cost of the skeleton.
    WriteEntry(path, "skl", "c", DocumentLike(static_cast<size_t>(state.range(0))));
    const std::string doc = DocumentLike(1 << 20);
    for (auto _ : state)
        WriteEntry(path, "-", NULL, doc);
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveBehindSkeleton)->Arg(0)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

} // namespace
