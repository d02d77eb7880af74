/*
 * Locates the running program and passes each listed library that is readable beside it to
 * RegisterShippedServer with its program ID.
 */
#include "shippedservers.h"

#include <unistd.h>

#include "afx/cstring.h"
#include "com/registration.h"
#include "win/system.h"

namespace {

struct ShippedServer {
    const char* progId;
    const char* library;
};

const ShippedServer kServers[] = {
    {"K63TMObj.K63TMObj.1", "libK63TM.so"},
    {"K63TBaseObj.K63TBase.1", "libK63TBase.so"},
    {"TTD.TTDObj", "libK63Workflow.so"},
};

} // namespace

void RegisterShippedServers()
{
    char program[MAX_PATH] = {0};
    if (GetModuleFileName(NULL, program, MAX_PATH) == 0)
        return;
    CString folder(program);
    // Left keeps the slash, so "/opt/ed/bin/prog" gives "/opt/ed/bin/../lib/k63/".
    folder = folder.Left(folder.ReverseFind('/') + 1) + "../lib/k63/";
    for (const ShippedServer& server : kServers) {
        const CString path = folder + server.library;
        if (access(path, R_OK) == 0)
            RegisterShippedServer(server.progId, path);
    }
}
