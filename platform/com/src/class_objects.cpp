// Finding a class object by class identifier and creating objects through it.
#include "registry_keys.h"
#include "runtime.h"
#include "wide_text.h"

namespace {

std::u16string ClassKey(REFCLSID rclsid)
{
    // 32 hex digits, four hyphens and two braces make 38 characters; the 39th is the terminating
    // null.
    OLECHAR text[39];
    StringFromGUID2(rclsid, text, 39);
    return std::u16string(u"CLSID\\") + text;
}

} // namespace

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, LPVOID, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_INVALIDARG;
    *ppv = NULL;
    if (!com::IsThreadInitialized())
        return CO_E_NOTINITIALIZED;
    const HRESULT registered = com::FindRegisteredClassObject(rclsid, dwClsContext, riid, ppv);
    // S_FALSE means that no registration matched. Any other result is final: when a registered
    // object refuses riid, its error is returned and the registry is not tried.
    if (registered != S_FALSE)
        return registered;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER))
        return REGDB_E_CLASSNOTREG;
    std::u16string path;
    if (!com::ReadStringValue(HKEY_CLASSES_ROOT, ClassKey(rclsid) + u"\\InprocServer32", NULL, path) || path.empty())
        return REGDB_E_CLASSNOTREG;
    // The registry holds the path as wide text in the key's default value, while the server loader
    // takes UTF-8.
    return com::GetServerClassObject(com::Utf8FromWide(path), rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid, LPVOID* ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = NULL;
    IClassFactory* factory = NULL;
    HRESULT hr = CoGetClassObject(rclsid, dwClsContext, NULL, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    // The factory is released whether or not it made an object; hr still carries its result.
    factory->Release();
    return hr;
}
