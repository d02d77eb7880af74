// ProgIDs: HKCR\<ProgID>\CLSID and HKCR\CLSID\{...}\ProgID.
#include <cstring>

#include "registry_keys.h"
#include "runtime.h"
#include "wide_text.h"

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, LPCLSID lpclsid)
{
    if (!lpszProgID || !lpclsid)
        return E_INVALIDARG;
    if (!*lpszProgID)
        return CO_E_CLASSSTRING;
    const HKEY root = HKEY_CLASSES_ROOT;
    std::u16string progId(lpszProgID);
    std::u16string text;
    // A version-independent ProgID names its current version.
    std::u16string current;
    // CurVer is followed only when the ProgID has no CLSID of its own, and only one step: App.Doc
    // may lead to App.Doc.1, but that name's CurVer is not read.
    if (!com::ReadStringValue(root, progId + u"\\CLSID", NULL, text)
        && com::ReadStringValue(root, progId + u"\\CurVer", NULL, current))
        progId = current;
    if (!com::ReadStringValue(root, progId + u"\\CLSID", NULL, text))
        return CO_E_CLASSSTRING;
    // A malformed identifier in the registry is reported just like an unknown ProgID.
    return IIDFromString(text.c_str(), lpclsid) == S_OK ? S_OK : CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID)
{
    if (!lplpszProgID)
        return E_INVALIDARG;
    *lplpszProgID = NULL;
    // The braced text form of a GUID has 38 characters, and the terminator makes 39.
    OLECHAR guid[39];
    StringFromGUID2(clsid, guid, 39);
    std::u16string progId;
    if (!com::ReadStringValue(HKEY_CLASSES_ROOT, std::u16string(u"CLSID\\") + guid + u"\\ProgID", NULL, progId)
        || progId.empty())
        return REGDB_E_CLASSNOTREG;
    // Bytes including the terminator: "A.B" takes 8. The caller frees the block with
    // CoTaskMemFree.
    const size_t bytes = (progId.size() + 1) * sizeof(OLECHAR);
    *lplpszProgID = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!*lplpszProgID)
        return E_OUTOFMEMORY;
    std::memcpy(*lplpszProgID, progId.c_str(), bytes);
    return S_OK;
}
