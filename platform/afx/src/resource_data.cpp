// The modules' resources other than strings, and the FindResource family.
#include "afx/resdata.h"

#include "win/errors.h"
#include "win/system.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <list>
#include <mutex>
#include <string>

// One registered resource; an HRSRC points at it.
struct HRSRC__ {
    HINSTANCE hModule;
    std::string type; // "#<number>" or the upper-case text
    std::string name;
    // Not copied: the data must stay in place while the entry exists, as LoadResource hands out
    // this very pointer.
    const void* pData;
    DWORD cbData;
};

namespace {

struct ResourceStore {
    std::mutex lock;
    std::list<HRSRC__> entries; // a list: HRSRC pointers stay valid
};

// Creates the store on first use and does not free it, so it can be used from static constructors
// and destructors alike.
ResourceStore& Store()
{
    static ResourceStore* store = new ResourceStore;
    return *store;
}

// One key for a number, its "#123" spelling and a text in any case.
std::string Key(LPCSTR lpName)
{
    // Must come first, since a small number passed as a pointer can't be read as text.
    if (IS_INTRESOURCE(lpName))
        return "#" + std::to_string(LOWORD(reinterpret_cast<ULONG_PTR>(lpName)));
    std::string key = lpName;
    if (key.size() > 1 && key[0] == '#') {
        char* end = NULL;
        const unsigned long number = std::strtoul(key.c_str() + 1, &end, 10);
        // "#0123" becomes "#123", and "#65537" becomes "#1" as only 16 bits are kept. "#12a" is
        // not all digits and stays a text key.
        if (*end == '\0')
            return "#" + std::to_string(number & 0xFFFF);
    }
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return (char)std::toupper(c); });
    return key;
}

HINSTANCE ModuleOrProgram(HMODULE hModule)
{
    return hModule != NULL ? hModule : GetModuleHandleA(NULL);
}

// Caller holds the lock.
HRSRC__* Find(ResourceStore& store, HINSTANCE hModule, const std::string& type, const std::string& name)
{
    // Compares exactly, so type and name must already have gone through Key.
    for (HRSRC__& entry : store.entries) {
        if (entry.hModule == hModule && entry.type == type && entry.name == name)
            return &entry;
    }
    return NULL;
}

} // namespace

void AfxRegisterResource(HINSTANCE hModule, LPCSTR lpType, LPCSTR lpName, const void* pData, DWORD cbData)
{
    ResourceStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    const std::string type = Key(lpType);
    const std::string name = Key(lpName);
    // Registering the same key again changes the entry in place, so an HRSRC found earlier stays
    // valid and shows the new data.
    if (HRSRC__* existing = Find(store, hModule, type, name)) {
        existing->pData = pData;
        existing->cbData = cbData;
        return;
    }
    store.entries.push_back(HRSRC__{hModule, type, name, pData, cbData});
}

// Ends the life of each HRSRC of this module; none may be used afterwards.
void AfxUnregisterResources(HINSTANCE hModule)
{
    ResourceStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    store.entries.remove_if([&](const HRSRC__& entry) { return entry.hModule == hModule; });
}

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    if (lpName == NULL || lpType == NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return NULL;
    }
    const HINSTANCE hInstance = ModuleOrProgram(hModule);
    ResourceStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    const std::string type = Key(lpType);
    if (HRSRC__* entry = Find(store, hInstance, type, Key(lpName)))
        return entry;
    // Only picks the error code: an unknown name if the module has other resources of this type,
    // else an unknown type.
    const bool typeKnown = std::any_of(store.entries.begin(), store.entries.end(), [&](const HRSRC__& entry) {
        return entry.hModule == hInstance && entry.type == type;
    });
    SetLastError(typeKnown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return NULL;
}

HGLOBAL LoadResource(HMODULE /*hModule*/, HRSRC hResInfo)
{
    if (hResInfo == NULL) {
        SetLastError(ERROR_INVALID_HANDLE);
        return NULL;
    }
    // The handle is the data pointer itself, which is why LockResource can return it unchanged.
    // The cast drops const only to fit the type; callers should treat the data as read-only.
    return const_cast<void*>(hResInfo->pData);
}

LPVOID LockResource(HGLOBAL hResData)
{
    return hResData;
}

DWORD SizeofResource(HMODULE /*hModule*/, HRSRC hResInfo)
{
    return hResInfo != NULL ? hResInfo->cbData : 0;
}

BOOL FreeResource(HGLOBAL /*hResData*/)
{
    // There is nothing to release, and for this function FALSE means success.
    return FALSE;
}

// Unlike FindResourceA, this compares the module handle as given, without replacing NULL by the
// program, and leaves the last error alone.
BOOL AfxModuleHasResource(HINSTANCE hModule, LPCSTR lpszName, LPCSTR lpszType)
{
    ResourceStore& store = Store();
    std::lock_guard<std::mutex> guard(store.lock);
    return Find(store, hModule, Key(lpszType), Key(lpszName)) != NULL;
}
