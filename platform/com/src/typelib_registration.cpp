// Registration of a type library and the interfaces it describes.
#include <cstdio>

#include "com/comerr.h"
#include "com/objbase.h"
#include "com/registration.h"
#include "registry_keys.h"
#include "wide_text.h"

namespace {

// The automation marshaller, which marshals interfaces through their type library.
constexpr const char16_t* kAutomationMarshaller = u"{00020424-0000-0000-C000-000000000046}";
// The platform name under the locale key; the suite's servers are described
// as the 32-bit platform's.
constexpr const char16_t* kPlatform = u"win32";

// Braced text of a GUID as the registry keys use it. The buffer takes the 38 characters of the
// braced form plus the terminating zero.
std::u16string GuidText(REFGUID guid)
{
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// Lower-case hexadecimal with no prefix and no leading zeros: 10 gives "a", 1033 gives "409".
// Version numbers and the locale both pass through here, so registering and unregistering must
// share it to reach the same keys.
std::u16string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return com::WideFromAnsi(text);
}

std::u16string LibraryKey(const TypeLibRegistration& registration)
{
    return u"TypeLib\\" + GuidText(*registration.libid);
}

// Version 1.10 lives under "TypeLib\{libid}\1.a", as both halves are hexadecimal.
std::u16string VersionKey(const TypeLibRegistration& registration)
{
    return LibraryKey(registration) + u"\\" + Hex(registration.majorVersion) + u"."
           + Hex(registration.minorVersion);
}

std::u16string VersionText(const TypeLibRegistration& registration)
{
    return Hex(registration.majorVersion) + u"." + Hex(registration.minorVersion);
}

// Cuts at the last forward slash: "/opt/app/a.tlb" gives "/opt/app", and a bare file name gives an
// empty string.
std::u16string FolderOf(const std::u16string& path)
{
    const size_t slash = path.rfind(u'/');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// The default value goes first, since a key that still holds it is not empty and would stay.
void RemoveValueKey(HKEY root, const std::u16string& key)
{
    com::DeleteValue(root, key, NULL);
    com::DeleteKeyIfEmpty(root, key);
}

} // namespace

// Writes the library's version key with its subkeys, then one key per interface. The && chains and
// the loop condition stop at the first failed write; what was written until then stays, and the
// caller gets SELFREG_E_TYPELIB.
HRESULT RegisterTypeLibrary(const TypeLibRegistration& registration, const char* path)
{
    if (!registration.libid || !path || !*path)
        return E_INVALIDARG;
    const HKEY root = HKEY_CLASSES_ROOT;
    const std::u16string version = VersionKey(registration);
    const std::u16string widePath = com::WideFromUtf8(path);
    bool ok = com::WriteStringValue(root, version, NULL, com::WideFromAnsi(registration.helpString))
              && com::WriteStringValue(root, version + u"\\" + Hex(registration.lcid) + u"\\" + kPlatform, NULL,
                                       widePath)
              && com::WriteStringValue(root, version + u"\\FLAGS", NULL, u"0")
              && com::WriteStringValue(root, version + u"\\HELPDIR", NULL, FolderOf(widePath));
    // Each interface points back to the library through its TypeLib subkey. UnregisterTypeLibrary
    // compares that value to decide whether the interface is still this library's.
    for (size_t i = 0; ok && i < registration.interfaceCount; ++i) {
        const InterfaceRegistration& entry = registration.interfaces[i];
        const std::u16string key = u"Interface\\" + GuidText(*entry.iid);
        ok = com::WriteStringValue(root, key, NULL, com::WideFromAnsi(entry.name))
             && com::WriteStringValue(root, key + u"\\ProxyStubClsid", NULL, kAutomationMarshaller)
             && com::WriteStringValue(root, key + u"\\ProxyStubClsid32", NULL, kAutomationMarshaller)
             && com::WriteStringValue(root, key + u"\\TypeLib", NULL, GuidText(*registration.libid))
             && com::WriteStringValue(root, key + u"\\TypeLib", u"Version", VersionText(registration));
    }
    return ok ? S_OK : SELFREG_E_TYPELIB;
}

// Undoes RegisterTypeLibrary from the leaves up. The results of the deletions are not looked at,
// so a library that was never registered also yields S_OK.
HRESULT UnregisterTypeLibrary(const TypeLibRegistration& registration)
{
    if (!registration.libid)
        return E_INVALIDARG;
    const HKEY root = HKEY_CLASSES_ROOT;
    const std::u16string version = VersionKey(registration);
    const std::u16string locale = version + u"\\" + Hex(registration.lcid);
    // Children go before parents: the locale key can only become empty once its platform key is
    // gone, and the version key once the locale, FLAGS and HELPDIR are.
    RemoveValueKey(root, locale + u"\\" + kPlatform);
    com::DeleteKeyIfEmpty(root, locale);
    RemoveValueKey(root, version + u"\\FLAGS");
    RemoveValueKey(root, version + u"\\HELPDIR");
    RemoveValueKey(root, version);
    // Another registered version keeps the library key in place.
    com::DeleteKeyIfEmpty(root, LibraryKey(registration));

    // GuidText wrote the stored owner too, so a plain text comparison is enough.
    const std::u16string library = GuidText(*registration.libid);
    for (size_t i = 0; i < registration.interfaceCount; ++i) {
        const std::u16string key = u"Interface\\" + GuidText(*registration.interfaces[i].iid);
        std::u16string owner;
        // An interface that another library describes by now stays.
        if (!com::ReadStringValue(root, key + u"\\TypeLib", NULL, owner) || owner != library)
            continue;
        // The proxy and TypeLib subkeys lie below this key, hence the whole tree.
        com::DeleteKeyTree(root, key);
    }
    return S_OK;
}
