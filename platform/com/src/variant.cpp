// VARIANT life cycle: initialisation, release and copies.
#include "com/variant.h"

#include <cstring>

#include "com/safearray.h"
#include "variant_types.h"

namespace {

// A null source stays null, so a null result means a failed allocation only when the source was
// not null. VariantCopy tests for just that.
BSTR CopyBstr(BSTR source)
{
    if (!source)
        return NULL;
    // Byte-exact: 8-bit data kept in a BSTR survives the copy.
    return SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source), SysStringByteLen(source));
}

} // namespace

// Overwrites the type without reading it and releases nothing, which suits fresh storage; a
// variant that owns something needs VariantClear.
void VariantInit(VARIANTARG* pvarg)
{
    V_VT(pvarg) = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

// Releases what the variant owns and marks it empty. A by-reference variant owns nothing, so its
// target is left alone. If the array cannot be destroyed, the variant keeps its type and contents.
HRESULT VariantClear(VARIANTARG* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    const VARTYPE vt = V_VT(pvarg);
    if (!com::IsValidVariantType(vt))
        return DISP_E_BADVARTYPE;
    if (!(vt & VT_BYREF)) {
        if (vt & VT_ARRAY) {
            const HRESULT hr = SafeArrayDestroy(V_ARRAY(pvarg));
            if (FAILED(hr))
                return hr;
        } else if (vt == VT_BSTR) {
            SysFreeString(V_BSTR(pvarg));
        } else if ((vt == VT_DISPATCH || vt == VT_UNKNOWN) && V_UNKNOWN(pvarg)) {
            V_UNKNOWN(pvarg)->Release();
        }
    }
    V_VT(pvarg) = VT_EMPTY;
    return S_OK;
}

// Builds the whole copy before touching the destination, so a failed copy leaves the destination
// as it was. By-reference variants are copied as pointers; VariantCopyInd is the one that follows
// them.
HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc)
{
    if (!pvargDest || !pvargSrc)
        return E_INVALIDARG;
    if (pvargDest == pvargSrc)
        return S_OK;
    const VARTYPE vt = V_VT(pvargSrc);
    if (!com::IsValidVariantType(vt))
        return DISP_E_BADVARTYPE;
    // The bitwise copy already settles plain values and references. Strings, arrays and interface
    // pointers still belong to the source here and get their own copy or reference below.
    VARIANT copy = *pvargSrc;
    if (!(vt & VT_BYREF)) {
        if (vt & VT_ARRAY) {
            V_ARRAY(&copy) = NULL;
            if (V_ARRAY(pvargSrc)) {
                const HRESULT hr = SafeArrayCopy(V_ARRAY(pvargSrc), &V_ARRAY(&copy));
                if (FAILED(hr))
                    return hr;
            }
        } else if (vt == VT_BSTR) {
            V_BSTR(&copy) = CopyBstr(V_BSTR(pvargSrc));
            if (V_BSTR(pvargSrc) && !V_BSTR(&copy))
                return E_OUTOFMEMORY;
        } else if ((vt == VT_DISPATCH || vt == VT_UNKNOWN) && V_UNKNOWN(&copy)) {
            V_UNKNOWN(&copy)->AddRef();
        }
    }
    // The destination is cleared only now because the source may live inside something it owns;
    // from here on the source is not read again.
    const HRESULT hr = VariantClear(pvargDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvargDest = copy;
    return S_OK;
}

// Copies the value behind a reference, so the result holds no VT_BYREF. Without the flag it is a
// plain VariantCopy.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc)
{
    if (!pvarDest || !pvargSrc)
        return E_INVALIDARG;
    const VARTYPE vt = V_VT(pvargSrc);
    if (!(vt & VT_BYREF))
        return VariantCopy(pvarDest, pvargSrc);
    if (!com::IsValidVariantType(vt))
        return DISP_E_BADVARTYPE;
    if (!V_BYREF(pvargSrc))
        return E_INVALIDARG;
    const VARTYPE base = vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        const VARIANT* inner = V_VARIANTREF(pvargSrc);
        // The inner variant may itself refer to, say, a VT_I4, which the recursive call resolves.
        // Refusing a reference to yet another variant keeps the recursion to one level.
        if (V_VT(inner) == (VT_VARIANT | VT_BYREF))
            return E_INVALIDARG;
        VARIANT copy;
        VariantInit(&copy);
        HRESULT hr = VariantCopyInd(&copy, inner);
        if (FAILED(hr))
            return hr;
        hr = VariantClear(pvarDest);
        if (FAILED(hr)) {
            VariantClear(&copy);
            return hr;
        }
        *pvarDest = copy;
        return S_OK;
    }
    // Read the pointed-to value into a by-value view, then copy that deeply.
    VARIANT view;
    // The view only borrows the caller's string, array or interface pointer. It must not be
    // cleared, or the caller's data would be released.
    VariantInit(&view);
    V_VT(&view) = base;
    if (base & VT_ARRAY) {
        V_ARRAY(&view) = *V_ARRAYREF(pvargSrc);
    } else if (base == VT_DECIMAL) {
        // The decimal overlays the type field: set the type after it.
        V_DECIMAL(&view) = *V_DECIMALREF(pvargSrc);
        V_VT(&view) = VT_DECIMAL;
    } else {
        // The type check above has ruled out bases without a size, so this copies exactly one
        // value: 4 bytes for VT_I4, a pointer for VT_BSTR.
        std::memcpy(&view.llVal, V_BYREF(pvargSrc), com::ElementSize(base));
    }
    VARIANT copy;
    VariantInit(&copy);
    HRESULT hr = VariantCopy(&copy, &view);
    if (FAILED(hr))
        return hr;
    hr = VariantClear(pvarDest);
    if (FAILED(hr)) {
        VariantClear(&copy);
        return hr;
    }
    *pvarDest = copy;
    return S_OK;
}
