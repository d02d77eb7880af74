// Binding of one caller's argument to one parameter of a dispatch-table
// member: the bound variant is exactly of the parameter's type, by value or
// pointing at storage the member may write through.
#pragma once

#include <vector>

#include "com/oaidl.h"

namespace com {

// Variants made for the call (coerced copies), cleared when the call is over.
class CallTemporaries {
public:
    explicit CallTemporaries(size_t count);
    CallTemporaries(const CallTemporaries&) = delete;
    CallTemporaries& operator=(const CallTemporaries&) = delete;
    ~CallTemporaries();

    VARIANT& operator[](size_t index) { return m_variants[index]; }

private:
    std::vector<VARIANT> m_variants;
};

// type is the parameter's type (with VT_BYREF for a pointer; VT_ARRAY alone
// for an array of any element type). temporary is the slot this parameter may use.
HRESULT BindArgument(VARIANT& argument, VARTYPE type, VARIANT& temporary, VARIANT& bound);

// A retval slot of the type and the bound pointer the member writes through.
void BindRetval(VARTYPE type, VARIANT& retval, VARIANT& bound);
// The retval as the caller's result, of resultType; arrays get their element type.
void FinishRetval(VARTYPE type, VARTYPE resultType, VARIANT& retval);

} // namespace com
