// COleDispatchDriver::InvokeHelperV: building DISPPARAMS from a parameter
// description and variable arguments, calling Invoke, and handing back the
// result or the failure.
#include <cstring>
#include <vector>

#include "com/dispatch_driver.h"
#include "com/variant.h"
#include "wide_text.h"

namespace {

constexpr BYTE kByRef = 0x40; // the description's by-reference flag

// BSTRs made for the call, freed whatever happens.
class CallStrings {
public:
    CallStrings() = default;
    // A copy would free the same strings a second time.
    CallStrings(const CallStrings&) = delete;
    CallStrings& operator=(const CallStrings&) = delete;
    ~CallStrings()
    {
        for (BSTR text : m_strings)
            SysFreeString(text);
    }
    // Takes ownership and returns the same pointer, so it can wrap an allocation in place. Null
    // passes through unrecorded.
    BSTR Keep(BSTR text)
    {
        if (text)
            m_strings.push_back(text);
        return text;
    }

private:
    std::vector<BSTR> m_strings;
};

// Keeps null and empty apart: null text stays a NULL BSTR, while empty text becomes an allocated
// string of length 0. A NULL result from the allocator therefore means failure.
BSTR AllocOrThrow(const OLECHAR* text, size_t length, bool isNull)
{
    if (isNull)
        return NULL;
    BSTR result = SysAllocStringLen(text, static_cast<UINT>(length));
    if (result == NULL)
        AfxThrowMemoryException();
    return result;
}

// One argument from the list as the description byte says.
void ReadArgument(BYTE code, va_list& argList, VARIANT& arg, CallStrings& strings)
{
    VariantInit(&arg);
    if (code & kByRef) {
        // The caller's pointer is passed on as it is, so the callee writes straight into the
        // caller's variable.
        V_BYREF(&arg) = va_arg(argList, void*);
        // Swaps the description's flag for the one Automation knows: 0x43 is VT_I4 with the flag
        // and becomes VT_I4 | VT_BYREF, 0x4003.
        V_VT(&arg) = static_cast<VARTYPE>((code & ~kByRef) | VT_BYREF);
        return;
    }
    switch (code) {
    case VT_I1:
        // Variable arguments promote small integers to int and float to double, so they must be
        // read in the wider type and narrowed here.
        V_I1(&arg) = static_cast<CHAR>(va_arg(argList, int));
        break;
    case VT_UI1:
        V_UI1(&arg) = static_cast<BYTE>(va_arg(argList, int));
        break;
    case VT_I2:
        V_I2(&arg) = static_cast<SHORT>(va_arg(argList, int));
        break;
    case VT_UI2:
        V_UI2(&arg) = static_cast<USHORT>(va_arg(argList, int));
        break;
    case VT_I4:
        V_I4(&arg) = va_arg(argList, LONG);
        break;
    case VT_UI4:
        V_UI4(&arg) = va_arg(argList, ULONG);
        break;
    case VT_R4:
        V_R4(&arg) = static_cast<FLOAT>(va_arg(argList, double));
        break;
    case VT_R8:
        V_R8(&arg) = va_arg(argList, double);
        break;
    case VT_DATE:
        V_DATE(&arg) = va_arg(argList, DATE);
        break;
    case VT_CY:
        // A currency value is passed by address and copied out.
        V_CY(&arg) = *va_arg(argList, CY*);
        break;
    case VT_ERROR:
        V_ERROR(&arg) = va_arg(argList, SCODE);
        break;
    case VT_BOOL:
        // A BOOL may be any non-zero value, whereas Automation's true is VARIANT_TRUE, -1.
        V_BOOL(&arg) = va_arg(argList, BOOL) ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_DISPATCH:
        // No reference is added for interface pointers; the caller's own must last for the call.
        V_DISPATCH(&arg) = va_arg(argList, LPDISPATCH);
        break;
    case VT_UNKNOWN:
        V_UNKNOWN(&arg) = va_arg(argList, LPUNKNOWN);
        break;
    case VT_VARIANT:
        // A shallow copy: the caller keeps owning the value.
        arg = *va_arg(argList, const VARIANT*);
        // Returns early because the copied variant brings its own type, which the assignment at
        // the end would overwrite.
        return;
    case VT_BSTR: {
        const OLECHAR* text = va_arg(argList, const OLECHAR*);
        const std::u16string wide = com::WideOrEmpty(text);
        // The BSTR is a temporary that CallStrings frees after the call; the callee must copy what
        // it wants to keep.
        V_BSTR(&arg) = strings.Keep(AllocOrThrow(wide.data(), wide.size(), text == NULL));
        code = VT_BSTR;
        break;
    }
    // ANSI text is widened and sent as an ordinary VT_BSTR, as the other side does not know this
    // type.
    case VT_BSTRA: {
        LPCSTR text = va_arg(argList, LPCSTR);
        const std::u16string wide = com::WideFromAnsi(text);
        V_BSTR(&arg) = strings.Keep(AllocOrThrow(wide.data(), wide.size(), text == NULL));
        code = VT_BSTR;
        break;
    }
    default:
        // Strings already made for earlier arguments are freed as the caller's CallStrings
        // unwinds.
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
    V_VT(&arg) = code;
}

// Copies the text, then frees the BSTR and nulls the caller's variable so that it cannot be freed
// twice.
CString TakeText(BSTR& text)
{
    CString result(static_cast<LPCWSTR>(text));
    SysFreeString(text);
    text = NULL;
    return result;
}

[[noreturn]] void ThrowDispatchException(EXCEPINFO& info)
{
    // A server may postpone filling in the details, so this must run before any field is read.
    if (info.pfnDeferredFillIn != NULL)
        info.pfnDeferredFillIn(&info);
    auto* exception = new COleDispatchException(NULL, 0, info.wCode);
    // Without a source text, the exception keeps what its constructor set.
    if (info.bstrSource != NULL)
        exception->m_strSource = TakeText(info.bstrSource);
    exception->m_strDescription = TakeText(info.bstrDescription);
    exception->m_strHelpFile = TakeText(info.bstrHelpFile);
    exception->m_dwHelpContext = info.dwHelpContext;
    exception->m_scError = info.scode;
    throw exception;
}

// Moves the converted result to where the caller wants it.
void StoreResult(VARTYPE vtRet, VARIANT& result, void* pvRet)
{
    switch (vtRet) {
    case VT_I1:
        *static_cast<CHAR*>(pvRet) = V_I1(&result);
        break;
    case VT_UI1:
        *static_cast<BYTE*>(pvRet) = V_UI1(&result);
        break;
    case VT_I2:
        *static_cast<SHORT*>(pvRet) = V_I2(&result);
        break;
    case VT_UI2:
        *static_cast<USHORT*>(pvRet) = V_UI2(&result);
        break;
    case VT_I4:
        *static_cast<LONG*>(pvRet) = V_I4(&result);
        break;
    case VT_UI4:
        *static_cast<ULONG*>(pvRet) = V_UI4(&result);
        break;
    case VT_I8:
        *static_cast<LONGLONG*>(pvRet) = V_I8(&result);
        break;
    case VT_UI8:
        *static_cast<ULONGLONG*>(pvRet) = V_UI8(&result);
        break;
    case VT_R4:
        *static_cast<FLOAT*>(pvRet) = V_R4(&result);
        break;
    case VT_R8:
        *static_cast<DOUBLE*>(pvRet) = V_R8(&result);
        break;
    case VT_DATE:
        *static_cast<DATE*>(pvRet) = V_DATE(&result);
        break;
    case VT_CY:
        *static_cast<CY*>(pvRet) = V_CY(&result);
        break;
    case VT_ERROR:
        *static_cast<SCODE*>(pvRet) = V_ERROR(&result);
        break;
    case VT_BOOL:
        *static_cast<BOOL*>(pvRet) = V_BOOL(&result) != 0;
        // Turns VARIANT_TRUE, -1, into the BOOL value 1.
        break;
    // The destination is a CString, not a BSTR, so the caller has nothing to free.
    case VT_BSTR:
        *static_cast<CString*>(pvRet) = TakeText(V_BSTR(&result));
        break;
    case VT_DISPATCH:
        *static_cast<LPDISPATCH*>(pvRet) = V_DISPATCH(&result);
        break;
    case VT_UNKNOWN:
        *static_cast<LPUNKNOWN*>(pvRet) = V_UNKNOWN(&result);
        break;
    case VT_VARIANT:
        // The caller's variant takes the value over as it stands.
        *static_cast<VARIANT*>(pvRet) = result;
        break;
    default:
        // Nobody takes the value over on this path, so it is cleared before the throw.
        VariantClear(&result);
        AfxThrowOleException(DISP_E_BADVARTYPE);
    }
}

} // namespace

// Reads the arguments, calls Invoke, converts the result to vtRet and stores it in pvRet. Failures
// leave as exceptions: COleDispatchException when the server raised one, otherwise an OLE
// exception with the code.
void COleDispatchDriver::InvokeHelperV(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                       const BYTE* pbParamInfo, va_list argList)
{
    // Without an attached object nothing is called and pvRet keeps its old content.
    if (m_lpDispatch == NULL)
        return;
    // Both string types are returned as a CString, and only VT_BSTR is a type that the conversion
    // below can produce.
    if (vtRet == VT_BSTRA)
        vtRet = VT_BSTR;

    DISPPARAMS dispparams = {NULL, NULL, 0, 0};
    // A property put must name its new value with DISPID_PROPERTYPUT. The named argument pairs
    // with slot 0 of the array, which holds the last argument in the caller's list.
    DISPID dispidNamed = DISPID_PROPERTYPUT;
    if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        dispparams.cNamedArgs = 1;
        dispparams.rgdispidNamedArgs = &dispidNamed;
    }

