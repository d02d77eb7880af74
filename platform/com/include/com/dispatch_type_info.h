// The type description of an object's dispatch interface, made from its
// dispatch table: one function per table entry, in the table's order, with
// its dispatch identifier, names, parameter and result types and whether it
// is a method or a property get or put. Invoke goes through the instance's
// own IDispatch. Enumerations of property values are described as well.
#pragma once

#include "com/dispatch_table.h"
#include "com/typeinfo.h"

namespace com {

// How a dispatch interface is described beyond its members.
struct DispatchTypeOptions {
    // NULL: the table's class name after an underscore.
    const char* name = nullptr;
    WORD typeFlags = TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FNONEXTENSIBLE;
    // A dual interface: member i of the table is also entry 7 + i of the
    // interface's table of functions, after IUnknown's and IDispatch's, and
    // its description gives that entry's offset (oVft).
    bool dual = false;
};

// *ppTInfo receives a new type description with one reference; it holds a
// reference on owner, the object whose class the table belongs to.
HRESULT CreateDispatchTypeInfo(const CDispatchTable& table, REFIID interfaceId, IUnknown* owner,
                               ITypeInfo** ppTInfo, const DispatchTypeOptions& options = {});

// An enumeration that a property's value belongs to: named constants of
// type long. A property's description refers to it (VT_USERDEFINED), and
// GetRefTypeInfo gives its own description, whose constants each carry
// their name as help string.
struct EnumerationConstant {
    const char* name;
    LONG value;
};

struct EnumerationType {
    const char* name;
    const GUID* guid;
    const EnumerationConstant* constants;
    size_t count;
};

HRESULT CreateEnumTypeInfo(const EnumerationType& enumeration, IUnknown* owner, ITypeInfo** ppTInfo);

} // namespace com
