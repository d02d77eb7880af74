// CDispatchTable: names to dispatch identifiers, and Invoke over the table's
// member adapters.
#include "com/dispatch_table.h"

#include <new>
#include <string>

#include "com/ole_exceptions.h"
#include "com/safearray.h"
#include "com/variant.h"
#include "dispatch_binding.h"
#include "result_text.h"

namespace com {

namespace {

// ASCII names compare without regard to case.
bool SameName(LPCOLESTR wanted, const char* name, size_t length)
{
    size_t i = 0;
    for (; i < length; ++i) {
        const char16_t a = wanted[i];
        const char b = name[i];
        if (a == 0)
            return false;
        // Folding adds 32 to A to Z, so 'C' (67) becomes 'c' (99); other characters must match
        // exactly.
        const char16_t foldedA = (a >= u'A' && a <= u'Z') ? static_cast<char16_t>(a + 32) : a;
        const char foldedB = (b >= 'A' && b <= 'Z') ? static_cast<char>(b + 32) : b;
        // Through unsigned char a byte above 0x7F compares as a positive code instead of a
        // sign-extended one.
        if (foldedA != static_cast<unsigned char>(foldedB))
            return false;
    }
    // Both names must end together: "Counter" against the five characters of "Count" still has 'e'
    // here and fails.
    return wanted[i] == 0;
}

// Index of the parameter with that name in "a,b,c", or DISPID_UNKNOWN.
DISPID ParameterIndex(const char* names, LPCOLESTR wanted)
{
    if (!names)
        return DISPID_UNKNOWN;
    DISPID index = 0;
    const char* p = names;
    // For "a, b,c" and wanted "B", the first pass compares "a" and steps over the comma with index
    // 1; the second skips the blank, matches "b" and returns 1.
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ',' && *end != ' ')
            ++end;
        if (SameName(wanted, p, static_cast<size_t>(end - p)))
            return index;
        while (*end == ' ')
            ++end;
        p = *end == ',' ? end + 1 : end;
        ++index;
    }
    return DISPID_UNKNOWN;
}

// Which argument of rgvarg fills each parameter. Positional arguments come
// last first; DISPID_PROPERTYPUT names a property's new value, the last one.
// What a left-out optional argument reads as.
VARIANT MissingArgument()
{
    VARIANT v;
    VariantInit(&v);
    // Automation marks a left-out argument by VT_ERROR with this code. The variant owns nothing,
    // so it needs no clearing.
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

// The trailing positional arguments of a variable argument list, as one
// array of VARIANT (lower bound 0) in the caller's order.
HRESULT GatherVarargs(const DISPPARAMS& params, UINT first, VARIANT& store)
{
    const UINT positional = params.cArgs - params.cNamedArgs;
    // Fewer positional arguments than fixed parameters give 0 rather than an unsigned wrap, and
    // the member then gets an empty array.
    const UINT extra = positional > first ? positional - first : 0;
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, extra);
    if (!array)
        return E_OUTOFMEMORY;
    for (UINT k = 0; k < extra; ++k) {
        LONG index = static_cast<LONG>(k);
        // The caller's order is the reverse of rgvarg. With five positional arguments and first =
        // 2, k = 0 to 2 reads rgvarg[2], [1] and [0]. The array stores copies, so the caller's
        // arguments are untouched.
        const HRESULT hr = SafeArrayPutElement(array, &index, &params.rgvarg[params.cArgs - 1 - (first + k)]);
        if (FAILED(hr)) {
            SafeArrayDestroy(array);
            return hr;
        }
    }
    // store now owns the array; clearing it destroys the copies.
    store.vt = VT_ARRAY | VT_VARIANT;
    store.parray = array;
    return S_OK;
}

