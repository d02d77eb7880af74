// COleDispatchDriver: the framework's client side of late-bound automation.
// A wrapper class derives from it and calls each member of an outside object
// by dispatch identifier through InvokeHelper.
//
// Parameter descriptions are byte strings of VTS_* codes, one per argument:
//     static BYTE parms[] = VTS_PBSTR VTS_I4;
//     InvokeHelper(0x4, DISPATCH_METHOD, VT_I4, &result, parms, &bstrText, nFlags);
// Integers of VTS_I4 and VTS_PI4 and results of VT_I4 are 32-bit (LONG), as
// on the original platform; VTS_BSTR takes 8-bit text in the ANSI code page
// and passes it as a BSTR; a VT_BSTR result is stored into a CString.
//
// A failing call throws COleDispatchException when the object reported an
// exception (DISP_E_EXCEPTION) and COleException otherwise.
#pragma once

#include <cstdarg>

#include "com/oaidl.h"
#include "com/ole_exceptions.h"

// Parameter types by value.
#define VTS_I2 "\x02"       // short
#define VTS_I4 "\x03"       // LONG
#define VTS_R4 "\x04"       // float
#define VTS_R8 "\x05"       // double
#define VTS_CY "\x06"       // const CY* (the value is copied)
#define VTS_DATE "\x07"     // DATE
#define VTS_WBSTR "\x08"    // LPCOLESTR
#define VTS_DISPATCH "\x09" // IDispatch*
#define VTS_SCODE "\x0A"    // SCODE
#define VTS_BOOL "\x0B"     // BOOL, passed as VARIANT_TRUE or VARIANT_FALSE
#define VTS_VARIANT "\x0C"  // const VARIANT* (or const VARIANT&)
#define VTS_UNKNOWN "\x0D"  // IUnknown*
#define VTS_BSTR "\x0E"     // LPCSTR, converted to a BSTR for the call
#define VTS_I1 "\x10"       // char
#define VTS_UI1 "\x11"      // BYTE
#define VTS_UI2 "\x12"      // unsigned short
#define VTS_UI4 "\x13"      // ULONG
// Parameter types by reference: the object may write through them.
#define VTS_PI2 "\x42"       // short*
#define VTS_PI4 "\x43"       // LONG*
#define VTS_PR4 "\x44"       // float*
#define VTS_PR8 "\x45"       // double*
#define VTS_PCY "\x46"       // CY*
#define VTS_PDATE "\x47"     // DATE*
#define VTS_PBSTR "\x48"     // BSTR*
#define VTS_PDISPATCH "\x49" // IDispatch**
#define VTS_PSCODE "\x4A"    // SCODE*
#define VTS_PBOOL "\x4B"     // VARIANT_BOOL*
#define VTS_PVARIANT "\x4C"  // VARIANT*
#define VTS_PUNKNOWN "\x4D"  // IUnknown**
#define VTS_PUI1 "\x51"      // BYTE*
#define VTS_NONE NULL        // a member without parameters

// The 8-bit string type of VTS_BSTR, and the byte-string form of COleVariant.
#define VT_BSTRA 14
#define VT_BSTRT VT_BSTRA

class COleDispatchDriver {
public:
    COleDispatchDriver();
    explicit COleDispatchDriver(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    COleDispatchDriver(const COleDispatchDriver& dispatchSrc);
    ~COleDispatchDriver();

    const COleDispatchDriver& operator=(const COleDispatchDriver& dispatchSrc);
    operator LPDISPATCH() { return m_lpDispatch; }

    // Creates the object and keeps its IDispatch. FALSE on failure, with
    // the result code in pError when given (CO_E_CLASSSTRING for a ProgID
    // that is not registered, REGDB_E_CLASSNOTREG for a class that is not).
    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = NULL);
    BOOL CreateDispatch(LPCSTR lpszProgID, COleException* pError = NULL);

    // Releases the pointer held before.
    void AttachDispatch(LPDISPATCH lpDispatch, BOOL bAutoRelease = TRUE);
    LPDISPATCH DetachDispatch();
    // Releases the pointer when it was attached with bAutoRelease.
    void ReleaseDispatch();

    // vtRet VT_EMPTY for no result; otherwise pvRet receives the result
    // converted to vtRet. Does nothing while no object is attached.
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    void InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo,
                       va_list argList);

    // The value for VT_BSTR or VT_BSTRA is 8-bit text (LPCSTR).
    void SetProperty(DISPID dwDispID, VARTYPE vtProp, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;

    LPDISPATCH m_lpDispatch;
    BOOL m_bAutoRelease;
};
