// Safe-array descriptors and their data: creation, destruction, bounds and
// locks.
//
// A descriptor is allocated with 16 bytes in front of it, as on the
// original platform: the element type is kept in the 4 bytes right before
// the descriptor (FADF_HAVEVARTYPE).
#include "com/safearray.h"

#include <cstdlib>
#include <cstring>

#include "safearray_cells.h"
#include "variant_types.h"

namespace {

constexpr size_t kPrefixBytes = 16;
// The flags that tell the element type; a copy of an array keeps them.
constexpr USHORT kTypeFeatures = FADF_HAVEVARTYPE | FADF_BSTR | FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT;
// Data with one of these flags was not allocated here, so it is neither freed nor resized, only
// cleared.
constexpr USHORT kForeignData = FADF_AUTO | FADF_STATIC | FADF_EMBEDDED;

// SAFEARRAY already contains one bound, so three dimensions add two more. cDims must be at least
// 1, or the subtraction wraps around.
size_t DescriptorBytes(UINT cDims)
{
    return sizeof(SAFEARRAY) + (cDims - 1) * sizeof(SAFEARRAYBOUND);
}

// The address that calloc returned, and so the one to free. It is only valid for descriptors that
// have the prefix in front.
BYTE* BlockOf(SAFEARRAY* psa)
{
    return reinterpret_cast<BYTE*>(psa) - kPrefixBytes;
}

USHORT FeaturesOf(VARTYPE vt)
{
    switch (vt) {
    case VT_BSTR:
        return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN:
        return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH:
        return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT:
        return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
        return FADF_HAVEVARTYPE;
    }
}

void SetVartype(SAFEARRAY* psa, VARTYPE vt)
{
    const DWORD stored = vt;
    std::memcpy(reinterpret_cast<BYTE*>(psa) - sizeof(DWORD), &stored, sizeof stored);
}

} // namespace

namespace com {

// Multiplies the element counts of all dimensions, so 3 by 4 gives 12 and any empty dimension
// gives 0. False means that the number of cells or their size in bytes does not fit size_t, and
// cells must then not be used.
bool CellCount(const SAFEARRAY* psa, size_t& cells)
{
    cells = 1;
    for (USHORT i = 0; i < psa->cDims; ++i) {
        const size_t n = psa->rgsabound[i].cElements;
        // Tested by division before multiplying, since the product itself would already have
        // wrapped; a count of 0 is left out to avoid dividing by it.
        if (n != 0 && cells > SIZE_MAX / n)
            return false;
        cells *= n;
    }
    return !(psa->cbElements && cells > SIZE_MAX / psa->cbElements);
}

} // namespace com

HRESULT SafeArrayAllocDescriptor(UINT cDims, SAFEARRAY** ppsaOut)
{
    // The count has to fit the 16-bit cDims field.
    if (!ppsaOut || cDims == 0 || cDims > 0xFFFF)
        return E_INVALIDARG;
    // Zeroed memory makes a valid start: no locks, no features and no data.
    BYTE* block = static_cast<BYTE*>(std::calloc(1, kPrefixBytes + DescriptorBytes(cDims)));
    if (!block)
        return E_OUTOFMEMORY;
    *ppsaOut = reinterpret_cast<SAFEARRAY*>(block + kPrefixBytes);
    (*ppsaOut)->cDims = static_cast<USHORT>(cDims);
    return S_OK;
}

HRESULT SafeArrayAllocDescriptorEx(VARTYPE vt, UINT cDims, SAFEARRAY** ppsaOut)
{
    // Checked before allocating, so a type that cannot be an element leaves nothing to clean up.
    const ULONG size = com::ElementSize(vt);
    if (size == 0)
        return E_INVALIDARG;
    const HRESULT hr = SafeArrayAllocDescriptor(cDims, ppsaOut);
    if (FAILED(hr))
        return hr;
    (*ppsaOut)->fFeatures = FeaturesOf(vt);
    (*ppsaOut)->cbElements = size;
    SetVartype(*ppsaOut, vt);
    return S_OK;
}

