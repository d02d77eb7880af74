// The module of an in-process server: its creatable classes, the lock count
// that DllCanUnloadNow reports, the class factories DllGetClassObject hands
// out, and self-registration. A server defines one module object and
// forwards its four exports to it:
//
//     static const ServerClass kClasses[] = {
//         {&CLSID_Calc, &CreateServerObject<CCalc>,
//          {"Calc.Calc.1", "Calc.Calc", "Calc Class", "Apartment", NULL, false}},
//     };
//     static CServerModule g_module(kClasses);
//     STDAPI DllGetClassObject(REFCLSID c, REFIID i, LPVOID* p) { return g_module.GetClassObject(c, i, p); }
//     STDAPI DllCanUnloadNow() { return g_module.CanUnloadNow(); }
//     STDAPI DllRegisterServer() { return g_module.RegisterServer(); }
//     STDAPI DllUnregisterServer() { return g_module.UnregisterServer(); }
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <string>

#include "afx/exceptions.h"
#include "com/objbase.h"
#include "com/registration.h"

class CServerModule;

struct ServerClass {
    const CLSID* clsid;
    HRESULT (*createInstance)(CServerModule& module, IUnknown* pUnkOuter, REFIID riid, void** ppv);
    ClassRegistration registration;
};

class CServerModule {
public:
    CServerModule(const ServerClass* classes, size_t count) : m_classes(classes), m_count(count) {}
    template <size_t N>
    explicit CServerModule(const ServerClass (&classes)[N]) : CServerModule(classes, N)
    {
    }
    CServerModule(const CServerModule&) = delete;
    CServerModule& operator=(const CServerModule&) = delete;

    // A new class factory; CLASS_E_CLASSNOTAVAILABLE for a class not served here.
    HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv);
    // S_OK when no object and no LockServer lock remain, else S_FALSE.
    HRESULT CanUnloadNow() const;
    // Registers every class with the path of the shared object that holds
    // this module object.
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;
    std::string ModulePath() const;

    // Held by every living object and by LockServer(TRUE).
    LONG Lock() { return ++m_locks; }
    LONG Unlock() { return --m_locks; }
    LONG GetLockCount() const { return m_locks; }

private:
    const ServerClass* m_classes;
    size_t m_count;
    std::atomic<LONG> m_locks{0};
};

// The createInstance of a class T with a default constructor and
// AttachModule (CAutomationObject provides it). No aggregation.
template <class T>
HRESULT CreateServerObject(CServerModule& module, IUnknown* pUnkOuter, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = NULL;
    if (pUnkOuter)
        return CLASS_E_NOAGGREGATION;
    T* object = NULL;
    try {
        object = new T();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (CException* e) {
        e->Delete();
        return E_FAIL;
    }
    object->AttachModule(module);
    const HRESULT hr = object->QueryInterface(riid, ppv);
    object->Release();
    return hr;
}
