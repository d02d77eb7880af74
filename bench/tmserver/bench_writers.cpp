// Writers of one memory in six processes at once, each storing units of its
// own through Update as the editor does: whether every unit was stored, and
// the longest single store, which holds the store's wait for the lock while
// the others take their turns.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/bench_folder.h"
#include "../support/bench_smoke.h"
#include "tm_bench_memory.h"

namespace {

using namespace tmbench;

constexpr int kWriters = 6;
const size_t kUnitsPerWriter = k63bench::Sized(500, 5);

// What one writer reports to the benchmark through a pipe.
struct WriterReport {
    int64_t refused = 0;
    int64_t longestStoreUs = 0;
};

// Runs in a process of its own; waits for the go on goFd.
[[noreturn]] void Write(const std::string& path, int nWriter, int reportFd, int goFd)
{
    WriterReport report;
    {
        OpenMemory memory(path);
        char go = 0;
        if (!memory.IsOpen() || read(goFd, &go, 1) != 1)
            _exit(1);
        for (size_t i = 0; i < kUnitsPerWriter; ++i) {
            const TMPair pair{"writer " + std::to_string(nWriter) + " stores unit " + std::to_string(i),
                              "Schreiber " + std::to_string(nWriter) + " speichert Einheit " + std::to_string(i)};
            const auto start = std::chrono::steady_clock::now();
            if (memory.Store(pair) != 1)
                ++report.refused;
            const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
            report.longestStoreUs = std::max<int64_t>(report.longestStoreUs, took.count());
        }
    }
    _exit(write(reportFd, &report, sizeof report) == sizeof report ? 0 : 1);
}

void BM_SixWritersStoreAtOnce(benchmark::State& state)
{
    WriterReport all;
    for (auto _ : state) {
        const std::string path = k63bench::RunFile("writers.mdb");
        if (!CreateMemory(path)) {
            state.SkipWithError("cannot create the memory");
            return;
        }
        int reports[2], go[2];
        if (pipe(reports) != 0 || pipe(go) != 0) {
            state.SkipWithError("no pipes");
            return;
        }
        std::vector<pid_t> writers;
        for (int n = 1; n <= kWriters; ++n) {
            const pid_t pid = fork();
            if (pid == 0)
                Write(path, n, reports[1], go[0]);
            writers.push_back(pid);
        }
        const std::string goes(kWriters, 'g');
        if (write(go[1], goes.data(), goes.size()) != static_cast<ssize_t>(goes.size()))
            state.SkipWithError("the writers were not started");
        for (pid_t writer : writers) {
            int status = 0;
            waitpid(writer, &status, 0);
            WriterReport report;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || read(reports[0], &report, sizeof report) != sizeof report)
                state.SkipWithError("a writer failed");
            all.refused += report.refused;
            all.longestStoreUs = std::max(all.longestStoreUs, report.longestStoreUs);
        }
        for (int fd : {reports[0], reports[1], go[0], go[1]})
            close(fd);
        std::filesystem::remove(path);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kWriters * static_cast<int64_t>(kUnitsPerWriter));
    state.counters["refused"] = static_cast<double>(all.refused);
    state.counters["longest_store_ms"] = static_cast<double>(all.longestStoreUs) / 1000.0;
}
BENCHMARK(BM_SixWritersStoreAtOnce)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
