// Open, Create, Close, IsOpen and IsReadOnly: bringing a memory file under
// the object and taking it away.
#include "object/tmdaoengine.h"

#include "object/tmbstr.h"

STDMETHODIMP CTMDaoEngine::Open(BSTR* bstrFilename, LONG* retval)
{
    *retval = 1;
    // The 1 set above is the failure value; it survives a refused call or an exception caught in
    // RunMethod.
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        *retval = OpenMemory(TMAnsiFromBSTR(bstrFilename));
    });
}

STDMETHODIMP CTMDaoEngine::Create(BSTR* bstrFilename, LONG* retval)
{
    *retval = 1;
    HRESULT hr = S_OK;
    // RunMethod returns S_OK whatever happens, so its result is dropped and CreateMemory reports
    // its own HRESULT through the captured hr.
    RunMethod(TMMethodEntry::Anytime(), [&] { *retval = CreateMemory(TMAnsiFromBSTR(bstrFilename), hr); });
    return hr;
}

STDMETHODIMP CTMDaoEngine::Close()
{
    return RunMethod(TMMethodEntry::Anytime(), [&] {
        CloseMemory();
    });
}

STDMETHODIMP CTMDaoEngine::IsOpen(LONG* retval)
{
    *retval = 0;
    // Fresh also keeps the default Write, so even this query first writes the pending uses.
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *retval = IsDatabaseOpen() ? 1 : 0;
    });
}

STDMETHODIMP CTMDaoEngine::IsReadOnly(LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *retval = m_bReadOnly ? 1 : 0;
    });
}
