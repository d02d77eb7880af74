// Module handles are load addresses: the program's own, or a shared
// object's, found through the dynamic linker.
#include "win/system.h"

#include "text_utf.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// The kernel's auxiliary vector gives an address in the program itself, so the answer is right
// even when this code is linked into a shared object.
HMODULE ProgramModule()
{
    // The program headers lie inside the program's own image.
    const void* headers = reinterpret_cast<const void*>(getauxval(AT_PHDR));
    Dl_info info{};
    if (!headers || !dladdr(headers, &info))
        return NULL;
    return static_cast<HMODULE>(info.dli_fbase);
}

std::string ProgramPath()
{
    std::string path(PATH_MAX, '\0');
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0)
        return {};
    // readlink writes no terminator and returns the number of bytes, so the string is cut to that
    // count.
    path.resize(static_cast<size_t>(n));
    return path;
}

// Empty when the handle is not the base of a loaded object.
std::string ModulePath(HMODULE hModule)
{
    // NULL stands for the program, as does its own handle. Both take the path from /proc, because
    // the linker may know the program only by the name it was started with.
    if (!hModule || hModule == ProgramModule())
        return ProgramPath();
    Dl_info info{};
    // dladdr accepts an address anywhere inside an object; comparing the base rejects those that
    // are not a module handle.
    if (!dladdr(hModule, &info) || info.dli_fbase != hModule || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    // The linker's name may be relative or a symbolic link. If it cannot be resolved, it is
    // returned as it stands.
    if (realpath(info.dli_fname, resolved))
        return resolved;
    return info.dli_fname;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Carries the search through the void pointer of dl_iterate_phdr. The wanted string belongs to
// ModuleByName and must outlive the walk; found stays NULL without a match.
struct NameSearch {
    const std::string* wanted;
    HMODULE found;
};

// A nonzero result ends the walk, so the first matching object in the linker's order wins.
int MatchLoadedObject(struct dl_phdr_info* info, size_t, void* data)
{
    auto* search = static_cast<NameSearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name)
        return 0;
    const std::string name = BaseName(info->dlpi_name);
    const std::string& wanted = *search->wanted;
    // Case is ignored and ".so" may be left off: "Foo" finds "foo.so" but not "libfoo.so".
    if (strcasecmp(name.c_str(), wanted.c_str()) != 0
        && strcasecmp(name.c_str(), (wanted + ".so").c_str()) != 0)
        return 0;
    Dl_info dl{};
    // The program headers lie inside the object's image.
    if (dladdr(info->dlpi_phdr, &dl))
        search->found = static_cast<HMODULE>(dl.dli_fbase);
    return search->found ? 1 : 0;
}

HMODULE ModuleByName(const std::string& name)
{
    // The program is checked first, because the walk skips objects without a name and the linker
    // commonly lists the program that way. Directories in the name are ignored on both sides.
    if (BaseName(ProgramPath()) == BaseName(name))
        return ProgramModule();
    const std::string wanted = BaseName(name);
    NameSearch search{&wanted, NULL};
    dl_iterate_phdr(MatchLoadedObject, &search);
    return search.found;
}

// Returns the length without the terminator, 0 on failure, or nSize when the path was cut. A full
// copy returns less than nSize, so the two cannot be confused.
template <class Char>
DWORD CopyModulePath(const std::basic_string<Char>& path, Char* buffer, DWORD nSize)
{
    if (path.empty()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // The terminator needs a place too: a path of 10 characters in a buffer of 10 is cut to 9 and
    // returns 10.
    if (path.size() >= nSize) {
        std::memcpy(buffer, path.data(), (nSize - 1) * sizeof(Char));
        buffer[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(buffer, path.data(), path.size() * sizeof(Char));
    buffer[path.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

} // namespace

// Finds only objects already loaded and loads nothing. The last error is set only when the name is
// not found.
HMODULE GetModuleHandleA(LPCSTR lpModuleName)
{
    if (!lpModuleName)
        return ProgramModule();
    HMODULE found = ModuleByName(lpModuleName);
    if (!found)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return found;
}

HMODULE GetModuleHandleW(LPCWSTR lpModuleName)
{
    if (!lpModuleName)
        return ProgramModule();
    return GetModuleHandleA(winbase::Utf16ToUtf8(lpModuleName).c_str());
}

// Takes an address anywhere in a loaded object, code or data, and returns the base of that object.
HMODULE GetModuleHandleForAddress(const void* address)
{
    Dl_info info{};
    if (!address || !dladdr(address, &info)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return NULL;
    }
    return static_cast<HMODULE>(info.dli_fbase);
}

// File names are UTF-8 on this system, whatever the ANSI code page.
DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    return CopyModulePath(ModulePath(hModule), lpFilename, nSize);
}

DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    const std::string path = ModulePath(hModule);
    return CopyModulePath(path.empty() ? std::u16string() : winbase::Utf8ToUtf16(path), lpFilename, nSize);
}
