// The descriptions a type library made here hands out, each with one
// reference and holding one on the library. A reference to another type of
// the library (HREFTYPE) is that type's index in the library.
#pragma once

#include <string>

#include "com/dispatch_type_info.h"
#include "com/typelib.h"
#include "type_info_base.h"

namespace com {

ITypeInfo* NewLibraryDispatchTypeInfo(const CDispatchTable& table, REFIID interfaceId, ITypeLib* library,
                                      const DispatchTypeOptions& options, const LibraryPlace& place);
ITypeInfo* NewLibraryEnumTypeInfo(const EnumerationType& enumeration, ITypeLib* library, const LibraryPlace& place);

// A creatable class: its default interface and, when it has one, its
// default source of events, each a reference into the library.
struct CoclassShape {
    const char* name;
    const CLSID* clsid;
    HREFTYPE defaultInterface;
    bool hasEvents;
    HREFTYPE events;
};
ITypeInfo* NewCoclassTypeInfo(const CoclassShape& shape, ITypeLib* library, const LibraryPlace& place);

// A hidden alias: a name and identifier of its own for a type of the library.
ITypeInfo* NewAliasTypeInfo(const std::string& name, REFGUID guid, HREFTYPE aliased, ITypeLib* library,
                            const LibraryPlace& place);

} // namespace com