// Fills slots[k] with the argument for parameter k and argIndex[k] with its place in rgvarg, for
// error reports. Named arguments are placed first, then positional ones, then the gathered
// varargs, and gaps are closed last. The slots point into rgvarg, missing and varargStore, so
// these must live as long as slots is used.
HRESULT MapArguments(const DispatchMember& member, const DISPPARAMS& params, bool isPut,
                     std::vector<VARIANT*>& slots, std::vector<UINT>& argIndex, UINT* puArgErr,
                     VARIANT& missing, VARIANT& varargStore)
{
    const UINT count = member.paramCount;
    // With varargs the last parameter takes the array, so three declared parameters leave two
    // fixed ones.
    const UINT fixed = member.varargs && count > 0 ? count - 1 : count;
    slots.assign(count, nullptr);
    argIndex.assign(count, 0);
    if (params.cNamedArgs > params.cArgs || (!member.varargs && params.cArgs > count))
        return DISP_E_BADPARAMCOUNT;
    for (UINT i = 0; i < params.cNamedArgs; ++i) {
        DISPID id = params.rgdispidNamedArgs[i];
        // The new value of a put goes to the last parameter. For a put with one index and two
        // parameters, rgvarg[0] is the value and gets id 1, while rgvarg[1] fills parameter 0
        // below.
        if (id == DISPID_PROPERTYPUT && isPut && count > 0)
            id = static_cast<DISPID>(count - 1);
        // Refuses unknown identifiers, the varargs parameter and a parameter that is named twice.
        if (id < 0 || static_cast<UINT>(id) >= fixed || slots[id]) {
            if (puArgErr)
                *puArgErr = i;
            return DISP_E_PARAMNOTFOUND;
        }
        slots[id] = &params.rgvarg[i];
        argIndex[id] = i;
    }
    const UINT positional = params.cArgs - params.cNamedArgs;
    for (UINT k = 0; k < positional && k < fixed; ++k) {
        // A positional argument meets a parameter that was already filled by name.
        if (slots[k])
            return DISP_E_BADPARAMCOUNT;
        // Named arguments stand at the front of rgvarg and positional ones behind them, last
        // first. With three positional arguments, parameter 0 is rgvarg[2].
        slots[k] = &params.rgvarg[params.cArgs - 1 - k];
        argIndex[k] = params.cArgs - 1 - k;
    }
    if (member.varargs && count > 0) {
        const HRESULT hr = GatherVarargs(params, fixed, varargStore);
        if (FAILED(hr))
            return hr;
        slots[count - 1] = &varargStore;
    }
    missing = MissingArgument();
    // With four fixed parameters and one optional, the result is 3, so parameter 3 may be left out
    // and 0 to 2 may not.
    const UINT firstOptional = fixed > member.optionalCount ? fixed - member.optionalCount : 0;
    for (UINT k = 0; k < count; ++k) {
        if (slots[k])
            continue;
        if (k >= firstOptional && k < fixed) {
            slots[k] = &missing;
            continue;
        }
        // Without named arguments too few were passed; with them the count may be right but a
        // required parameter was not named.
        return params.cNamedArgs ? DISP_E_PARAMNOTFOUND : DISP_E_BADPARAMCOUNT;
    }
    return S_OK;
}

// With an EXCEPINFO the code moves into scode and the call answers DISP_E_EXCEPTION; without one
// the caller gets hr itself. The caller frees bstrDescription.
HRESULT ReportFailure(HRESULT hr, EXCEPINFO* pExcepInfo)
{
    if (!pExcepInfo)
        return hr;
    std::memset(pExcepInfo, 0, sizeof(EXCEPINFO));
    pExcepInfo->scode = hr;
    const std::string text = ResultText(hr);
    if (!text.empty())
        pExcepInfo->bstrDescription = CString(text.c_str()).AllocSysString();
    return DISP_E_EXCEPTION;
}

// Calls the member; framework exceptions become EXCEPINFO, never escape.
HRESULT CallMember(const DispatchMember& member, void* object, VARIANT* bound, EXCEPINFO* pExcepInfo)
{
    try {
        const HRESULT hr = member.call(object, bound);
        return FAILED(hr) ? ReportFailure(hr, pExcepInfo) : hr;
    } catch (CException* e) {
        HRESULT hr = DISP_E_EXCEPTION;
        if (pExcepInfo)
            COleDispatchException::Process(pExcepInfo, e);
        else
            hr = COleException::Process(e);
        // Framework exceptions are thrown as pointers, so the object is deleted here, after
        // Process has read it.
        e->Delete();
        return hr;
    } catch (const std::bad_alloc&) {
        return ReportFailure(E_OUTOFMEMORY, pExcepInfo);
    } catch (...) {
        return ReportFailure(E_UNEXPECTED, pExcepInfo);
    }
}

} // namespace

