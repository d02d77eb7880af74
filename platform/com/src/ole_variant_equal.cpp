// COleVariant comparison: same type and equal value, looking into strings
// and arrays rather than at the pointers that hold them.
#include "com/ole_variant.h"

#include <cstring>

#include "safearray_cells.h"

namespace {

// Declared ahead because an array of variants compares its cells with this function, which in turn
// calls SameArrays.
bool VariantsEqual(const VARIANT& left, const VARIANT& right);

// Compares the counted bytes, so embedded zeros matter. A NULL string has length 0 and therefore
// equals an empty one.
bool SameBytes(BSTR left, BSTR right)
{
    const UINT length = SysStringByteLen(left);
    return length == SysStringByteLen(right) && (length == 0 || std::memcmp(left, right, length) == 0);
}

// Lower bounds count as well: arrays running 0 to 2 and 1 to 3 both have three elements but differ
// in shape.
bool SameShape(const SAFEARRAY& left, const SAFEARRAY& right)
{
    if (left.cDims != right.cDims || left.cbElements != right.cbElements)
        return false;
    for (USHORT i = 0; i < left.cDims; ++i) {
        if (left.rgsabound[i].cElements != right.rgsabound[i].cElements
            || left.rgsabound[i].lLbound != right.rgsabound[i].lLbound)
            return false;
    }
    return true;
}

// Strings and variants are owned by the array, so their cells hold pointers
// that differ between equal arrays; every other cell holds the value itself.
bool SameArrays(VARTYPE elementType, const SAFEARRAY* left, const SAFEARRAY* right)
{
    // Also settles two NULL arrays, so a NULL found below means that just one side is missing.
    if (left == right)
        return true;
    size_t cells = 0;
    // The shapes are equal by the time cells are counted, so the count from the left array holds
    // for the right one too.
    if (left == NULL || right == NULL || !SameShape(*left, *right) || !com::CellCount(left, cells))
        return false;
    if (elementType == VT_BSTR) {
        const BSTR* a = static_cast<const BSTR*>(left->pvData);
        const BSTR* b = static_cast<const BSTR*>(right->pvData);
        for (size_t i = 0; i < cells; ++i) {
            if (!SameBytes(a[i], b[i]))
                return false;
        }
        return true;
    }
    if (elementType == VT_VARIANT) {
        const VARIANT* a = static_cast<const VARIANT*>(left->pvData);
        const VARIANT* b = static_cast<const VARIANT*>(right->pvData);
        for (size_t i = 0; i < cells; ++i) {
            if (!VariantsEqual(a[i], b[i]))
                return false;
        }
        return true;
    }
    // The remaining cells are compared bit by bit, which differs from single values for floating
    // point: 0.0 and -0.0 are equal as two VT_R8 variants but unequal inside arrays.
    const size_t bytes = cells * left->cbElements;
    return bytes == 0 || std::memcmp(left->pvData, right->pvData, bytes) == 0;
}

bool VariantsEqual(const VARIANT& left, const VARIANT& right)
{
    // Nothing is converted, so a VT_I2 of 5 and a VT_I4 of 5 are unequal. The code below can then
    // rely on one type for both sides.
    if (left.vt != right.vt)
        return false;
    // An array held by reference is left to the default case and compared by its pointer. For the
    // others the mask strips VT_ARRAY and leaves the element type.
    if ((left.vt & VT_ARRAY) && !(left.vt & VT_BYREF))
        return SameArrays(static_cast<VARTYPE>(left.vt & VT_TYPEMASK), left.parray, right.parray);
    switch (left.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_BOOL:
        return left.boolVal == right.boolVal;
    case VT_UI1:
    case VT_I1:
        return left.bVal == right.bVal;
    // Signed and unsigned types can share a case: the types already match, and equality depends
    // only on the bits.
    case VT_I2:
    case VT_UI2:
        return left.iVal == right.iVal;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
        return left.lVal == right.lVal;
    case VT_I8:
    case VT_UI8:
    case VT_CY:
        return left.llVal == right.llVal;
    case VT_R4:
        return left.fltVal == right.fltVal;
    case VT_R8:
    case VT_DATE:
        return left.dblVal == right.dblVal;
    case VT_BSTR:
        return SameBytes(left.bstrVal, right.bstrVal);
    default:
        // Objects and references compare by identity.
        return left.byref == right.byref;
    }
}

} // namespace

BOOL COleVariant::operator==(const VARIANT& varSrc) const
{
    return VariantsEqual(*this, varSrc);
}

BOOL COleVariant::operator==(LPCVARIANT pSrc) const
{
    return VariantsEqual(*this, *pSrc);
}
