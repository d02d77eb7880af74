// Entry points of the shared library for outside programs that load it.
#include "afx/resources.h"
#include "win/system.h"

// Joins the library to the resource chain of the calling program: its
// strings and dialogs are found after the program's own. Joining again
// changes nothing.
extern "C" int AddDLLToResourceChain()
{
    static AFX_EXTENSION_MODULE s_module = {};
    static bool s_bJoined = false;
    if (s_bJoined)
        return 0;
    if (!s_module.bInitialized) {
        const HMODULE self = GetModuleHandleForAddress(reinterpret_cast<const void*>(&AddDLLToResourceChain));
        AfxInitExtensionModule(s_module, self);
    }
    // The chain keeps the library object until the module is terminated.
    new CDynLinkLibrary(s_module);
    s_bJoined = true;
    return 0;
}