HRESULT SafeArrayAllocData(SAFEARRAY* psa)
{
    size_t cells = 0;
    if (!psa || !com::CellCount(psa, cells))
        return E_INVALIDARG;
    // Never NULL, so that an empty array still has data to point at.
    void* data = std::calloc(cells ? cells : 1, psa->cbElements ? psa->cbElements : 1);
    // The cells start zeroed, that is as NULL strings, NULL pointers or VT_EMPTY variants, so they
    // can be released even if never filled.
    if (!data)
        return E_OUTOFMEMORY;
    psa->pvData = data;
    return S_OK;
}

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound)
{
    if (!rgsabound || cDims == 0)
        return NULL;
    SAFEARRAY* psa = NULL;
    if (FAILED(SafeArrayAllocDescriptorEx(vt, cDims, &psa)))
        return NULL;
    // Bounds are stored in reverse: the caller's {A, B} becomes {B, A}, and rgsabound[0] holds the
    // right-most dimension. The functions that take a dimension number undo this.
    for (UINT i = 0; i < cDims; ++i)
        psa->rgsabound[cDims - 1 - i] = rgsabound[i];
    if (FAILED(SafeArrayAllocData(psa))) {
        SafeArrayDestroyDescriptor(psa);
        return NULL;
    }
    return psa;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    SAFEARRAYBOUND bound = {cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

HRESULT SafeArrayDestroyData(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks)
        return DISP_E_ARRAYISLOCKED;
    if (!psa->pvData)
        return S_OK;
    size_t cells = 0;
    com::CellCount(psa, cells);
    // What the cells own has to be released while they can still be read, before the memory goes.
    com::ReleaseCells(psa, 0, cells);
    if (psa->fFeatures & kForeignData) {
        // The memory stays with its owner and pvData stays set, so the cells are zeroed to keep no
        // pointers to released values.
        std::memset(psa->pvData, 0, cells * psa->cbElements);
    } else {
        std::free(psa->pvData);
        psa->pvData = NULL;
    }
    return S_OK;
}

HRESULT SafeArrayDestroyDescriptor(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks)
        return DISP_E_ARRAYISLOCKED;
    // Data still attached is not released here; SafeArrayDestroy does that first.
    std::free(BlockOf(psa));
    return S_OK;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa)
{
    if (!psa)
        return S_OK;
    if (psa->cLocks)
        return DISP_E_ARRAYISLOCKED;
    // The data must go first, because its bounds, features and address are all in the descriptor.
    // If that fails, the descriptor is kept.
    const HRESULT hr = SafeArrayDestroyData(psa);
    if (FAILED(hr))
        return hr;
    return SafeArrayDestroyDescriptor(psa);
}

