// COleDispatchDriver: creating, attaching and releasing the object.
#include "com/dispatch_driver.h"

#include "com/objbase.h"
#include "wide_text.h"

COleDispatchDriver::COleDispatchDriver() : m_lpDispatch(NULL), m_bAutoRelease(TRUE) {}

// Takes over the caller's reference without an AddRef. With bAutoRelease FALSE the pointer is only
// borrowed.
COleDispatchDriver::COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease)
    : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
{
}

// A copy holds a reference of its own, so it releases automatically even when the source merely
// borrowed the pointer.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& dispatchSrc)
    : m_lpDispatch(dispatchSrc.m_lpDispatch), m_bAutoRelease(TRUE)
{
    if (m_lpDispatch != NULL)
        m_lpDispatch->AddRef();
}

COleDispatchDriver::~COleDispatchDriver()
{
    ReleaseDispatch();
}

const COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& dispatchSrc)
{
    if (this != &dispatchSrc) {
        // AddRef comes before ReleaseDispatch because both drivers may hold the same object, and
        // releasing first could drop its last reference.
        LPDISPATCH lpDispatch = dispatchSrc.m_lpDispatch;
        if (lpDispatch != NULL)
            lpDispatch->AddRef();
        ReleaseDispatch();
        m_lpDispatch = lpDispatch;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    // The object held so far is given up before the new one is created, so a failure leaves the
    // driver empty.
    ReleaseDispatch();
    LPUNKNOWN lpUnknown = NULL;
    SCODE sc = CoCreateInstance(clsid, NULL, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<LPVOID*>(&lpUnknown));
    if (SUCCEEDED(sc)) {
        // The object is created as IUnknown and then asked for IDispatch, which leaves two
        // references; the creation reference is dropped below in either case.
        sc = lpUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_lpDispatch));
        lpUnknown->Release();
    }
    if (FAILED(sc) || m_lpDispatch == NULL) {
        m_lpDispatch = NULL;
        // A success code with a null pointer is reported as E_NOINTERFACE, so m_sc holds a failure
        // whenever FALSE is returned.
        if (pError != NULL)
            pError->m_sc = FAILED(sc) ? sc : E_NOINTERFACE;
        return FALSE;
    }
    m_bAutoRelease = TRUE;
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCSTR lpszProgID, COleException* pError)
{
    CLSID clsid;
    const SCODE sc = CLSIDFromProgID(com::WideFromAnsi(lpszProgID).c_str(), &clsid);
    // An unknown ProgID returns before the other overload runs, so the object held so far stays
    // attached.
    if (FAILED(sc)) {
        if (pError != NULL)
            pError->m_sc = sc;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

void COleDispatchDriver::AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease)
{
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

// The reference passes to the caller; the driver forgets the pointer without releasing it.
LPDISPATCH COleDispatchDriver::DetachDispatch()
{
    LPDISPATCH lpDispatch = m_lpDispatch;
    m_lpDispatch = NULL;
    return lpDispatch;
}

void COleDispatchDriver::ReleaseDispatch()
{
    if (m_lpDispatch != NULL) {
        if (m_bAutoRelease)
            m_lpDispatch->Release();
        // Clearing the pointer makes a second call, or the destructor after an explicit release,
        // do nothing.
        m_lpDispatch = NULL;
    }
}

void COleDispatchDriver::SetProperty(DISPID dwDispID, VARTYPE vtProp, ...)
{
    // By-reference types are described with the framework's 0x40 flag.
    if (vtProp & VT_BYREF)
        vtProp = static_cast<VARTYPE>((vtProp & ~VT_BYREF) | 0x40);
    // The type must fit one byte of the parameter string. VT_BYREF | VT_I4 is 0x4003; without
    // VT_BYREF it is 3, and with the flag 0x43.
    if (vtProp == VT_BSTR)
        vtProp = VT_BSTRA;
    // One parameter type, then the zero that ends the list.
    const BYTE rgbParams[2] = {static_cast<BYTE>(vtProp), 0};
    // An object is assigned by reference, other types by value.
    const WORD wFlags = vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
    va_list argList;
    va_start(argList, vtProp);
    try {
        InvokeHelperV(dwDispID, wFlags, VT_EMPTY, NULL, rgbParams, argList);
    } catch (...) {
        // va_end must run on the exception path too, before the exception goes on to the caller.
        va_end(argList);
        throw;
    }
    va_end(argList);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    // InvokeHelper is not const, hence the cast. The null parameter list says that no arguments
    // follow.
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, NULL);
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...)
{
    va_list argList;
    va_start(argList, pbParamInfo);
    try {
        InvokeHelperV(dwDispID, wFlags, vtRet, pvRet, pbParamInfo, argList);
    } catch (...) {
        va_end(argList);
        throw;
    }
    va_end(argList);
}
