// Safe arrays: self-describing arrays of automation values with any number
// of dimensions, each with its own lower bound.
//
// Index arrays (rgIndices) list the dimensions left to right and the first
// dimension varies fastest in memory, as on the original platform; nDim
// arguments count from 1 at the left. Elements of type VT_BSTR, VT_VARIANT,
// VT_UNKNOWN and VT_DISPATCH are owned by the array.
#pragma once

#include "com/oaidl.h"

// NULL for a type that cannot be an element or for zero dimensions.
SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound);
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// DISP_E_ARRAYISLOCKED while locked; NULL is accepted.
HRESULT SafeArrayDestroy(SAFEARRAY* psa);

// The steps SafeArrayCreate and SafeArrayDestroy are made of.
HRESULT SafeArrayAllocDescriptor(UINT cDims, SAFEARRAY** ppsaOut);
HRESULT SafeArrayAllocDescriptorEx(VARTYPE vt, UINT cDims, SAFEARRAY** ppsaOut);
HRESULT SafeArrayAllocData(SAFEARRAY* psa);
HRESULT SafeArrayDestroyData(SAFEARRAY* psa);
HRESULT SafeArrayDestroyDescriptor(SAFEARRAY* psa);

UINT SafeArrayGetDim(SAFEARRAY* psa);
UINT SafeArrayGetElemsize(SAFEARRAY* psa);
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt);
// DISP_E_BADINDEX for a dimension outside 1 .. SafeArrayGetDim.
HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound);

HRESULT SafeArrayLock(SAFEARRAY* psa);
HRESULT SafeArrayUnlock(SAFEARRAY* psa);
// Locks the array for as long as the caller uses the data.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY* psa);
HRESULT SafeArrayPtrOfIndex(SAFEARRAY* psa, LONG* rgIndices, void** ppvData);

// A copy the caller owns: a BSTR (free with SysFreeString), a VARIANT (the
// destination is overwritten; free with VariantClear) or an AddRef'ed
// interface. DISP_E_BADINDEX for an index out of bounds.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);
// pv is the BSTR itself, a VARIANT*, the interface pointer itself, or the
// address of the value; the array keeps its own copy.
HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv);

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut);
// New bounds for the right-most dimension; kept elements stay, new ones are
// empty.
HRESULT SafeArrayRedim(SAFEARRAY* psa, SAFEARRAYBOUND* psaboundNew);