UINT SafeArrayGetDim(SAFEARRAY* psa)
{
    return psa ? psa->cDims : 0;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa)
{
    return psa ? psa->cbElements : 0;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt)
{
    if (!psa || !pvt)
        return E_INVALIDARG;
    // The stored type is the exact one and is preferred; the feature flags only identify strings,
    // interfaces, variants and records.
    if (psa->fFeatures & FADF_HAVEVARTYPE) {
        DWORD stored = 0;
        std::memcpy(&stored, reinterpret_cast<BYTE*>(psa) - sizeof(DWORD), sizeof stored);
        *pvt = static_cast<VARTYPE>(stored);
    } else if (psa->fFeatures & FADF_BSTR) {
        *pvt = VT_BSTR;
    } else if (psa->fFeatures & FADF_UNKNOWN) {
        *pvt = VT_UNKNOWN;
    } else if (psa->fFeatures & FADF_DISPATCH) {
        *pvt = VT_DISPATCH;
    } else if (psa->fFeatures & FADF_VARIANT) {
        *pvt = VT_VARIANT;
    } else if (psa->fFeatures & FADF_RECORD) {
        *pvt = VT_RECORD;
    } else {
        return E_INVALIDARG;
    }
    return S_OK;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    // Dimensions count from 1 at the left. With two of them, dimension 1 is at index 1 and
    // dimension 2 at index 0.
    if (nDim == 0 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[psa->cDims - nDim].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim == 0 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    // The sum is done in 64 bits, so the unsigned count does not turn a negative bound into a
    // large number. Lower bound 1 with 3 elements gives 3; lower bound 0 with none gives -1, below
    // the lower bound.
    const SAFEARRAYBOUND& bound = psa->rgsabound[psa->cDims - nDim];
    *plUbound = static_cast<LONG>(bound.lLbound + static_cast<LONGLONG>(bound.cElements) - 1);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    // Refused at the limit, because a count that wrapped to 0 would make a locked array look free.
    if (psa->cLocks >= 0xFFFF)
        return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* psa)
{
    if (!psa)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    // Success leaves the array locked, so it can be neither resized nor destroyed until
    // SafeArrayUnaccessData is called.
    const HRESULT hr = SafeArrayLock(psa);
    *ppvData = SUCCEEDED(hr) ? psa->pvData : NULL;
    return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa)
{
    return SafeArrayUnlock(psa);
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = NULL;
    if (!psa)
        return S_OK;
    SAFEARRAY* copy = NULL;
    HRESULT hr = SafeArrayAllocDescriptor(psa->cDims, &copy);
    if (FAILED(hr))
        return hr;
    // Carries over the element type stored before the descriptor. The source must therefore have
    // the prefix too.
    std::memcpy(BlockOf(copy), BlockOf(psa), kPrefixBytes);
    // Flags for foreign data and fixed size are dropped: the copy has heap memory of its own,
    // which may be freed and resized. Its lock count also starts at 0.
    copy->fFeatures = psa->fFeatures & (kTypeFeatures | FADF_HAVEIID | FADF_RECORD);
    copy->cbElements = psa->cbElements;
    std::memcpy(copy->rgsabound, psa->rgsabound, psa->cDims * sizeof(SAFEARRAYBOUND));
    // A descriptor without data is copied as just that.
    if (psa->pvData) {
        hr = SafeArrayAllocData(copy);
        if (SUCCEEDED(hr))
            hr = com::CopyCells(psa, copy);
        if (FAILED(hr)) {
            // Also works when the allocation failed, since a descriptor with no data goes straight
            // to being freed.
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew)
{
    if (!psa || !psaboundNew)
        return E_INVALIDARG;
    if (psa->cLocks)
        return DISP_E_ARRAYISLOCKED;
    if (psa->fFeatures & (FADF_FIXEDSIZE | kForeignData))
        return E_INVALIDARG;
    size_t oldCells = 0;
    com::CellCount(psa, oldCells);
    // Only the right-most dimension can change. Its old bound is kept so that a failure can put it
    // back.
    const SAFEARRAYBOUND oldBound = psa->rgsabound[0];
    psa->rgsabound[0] = *psaboundNew;
    size_t newCells = 0;
    if (!com::CellCount(psa, newCells)) {
        psa->rgsabound[0] = oldBound;
        return E_INVALIDARG;
    }
    // The right-most dimension varies slowest: its elements are the tail.
    if (newCells < oldCells)
        com::ReleaseCells(psa, newCells, oldCells);
    // Room for at least one element is requested, so shrinking to no cells still leaves data to
    // point at.
    void* data = std::realloc(psa->pvData, (newCells ? newCells : 1) * psa->cbElements);
    if (!data) {
        psa->rgsabound[0] = oldBound;
        return E_OUTOFMEMORY;
    }
    // realloc leaves added memory undefined, so it is zeroed like a new array: growing from 2 by 3
    // to 2 by 5 clears cells 6 to 9 and keeps 0 to 5.
    if (newCells > oldCells)
        std::memset(static_cast<BYTE*>(data) + oldCells * psa->cbElements, 0, (newCells - oldCells) * psa->cbElements);
    psa->pvData = data;
    return S_OK;
}
