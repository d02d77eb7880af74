// The type library that an in-process server implemented here carries: made
// from the dispatch tables its classes already have, described once by the
// server and handed to LoadTypeLib (com/typelib.h) while the server is
// loaded:
//
//     const com::TypeLibClass kClasses[] = {
//         {"Calc", &CLSID_Calc, &IID__Calc, &CCalc::GetDispatchTable, 1, 0, NULL, NULL},
//     };
//     const com::TypeLibDescription kLibrary = {&LIBID_Calc, "Calc", 1, 0, 0x0409, kClasses, 1, NULL, 0};
//     const com::CEmbeddedTypeLib g_typeLib(kLibrary);
//
// For each class the library holds, in this order: its dual interface
// (named after the class with a leading underscore), its coclass, the alias
// "<class>___v0" when the class answers the identifier of an earlier version
// of its interface, and its outgoing event interface when it has one; the
// enumerations follow the classes.
#pragma once

#include <cstddef>

#include "com/dispatch_type_info.h"

namespace com {

// An outgoing dispatch interface: the events the class raises, each a
// table entry without a call.
struct TypeLibEvents {
    const char* name;
    const IID* iid;
    const CDispatchTable* table;
};

struct TypeLibClass {
    const char* name;
    const CLSID* clsid;
    const IID* iid; // the dual interface, the coclass's default
    const CDispatchTable& (*table)();
    WORD interfaceMajorVersion;
    WORD interfaceMinorVersion;
    const IID* previousIid;       // the earlier version's identifier, or NULL
    const TypeLibEvents* events;  // the default source interface, or NULL
};

struct TypeLibDescription {
    const GUID* libid;
    const char* name;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid;
    const TypeLibClass* classes;
    size_t classCount;
    const EnumerationType* const* enumerations;
    size_t enumerationCount;
};

// Makes the description loadable from the file of the module whose image
// holds it, for as long as this object lives: define one at namespace scope
// in the server.
class CEmbeddedTypeLib {
public:
    explicit CEmbeddedTypeLib(const TypeLibDescription& description);
    ~CEmbeddedTypeLib();
    CEmbeddedTypeLib(const CEmbeddedTypeLib&) = delete;
    CEmbeddedTypeLib& operator=(const CEmbeddedTypeLib&) = delete;

private:
    const TypeLibDescription& m_description;
};

} // namespace com
