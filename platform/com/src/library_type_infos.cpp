// The descriptions of a type library that are not made from a table: a
// coclass, which points at its interfaces, and an alias, which names one.
#include "library_type_infos.h"

#include <string>
#include <utility>

#include "com/objbase.h"
#include "wide_text.h"

namespace com {

namespace {

// What both kinds share: a name, no members, references into the library.
class CLibraryTypeInfo : public CTypeInfoBase {
public:
    // The library goes to the base as owner and is also kept here as an ITypeLib, which
    // GetRefTypeInfo needs.
    CLibraryTypeInfo(std::string name, ITypeLib* library, const LibraryPlace& place)
        : CTypeInfoBase(library, &place), m_name(std::move(name)), m_library(library)
    {
    }

    // There are no members, so no name can be found, whatever was asked.
    STDMETHODIMP GetIDsOfNames(LPOLESTR*, UINT, MEMBERID* pMemId) override
    {
        if (pMemId)
            *pMemId = MEMBERID_NIL;
        return DISP_E_UNKNOWNNAME;
    }

    STDMETHODIMP GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                  BSTR* pBstrHelpFile) override
    {
        // Only the type itself has documentation here; every member identifier is unknown.
        if (memid != MEMBERID_NIL)
            return TYPE_E_ELEMENTNOTFOUND;
        return Document(WideFromAnsi(m_name.c_str()), nullptr, pBstrName, pBstrDocString, pdwHelpContext,
                        pBstrHelpFile);
    }

    STDMETHODIMP GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_POINTER;
        *ppTInfo = NULL;
        // Only references that this type really makes are resolved; other handles are refused even
        // if the library has a type at that index.
        if (!Refers(hRefType))
            return TYPE_E_ELEMENTNOTFOUND;
        // A reference handle is the index of the type within the library, so no separate table is
        // needed.
        return m_library->GetTypeInfo(hRefType, ppTInfo);
    }

protected:
    // Tells whether the handle is one that this type gives out; each subclass must accept exactly
    // those it reports.
    virtual bool Refers(HREFTYPE hRefType) const = 0;

private:
    std::vector<std::u16string> NamesOf(MEMBERID) const override { return {}; }

    const std::string m_name;
    ITypeLib* m_library; // the owner, which the base holds
};

class CCoclassTypeInfo final : public CLibraryTypeInfo {
public:
    CCoclassTypeInfo(const CoclassShape& shape, ITypeLib* library, const LibraryPlace& place)
        : CLibraryTypeInfo(shape.name, library, place), m_shape(shape)
    {
    }

    STDMETHODIMP GetTypeAttr(TYPEATTR** ppTypeAttr) override
    {
        if (!ppTypeAttr)
            return E_POINTER;
        // The shape holds a pointer to the class identifier, which must stay valid as long as this
        // object does.
        TYPEATTR* attr = NewTypeAttr(*m_shape.clsid, TKIND_COCLASS);
        attr->cImplTypes = static_cast<WORD>(ImplementedCount());
        attr->cbAlignment = static_cast<WORD>(alignof(void*));
        // Declares the class creatable, which CreateInstance below carries out.
        attr->wTypeFlags = TYPEFLAG_FCANCREATE;
        *ppTypeAttr = attr;
        return S_OK;
    }

    // Index 0 gives the default interface and index 1 the event interface. The handle can then be
    // passed to GetRefTypeInfo.
    STDMETHODIMP GetRefTypeOfImplType(UINT index, HREFTYPE* pRefType) override
    {
        if (!pRefType)
            return E_POINTER;
        // Without events the count is 1, so index 1 stops here and the events field is not read.
        if (index >= ImplementedCount())
            return TYPE_E_ELEMENTNOTFOUND;
        *pRefType = index == 0 ? m_shape.defaultInterface : m_shape.events;
        return S_OK;
    }

    // The first is the default interface, the second the default source.
    STDMETHODIMP GetImplTypeFlags(UINT index, INT* pImplTypeFlags) override
    {
        if (!pImplTypeFlags)
            return E_POINTER;
        // Uses the same limit as GetRefTypeOfImplType, so both methods accept the same indexes.
        if (index >= ImplementedCount())
            return TYPE_E_ELEMENTNOTFOUND;
        *pImplTypeFlags = index == 0 ? IMPLTYPEFLAG_FDEFAULT : IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE;
        return S_OK;
    }

    STDMETHODIMP CreateInstance(IUnknown* pUnkOuter, REFIID riid, PVOID* ppvObj) override
    {
        // Creates the object by the ordinary route but only from an in-process server; outer
        // object and interface pass through unchanged.
        return CoCreateInstance(*m_shape.clsid, pUnkOuter, CLSCTX_INPROC_SERVER, riid, ppvObj);
    }

private:
    // The default interface is always there; an event interface adds a second.
    UINT ImplementedCount() const { return m_shape.hasEvents ? 2 : 1; }
    bool Refers(HREFTYPE hRefType) const override
    {
        // The events handle counts only when the class has events, as otherwise a leftover value
        // in that field could match a request.
        return hRefType == m_shape.defaultInterface || (m_shape.hasEvents && hRefType == m_shape.events);
    }

    // A copy, so the caller's shape may go away after construction; only what it points to must
    // remain.
    const CoclassShape m_shape;
};

class CAliasTypeInfo final : public CLibraryTypeInfo {
public:
    CAliasTypeInfo(std::string name, REFGUID guid, HREFTYPE aliased, ITypeLib* library, const LibraryPlace& place)
        : CLibraryTypeInfo(std::move(name), library, place), m_guid(guid), m_aliased(aliased)
    {
    }

    STDMETHODIMP GetTypeAttr(TYPEATTR** ppTypeAttr) override
    {
        if (!ppTypeAttr)
            return E_POINTER;
        TYPEATTR* attr = NewTypeAttr(m_guid, TKIND_ALIAS);
        // Size and alignment are those of a pointer.
        attr->cbSizeInstance = sizeof(void*);
        attr->cbAlignment = static_cast<WORD>(alignof(void*));
        attr->wTypeFlags = TYPEFLAG_FHIDDEN;
        // VT_USERDEFINED says that the target is another type description. A reader passes
        // hreftype to GetRefTypeInfo, where Refers accepts this one handle.
        attr->tdescAlias.vt = VT_USERDEFINED;
        attr->tdescAlias.hreftype = m_aliased;
        *ppTypeAttr = attr;
        return S_OK;
    }

private:
    bool Refers(HREFTYPE hRefType) const override { return hRefType == m_aliased; }

    // Copied, so the GUID given to the constructor need not outlive it.
    const GUID m_guid;
    const HREFTYPE m_aliased;
};

} // namespace

ITypeInfo* NewCoclassTypeInfo(const CoclassShape& shape, ITypeLib* library, const LibraryPlace& place)
{
    return new CCoclassTypeInfo(shape, library, place);
}

ITypeInfo* NewAliasTypeInfo(const std::string& name, REFGUID guid, HREFTYPE aliased, ITypeLib* library,
                            const LibraryPlace& place)
{
    return new CAliasTypeInfo(name, guid, aliased, library, place);
}

} // namespace com
