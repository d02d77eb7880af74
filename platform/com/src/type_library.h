// The type library object made from a server's description.
#pragma once

#include "com/type_library_description.h"
#include "com/typelib.h"

namespace com {

// One reference. module is the dlopen handle of the server's file, which
// the library closes when its last reference goes (NULL: none).
ITypeLib* NewTypeLibrary(const TypeLibDescription& description, void* module);

} // namespace com
