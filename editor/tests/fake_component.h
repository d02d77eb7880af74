// An automation component for the tests, served under a ProgID while it
// lives: every call is recorded and answered by a handler (or refused).
#pragma once

#include <functional>
#include <string>

#include "com/com.h"
#include "textcore/ustring.h"
#include "win/registry.h"

// Points progID at clsid in the registry.
inline void RegisterProgID(const char* progID, const CLSID& clsid)
{
    HKEY key = NULL;
    RegCreateKeyA(HKEY_CLASSES_ROOT, (std::string(progID) + "\\CLSID").c_str(), &key);
    // StringFromGUID2 writes 38 characters and a terminating null, so 64 is ample room.
    OLECHAR text[64] = {0};
    StringFromGUID2(clsid, text, 64);
    const std::string name = std::string(CString(CUString(text)));
    // The byte count of a REG_SZ value includes its terminating null: the 38 characters of a CLSID
    // are stored as 39 bytes.
    RegSetValueExA(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>(name.size() + 1));
    RegCloseKey(key);
}

// One object plays both the class factory and the component it creates: CreateInstance just
// queries this same object. Every client therefore shares m_handler and m_nCalls, and the test
// that owns the object must keep it alive until they are done.
class FakeComponent : public IDispatch, public IClassFactory {
public:
    using Handler = std::function<HRESULT(DISPID, DISPPARAMS*, VARIANT*)>;

    FakeComponent(const char* progID, const CLSID& clsid) : m_clsid(clsid)
    {
        RegisterProgID(progID, clsid);
        CoRegisterClassObject(m_clsid, static_cast<IClassFactory*>(this), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                              &m_cookie);
    }
    ~FakeComponent() { CoRevokeClassObject(m_cookie); }

    // While this is empty, Invoke refuses each call with DISP_E_MEMBERNOTFOUND, though it still
    // counts it.
    Handler m_handler;
    int m_nCalls = 0;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        // Both bases derive from IUnknown, so the cast has to name one of them. Answering IUnknown
        // through IDispatch each time keeps the object's identity the same for every query.
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    // The counts are constants because the test owns the object: no Release from a client can
    // destroy it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override { return QueryInterface(riid, ppv); }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override
    {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        m_nCalls++;
        // Cleared before the handler runs, so a handler that sets no result leaves an empty
        // variant rather than stale contents.
        if (result != NULL)
            VariantInit(result);
        return m_handler ? m_handler(id, params, result) : DISP_E_MEMBERNOTFOUND;
    }

private:
    CLSID m_clsid;
    DWORD m_cookie = 0;
};
