/*
 * Frees and duplicates the data cells of a SAFEARRAY according to what fFeatures says they hold:
 * strings, variants, interface pointers or plain bytes. ReleaseCells walks a range and CopyCells
 * the whole array; both address cells by flat index, so dimensions play no part. CopyCells needs a
 * destination whose pvData is already allocated for as many cells of the same size.
 */
#include "safearray_cells.h"

#include <cstring>

#include "com/variant.h"

namespace com {

namespace {

BYTE* Cell(SAFEARRAY* psa, size_t index)
{
    return static_cast<BYTE*>(psa->pvData) + index * psa->cbElements;
}

} // namespace

// Freed string and interface cells become NULL, so a second pass over the same range finds nothing
// to free there.
void ReleaseCells(SAFEARRAY* psa, size_t from, size_t to)
{
    if (!psa->pvData)
        return;
    for (size_t i = from; i < to; ++i) {
        BYTE* cell = Cell(psa, i);
        if (psa->fFeatures & FADF_BSTR) {
            BSTR* text = reinterpret_cast<BSTR*>(cell);
            SysFreeString(*text);
            *text = NULL;
        } else if (psa->fFeatures & FADF_VARIANT) {
            VariantClear(reinterpret_cast<VARIANT*>(cell));
        } else if (psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) {
            IUnknown** object = reinterpret_cast<IUnknown**>(cell);
            if (*object)
                (*object)->Release();
            *object = NULL;
        }
    }
}

// A failure stops the loop: earlier cells already own their copies, later ones are unwritten, so
// they must start zeroed if the caller then runs ReleaseCells over them.
HRESULT CopyCells(SAFEARRAY* source, SAFEARRAY* dest)
{
    size_t cells = 0;
    CellCount(source, cells);
    if (!(source->fFeatures & (FADF_BSTR | FADF_VARIANT | FADF_UNKNOWN | FADF_DISPATCH))) {
        std::memcpy(dest->pvData, source->pvData, cells * source->cbElements);
        return S_OK;
    }
    for (size_t i = 0; i < cells; ++i) {
        BYTE* from = Cell(source, i);
        BYTE* to = Cell(dest, i);
        if (source->fFeatures & FADF_BSTR) {
            BSTR text = *reinterpret_cast<BSTR*>(from);
            BSTR copy = text ? SysAllocStringByteLen(reinterpret_cast<LPCSTR>(text), SysStringByteLen(text)) : NULL;
            if (text && !copy)
                return E_OUTOFMEMORY;
            *reinterpret_cast<BSTR*>(to) = copy;
        } else if (source->fFeatures & FADF_VARIANT) {
            // VariantCopy clears its destination first, so raw bytes there would be taken for a
            // value to free.
            VariantInit(reinterpret_cast<VARIANT*>(to));
            const HRESULT hr = VariantCopy(reinterpret_cast<VARIANT*>(to), reinterpret_cast<VARIANT*>(from));
            if (FAILED(hr))
                return hr;
        } else {
            IUnknown* object = *reinterpret_cast<IUnknown**>(from);
            if (object)
                object->AddRef();
            *reinterpret_cast<IUnknown**>(to) = object;
        }
    }
    return S_OK;
}

} // namespace com
