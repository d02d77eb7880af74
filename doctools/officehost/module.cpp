// The office host module: the Office applications' class names served by
// the headless office suite, for the document-preparation library.
#include "com/com.h"
#include "office_host.h"
#include "office_process.h"

namespace {

// {3B8F2D14-7A65-4E0C-9C31-5D2E8A7B1F02}
const CLSID CLSID_WordHost = {0x3B8F2D14, 0x7A65, 0x4E0C, {0x9C, 0x31, 0x5D, 0x2E, 0x8A, 0x7B, 0x1F, 0x02}};
// {3B8F2D14-7A65-4E0C-9C31-5D2E8A7B1F03}
const CLSID CLSID_PresentationHost = {0x3B8F2D14, 0x7A65, 0x4E0C, {0x9C, 0x31, 0x5D, 0x2E, 0x8A, 0x7B, 0x1F, 0x03}};
// {3B8F2D14-7A65-4E0C-9C31-5D2E8A7B1F04}
const CLSID CLSID_WorkbookHost = {0x3B8F2D14, 0x7A65, 0x4E0C, {0x9C, 0x31, 0x5D, 0x2E, 0x8A, 0x7B, 0x1F, 0x04}};

// The suite is looked for at each creation, not at registration, so the classes can be registered
// before it is installed. Clients then get the same error as for an application that was never
// registered.
HRESULT CreateHost(CServerModule& module, IUnknown* outer, REFIID riid, void** ppv)
{
    if (ppv)
        *ppv = NULL;
    // Without the suite the application is simply not there.
    if (!OfficeSuiteInstalled())
        return REGDB_E_CLASSNOTREG;
    // All three class names lead to the same C++ class.
    return CreateServerObject<COfficeHostApplication>(module, outer, riid, ppv);
}

// The rows differ in CLSID, ProgID and description only. The NULL after "Apartment" stands where
// the ZefTools module gives its type library; this module names none.
const ServerClass kClasses[] = {
    {&CLSID_WordHost, &CreateHost, {"Word.Application", NULL, "Word processor over the office suite", "Apartment", NULL, false}},
    {&CLSID_PresentationHost, &CreateHost,
     {"PowerPoint.Application", NULL, "Presentations over the office suite", "Apartment", NULL, false}},
    {&CLSID_WorkbookHost, &CreateHost,
     {"Excel.Application", NULL, "Workbooks over the office suite", "Apartment", NULL, false}},
};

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
    // With no type library to record, the result of registering the classes is the whole answer.
    return g_module.RegisterServer();
}

STDAPI DllUnregisterServer()
{
    // The result is dropped, so unregistering reports success in any case.
    g_module.UnregisterServer();
    return S_OK;
}
