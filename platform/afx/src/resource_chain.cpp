// The module handles of the process and the resource chain: the program's
// resource handle first, then the extension libraries in joining order.
#include "afx/resources.h"

#include "afx/resdata.h"

#include "module_state.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace {

// Holds the process's instance and resource handles and a locked list of extension libraries, and
// finds the module that has a given string or resource. CDynLinkLibrary objects enter the list in
// their constructors and leave it in their destructor. The finders take a copy of the handles from
// SearchOrder and probe the modules after the lock is released. Constructors and destructor take
// the lock themselves, so neither may run while it is held.
std::atomic<HINSTANCE> g_instanceHandle{NULL};
std::atomic<HINSTANCE> g_resourceHandle{NULL};

struct Chain {
    std::mutex lock;
    std::vector<CDynLinkLibrary*> libraries; // in joining order
};

Chain& TheChain()
{
    // Allocated once and not freed, so a library destroyed during process exit can still take
    // itself off the list.
    static Chain* chain = new Chain;
    return *chain;
}

void Join(CDynLinkLibrary* library)
{
    Chain& chain = TheChain();
    std::lock_guard<std::mutex> guard(chain.lock);
    chain.libraries.push_back(library);
}

void Leave(CDynLinkLibrary* library)
{
    Chain& chain = TheChain();
    std::lock_guard<std::mutex> guard(chain.lock);
    auto& libraries = chain.libraries;
    // Does nothing when the library is not in the list.
    libraries.erase(std::remove(libraries.begin(), libraries.end(), library), libraries.end());
}

// The resource handles to search, in order: the resource handle, the
// ordinary libraries, then the system ones.
std::vector<HINSTANCE> SearchOrder()
{
    std::vector<HINSTANCE> order{AfxGetResourceHandle()};
    Chain& chain = TheChain();
    std::lock_guard<std::mutex> guard(chain.lock);
    // Pass 0 takes ordinary libraries and pass 1 the system ones. A handle already listed is
    // skipped, so with resource handle A and libraries B (system), C and A the order is A, C, B.
    for (int pass = 0; pass < 2; pass++) {
        for (CDynLinkLibrary* library : chain.libraries) {
            if ((library->m_bSystem != FALSE) == (pass == 1) &&
                std::find(order.begin(), order.end(), library->m_hResource) == order.end())
                order.push_back(library->m_hResource);
        }
    }
    return order;
}

// Removes and frees the libraries the predicate picks.
template <class Pick>
void DeleteLibraries(Pick pick)
{
    // Collected under the lock but deleted after it, because each destructor calls Leave, which
    // locks the same non-recursive mutex and would otherwise deadlock.
    std::vector<CDynLinkLibrary*> doomed;
    {
        Chain& chain = TheChain();
        std::lock_guard<std::mutex> guard(chain.lock);
        for (CDynLinkLibrary* library : chain.libraries) {
            if (pick(library))
                doomed.push_back(library);
        }
    }
    // Libraries picked here must have been created with new.
    for (CDynLinkLibrary* library : doomed)
        delete library;
}

} // namespace

void AfxSetInstanceHandle(HINSTANCE hInstance)
{
    g_instanceHandle = hInstance;
}

HINSTANCE AfxGetInstanceHandle()
{
    // Read once, so the value tested is the value returned even if another thread sets the handle
    // meanwhile.
    HINSTANCE hInstance = g_instanceHandle;
    return hInstance != NULL ? hInstance : GetModuleHandleA(NULL);
}

HINSTANCE AfxGetResourceHandle()
{
    HINSTANCE hResource = g_resourceHandle;
    // Until a resource handle is set, or after it is set to NULL, the instance handle serves.
    return hResource != NULL ? hResource : AfxGetInstanceHandle();
}

void AfxSetResourceHandle(HINSTANCE hInstResource)
{
    g_resourceHandle = hInstResource;
}

// The first module in search order wins. Returns NULL when none has the string, which
// AfxLoadString relies on to report failure.
HINSTANCE AfxFindStringResourceHandle(UINT nID)
{
    for (HINSTANCE hModule : SearchOrder()) {
        if (AfxModuleHasString(hModule, nID))
            return hModule;
    }
    return NULL;
}

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType)
{
    if (lpszType == RT_STRING && IS_INTRESOURCE(lpszName)) {
        // A string table is named by its block number, not by a string's id; each block holds
        // sixteen ids, so string 100 lies in block 7.
        const UINT nBlock = LOWORD(reinterpret_cast<ULONG_PTR>(lpszName));
        for (HINSTANCE hModule : SearchOrder()) {
            if (AfxModuleHasStringBlock(hModule, nBlock))
                return hModule;
        }
    } else if (lpszType != RT_STRING && lpszName != NULL && lpszType != NULL) {
        for (HINSTANCE hModule : SearchOrder()) {
            if (AfxModuleHasResource(hModule, lpszName, lpszType))
                return hModule;
        }
    }
    // Also the answer when no module matched, so a handle returned here does not prove that the
    // resource exists.
    return AfxGetResourceHandle();
}

int AfxLoadString(UINT nIDS, LPSTR lpszBuf, UINT nMaxBuf)
{
    if (lpszBuf == NULL || nMaxBuf == 0)
        return 0;
    HINSTANCE hModule = AfxFindStringResourceHandle(nIDS);
    if (hModule == NULL) {
        // A missing string leaves an empty text in the buffer, not its old content.
        lpszBuf[0] = '\0';
        return 0;
    }
    return LoadStringA(hModule, nIDS, lpszBuf, (int)nMaxBuf);
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    // A repeated call keeps the handles of the first one.
    if (state.bInitialized)
        return TRUE;
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll)
{
    if (!state.bInitialized)
        return;
    const HMODULE hModule = state.hModule;
    // With bAll set, each library in the chain goes, whichever module it belongs to.
    DeleteLibraries([&](CDynLinkLibrary* library) { return bAll || library->m_hModule == hModule; });
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem)
{
    // Joins last, once the handles are set, because other threads can find the object from here
    // on.
    Join(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE)
{
    Join(this);
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    Leave(this);
}

BOOL AfxAddModuleToResourceChain(HINSTANCE hModule)
{
    if (hModule == NULL)
        return FALSE;
    {
        // This block ends the guard before the constructor below locks the chain again. A module
        // already present counts as success and gets no second entry.
        Chain& chain = TheChain();
        std::lock_guard<std::mutex> guard(chain.lock);
        for (CDynLinkLibrary* library : chain.libraries) {
            if (library->m_hModule == hModule)
                return TRUE;
        }
    }
    // The chain holds the only pointer; AfxRemoveModuleFromResourceChain or AfxTermExtensionModule
    // frees the object.
    new CDynLinkLibrary(hModule, hModule);
    return TRUE;
}

void AfxRemoveModuleFromResourceChain(HINSTANCE hModule)
{
    DeleteLibraries([&](CDynLinkLibrary* library) { return library->m_hModule == hModule; });
}
