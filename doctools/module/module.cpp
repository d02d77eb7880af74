// The ZefTools module: its creatable classes and the four entry points that
// COM and the registration tools call. Only these leave the library.
#include "asp2html/cls_asp2html.h"
#include "com/com.h"
#include "common/cls_common.h"
#include "doctools/zeftools.h"
#include "htmlvalidate/cls_html_validate.h"
#include "languages/cls_languages.h"
#include "mif/cls_mif_utilities.h"
#include "office/cls_doc2rtf.h"
#include "office/cls_office_xml.h"
#include "registry/c_registry.h"
#include "retrieve/cls_retrieve_file.h"
#include "rtf/cls_rtf_util.h"
#include "tempname/cls_get_temp_file_name.h"
#include "unc/cls_unc_name.h"

namespace {

// The one name is pasted into the CLSID and used as the C++ class and for the ProgID, so a class
// can be listed only if all of them exist under it. "Apartment" makes COM run each object in a
// single-threaded apartment, so its calls arrive on one thread.
#define ZEF_CLASS(cls, description)                                                                            \
    {                                                                                                          \
        &CLSID_##cls, &CreateServerObject<cls>, {                                                              \
            ZEFTOOLS_PROGID(cls), NULL, description, "Apartment", &LIBID_ZefTools, false                       \
        }                                                                                                      \
    }

// A class missing here can't be created or registered through this module, even if the type
// library describes it.
const ServerClass kClasses[] = {
    ZEF_CLASS(clsASP2HTML, "clsASP2HTML"),
    ZEF_CLASS(clsHTMLValidate, "clsHTMLValidate"),
    ZEF_CLASS(clsMIFUtilities, "clsMIFUtilities"),
    ZEF_CLASS(clsCommon, "clsCommon"),
    ZEF_CLASS(clsGetTempFileName, "clsGetTempFileName"),
    ZEF_CLASS(clsRetrieveFile, "clsRetrieveFile"),
    ZEF_CLASS(clsUNCName, "clsUNCName"),
    ZEF_CLASS(clsLanguages, "clsLanguages"),
    ZEF_CLASS(cRegistry, "cRegistry"),
    ZEF_CLASS(clsRTFUtil, "clsRTFUtil"),
    ZEF_CLASS(clsDOC2RTF, "clsDOC2RTF"),
    ZEF_CLASS(clsPPTUtil, "clsPPTUtil"),
    ZEF_CLASS(clsXLSUtil, "clsXLSUtil"),
};

// All four entry points go through this one object.
CServerModule g_module(kClasses);

// Thirteen dual interfaces, with one leading underscore, are followed by the three event
// interfaces, with two. A new interface needs its row here as well as its class above.
const InterfaceRegistration kInterfaces[] = {
    {&IID__clsASP2HTML, "_clsASP2HTML"},
    {&IID__clsHTMLValidate, "_clsHTMLValidate"},
    {&IID__clsMIFUtilities, "_clsMIFUtilities"},
    {&IID__clsCommon, "_clsCommon"},
    {&IID__clsGetTempFileName, "_clsGetTempFileName"},
    {&IID__clsRetrieveFile, "_clsRetrieveFile"},
    {&IID__clsUNCName, "_clsUNCName"},
    {&IID__clsLanguages, "_clsLanguages"},
    {&IID__cRegistry, "_cRegistry"},
    {&IID__clsRTFUtil, "_clsRTFUtil"},
    {&IID__clsDOC2RTF, "_clsDOC2RTF"},
    {&IID__clsPPTUtil, "_clsPPTUtil"},
    {&IID__clsXLSUtil, "_clsXLSUtil"},
    {&DIID___clsASP2HTML, "__clsASP2HTML"},
    {&DIID___clsHTMLValidate, "__clsHTMLValidate"},
    {&DIID___clsMIFUtilities, "__clsMIFUtilities"},
};

// The count is worked out from the array, now 16, so it follows when rows are added.
const TypeLibRegistration kTypeLib = {&LIBID_ZefTools,
                                      ZEFTOOLS_TYPELIB_MAJOR,
                                      ZEFTOOLS_TYPELIB_MINOR,
                                      ZEFTOOLS_TYPELIB_LCID,
                                      ZEFTOOLS_TYPELIB_NAME,
                                      kInterfaces,
                                      sizeof kInterfaces / sizeof kInterfaces[0]};

} // namespace

// S_OK lets COM unload the library; S_FALSE keeps it loaded.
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
    // Classes come first; if they fail, the type library isn't touched and the caller gets that
    // error.
    const HRESULT hr = g_module.RegisterServer();
    if (FAILED(hr))
        return hr;
    // The type library is registered under the module's own path, because it is loaded from the
    // same file.
    return RegisterTypeLibrary(kTypeLib, g_module.ModulePath().c_str());
}

STDAPI DllUnregisterServer()
{
    // Both results are dropped and both steps run, so a failure in the first doesn't keep the
    // second from being tried.
    g_module.UnregisterServer();
    UnregisterTypeLibrary(kTypeLib);
    return S_OK;
}