    // Automation takes the arguments last first.
    const size_t count = pbParamInfo != NULL ? std::strlen(reinterpret_cast<const char*>(pbParamInfo)) : 0;
    // The variants are not cleared later: strings made here belong to CallStrings, and everything
    // else still belongs to the caller.
    std::vector<VARIANT> args(count);
    CallStrings strings;
    va_list arguments;
    // ReadArgument advances the list through a reference. A local copy can be bound to it even
    // where va_list is an array type, which a parameter would turn into a pointer.
    va_copy(arguments, argList);
    try {
        // Reads in list order but fills from the back: of three arguments, the first goes to slot
        // 2 and the last to slot 0.
        for (size_t i = 0; i < count; ++i)
            ReadArgument(pbParamInfo[i], arguments, args[count - 1 - i], strings);
    } catch (...) {
        // The copied list must be ended on the failure path too, since ReadArgument can throw.
        va_end(arguments);
        throw;
    }
    va_end(arguments);
    dispparams.cArgs = static_cast<UINT>(count);
    dispparams.rgvarg = count ? args.data() : NULL;

    VARIANT result;
    VariantInit(&result);
    EXCEPINFO excepInfo;
    std::memset(&excepInfo, 0, sizeof excepInfo);
    UINT nArgErr = (UINT)-1;
    // With VT_EMPTY the server is told that no result is wanted.
    const HRESULT hr = m_lpDispatch->Invoke(dwDispID, IID_NULL, 0, wFlags, &dispparams,
                                            vtRet == VT_EMPTY ? NULL : &result, &excepInfo, &nArgErr);
    if (FAILED(hr)) {
        VariantClear(&result);
        if (hr == DISP_E_EXCEPTION)
            ThrowDispatchException(excepInfo);
        AfxThrowOleException(hr);
    }
    if (vtRet == VT_EMPTY)
        return;
    // The server may answer in another type; a VT_I2 result is converted in place when VT_I4 is
    // wanted. VT_VARIANT accepts what came.
    if (vtRet != VT_VARIANT && V_VT(&result) != vtRet) {
        const HRESULT converted = VariantChangeType(&result, &result, 0, vtRet);
        if (FAILED(converted)) {
            VariantClear(&result);
            AfxThrowOleException(converted);
        }
    }
    StoreResult(vtRet, result, pvRet);
}
