// CSingleInterface: IUnknown for a heap object of this layer that offers
// one interface besides IUnknown, counted from one and deleted at zero.
#pragma once

#include <atomic>

#include "com/unknwn.h"

namespace com {

template <class Interface, const IID* InterfaceId>
class CSingleInterface : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == *InterfaceId) {
            *ppvObject = static_cast<Interface*>(this);
            this->AddRef();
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
            delete this;
        return refs;
    }

protected:
    virtual ~CSingleInterface() = default;

private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace com
