// The K63TM module: its one creatable class and the four entry points that
// COM and the registration tools call. Only these leave the library.
#include "com/com.h"
#include "dao/workspace.h"
#include "tmserver/ik63tmobj.h"
#include "object/tmdaoengine.h"
#include "tmserver/tmprogressdlg.h"

namespace {

// The class's registry entries. The type library is registered on its
// own, so the class key names none; "Programmable" marks it for clients.
const ServerClass kClasses[] = {
    {&CLSID_K63TMObj,
     &CreateServerObject<CTMDaoEngine>,
     {kK63TMProgId, kK63TMIndependentProgId, "K63TMObj Class", "Apartment", NULL, true}},
};

CServerModule g_module(kClasses);

// Long operations of this library show its own progress window.
const bool g_progressWindowInstalled = (TMInstallProgressWindow(), true);

const InterfaceRegistration kInterfaces[] = {{&IID_IK63TMObj, "IK63TMObj"}};

const TypeLibRegistration kTypeLib = {&LIBID_K63TMLib, 1, 0, 0x0409, "K63TM 1.0 Type Library", kInterfaces,
                                      sizeof kInterfaces / sizeof kInterfaces[0]};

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
    const HRESULT hr = g_module.RegisterServer();
    if (FAILED(hr))
        return hr;
    return RegisterTypeLibrary(kTypeLib, g_module.ModulePath().c_str());
}

STDAPI DllUnregisterServer()
{
    // The type library stays registered.
    g_module.UnregisterServer();
    return S_OK;
}
