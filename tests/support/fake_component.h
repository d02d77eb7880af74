// A test's stand-in for an outside automation component, created by its
// ProgID while the object lives: the class factory and the registration
// are answered here, so a fake only says what its calls do (Invoke).
#pragma once

#include "fake_dispatch.h"

#include "com/com.h"
#include "win/registry.h"

#include <functional>
#include <string>

// A class factory served under a ProgID for the life of this object.
class CComponentRegistration {
public:
    CComponentRegistration(const char* progID, const CLSID& clsid, IClassFactory* pFactory) : m_progID(progID)
    {
        HKEY key = NULL;
        RegCreateKeyA(HKEY_CLASSES_ROOT, ClsidKey().c_str(), &key);
        OLECHAR text[64] = {0};
        StringFromGUID2(clsid, text, 64);
        std::string name;
        for (const OLECHAR* p = text; *p != 0; ++p)
            name.push_back(static_cast<char>(*p));
        RegSetValueExA(key, NULL, 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                       static_cast<DWORD>(name.size() + 1));
        RegCloseKey(key);
        CoRegisterClassObject(clsid, pFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
    }
    ~CComponentRegistration()
    {
        CoRevokeClassObject(m_cookie);
        RegDeleteKeyA(HKEY_CLASSES_ROOT, ClsidKey().c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, m_progID.c_str());
    }
    CComponentRegistration(const CComponentRegistration&) = delete;
    CComponentRegistration& operator=(const CComponentRegistration&) = delete;

private:
    std::string ClsidKey() const { return m_progID + "\\CLSID"; }

    std::string m_progID;
    DWORD m_cookie = 0;
};

class CFakeComponent : public CFakeDispatch, public IClassFactory {
public:
    CFakeComponent(const char* progID, const CLSID& clsid) : m_registration(progID, clsid, this) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        return CFakeDispatch::QueryInterface(riid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // Every instance is this object.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** ppv) override
    {
        return CFakeDispatch::QueryInterface(riid, ppv);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    CComponentRegistration m_registration;
};

// A component whose calls are counted and answered by a handler the test
// sets (no handler: every member is unknown).
class CScriptedComponent : public CFakeComponent {
public:
    using Handler = std::function<HRESULT(DISPID, DISPPARAMS*, VARIANT*)>;
    using CFakeComponent::CFakeComponent;

    Handler m_handler;
    int m_nCalls = 0;

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                        UINT*) override
    {
        m_nCalls++;
        if (result != NULL)
            VariantInit(result);
        return m_handler ? m_handler(id, params, result) : DISP_E_MEMBERNOTFOUND;
    }
};

// A stand-in for a component that the suite calls through its own function
// table (Interface, identified by iid) rather than by dispatch identifiers:
// the test's class implements the table's entries it needs; unknown names
// and dispatch calls are refused.
template <class Interface, const IID& iid>
class CFakeTableComponent : public Interface, public IClassFactory {
public:
    CFakeTableComponent(const char* progID, const CLSID& clsid) : m_registration(progID, clsid, this) {}
    virtual ~CFakeTableComponent() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid) {
            *ppv = static_cast<Interface*>(this);
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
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
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    CComponentRegistration m_registration;
};
