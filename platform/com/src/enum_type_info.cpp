// CEnumTypeInfo: the description of an enumeration: one constant variable
// per member, in order, each with its name as its help string.
#include "com/dispatch_type_info.h"

#include <type_traits>

#include "library_type_infos.h"
#include "type_info_base.h"
#include "wide_text.h"

namespace com {

namespace {

// The constants' identifiers number them in order.
constexpr MEMBERID kFirstConstant = 0x40000000;

// A constant's description with the value it points to; the VARDESC first,
// so that the pointer handed out finds its owner again.
struct OwnedVarDesc {
    // GetVarDesc hands out the address of this member and ReleaseVarDesc casts it back, so it must
    // stay first.
    VARDESC desc;
    VARIANT value;
};
// Only in a standard-layout struct does a pointer to the first member convert to a pointer to the
// whole, which ReleaseVarDesc relies on.
static_assert(std::is_standard_layout_v<OwnedVarDesc>);

class CEnumTypeInfo final : public CTypeInfoBase {
public:
    CEnumTypeInfo(const EnumerationType& enumeration, IUnknown* owner, const LibraryPlace* place)
        : CTypeInfoBase(owner, place), m_enumeration(enumeration)
    {
    }

    STDMETHODIMP GetTypeAttr(TYPEATTR** ppTypeAttr) override
    {
        if (!ppTypeAttr)
            return E_POINTER;
        // An enumeration without a GUID reports GUID_NULL.
        TYPEATTR* attr = NewTypeAttr(m_enumeration.guid ? *m_enumeration.guid : GUID_NULL, TKIND_ENUM);
        attr->cVars = static_cast<WORD>(m_enumeration.count);
        attr->cbSizeInstance = sizeof(LONG);
        attr->cbAlignment = alignof(LONG);
        *ppTypeAttr = attr;
        return S_OK;
    }

    // Makes a fresh description on each call. The caller gives it back through ReleaseVarDesc,
    // which frees the descriptor and its value together.
    STDMETHODIMP GetVarDesc(UINT index, VARDESC** ppVarDesc) override
    {
        if (!ppVarDesc)
            return E_POINTER;
        *ppVarDesc = NULL;
        if (index >= m_enumeration.count)
            return TYPE_E_ELEMENTNOTFOUND;
        // The empty braces zero both parts, so the fields not set below read as null or 0.
        auto* owned = new OwnedVarDesc{};
        owned->value.vt = VT_I4;
        owned->value.lVal = m_enumeration.constants[index].value;
        // The identifier is the base plus the index: index 2 gives 0x40000002, which Constant
        // turns back into 2.
        owned->desc.memid = kFirstConstant + static_cast<MEMBERID>(index);
        // Points into the same allocation, so the value lives exactly as long as the descriptor.
        owned->desc.lpvarValue = &owned->value;
        owned->desc.elemdescVar.tdesc.vt = VT_I4;
        owned->desc.varkind = VAR_CONST;
        *ppVarDesc = &owned->desc;
        return S_OK;
    }
    STDMETHODIMP_(void) ReleaseVarDesc(VARDESC* pVarDesc) override
    {
        // Accepts only pointers that GetVarDesc handed out, since the cast assumes an OwnedVarDesc
        // around the descriptor. A null pointer does nothing.
        delete reinterpret_cast<OwnedVarDesc*>(pVarDesc);
    }

    STDMETHODIMP GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override
    {
        if (!rgszNames || !pMemId)
            return E_POINTER;
        // Further names would be parameter names, and a constant has none.
        if (cNames != 1)
            return DISP_E_UNKNOWNNAME;
        // Searches in table order, so if two constants share a name the first one wins.
        for (size_t i = 0; i < m_enumeration.count; ++i) {
            if (WideFromAnsi(m_enumeration.constants[i].name) == WideOrEmpty(rgszNames[0])) {
                *pMemId = kFirstConstant + static_cast<MEMBERID>(i);
                return S_OK;
            }
        }
        *pMemId = MEMBERID_NIL;
        return DISP_E_UNKNOWNNAME;
    }

    // MEMBERID_NIL names the enumeration; a constant's help string is its name.
    STDMETHODIMP GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                  BSTR* pBstrHelpFile) override
    {
        if (memid == MEMBERID_NIL)
            return Document(WideFromAnsi(m_enumeration.name), nullptr, pBstrName, pBstrDocString, pdwHelpContext,
                            pBstrHelpFile);
        const EnumerationConstant* constant = Constant(memid);
        if (!constant)
            return TYPE_E_ELEMENTNOTFOUND;
        // The same text serves as name and help string, so it is kept in a local that both
        // arguments can refer to.
        const std::u16string name = WideFromAnsi(constant->name);
        return Document(name, &name, pBstrName, pBstrDocString, pdwHelpContext, pBstrHelpFile);
    }

private:
    // An identifier outside the table yields an empty list.
    std::vector<std::u16string> NamesOf(MEMBERID memid) const override
    {
        const EnumerationConstant* constant = Constant(memid);
        if (!constant)
            return {};
        return {WideFromAnsi(constant->name)};
    }

    // Maps an identifier back to its table entry, or null if it names no constant. With three
    // constants, 0x40000002 gives the last entry and 0x40000003 gives null.
    const EnumerationConstant* Constant(MEMBERID memid) const
    {
        // The lower bound is tested first so that the difference cannot be negative when it is
        // cast to size_t. MEMBERID_NIL, which is -1, fails here.
        if (memid < kFirstConstant || static_cast<size_t>(memid - kFirstConstant) >= m_enumeration.count)
            return nullptr;
        return &m_enumeration.constants[memid - kFirstConstant];
    }

    // A reference, not a copy: the enumeration and its constants must outlive this object.
    const EnumerationType& m_enumeration;
};

} // namespace

// Makes a description that stands outside a library, hence the null place. The owner is still
// required, and the enumeration must outlive the result.
HRESULT CreateEnumTypeInfo(const EnumerationType& enumeration, IUnknown* owner, ITypeInfo** ppTInfo)
{
    if (!ppTInfo || !owner)
        return E_POINTER;
    *ppTInfo = new CEnumTypeInfo(enumeration, owner, nullptr);
    return S_OK;
}

// Here the library itself is the owner, and the place is passed along to the base.
ITypeInfo* NewLibraryEnumTypeInfo(const EnumerationType& enumeration, ITypeLib* library, const LibraryPlace& place)
{
    return new CEnumTypeInfo(enumeration, library, &place);
}

} // namespace com
