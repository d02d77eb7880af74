// Entry points of the shared library for outside programs that load it.
#include "afx/resources.h"
#include "document/k63substdoc.h"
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

// The file-list export on a document of its own, for a program that has
// none open.
extern "C" void DoExportTradosList()
{
    CK63SubstDoc doc;
    doc.DoExportTradosList();
}
