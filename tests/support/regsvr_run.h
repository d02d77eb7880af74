// The registration tool run on an in-process server, as a user runs it:
// its exit status (0 done; see tools/regsvr for the others). switches are
// "" to register and "/u" to unregister; the tool prints nothing.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

inline int RunRegsvr(const char* regsvr, const char* library, const char* switches = "")
{
    const std::string command =
        std::string("\"") + regsvr + "\" /s " + switches + " \"" + library + "\" 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
