// The termbase program runs on its own; the server does not wait for it.
#include "tbserverlaunch.h"

#include "afxui/modalfocus.h"
#include "win/child_reaper.h"

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <vector>
#include <unistd.h>

extern char** environ;

namespace {

std::string ProgramPath()
{
    if (const char* program = std::getenv("K63_TERMBASE_PROGRAM"); program != nullptr && *program != '\0')
        return program;
#ifdef K63TERMBASE_PROGRAM
    if (::access(K63TERMBASE_PROGRAM, X_OK) == 0)
        return K63TERMBASE_PROGRAM;
#endif
    return "K63TermBase";
}

} // namespace

BOOL StartTermBaseProgram(const CString& path, long conceptID)
{
    const std::string program = ProgramPath();
    std::string file(static_cast<LPCSTR>(path));
    std::string number = std::to_string(conceptID);
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), file.data()};
    if (conceptID > 0)
        argv.push_back(number.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), NULL, NULL, argv.data(), environ) != 0)
        return FALSE;
    // The editor has the keys back when the program's window has gone.
    AfxReturnActivationWhenProcessEnds(pid);
    // The program may outlive this module: the platform reaps it.
    ReapChildWhenItEnds(pid);
    return TRUE;
}
