// Reading and writing single elements of a safe array by index.
#include <cstring>

#include "com/safearray.h"
#include "com/variant.h"

namespace {

// Address of the element at the indices (left-most dimension first; the
// first dimension varies fastest). DISP_E_BADINDEX when one is out of bounds.
HRESULT ElementAddress(SAFEARRAY* psa, const LONG* rgIndices, BYTE*& element)
{
    // An array without data has no element to point at, so it is refused before any index is
    // looked at.
    if (!psa || !rgIndices || !psa->pvData)
        return E_INVALIDARG;
    size_t offset = 0;
    size_t stride = 1;
    // rgsabound is stored right-most dimension first, hence the reversed subscript. Example: a
    // left dimension of 3 elements from 1 and a right one of 4 from 0, with indices {2, 3}. The
    // first pass gives position 1, offset 1, stride 3; the second gives position 3, offset 1 + 3 *
    // 3 = 10. The element starts 10 * cbElements bytes into the data.
    for (USHORT dim = 0; dim < psa->cDims; ++dim) {
        const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - 1 - dim];
        // Widened to 64 bits because the difference of two LONG values, such as 2147483647 - (-1),
        // may not fit in a LONG.
        const LONGLONG position = static_cast<LONGLONG>(rgIndices[dim]) - bound.lLbound;
        if (position < 0 || position >= static_cast<LONGLONG>(bound.cElements))
            return DISP_E_BADINDEX;
        offset += static_cast<size_t>(position) * stride;
        stride *= bound.cElements;
    }
    element = static_cast<BYTE*>(psa->pvData) + offset * psa->cbElements;
    return S_OK;
}

// Keeps the array locked while one element is read or written.
class ScopedLock {
public:
    explicit ScopedLock(SAFEARRAY* psa) : m_psa(psa), m_hr(SafeArrayLock(psa)) {}
    ~ScopedLock()
    {
        // Unlocks only what was locked, so a failed SafeArrayLock leaves the lock count as it was.
        if (SUCCEEDED(m_hr))
            SafeArrayUnlock(m_psa);
    }
    // A copy would unlock the same array a second time.
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    HRESULT result() const { return m_hr; }

private:
    SAFEARRAY* m_psa;
    HRESULT m_hr;
};

// Copies by byte length, which keeps embedded nulls and odd byte counts. NULL stays NULL, so
// callers test text && !copy to tell a failed allocation from an empty source.
BSTR CopyElementBstr(BSTR text)
{
    return text ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text)) : NULL;
}

} // namespace

// Takes no lock, unlike the get and put functions: the result points into the array's own storage,
// and the caller must keep that storage in place while using it.
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData)
{
    if (!ppvData)
        return E_INVALIDARG;
    BYTE* element = NULL;
    const HRESULT hr = ElementAddress(psa, rgIndices, element);
    *ppvData = SUCCEEDED(hr) ? element : NULL;
    return hr;
}

// The caller receives its own value: a new string, a copied variant or an added reference, which
// it must free. Whatever pv held before is overwritten without being released.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    if (!pv)
        return E_INVALIDARG;
    ScopedLock lock(psa);
    if (FAILED(lock.result()))
        return lock.result();
    BYTE* element = NULL;
    const HRESULT hr = ElementAddress(psa, rgIndices, element);
    if (FAILED(hr))
        return hr;
    if (psa->fFeatures & FADF_BSTR) {
        BSTR text = *reinterpret_cast<BSTR*>(element);
        BSTR copy = CopyElementBstr(text);
        if (text && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(pv) = copy;
    } else if (psa->fFeatures & FADF_VARIANT) {
        VariantInit(static_cast<VARIANT*>(pv));
        return VariantCopy(static_cast<VARIANT*>(pv), reinterpret_cast<VARIANT*>(element));
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* object = *reinterpret_cast<IUnknown**>(element);
        if (object)
            object->AddRef();
        *static_cast<IUnknown**>(pv) = object;
    } else {
        std::memcpy(pv, element, psa->cbElements);
    }
    return S_OK;
}

// For strings and interfaces pv is the BSTR or the pointer itself, and NULL is a valid value; for
// variants and plain data it is the address of the value and must not be NULL.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv)
{
    ScopedLock lock(psa);
    if (FAILED(lock.result()))
        return lock.result();
    BYTE* element = NULL;
    const HRESULT hr = ElementAddress(psa, rgIndices, element);
    if (FAILED(hr))
        return hr;
    if (psa->fFeatures & FADF_BSTR) {
        BSTR text = static_cast<BSTR>(pv);
        // Copied before the old string is freed, so a failed allocation leaves the element intact
        // and storing the element's own string works.
        BSTR copy = CopyElementBstr(text);
        if (text && !copy)
            return E_OUTOFMEMORY;
        SysFreeString(*reinterpret_cast<BSTR*>(element));
        *reinterpret_cast<BSTR*>(element) = copy;
    } else if (psa->fFeatures & FADF_VARIANT) {
        if (!pv)
            return E_INVALIDARG;
        // VariantCopy releases what the element held, so no separate clear is needed.
        return VariantCopy(reinterpret_cast<VARIANT*>(element), static_cast<VARIANT*>(pv));
    } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
        IUnknown* object = static_cast<IUnknown*>(pv);
        // The new reference is taken before the old one is dropped. If the element already holds
        // this object with a count of 1, the count goes to 2 and back to 1 instead of reaching
        // zero.
        if (object)
            object->AddRef();
        IUnknown* old = *reinterpret_cast<IUnknown**>(element);
        *reinterpret_cast<IUnknown**>(element) = object;
        if (old)
            old->Release();
    } else {
        if (!pv)
            return E_INVALIDARG;
        std::memcpy(element, pv, psa->cbElements);
    }
    return S_OK;
}
