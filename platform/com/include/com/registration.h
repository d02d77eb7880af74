// Self-registration of in-process servers: the keys DllRegisterServer writes
// under HKEY_CLASSES_ROOT and DllUnregisterServer takes away again.
//
// For a class:
//   <ProgID>                    = description, \CLSID = {clsid}
//   <VersionIndependentProgID>  = description, \CurVer = <ProgID>
//   CLSID\{clsid}               = description (rewritten as a whole)
//       \ProgID, \VersionIndependentProgID, \InprocServer32 = path with
//       ThreadingModel, \TypeLib = {libid}, \Programmable (as asked)
// Unregistering removes exactly these values and keys: a key that holds
// something else as well stays, and so does a version-independent ProgID
// whose CurVer names another version by then.
#pragma once

#include <cstddef>

#include "com/guid.h"
#include "win/types.h"

struct ClassRegistration {
    const char* progId;
    const char* versionIndependentProgId; // NULL: none
    const char* description;
    const char* threadingModel; // "Apartment"; NULL writes none
    const GUID* typeLib;        // NULL: no TypeLib key
    bool programmable;          // the empty "Programmable" key
};

// modulePath is UTF-8, as file names are on this system. SELFREG_E_CLASS
// when a key cannot be written.
HRESULT RegisterServerClass(REFCLSID clsid, const ClassRegistration& registration, const char* modulePath);
HRESULT UnregisterServerClass(REFCLSID clsid, const ClassRegistration& registration);

struct InterfaceRegistration {
    const IID* iid;
    const char* name;
};

// HKCR\TypeLib\{libid}\<major>.<minor> = help string, with \<lcid>\win32 =
// path, \FLAGS and \HELPDIR; each interface under HKCR\Interface\{iid} with
// the automation marshaller and its TypeLib.
struct TypeLibRegistration {
    const GUID* libid;
    WORD majorVersion;
    WORD minorVersion;
    LCID lcid;
    const char* helpString;
    const InterfaceRegistration* interfaces;
    size_t interfaceCount;
};

// SELFREG_E_TYPELIB when a key cannot be written.
HRESULT RegisterTypeLibrary(const TypeLibRegistration& registration, const char* path);
HRESULT UnregisterTypeLibrary(const TypeLibRegistration& registration);

// An installed program's first start: registers the in-process server at
// libraryPath for this user when progId names no class yet. S_FALSE when it
// was registered already; a failure when the library is missing, does not
// load or does not register.
HRESULT RegisterShippedServer(const char* progId, const char* libraryPath);
