// CEventSource: the one outgoing dispatch interface of an automation object
// implemented here. The object answers IConnectionPointContainer with
// Container() and raises an event with Fire; every connected sink's Invoke
// runs before Fire returns, on the caller's thread.
//
// The container and the connection point live inside the object and count
// their references on it, so a client holding either keeps the object.
#pragma once

#include <map>

#include "com/ocidl.h"

class CEventSource {
public:
    // owner answers AddRef and Release for both interfaces.
    CEventSource(IUnknown& owner, const IID& eventInterface);
    ~CEventSource();
    CEventSource(const CEventSource&) = delete;
    CEventSource& operator=(const CEventSource&) = delete;

    IConnectionPointContainer* Container() { return &m_container; }

    // Calls dispid on every sink with the arguments in the order the event
    // declares them (they go to DISPPARAMS last first).
    void Fire(DISPID dispid, VARIANT* args, UINT count);
    bool HasSinks() const { return !m_sinks.empty(); }

private:
    class ContainerImpl;
    class PointImpl;
    friend class ContainerImpl;
    friend class PointImpl;

    class ContainerImpl final : public IConnectionPointContainer {
    public:
        explicit ContainerImpl(CEventSource& source) : m_source(source) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_source.m_owner.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_source.m_owner.Release(); }
        STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
        STDMETHODIMP FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    private:
        CEventSource& m_source;
    };

    class PointImpl final : public IConnectionPoint {
    public:
        explicit PointImpl(CEventSource& source) : m_source(source) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
        STDMETHODIMP_(ULONG) AddRef() override { return m_source.m_owner.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return m_source.m_owner.Release(); }
        STDMETHODIMP GetConnectionInterface(IID* pIID) override;
        STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
        STDMETHODIMP Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
        STDMETHODIMP Unadvise(DWORD dwCookie) override;
        STDMETHODIMP EnumConnections(IEnumConnections** ppEnum) override;

    private:
        CEventSource& m_source;
    };

    IUnknown& m_owner;
    IID m_eventInterface;
    ContainerImpl m_container;
    PointImpl m_point;
    std::map<DWORD, IDispatch*> m_sinks; // each holds one reference
    DWORD m_nextCookie = 1;
};
