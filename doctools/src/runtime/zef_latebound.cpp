/*
 * Calls members of IDispatch objects by name: Resolve turns the name into a DISPID, Invoke runs
 * it, and a failure goes to RaiseFromCall, which throws a run-time error. Callers therefore see
 * either a result or an exception, no HRESULT. The small VARIANT helpers build arguments and read
 * results.
 */
#include "zef_latebound.h"

#include <vector>

#include "com/variant.h"
#include "zef_errors.h"

namespace {

// The callee's texts are ours to free; only the codes go on.
[[noreturn]] void RaiseFromCall(HRESULT hr, EXCEPINFO& info)
{
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrHelpFile);
    // A callee's own number goes on as it is: wCode 13 raises error 13. With wCode 0 the general
    // error at the end is raised.
    if (hr == DISP_E_EXCEPTION && info.wCode)
        ZefRaise(info.wCode);
    if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME)
        ZefRaise(kZefNoSuchMember);
    ZefRaise(kZefInvalidCall);
}

DISPID Resolve(IDispatch* object, const char16_t* name)
{
    if (!object)
        ZefRaise(kZefObjectRequired);
    ZString text(name);
    LPOLESTR names = text.data();
    DISPID dispid = DISPID_UNKNOWN;
    const HRESULT hr = object->GetIDsOfNames(IID_NULL, &names, 1, 0, &dispid);
    if (FAILED(hr))
        ZefRaise(kZefNoSuchMember);
    return dispid;
}

} // namespace

// Adds no reference: the pointer is good only as long as something else, such as the variant,
// holds the object.
IDispatch* ObjectOf(const VARIANT& value)
{
    if (value.vt == VT_DISPATCH)
        return value.pdispVal;
    if (value.vt == (VT_DISPATCH | VT_BYREF))
        return value.ppdispVal ? *value.ppdispVal : NULL;
    if (value.vt == (VT_VARIANT | VT_BYREF) && value.pvarVal)
        return ObjectOf(*value.pvarVal);
    return NULL;
}

VARIANT LateCall(IDispatch* object, const char16_t* name, WORD flags, std::initializer_list<VARIANT> args)
{
    const DISPID dispid = Resolve(object, name);
    std::vector<VARIANT> wire(args.begin(), args.end());
    // DISPPARAMS wants the last argument first, so (a, b) is passed as b, a. These are plain
    // copies of the VARIANT structures; strings and objects in them remain the caller's to free.
    std::vector<VARIANT> reversed(wire.rbegin(), wire.rend());
    DISPPARAMS params = {reversed.data(), NULL, static_cast<UINT>(reversed.size()), 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO info = {};
    const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, flags, &params, &result, &info, NULL);
    if (FAILED(hr))
        RaiseFromCall(hr, info);
    return result;
}

void LatePut(IDispatch* object, const char16_t* name, VARIANT value)
{
    const DISPID dispid = Resolve(object, name);
    // A property put must pass its new value as the argument named DISPID_PROPERTYPUT.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    EXCEPINFO info = {};
    const HRESULT hr = object->Invoke(dispid, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, NULL, &info, NULL);
    if (FAILED(hr))
        RaiseFromCall(hr, info);
}

VARIANT VariantI4(long value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(value);
    return v;
}

VARIANT VariantR8(double value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return v;
}

VARIANT VariantOfText(const ZString& text)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = ToBstr(text);
    return v;
}

double VariantNumber(const VARIANT& value)
{
    VARIANT number;
    VariantInit(&number);
    // The text "12" gives 12.0 and an empty variant 0; Null does not convert and raises a type
    // mismatch.
    if (FAILED(VariantChangeType(&number, &value, 0, VT_R8)))
        ZefRaise(kZefTypeMismatch);
    return number.dblVal;
}
