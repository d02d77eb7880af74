// Registration of a server's classes under HKEY_CLASSES_ROOT.
#include "com/registration.h"

#include "com/comerr.h"
#include "com/objbase.h"
#include "registry_keys.h"
#include "wide_text.h"

namespace {

using com::WideFromAnsi;

std::u16string GuidText(REFGUID guid)
{
    OLECHAR text[39];
    StringFromGUID2(guid, text, 39);
    return text;
}

// Names derived once from a registration, so that writing and removal address the same keys. Where
// a ProgID is empty, the keys named after it are skipped.
struct ClassKeys {
    std::u16string classKey;
    std::u16string progId;
    std::u16string independentProgId;
};

ClassKeys KeysOf(REFCLSID clsid, const ClassRegistration& registration)
{
    return {u"CLSID\\" + GuidText(clsid), WideFromAnsi(registration.progId),
            WideFromAnsi(registration.versionIndependentProgId)};
}

bool WriteClassKey(REFCLSID clsid, const ClassRegistration& registration, const ClassKeys& keys,
                   const char* modulePath)
{
    const HKEY root = HKEY_CLASSES_ROOT;
    const std::u16string& key = keys.classKey;
    // Clearing the old tree first keeps leftovers of an earlier registration, such as a
    // ThreadingModel that is no longer given, from surviving.
    com::DeleteKeyTree(root, key);
    // From here on ok short-circuits: after one failed write the later ones are skipped, and what
    // was already written stays.
    bool ok = com::WriteStringValue(root, key, NULL, WideFromAnsi(registration.description));
    if (!keys.progId.empty())
        ok = ok && com::WriteStringValue(root, key + u"\\ProgID", NULL, keys.progId);
    if (!keys.independentProgId.empty())
        ok = ok && com::WriteStringValue(root, key + u"\\VersionIndependentProgID", NULL, keys.independentProgId);
    ok = ok && com::WriteStringValue(root, key + u"\\InprocServer32", NULL, com::WideFromUtf8(modulePath));
    if (registration.threadingModel)
        ok = ok
             && com::WriteStringValue(root, key + u"\\InprocServer32", u"ThreadingModel",
                                      WideFromAnsi(registration.threadingModel));
    if (registration.typeLib)
        ok = ok && com::WriteStringValue(root, key + u"\\TypeLib", NULL, GuidText(*registration.typeLib));
    if (registration.programmable)
        ok = ok && com::CreateKey(root, key + u"\\Programmable");
    return ok;
}

// The ProgID leads to the class through its CLSID subkey, and the version-independent name leads
// to the ProgID through CurVer. UnregisterServerClass reads CurVer back to tell whether that name
// still belongs to this version.
bool WriteProgIds(REFCLSID clsid, const ClassRegistration& registration, const ClassKeys& keys)
{
    const HKEY root = HKEY_CLASSES_ROOT;
    const std::u16string description = WideFromAnsi(registration.description);
    bool ok = true;
    if (!keys.progId.empty())
        ok = com::WriteStringValue(root, keys.progId, NULL, description)
             && com::WriteStringValue(root, keys.progId + u"\\CLSID", NULL, GuidText(clsid));
    if (!keys.independentProgId.empty())
        ok = ok && com::WriteStringValue(root, keys.independentProgId, NULL, description)
             && com::WriteStringValue(root, keys.independentProgId + u"\\CurVer", NULL, keys.progId);
    return ok;
}

// Removes one key that holds nothing but a default value of ours.
void RemoveValueKey(HKEY root, const std::u16string& key)
{
    // The default value has to go before the emptiness test, or the key would still count as
    // holding something.
    com::DeleteValue(root, key, NULL);
    com::DeleteKeyIfEmpty(root, key);
}

} // namespace

HRESULT RegisterServerClass(REFCLSID clsid, const ClassRegistration& registration, const char* modulePath)
{
    if (!modulePath || !*modulePath || !registration.description)
        return E_INVALIDARG;
    const ClassKeys keys = KeysOf(clsid, registration);
    // The ProgIDs are written only after the class key succeeded, so a new ProgID does not point
    // at a class that failed to register.
    if (!WriteClassKey(clsid, registration, keys, modulePath) || !WriteProgIds(clsid, registration, keys))
        return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT UnregisterServerClass(REFCLSID clsid, const ClassRegistration& registration)
{
    const HKEY root = HKEY_CLASSES_ROOT;
    const ClassKeys keys = KeysOf(clsid, registration);

    const std::u16string& key = keys.classKey;
    // Subkeys go before their parent, because a key that still has subkeys is not empty and would
    // be left in place.
    RemoveValueKey(root, key + u"\\ProgID");
    RemoveValueKey(root, key + u"\\VersionIndependentProgID");
    // This second value would keep InprocServer32 from being empty, so it goes before the key.
    com::DeleteValue(root, key + u"\\InprocServer32", u"ThreadingModel");
    RemoveValueKey(root, key + u"\\InprocServer32");
    RemoveValueKey(root, key + u"\\TypeLib");
    if (registration.programmable)
        com::DeleteKeyTree(root, key + u"\\Programmable");
    RemoveValueKey(root, key);

    if (!keys.progId.empty()) {
        RemoveValueKey(root, keys.progId + u"\\CLSID");
        RemoveValueKey(root, keys.progId);
    }
    std::u16string current;
    // The version-independent name may have passed to another version. If CurVer reads "App.Doc.2"
    // while "App.Doc.1" is being unregistered, the texts differ and the name stays. It is removed
    // when CurVer names this ProgID or cannot be read.
    if (!keys.independentProgId.empty()
        && (!com::ReadStringValue(root, keys.independentProgId + u"\\CurVer", NULL, current)
            || current == keys.progId)) {
        RemoveValueKey(root, keys.independentProgId + u"\\CurVer");
        RemoveValueKey(root, keys.independentProgId);
    }
    // Results of the deletions are not collected, so unregistering a class that is already gone
    // also succeeds.
    return S_OK;
}
