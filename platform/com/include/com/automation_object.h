// CAutomationObject: IUnknown and IDispatch for an object implemented here,
// with its members listed in a dispatch table (com/dispatch_table.h).
// Interface is the dual interface (or IDispatch itself for a dispatch-only
// interface) and InterfaceId its identifier.
//
// The object starts with one reference, which its creator releases (or hands
// on). While it lives it holds a lock on the server module it was created
// through. Its one type description is made from the table
// (com/dispatch_type_info.h).
#pragma once

#include <atomic>

#include "com/dispatch_type_info.h"
#include "com/server_module.h"

template <class Derived, class Interface, const IID* InterfaceId>
class CAutomationObject : public Interface {
public:
    CAutomationObject() = default;
    CAutomationObject(const CAutomationObject&) = delete;
    CAutomationObject& operator=(const CAutomationObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == *InterfaceId || AnswersTo(riid)) {
            *ppvObject = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        if (IUnknown* other = OtherInterface(riid)) {
            other->AddRef();
            *ppvObject = other;
            return S_OK;
        }
        *ppvObject = NULL;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG refs = --m_refs;
        if (refs == 0)
            delete static_cast<Derived*>(this);
        return refs;
    }

    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo)
            return E_POINTER;
        *pctinfo = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_POINTER;
        *ppTInfo = NULL;
        if (iTInfo != 0)
            return DISP_E_BADINDEX;
        return com::CreateDispatchTypeInfo(Derived::GetDispatchTable(), *InterfaceId, this, ppTInfo);
    }
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override
    {
        return Derived::GetDispatchTable().GetIDsOfNames(riid, rgszNames, cNames, rgDispId);
    }
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override
    {
        // Keeps the object alive should a member release the caller's last reference.
        AddRef();
        const HRESULT hr = Derived::GetDispatchTable().Invoke(static_cast<Derived*>(this), dispIdMember, riid,
                                                             wFlags, pDispParams, pVarResult, pExcepInfo,
                                                             puArgErr);
        Release();
        return hr;
    }

    // Holds the module for the object's lifetime.
    void AttachModule(CServerModule& module)
    {
        if (!m_module) {
            m_module = &module;
            m_module->Lock();
        }
    }

protected:
    virtual ~CAutomationObject()
    {
        if (m_module)
            m_module->Unlock();
    }

    // Further interface identifiers answered with the same interface (an
    // earlier version of it, for instance).
    virtual bool AnswersTo(REFIID) const { return false; }
    // An interface of the object's own other than its dispatch interface
    // (the connection-point container of an event source), not yet counted.
    virtual IUnknown* OtherInterface(REFIID) { return NULL; }

private:
    std::atomic<ULONG> m_refs{1};
    CServerModule* m_module = nullptr;
};
