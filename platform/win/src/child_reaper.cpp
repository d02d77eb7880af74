// One thread per program that is left to run, waiting for its end.
#include "win/child_reaper.h"

#include <dlfcn.h>
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace {

// The waiting threads run this library's code: it is never unloaded once
// one is started, whoever loaded it.
void KeepThisLibraryLoaded()
{
    static const bool kept = [] {
        Dl_info info{};
        return dladdr(reinterpret_cast<const void*>(&KeepThisLibraryLoaded), &info) != 0 && info.dli_fname &&
               dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
    }();
    (void)kept;
}

} // namespace

void ReapChildWhenItEnds(pid_t pid)
{
    KeepThisLibraryLoaded();
    try {
        std::thread([pid] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the program stays a zombie until this process ends.
    }
}
