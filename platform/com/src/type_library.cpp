// CTypeLibrary: ITypeLib over a server's type library description. The
// types are laid out once, in the description's order; each description a
// client asks for is made then and holds a reference on the library, which
// keeps the server's file loaded.
#include "type_library.h"

#include <dlfcn.h>

#include <string>
#include <vector>

#include "library_type_infos.h"
#include "single_interface.h"
#include "wide_text.h"

namespace com {

namespace {

// The types of a library besides the enumerations' own.
constexpr WORD kInterfaceFlags =
    TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
// Unlike kInterfaceFlags, neither dual nor OLE automation: event types are described as
// dispatch-only.
constexpr WORD kEventFlags = TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;

enum class Role { Interface, Coclass, Alias, Events, Enumeration };

// One type of the library. Its position in m_entries is the type index clients use, and item
// selects from the description's classes or, for Role::Enumeration, from its enumerations.
struct Entry {
    Role role;
    size_t item; // the class, or the enumeration
    std::string name;
};

// Folds only A to Z; other characters must match exactly. Texts that match have the same length,
// which IsName relies on when it writes into the caller's buffer.
bool SameTextIgnoringCase(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The constructor fixes the list of types, and the index, GUID and name queries all work on that
// list. Type descriptions are not cached: each request goes through Describe and makes a new
// object that refers back to this one.
class CTypeLibrary final : public CSingleInterface<ITypeLib, &IID_ITypeLib> {
public:
    CTypeLibrary(const TypeLibDescription& description, void* module) : m_description(description), m_module(module)
    {
        // The order here decides every type index. With a first class that has a previousIid and
        // events, a second with neither, and one enumeration, the entries are: 0 interface, 1
        // coclass, 2 alias, 3 events, 4 interface, 5 coclass, 6 enumeration. A class "Foo" yields
        // the names "_Foo", "Foo" and "Foo___v0".
        for (size_t c = 0; c < description.classCount; ++c) {
            const TypeLibClass& cls = description.classes[c];
            m_entries.push_back({Role::Interface, c, std::string("_") + cls.name});
            m_entries.push_back({Role::Coclass, c, cls.name});
            // Alias and event entries exist only when the class has the data for them; GuidOf and
            // Describe dereference those pointers without a further test.
            if (cls.previousIid)
                m_entries.push_back({Role::Alias, c, std::string(cls.name) + "___v0"});
            if (cls.events)
                m_entries.push_back({Role::Events, c, cls.events->name});
        }
        for (size_t e = 0; e < description.enumerationCount; ++e)
            m_entries.push_back({Role::Enumeration, e, description.enumerations[e]->name});
    }

    STDMETHODIMP_(UINT) GetTypeInfoCount() override { return static_cast<UINT>(m_entries.size()); }

    STDMETHODIMP GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_INVALIDARG;
        *ppTInfo = NULL;
        // Describe does not check its index, so the range is tested here.
        if (index >= m_entries.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *ppTInfo = Describe(index);
        return S_OK;
    }

    STDMETHODIMP GetTypeInfoType(UINT index, TYPEKIND* pTKind) override
    {
        if (!pTKind)
            return E_INVALIDARG;
        if (index >= m_entries.size())
            return TYPE_E_ELEMENTNOTFOUND;
        *pTKind = KindOf(m_entries[index].role);
        return S_OK;
    }

    STDMETHODIMP GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_INVALIDARG;
        *ppTInfo = NULL;
        // A linear search in which the first entry with the GUID wins.
        for (UINT i = 0; i < m_entries.size(); ++i) {
            if (GuidOf(m_entries[i]) == guid) {
                *ppTInfo = Describe(i);
                return S_OK;
            }
        }
        return TYPE_E_ELEMENTNOTFOUND;
    }

    // The structure comes from new and must go back through ReleaseTLibAttr, which deletes it.
    STDMETHODIMP GetLibAttr(TLIBATTR** ppTLibAttr) override
    {
        if (!ppTLibAttr)
            return E_INVALIDARG;
        *ppTLibAttr = new TLIBATTR{*m_description.libid, m_description.lcid, SYS_WIN32, m_description.majorVersion,
                                   m_description.minorVersion, 0};
        return S_OK;
    }
    STDMETHODIMP_(void) ReleaseTLibAttr(TLIBATTR* pTLibAttr) override { delete pTLibAttr; }

    STDMETHODIMP GetTypeComp(ITypeComp** ppTComp) override
    {
        if (ppTComp)
            *ppTComp = NULL;
        return E_NOTIMPL;
    }

    // -1 names the library. No type carries a help string or help file.
    STDMETHODIMP GetDocumentation(INT index, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                  BSTR* pBstrHelpFile) override
    {
        // The size is cast to a signed type because in an unsigned comparison -1 would become a
        // huge number and the library itself would be refused.
        if (index < -1 || index >= static_cast<INT>(m_entries.size()))
            return TYPE_E_ELEMENTNOTFOUND;
        const std::u16string name = WideFromAnsi(index == -1 ? m_description.name : m_entries[index].name.c_str());
        if (pBstrName)
            *pBstrName = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
        if (pBstrDocString)
            *pBstrDocString = NULL;
        if (pdwHelpContext)
            *pdwHelpContext = 0;
        if (pBstrHelpFile)
            *pBstrHelpFile = NULL;
        return S_OK;
    }

    // Whether a type or a member of the library has the name, whatever its
    // case; the buffer then receives the library's spelling.
    STDMETHODIMP IsName(LPOLESTR szNameBuf, ULONG, BOOL* pfName) override
    {
        if (!szNameBuf || !pfName)
            return E_INVALIDARG;
        *pfName = FALSE;
        const std::u16string wanted(szNameBuf);
        // AllNames lists the library, then its types, then the members, so the first of several
        // names that differ only in case supplies the spelling.
        for (const std::u16string& name : AllNames()) {
            if (SameTextIgnoringCase(name, wanted)) {
                // Writes no terminator. The match has as many characters as the text in the
                // buffer, so it fits and the existing terminator still ends it.
                name.copy(szNameBuf, name.size());
                *pfName = TRUE;
                break;
            }
        }
        return S_OK;
    }

    STDMETHODIMP FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT* pcFound) override
    {
        if (pcFound)
            *pcFound = 0;
        return E_NOTIMPL;
    }

private:
    // Runs once the last reference is gone, including those held by type descriptions, so none of
    // them still reads the server's tables. The entries destroyed afterwards own copies of their
    // names and need nothing from the closed file.
    ~CTypeLibrary() override
    {
        if (m_module)
            dlclose(m_module);
    }

