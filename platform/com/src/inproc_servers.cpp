// In-process servers: shared objects loaded on the first request for one of
// their classes and kept until they agree to be unloaded.
#include <dlfcn.h>

#include <map>
#include <mutex>

#include "runtime.h"
#include "win/errors.h"

namespace {

struct LoadedServer {
    void* handle;
    LPFNGETCLASSOBJECT getClassObject;
    LPFNCANUNLOADNOW canUnloadNow;
};

// Recursive: a server's DllGetClassObject may itself create objects of
// other servers on the same thread.
std::recursive_mutex g_mutex;
std::map<std::string, LoadedServer> g_servers;

HRESULT Load(const std::string& path, LoadedServer*& server)
{
    auto found = g_servers.find(path);
    if (found != g_servers.end()) {
        server = &found->second;
        return S_OK;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    auto getClassObject = reinterpret_cast<LPFNGETCLASSOBJECT>(dlsym(handle, "DllGetClassObject"));
    if (!getClassObject) {
        dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    auto canUnloadNow = reinterpret_cast<LPFNCANUNLOADNOW>(dlsym(handle, "DllCanUnloadNow"));
    server = &g_servers.emplace(path, LoadedServer{handle, getClassObject, canUnloadNow}).first->second;
    return S_OK;
}

} // namespace

namespace com {

HRESULT GetServerClassObject(const std::string& path, REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    LoadedServer* server = nullptr;
    const HRESULT hr = Load(path, server);
    if (FAILED(hr))
        return hr;
    return server->getClassObject(rclsid, riid, ppv);
}

} // namespace com

void CoFreeUnusedLibraries()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (auto it = g_servers.begin(); it != g_servers.end();) {
        // A server without DllCanUnloadNow stays for the life of the process.
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            dlclose(it->second.handle);
            it = g_servers.erase(it);
        } else {
            ++it;
        }
    }
}
