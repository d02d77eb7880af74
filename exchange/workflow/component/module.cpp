// The workflow component's module: "TTD.TTDObj", registered with k63regsvr.
#include "com/com.h"
#include "ttdcomponent.h"

namespace {

// {4B7E9C01-2A6D-4E3F-B158-09C47A33E613}
const CLSID CLSID_TTDComponent = {0x4B7E9C01, 0x2A6D, 0x4E3F, {0xB1, 0x58, 0x09, 0xC4, 0x7A, 0x33, 0xE6, 0x13}};

// Each row ties a class id to the function that creates the object and to its registration data. A
// further class of this module needs a row here.
const ServerClass kClasses[] = {
    {&CLSID_TTDComponent, &CreateServerObject<CTTDComponent>,
     {"TTD.TTDObj", NULL, "Workflow containers of translation documents", "Apartment", NULL, false}},
};

// Must follow the table it is built from.
CServerModule g_module(kClasses);

} // namespace

STDAPI DllCanUnloadNow()
{
    return g_module.CanUnloadNow();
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
    // The outcome of the removal is not passed on; the caller gets S_OK in any case.
    g_module.UnregisterServer();
    return S_OK;
}
