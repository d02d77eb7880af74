// Loading type libraries: from the file of the server that carries one, or
// through its registration under HKCR\TypeLib. A server makes its library
// known when its file is loaded (CEmbeddedTypeLib), as a resource would be.
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "com/comerr.h"
#include "com/objbase.h"
#include "registry_keys.h"
#include "type_library.h"
#include "wide_text.h"
#include "win/system.h"

namespace {

std::mutex g_embeddedMutex;
std::map<HMODULE, const com::TypeLibDescription*> g_embedded;

const com::TypeLibDescription* EmbeddedIn(void* handle)
{
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return nullptr;
    // The dynamic section lies inside the object's image.
    const HMODULE module = GetModuleHandleForAddress(map->l_ld);
    std::lock_guard<std::mutex> lock(g_embeddedMutex);
    const auto found = g_embedded.find(module);
    return found == g_embedded.end() ? nullptr : found->second;
}

std::u16string LocaleText(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return com::WideFromAnsi(text);
}

// "3.1" -> 3 and 1 (hexadecimal numbers).
bool ParseVersion(const std::u16string& text, unsigned& major, unsigned& minor)
{
    const std::string ansi = com::AnsiFromWide(text.c_str());
    char rest = 0;
    return std::sscanf(ansi.c_str(), "%x.%x%c", &major, &minor, &rest) == 2;
}

} // namespace

namespace com {

CEmbeddedTypeLib::CEmbeddedTypeLib(const TypeLibDescription& description) : m_description(description)
{
    std::lock_guard<std::mutex> lock(g_embeddedMutex);
    g_embedded[GetModuleHandleForAddress(&description)] = &description;
}

CEmbeddedTypeLib::~CEmbeddedTypeLib()
{
    std::lock_guard<std::mutex> lock(g_embeddedMutex);
    const auto found = g_embedded.find(GetModuleHandleForAddress(&m_description));
    if (found != g_embedded.end() && found->second == &m_description)
        g_embedded.erase(found);
}

} // namespace com

HRESULT LoadTypeLib(LPCOLESTR szFile, ITypeLib** pptlib)
{
    if (!pptlib)
        return E_POINTER;
    *pptlib = NULL;
    if (!szFile || !*szFile)
        return E_INVALIDARG;
    void* handle = dlopen(com::Utf8FromWide(szFile).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return TYPE_E_CANTLOADLIBRARY;
    const com::TypeLibDescription* description = EmbeddedIn(handle);
    if (!description) {
        dlclose(handle);
        return TYPE_E_CANTLOADLIBRARY;
    }
    *pptlib = com::NewTypeLibrary(*description, handle);
    return S_OK;
}

HRESULT QueryPathOfRegTypeLib(REFGUID guid, USHORT wMaj, USHORT wMin, LCID lcid, BSTR* lpbstrPathName)
{
    if (!lpbstrPathName)
        return E_POINTER;
    *lpbstrPathName = NULL;
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    const std::u16string library = std::u16string(u"TypeLib\\") + text;

    // The wanted major version with the highest minor version it asks for or later.
    std::u16string version;
    unsigned best = 0;
    for (const std::u16string& name : com::SubKeyNames(HKEY_CLASSES_ROOT, library)) {
        unsigned major = 0;
        unsigned minor = 0;
        if (!ParseVersion(name, major, minor) || major != wMaj || minor < wMin)
            continue;
        if (version.empty() || minor > best) {
            version = name;
            best = minor;
        }
    }
    if (version.empty())
        return TYPE_E_LIBNOTREGISTERED;

    // The locale asked for, its primary language, the neutral locale, then
    // whichever the library was registered for: one file serves them all.
    const std::u16string versionKey = library + u"\\" + version;
    std::vector<std::u16string> locales{LocaleText(lcid), LocaleText(lcid & 0x3ff), u"0"};
    for (const std::u16string& registered : com::SubKeyNames(HKEY_CLASSES_ROOT, versionKey))
        locales.push_back(registered);
    for (const std::u16string& locale : locales) {
        std::u16string path;
        if (com::ReadStringValue(HKEY_CLASSES_ROOT, versionKey + u"\\" + locale + u"\\win32", NULL, path)
            && !path.empty()) {
            *lpbstrPathName = SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
            return S_OK;
        }
    }
    return TYPE_E_LIBNOTREGISTERED;
}

HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib)
{
    if (!pptlib)
        return E_POINTER;
    *pptlib = NULL;
    BSTR path = NULL;
    const HRESULT hr = QueryPathOfRegTypeLib(rguid, wVerMajor, wVerMinor, lcid, &path);
    if (FAILED(hr))
        return hr;
    const HRESULT loaded = LoadTypeLib(path, pptlib);
    SysFreeString(path);
    return loaded;
}
