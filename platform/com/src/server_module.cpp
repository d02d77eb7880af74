// CServerModule: class factories, the unload check and self-registration.
#include "com/server_module.h"

#include "single_interface.h"
#include "win/system.h"

namespace {

// The class factory of one class of the module.
class CModuleClassFactory final : public com::CSingleInterface<IClassFactory, &IID_IClassFactory> {
public:
    CModuleClassFactory(CServerModule& module, const ServerClass& serverClass)
        : m_module(module), m_class(serverClass)
    {
    }

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override
    {
        // The outer object is passed on unchecked, so accepting or refusing aggregation is up to
        // the class's own function.
        return m_class.createInstance(m_module, pUnkOuter, riid, ppvObject);
    }
    STDMETHODIMP LockServer(BOOL fLock) override
    {
        // Each TRUE needs a matching FALSE from the client, since CanUnloadNow answers S_OK only
        // at a lock count of zero.
        if (fLock)
            m_module.Lock();
        else
            m_module.Unlock();
        return S_OK;
    }

private:
    // Both members are plain references, so the module and its class table must outlive the
    // factory.
    CServerModule& m_module;
    const ServerClass& m_class;
};

} // namespace

HRESULT CServerModule::GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = NULL;
    for (size_t i = 0; i < m_count; ++i) {
        if (*m_classes[i].clsid != rclsid)
            continue;
        auto* factory = new (std::nothrow) CModuleClassFactory(*this, m_classes[i]);
        if (!factory)
            return E_OUTOFMEMORY;
        // The factory starts with one reference. QueryInterface adds the client's, and Release
        // drops the first, so a refused riid deletes the factory here.
        const HRESULT hr = factory->QueryInterface(riid, ppv);
        factory->Release();
        return hr;
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT CServerModule::CanUnloadNow() const
{
    return m_locks == 0 ? S_OK : S_FALSE;
}

std::string CServerModule::ModulePath() const
{
    char path[4096];
    // The module is looked up by the address of this object, which must therefore lie inside the
    // server's own image. A length that fills the buffer counts as truncated and gives an empty
    // path.
    const DWORD length = GetModuleFileNameA(GetModuleHandleForAddress(this), path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path, length) : std::string();
}

// Stops at the first class that fails; those before it stay registered.
HRESULT CServerModule::RegisterServer() const
{
    const std::string path = ModulePath();
    if (path.empty())
        return SELFREG_E_CLASS;
    for (size_t i = 0; i < m_count; ++i) {
        const HRESULT hr = RegisterServerClass(*m_classes[i].clsid, m_classes[i].registration, path.c_str());
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Goes through every class and reports S_OK whatever the single calls do.
HRESULT CServerModule::UnregisterServer() const
{
    for (size_t i = 0; i < m_count; ++i)
        UnregisterServerClass(*m_classes[i].clsid, m_classes[i].registration);
    return S_OK;
}
