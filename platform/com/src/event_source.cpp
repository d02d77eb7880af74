/*
 * Lets an object send events to sinks that connect through COM connection points. A client asks
 * the container for the point of the one event interface, and Advise on that point stores the sink
 * in a map under a cookie. Fire then calls Invoke on the sinks in that map, until Unadvise or the
 * destructor drops them. The container and the point are members of the source and reach the
 * shared map, owner and interface identifier through it, so pointers to them are pointers into the
 * source.
 */
#include "com/event_source.h"

#include <vector>

CEventSource::CEventSource(IUnknown& owner, const IID& eventInterface)
    : m_owner(owner), m_eventInterface(eventInterface), m_container(*this), m_point(*this)
{
}

// Gives back the references that Advise obtained for sinks that are still connected.
CEventSource::~CEventSource()
{
    for (auto& [cookie, sink] : m_sinks)
        sink->Release();
}

// Takes the arguments in their natural order. Nothing here clears them, so they stay the caller's
// and must remain valid until the last sink returns.
void CEventSource::Fire(DISPID dispid, VARIANT* args, UINT count)
{
    std::vector<VARIANT> reversed(args, args + count);
    // DISPPARAMS wants the last argument first: a, b, c is sent as c, b, a.
    std::vector<VARIANT> wire(reversed.rbegin(), reversed.rend());
    DISPPARAMS params = {wire.data(), NULL, count, 0};
    // A handler may disconnect sinks (or itself): call a snapshot, each
    // sink kept alive for its call.
    std::vector<IDispatch*> sinks;
    for (auto& [cookie, sink] : m_sinks) {
        sink->AddRef();
        sinks.push_back(sink);
    }
    for (IDispatch* sink : sinks) {
        // The result is ignored, so a sink that fails does not keep the event from the next one.
        sink->Invoke(dispid, IID_NULL, 0, DISPATCH_METHOD, &params, NULL, NULL, NULL);
        sink->Release();
    }
}

STDMETHODIMP CEventSource::ContainerImpl::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IConnectionPointContainer) {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    // Everything else, IUnknown included, goes to the owner, so the container shares the owner's
    // COM identity.
    return m_source.m_owner.QueryInterface(riid, ppv);
}

STDMETHODIMP CEventSource::ContainerImpl::EnumConnectionPoints(IEnumConnectionPoints** ppEnum)
{
    if (ppEnum)
        *ppEnum = NULL;
    return E_NOTIMPL;
}

STDMETHODIMP CEventSource::ContainerImpl::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP)
{
    if (!ppCP)
        return E_POINTER;
    *ppCP = NULL;
    if (riid != m_source.m_eventInterface)
        return CONNECT_E_NOCONNECTION;
    *ppCP = &m_source.m_point;
    (*ppCP)->AddRef();
    return S_OK;
}

STDMETHODIMP CEventSource::PointImpl::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    // Unlike the container, the point answers for IUnknown itself and is therefore a COM object of
    // its own.
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    *ppv = NULL;
    return E_NOINTERFACE;
}

STDMETHODIMP CEventSource::PointImpl::GetConnectionInterface(IID* pIID)
{
    if (!pIID)
        return E_POINTER;
    *pIID = m_source.m_eventInterface;
    return S_OK;
}

STDMETHODIMP CEventSource::PointImpl::GetConnectionPointContainer(IConnectionPointContainer** ppCPC)
{
    if (!ppCPC)
        return E_POINTER;
    *ppCPC = &m_source.m_container;
    (*ppCPC)->AddRef();
    return S_OK;
}

STDMETHODIMP CEventSource::PointImpl::Advise(IUnknown* pUnkSink, DWORD* pdwCookie)
{
    if (!pUnkSink || !pdwCookie)
        return E_POINTER;
    *pdwCookie = 0;
    IDispatch* sink = NULL;
    // A sink implements the event interface itself or at least IDispatch.
    if (FAILED(pUnkSink->QueryInterface(m_source.m_eventInterface, reinterpret_cast<void**>(&sink))) &&
        FAILED(pUnkSink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&sink))))
        return CONNECT_E_CANNOTCONNECT;
    const DWORD cookie = m_source.m_nextCookie++;
    // The reference obtained by QueryInterface passes to the map; Unadvise or the destructor
    // releases it.
    m_source.m_sinks[cookie] = sink;
    *pdwCookie = cookie;
    return S_OK;
}

STDMETHODIMP CEventSource::PointImpl::Unadvise(DWORD dwCookie)
{
    auto it = m_source.m_sinks.find(dwCookie);
    if (it == m_source.m_sinks.end())
        return CONNECT_E_NOCONNECTION;
    IDispatch* sink = it->second;
    // Erased before the release, because Release may run the sink's own code, and that must not
    // find a half-removed entry.
    m_source.m_sinks.erase(it);
    sink->Release();
    return S_OK;
}

STDMETHODIMP CEventSource::PointImpl::EnumConnections(IEnumConnections** ppEnum)
{
    if (ppEnum)
        *ppEnum = NULL;
    return E_NOTIMPL;
}