    static TYPEKIND KindOf(Role role)
    {
        switch (role) {
        case Role::Interface:
        case Role::Events:
            return TKIND_DISPATCH;
        case Role::Coclass:
            return TKIND_COCLASS;
        case Role::Alias:
            return TKIND_ALIAS;
        case Role::Enumeration:
            // Enumeration leaves the switch for the return below, which gives every path a value.
            break;
        }
        return TKIND_ENUM;
    }

    GUID GuidOf(const Entry& entry) const
    {
        // Enumerations come first because their item indexes a different array from the classes.
        // One without a GUID reports GUID_NULL.
        if (entry.role == Role::Enumeration) {
            const GUID* guid = m_description.enumerations[entry.item]->guid;
            return guid ? *guid : GUID_NULL;
        }
        const TypeLibClass& cls = m_description.classes[entry.item];
        switch (entry.role) {
        case Role::Interface:
            return *cls.iid;
        case Role::Coclass:
            return *cls.clsid;
        case Role::Alias:
            return *cls.previousIid;
        // Only Role::Events gets here, as enumerations have already returned.
        default:
            return *cls.events->iid;
        }
    }

    // The place of a class's own entry of that role.
    HREFTYPE IndexOf(size_t cls, Role role) const
    {
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].role == role && m_entries[i].item == cls)
                return static_cast<HREFTYPE>(i);
        // Zero is also a valid index, so a caller must know by other means that the entry exists.
        // Describe passes the coclass a separate flag for its events.
        return 0;
    }

    // Returns a new description for an index the caller has already checked. Passing this as owner
    // makes the description hold a reference on the library, so the library outlives it.
    ITypeInfo* Describe(UINT index)
    {
        const Entry& entry = m_entries[index];
        if (entry.role == Role::Enumeration)
            return NewLibraryEnumTypeInfo(*m_description.enumerations[entry.item], this, {index, 1, 0});
        const TypeLibClass& cls = m_description.classes[entry.item];
        switch (entry.role) {
        case Role::Interface: {
            DispatchTypeOptions options;
            options.name = entry.name.c_str();
            options.typeFlags = kInterfaceFlags;
            options.dual = true;
            // Only a class's main interface carries a version from the description; the other
            // types are given 1.0.
            return NewLibraryDispatchTypeInfo(cls.table(), *cls.iid, this, options,
                                              {index, cls.interfaceMajorVersion, cls.interfaceMinorVersion});
        }
        case Role::Events: {
            DispatchTypeOptions options;
            options.name = entry.name.c_str();
            options.typeFlags = kEventFlags;
            return NewLibraryDispatchTypeInfo(*cls.events->table, *cls.events->iid, this, options, {index, 1, 0});
        }
        // The alias has the previous GUID as its own and refers to the class's present interface
        // by type index.
        case Role::Alias:
            return NewAliasTypeInfo(entry.name, *cls.previousIid, IndexOf(entry.item, Role::Interface), this,
                                    {index, 1, 0});
        // Only Role::Coclass is left. Its interface entry exists for every class; the events index
        // means something only when the flag before it is true.
        default: {
            const CoclassShape shape{cls.name, cls.clsid, IndexOf(entry.item, Role::Interface), cls.events != nullptr,
                                     IndexOf(entry.item, Role::Events)};
            return NewCoclassTypeInfo(shape, this, {index, 1, 0});
        }
        }
    }

    // Builds the whole list anew on each call. Duplicates are kept, which does no harm to a search
    // that stops at the first match.
    std::vector<std::u16string> AllNames() const
    {
        std::vector<std::u16string> names{WideFromAnsi(m_description.name)};
        for (const Entry& entry : m_entries)
            names.push_back(WideFromAnsi(entry.name.c_str()));
        for (size_t c = 0; c < m_description.classCount; ++c) {
            const CDispatchTable& table = m_description.classes[c].table();
            for (size_t m = 0; m < table.Count(); ++m)
                names.push_back(WideFromAnsi(table.Member(m).name));
        }
        return names;
    }

    // Not a copy: when the description lies in the server's file, the handle in m_module is what
    // keeps it readable.
    const TypeLibDescription& m_description;
    void* m_module;
    std::vector<Entry> m_entries;
};

} // namespace

ITypeLib* NewTypeLibrary(const TypeLibDescription& description, void* module)
{
    return new CTypeLibrary(description, module);
}

} // namespace com
