// Open, Create, Close, IsOpen and IsReadOnly: bringing a memory file under
// the object and taking it away.
#include "object/tmdaoengine.h"

#include "object/tmbstr.h"

STDMETHODIMP CTMDaoEngine::Open(BSTR* bstrFilename, LONG* retval)
{
    *retval = 1;
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    *retval = OpenMemory(TMAnsiFromBSTR(bstrFilename));
    return S_OK;
}

STDMETHODIMP CTMDaoEngine::Create(BSTR* bstrFilename, LONG* retval)
{
    *retval = 1;
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    HRESULT hr = S_OK;
    *retval = CreateMemory(TMAnsiFromBSTR(bstrFilename), hr);
    return hr;
}

STDMETHODIMP CTMDaoEngine::Close()
{
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    CloseMemory();
    return S_OK;
}

STDMETHODIMP CTMDaoEngine::IsOpen(LONG* retval)
{
    *retval = 0;
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    ClearLastError();
    *retval = IsDatabaseOpen() ? 1 : 0;
    return S_OK;
}

STDMETHODIMP CTMDaoEngine::IsReadOnly(LONG* retval)
{
    *retval = 0;
    CTMCallScope call(*this);
    if (call.Refused())
        return S_OK;
    ClearLastError();
    *retval = m_bReadOnly ? 1 : 0;
    return S_OK;
}
