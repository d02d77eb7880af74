// The help page beside the program (help/ next to it, or share/k63/help/
// of the installation prefix), opened with xdg-open.
#include "tbhelp.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace {

constexpr const char* kHelpPage = "K63TermBase.html";

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

} // namespace

CString FindTermBaseHelpPage()
{
    const std::filesystem::path folder = ProgramFolder();
    if (folder.empty())
        return CString();
    for (const std::filesystem::path& candidate :
         {folder / "help" / kHelpPage, folder.parent_path() / "share" / "k63" / "help" / kHelpPage}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error))
            return CString(candidate.string().c_str());
    }
    return CString();
}

BOOL OpenWithDesktopViewer(const CString& path)
{
    std::string page(path);
    char program[] = "xdg-open";
    char* argv[] = {program, page.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0)
        return FALSE;
    // The viewer outlives the request; its exit is collected aside.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return TRUE;
}
