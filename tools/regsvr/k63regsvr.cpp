// k63regsvr [/u] [/s] <library>
//
// Loads an in-process server and calls its DllRegisterServer, or with /u its
// DllUnregisterServer, with OLE initialised. /s prints nothing. Exit codes:
// 0 done, 1 bad command line, 2 OLE could not start, 3 the library does not
// load, 4 it lacks the entry point, 5 the entry point failed.
#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <strings.h>

#include "com/objbase.h"

namespace {

enum ExitCode { kDone = 0, kUsage = 1, kOleFailed = 2, kLoadFailed = 3, kNoEntry = 4, kCallFailed = 5 };

struct Options {
    bool unregister = false;
    bool silent = false;
    std::string library;
};

bool IsSwitch(const char* arg, const char* name)
{
    return (arg[0] == '/' || arg[0] == '-') && strcasecmp(arg + 1, name) == 0;
}

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        if (IsSwitch(argv[i], "u"))
            options.unregister = true;
        else if (IsSwitch(argv[i], "s"))
            options.silent = true;
        else if (options.library.empty() && argv[i][0] != '-')
            options.library = argv[i];
        else
            return false;
    }
    return !options.library.empty();
}

// The registered path must be absolute, whatever the current folder was.
std::string AbsolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

int Run(const Options& options)
{
    const char* entryName = options.unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const std::string path = AbsolutePath(options.library);
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (!options.silent)
            std::fprintf(stderr, "LoadLibrary(\"%s\") failed: %s\n", path.c_str(), dlerror());
        return kLoadFailed;
    }
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(dlsym(library, entryName));
    if (!entry) {
        if (!options.silent)
            std::fprintf(stderr, "%s was loaded, but the %s entry point was not found.\n", path.c_str(), entryName);
        dlclose(library);
        return kNoEntry;
    }
    const HRESULT hr = entry();
    dlclose(library);
    if (FAILED(hr)) {
        if (!options.silent)
            std::fprintf(stderr, "%s in %s failed.\nReturn code was: 0x%08x\n", entryName, path.c_str(),
                         static_cast<unsigned>(hr));
        return kCallFailed;
    }
    if (!options.silent)
        std::printf("%s in %s succeeded.\n", entryName, path.c_str());
    return kDone;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::fprintf(stderr, "Usage: k63regsvr [/u] [/s] <library>\n");
        return kUsage;
    }
    if (FAILED(OleInitialize(NULL))) {
        if (!options.silent)
            std::fprintf(stderr, "OLE could not be initialised.\n");
        return kOleFailed;
    }
    const int result = Run(options);
    OleUninitialize();
    return result;
}
