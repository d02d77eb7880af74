// Reference counting and interface lookup shared by the storage's objects
// (storages, streams, element enumerators): an object answers IUnknown and
// each of the Answered interfaces as itself, and deletes itself with its
// last reference.
#pragma once

#include <atomic>

#include "storage/objidl.h"

namespace storage_detail {

template <class Interface, const IID&... Answered>
class ComObject : public Interface {
public:
    virtual ~ComObject() = default;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        if (riid == IID_IUnknown || ((riid == Answered) || ...)) {
            *ppvObject = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace storage_detail
