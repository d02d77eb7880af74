// The type description of an object's dispatch interface, made from its
// dispatch table: one function per table entry, in the table's order, with
// its dispatch identifier, names, parameter and result types and whether it
// is a method or a property get or put. Invoke goes through the instance's
// own IDispatch.
#pragma once

#include "com/dispatch_table.h"
#include "com/typeinfo.h"

namespace com {

// *ppTInfo receives a new type description with one reference; it holds a
// reference on owner, the object whose class the table belongs to.
HRESULT CreateDispatchTypeInfo(const CDispatchTable& table, REFIID interfaceId, IUnknown* owner,
                               ITypeInfo** ppTInfo);

} // namespace com
