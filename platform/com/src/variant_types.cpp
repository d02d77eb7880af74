/*
 * Decides which type codes a variant may carry and how many bytes one value of a type takes.
 * IsValidVariantType strips the array and reference flags and judges the base type, asking
 * IsValueType for single values and ElementSize for array elements.
 */
#include "variant_types.h"

namespace com {

// Base types a variant can hold directly. VT_VARIANT and VT_RECORD are absent because
// IsValidVariantType accepts them only in combination with flags.
bool IsValueType(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_ERROR:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_DECIMAL:
    case VT_I1:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_I8:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
        return true;
    default:
        return false;
    }
}

bool IsValidVariantType(VARTYPE vt)
{
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & ~(VT_TYPEMASK | VT_ARRAY | VT_BYREF))
        return false;
    // A variant cannot directly contain another; it can only refer to one or hold an array of
    // them.
    if (base == VT_VARIANT)
        return (vt & (VT_BYREF | VT_ARRAY)) != 0;
    // An array of records carries its element size in the descriptor.
    if (vt & VT_ARRAY)
        return base == VT_RECORD || ElementSize(base) != 0;
    // Empty and null have no value that a reference could point at.
    if ((vt & VT_BYREF) && (base == VT_EMPTY || base == VT_NULL))
        return false;
    return IsValueType(base);
}

// Zero means the type has no fixed element size here, which IsValidVariantType takes as unfit for
// an array unless it is VT_RECORD.
ULONG ElementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return sizeof(void*);
    case VT_DECIMAL:
        return sizeof(DECIMAL);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

} // namespace com
