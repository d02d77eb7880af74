// CTypeInfoBase: what the layer's type descriptions share. A description
// stands alone or in a type library (no base types, no entry points, no
// binding helper); it holds a reference on the object it came from (an
// object of a server, or the library), which keeps the server whose tables
// it reads loaded. Each kind overrides what it offers.
#pragma once

#include <string>
#include <vector>

#include "com/typelib.h"
#include "single_interface.h"

namespace com {

// Where a description stands in its type library: the library is its owner.
struct LibraryPlace {
    UINT index;
    WORD majorVersion;
    WORD minorVersion;
};

class CTypeInfoBase : public CSingleInterface<ITypeInfo, &IID_ITypeInfo> {
public:
    explicit CTypeInfoBase(IUnknown* owner, const LibraryPlace* place = nullptr)
        : m_owner(owner), m_inLibrary(place != nullptr), m_place(place ? *place : LibraryPlace{})
    {
        m_owner->AddRef();
    }

    STDMETHODIMP GetNames(MEMBERID memid, BSTR* rgBstrNames, UINT cMaxNames, UINT* pcNames) override
    {
        if (!rgBstrNames || !pcNames)
            return E_POINTER;
        *pcNames = 0;
        const std::vector<std::u16string> names = NamesOf(memid);
        if (names.empty())
            return TYPE_E_ELEMENTNOTFOUND;
        for (UINT i = 0; i < cMaxNames && i < names.size(); ++i)
            rgBstrNames[(*pcNames)++] = AllocText(names[i]);
        return S_OK;
    }

    STDMETHODIMP_(void) ReleaseTypeAttr(TYPEATTR* pTypeAttr) override { delete pTypeAttr; }
    STDMETHODIMP GetFuncDesc(UINT, FUNCDESC** ppFuncDesc) override { return NotFound(ppFuncDesc); }
    STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC*) override {}
    STDMETHODIMP GetVarDesc(UINT, VARDESC** ppVarDesc) override { return NotFound(ppVarDesc); }
    STDMETHODIMP_(void) ReleaseVarDesc(VARDESC*) override {}
    STDMETHODIMP Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
    STDMETHODIMP GetRefTypeInfo(HREFTYPE, ITypeInfo** ppTInfo) override { return NotFound(ppTInfo); }

    STDMETHODIMP GetTypeComp(ITypeComp** ppTComp) override { return NotHere(ppTComp); }
    STDMETHODIMP GetRefTypeOfImplType(UINT, HREFTYPE*) override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHODIMP GetImplTypeFlags(UINT, INT*) override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHODIMP GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return TYPE_E_ELEMENTNOTFOUND; }
    STDMETHODIMP AddressOfMember(MEMBERID, INVOKEKIND, PVOID* ppv) override { return NotHere(ppv); }
    STDMETHODIMP CreateInstance(IUnknown*, REFIID, PVOID* ppvObj) override { return NotHere(ppvObj); }
    STDMETHODIMP GetMops(MEMBERID, BSTR* pBstrMops) override
    {
        if (pBstrMops)
            *pBstrMops = NULL;
        return S_OK;
    }
    STDMETHODIMP GetContainingTypeLib(ITypeLib** ppTLib, UINT* pIndex) override
    {
        if (!m_inLibrary)
            return NotHere(ppTLib);
        if (!ppTLib)
            return E_POINTER;
        if (pIndex)
            *pIndex = m_place.index;
        return m_owner->QueryInterface(IID_ITypeLib, reinterpret_cast<void**>(ppTLib));
    }

protected:
    ~CTypeInfoBase() override { m_owner->Release(); }

    IUnknown* Owner() const { return m_owner; }

    // A member's name, then its parameters' names; none for an unknown member.
    virtual std::vector<std::u16string> NamesOf(MEMBERID memid) const = 0;

    // A type of a library carries the version the library gives it.
    TYPEATTR* NewTypeAttr(REFGUID guid, TYPEKIND kind) const
    {
        TYPEATTR* attr = new TYPEATTR{};
        attr->guid = guid;
        attr->wMajorVerNum = m_place.majorVersion;
        attr->wMinorVerNum = m_place.minorVersion;
        attr->memidConstructor = MEMBERID_NIL;
        attr->memidDestructor = MEMBERID_NIL;
        attr->typekind = kind;
        attr->tdescAlias.vt = VT_EMPTY;
        return attr;
    }

    static BSTR AllocText(const std::u16string& text)
    {
        return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    }

    // What GetDocumentation hands out: a name and an optional help string.
    static HRESULT Document(const std::u16string& name, const std::u16string* help, BSTR* pBstrName,
                            BSTR* pBstrDocString, DWORD* pdwHelpContext, BSTR* pBstrHelpFile)
    {
        if (pBstrName)
            *pBstrName = AllocText(name);
        if (pBstrDocString)
            *pBstrDocString = help ? AllocText(*help) : NULL;
        if (pdwHelpContext)
            *pdwHelpContext = 0;
        if (pBstrHelpFile)
            *pBstrHelpFile = NULL;
        return S_OK;
    }

    template <class T>
    static HRESULT NotFound(T** out)
    {
        if (out)
            *out = NULL;
        return TYPE_E_ELEMENTNOTFOUND;
    }
    template <class T>
    static HRESULT NotHere(T** out)
    {
        if (out)
            *out = NULL;
        return E_NOTIMPL;
    }

private:
    IUnknown* m_owner;
    bool m_inLibrary;
    LibraryPlace m_place;
};

} // namespace com
