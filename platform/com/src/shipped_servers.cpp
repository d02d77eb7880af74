// Servers installed beside a program, registered on its first start so
// that a user needs no registration step of their own.
#include <dlfcn.h>

#include "com/objbase.h"
#include "com/registration.h"
#include "wide_text.h"
#include "win/errors.h"

HRESULT RegisterShippedServer(const char* progId, const char* libraryPath)
{
    CLSID clsid{};
    if (SUCCEEDED(CLSIDFromProgID(com::WideFromAnsi(progId).c_str(), &clsid)))
        return S_FALSE;
    void* library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    auto entry = reinterpret_cast<LPFNREGISTERSERVER>(dlsym(library, "DllRegisterServer"));
    const HRESULT hr = entry != nullptr ? entry() : CO_E_ERRORINDLL;
    dlclose(library);
    return hr;
}