const DispatchMember* CDispatchTable::Find(DISPID dispid, WORD wFlags) const
{
    const bool isPut = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    for (size_t i = 0; i < m_count; ++i) {
        const DispatchMember& member = m_members[i];
        if (member.dispid != dispid)
            continue;
        // A property can have separate entries for get and put under one dispid, so the flags
        // decide. A put by reference also finds an entry marked DISPATCH_PROPERTYPUT. Flags of
        // method and get combined (1 | 2) accept an entry of either kind.
        if (isPut ? (member.flags & DISPATCH_PROPERTYPUT) != 0 : (member.flags & wFlags) != 0)
            return &member;
    }
    return nullptr;
}

HRESULT CDispatchTable::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, DISPID* rgDispId) const
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!rgszNames || !rgDispId || cNames == 0)
        return E_INVALIDARG;
    const DispatchMember* found = nullptr;
    // Stops at the first entry of that name; its parameter names serve the remaining names of the
    // request.
    for (size_t i = 0; i < m_count && !found; ++i)
        if (rgszNames[0] && SameName(rgszNames[0], m_members[i].name, std::strlen(m_members[i].name)))
            found = &m_members[i];
    HRESULT hr = S_OK;
    rgDispId[0] = found ? found->dispid : DISPID_UNKNOWN;
    if (!found)
        hr = DISP_E_UNKNOWNNAME;
    for (UINT i = 1; i < cNames; ++i) {
        // Goes on after an unknown name, so every output slot is set. If the member itself is
        // unknown, its parameters are too.
        rgDispId[i] = found && rgszNames[i] ? ParameterIndex(found->paramNames, rgszNames[i]) : DISPID_UNKNOWN;
        if (rgDispId[i] == DISPID_UNKNOWN)
            hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
}

// Finds the member, assigns arguments to parameters, converts them, calls the adapter and hands
// over the result. Failures before the call come back directly; those of the member go through
// ReportFailure or the exception handlers in CallMember.
HRESULT CDispatchTable::Invoke(void* object, DISPID dispIdMember, REFIID riid, WORD wFlags,
                               DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                               UINT* puArgErr) const
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    if (!pDispParams)
        return E_INVALIDARG;
    const DispatchMember* member = Find(dispIdMember, wFlags);
    if (!member)
        return DISP_E_MEMBERNOTFOUND;
    const bool isPut = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;

    std::vector<VARIANT*> slots;
    std::vector<UINT> argIndex;
    VARIANT missing;
    VariantInit(&missing);
    // Destroys the gathered varargs array on each way out, including a failed binding.
    struct VarargStore : VARIANT {
        VarargStore() { VariantInit(this); }
        ~VarargStore() { VariantClear(this); }
    } varargStore;
    HRESULT hr = MapArguments(*member, *pDispParams, isPut, slots, argIndex, puArgErr, missing, varargStore);
    if (FAILED(hr))
        return hr;

    const UINT count = member->paramCount;
    const bool hasRetval = member->retvalType != VT_EMPTY;
    // One slot for each parameter and a last one for the result. Being cleared on leaving, they
    // cover early returns as well.
    CallTemporaries temporaries(count + 1);
    // These alias the arguments and temporaries and are deliberately not cleared. The extra entry
    // stays VT_EMPTY when there is no result.
    std::vector<VARIANT> bound(count + 1);
    for (UINT k = 0; k < count; ++k) {
        hr = BindArgument(*slots[k], member->paramTypes[k], temporaries[k], bound[k]);
        if (FAILED(hr)) {
            if (puArgErr)
                *puArgErr = argIndex[k];
            return hr;
        }
    }
    VARIANT& retval = temporaries[count];
    if (hasRetval)
        BindRetval(member->retvalType, retval, bound[count]);

    hr = CallMember(*member, object, bound.data(), pExcepInfo);
    if (FAILED(hr))
        return hr;
    // A member's own success code (S_FALSE) is not the call's: the caller
    // reads the outcome from the result.
    if (hasRetval) {
        FinishRetval(member->retvalType, member->resultType, retval);
        if (pVarResult) {
            *pVarResult = retval;
            // The caller now owns the result; emptying the slot keeps temporaries from freeing it.
            // Without pVarResult the slot stays filled and is cleared there.
            VariantInit(&retval);
        }
    }
    return S_OK;
}

} // namespace com
