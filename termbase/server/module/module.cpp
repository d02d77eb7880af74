// The K63TBase module: the termbase server's one creatable class and the four
// entry points that COM and the registration tools call.
#include "com/com.h"
#include "com/server_module.h"
#include "dao/workspace.h"
#include "tbserverids.h"
#include "tbserverobject.h"

namespace {

const ServerClass kClasses[] = {
    {&CLSID_K63TBase,
     &CreateServerObject<CTermBaseServer>,
     {kK63TBaseProgId, kK63TBaseIndependentProgId, "K63TBase Class", "Apartment", NULL, true}},
};

CServerModule g_module(kClasses);

} // namespace

STDAPI DllCanUnloadNow()
{
    if (g_module.CanUnloadNow() != S_OK)
        return S_FALSE;
    // The last object is gone: the database engine ends with the library.
    AfxDaoTerm();
    return S_OK;
}

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv)
{
    return g_module.GetClassObject(rclsid, riid, ppv);
}

STDAPI DllRegisterServer()
{
    return g_module.RegisterServer();
}

STDAPI DllUnregisterServer()
{
    return g_module.UnregisterServer();
}
