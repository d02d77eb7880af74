// Runs a piece of a test in a child process whose address space may grow by
// only so much: a loader that asks for gigabytes fails there with a memory
// error instead of quietly taking them. Under AddressSanitizer, whose
// shadow memory takes address space of its own, the piece runs uncapped.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace k63test {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCapped = false;
#else
constexpr bool kAddressSpaceCapped = true;
#endif

// The child's exit code: piece's result, or 128 + the signal that ended it.
inline int RunWithAddressSpaceCap(unsigned long long nExtraBytes, const std::function<int()>& piece)
{
    if (!kAddressSpaceCapped)
        return piece();
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        unsigned long long nPages = 0;
        if (FILE* statm = fopen("/proc/self/statm", "r")) {
            if (fscanf(statm, "%llu", &nPages) != 1)
                nPages = 0;
            fclose(statm);
        }
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = nPages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + nExtraBytes;
        setrlimit(RLIMIT_AS, &limit);
        _exit(piece());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace k63test
