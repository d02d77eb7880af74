// The sample automation class that the COM tests load as an in-process
// server: its identifiers, ProgIDs, dispatch identifiers and dual interface.
#pragma once

#include "com/oaidl.h"

// {D61C9726-EB31-43E3-BB35-9FA08088235B}
inline constexpr CLSID CLSID_Sample = {0xD61C9726, 0xEB31, 0x43E3, {0xBB, 0x35, 0x9F, 0xA0, 0x80, 0x88, 0x23, 0x5B}};
// {31B6CCBC-9167-4F6A-BF50-C703F9C03FD8}
inline constexpr IID IID_ISample = {0x31B6CCBC, 0x9167, 0x4F6A, {0xBF, 0x50, 0xC7, 0x03, 0xF9, 0xC0, 0x3F, 0xD8}};
// {88BB5FFA-0374-46FD-9B5F-3E37A95176A6}
inline constexpr GUID LIBID_SampleLib = {0x88BB5FFA, 0x0374, 0x46FD, {0x9B, 0x5F, 0x3E, 0x37, 0xA9, 0x51, 0x76, 0xA6}};

inline constexpr const char* kSampleProgId = "K63ComTest.Sample.1";
inline constexpr const char* kSampleIndependentProgId = "K63ComTest.Sample";

enum SampleDispid : DISPID {
    kDispConcat = 1,   // Concat(a, b) -> a + b
    kDispSubtract = 2, // Subtract(a, b) -> a - b
    kDispScale = 3,    // Scale(value, factor) -> value * factor
    kDispNegate = 4,   // Negate(flag) -> !flag
    kDispDescribe = 5, // Describe(value) -> "<vt>:<value as text>"
    kDispOpen = 6,     // Open(name [in], length [out], upper [out]) -> 0 opened, 1 (and S_FALSE) empty name
    kDispMakeList = 7, // MakeList(count, list [out]) -> count; list holds "item1" ...
    kDispSum = 8,      // Sum(values) -> the sum of a numeric array
    kDispName = 9,     // property Name
    kDispFail = 10,    // Fail(code): > 0 a dispatch exception with that code, < 0 that result
    kDispStamp = 11,   // Stamp(when [out]): 1 January 2000, noon
};

struct ISample : public IDispatch {
    STDMETHOD(Concat)(BSTR a, BSTR b, BSTR* retval) PURE;
    STDMETHOD(Subtract)(long a, long b, long* retval) PURE;
    STDMETHOD(Scale)(double value, double factor, double* retval) PURE;
    STDMETHOD(Negate)(VARIANT_BOOL flag, VARIANT_BOOL* retval) PURE;
    STDMETHOD(Describe)(VARIANT value, BSTR* retval) PURE;
    STDMETHOD(Open)(BSTR* bstrFilename, long* nLength, BSTR* bstrUpper, long* retval) PURE;
    STDMETHOD(MakeList)(long count, VARIANT* list, long* retval) PURE;
    STDMETHOD(Sum)(SAFEARRAY* values, double* retval) PURE;
    STDMETHOD(get_Name)(BSTR* retval) PURE;
    STDMETHOD(put_Name)(BSTR value) PURE;
    STDMETHOD(Fail)(long code) PURE;
    STDMETHOD(Stamp)(DATE* when) PURE;

protected:
    ~ISample() = default;
};
