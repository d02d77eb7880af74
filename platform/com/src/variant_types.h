// Facts about type codes shared by variants and safe arrays.
#pragma once

#include "com/oaidl.h"

namespace com {

// A type a VARIANT may hold by value (VT_VARIANT only by reference).
bool IsValueType(VARTYPE vt);
// A complete variant type code: a value type, optionally VT_ARRAY and/or VT_BYREF.
bool IsValidVariantType(VARTYPE vt);
// Bytes of one safe-array element of that type; 0 when it cannot be one.
ULONG ElementSize(VARTYPE vt);

} // namespace com
