// CDispatchTypeInfo: ITypeInfo over a dispatch table. Each description a
// client asks for is allocated for it and freed by the matching Release call.
#include "com/dispatch_type_info.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "library_type_infos.h"
#include "type_info_base.h"
#include "wide_text.h"

namespace com {

namespace {

// "a, b,c" -> a b c
std::vector<std::u16string> SplitNames(const char* names)
{
    std::vector<std::u16string> result;
    if (!names)
        return result;
    std::u16string current;
    for (const char* p = names;; ++p) {
        if (*p == ',' || *p == 0) {
            // A comma or the terminating null completes a name, so the last one is stored without
            // a comma after it.
            result.push_back(current);
            current.clear();
            if (*p == 0)
                break;
        } else if (*p != ' ') {
            // Widens a byte to one UTF-16 unit; without the cast a byte above 0x7F could
            // sign-extend.
            current.push_back(static_cast<unsigned char>(*p));
        }
    }
    return result;
}

// A function description with the storage its pointers refer to; the
// FUNCDESC comes first, so the pointer handed out finds its owner again.
struct OwnedFuncDesc {
    // The room for pointees is fixed here: three parameters give 2 * (3 + 1) = 8 entries, six for
    // the parameters and two for the result. Zeroed arrays leave fields that Describe does not set
    // at 0.
    explicit OwnedFuncDesc(UINT paramCount)
        : desc{}, params(new ELEMDESC[paramCount]()), inner(new TYPEDESC[2 * (paramCount + 1)]())
    {
    }
    ~OwnedFuncDesc()
    {
        delete[] params;
        delete[] inner;
    }
    // A copy would delete the same arrays a second time.
    OwnedFuncDesc(const OwnedFuncDesc&) = delete;
    OwnedFuncDesc& operator=(const OwnedFuncDesc&) = delete;

    TYPEDESC* NewInner(const TYPEDESC& type)
    {
        // The array does not grow, so addresses handed out earlier stay valid. There is no bounds
        // test; callers keep within two entries for each described type.
        inner[innerUsed] = type;
        return &inner[innerUsed++];
    }

    FUNCDESC desc;
    ELEMDESC* params;
    // Pointees of VT_PTR and VT_SAFEARRAY: at most two for each parameter
    // (a reference to an array) and for the result.
    TYPEDESC* inner;
    size_t innerUsed = 0;
};
// In a standard-layout type the first member has the object's own address, which the cast in
// ReleaseFuncDesc relies on.
static_assert(std::is_standard_layout_v<OwnedFuncDesc>);

// Describes the entries of a dispatch table as type information. Function indexes are table
// positions, so the get and the put of a property are two functions with the same memid. Lookups
// by memid go through Named, which settles on one of them.
class CDispatchTypeInfo final : public CTypeInfoBase {
public:
    CDispatchTypeInfo(const CDispatchTable& table, REFIID interfaceId, IUnknown* owner,
                      const DispatchTypeOptions& options, const LibraryPlace* place)
        : CTypeInfoBase(owner, place), m_table(table), m_iid(interfaceId), m_options(options)
    {
    }

    STDMETHODIMP GetTypeAttr(TYPEATTR** ppTypeAttr) override
    {
        if (!ppTypeAttr)
            return E_POINTER;
        TYPEATTR* attr = NewTypeAttr(m_iid, TKIND_DISPATCH);
        // Counts table entries, not distinct members; GetFuncDesc accepts the same range of
        // indexes.
        attr->cFuncs = static_cast<WORD>(m_table.Count());
        // The seven functions of IUnknown and IDispatch, then a dual interface's own.
        attr->cbSizeVft = static_cast<WORD>(SlotOffset(m_options.dual ? m_table.Count() : 0));
        attr->cbAlignment = static_cast<WORD>(alignof(void*));
        attr->wTypeFlags = m_options.typeFlags;
        *ppTypeAttr = attr;
        return S_OK;
    }

    // Hands out the desc inside a heap-allocated OwnedFuncDesc and gives up ownership of the
    // whole. The client must return that same pointer to ReleaseFuncDesc, or the parameter arrays
    // stay allocated.
    STDMETHODIMP GetFuncDesc(UINT index, FUNCDESC** ppFuncDesc) override
    {
        if (!ppFuncDesc)
            return E_POINTER;
        *ppFuncDesc = NULL;
        if (index >= m_table.Count())
            return TYPE_E_ELEMENTNOTFOUND;
        *ppFuncDesc = &Describe(m_table.Member(index), index).release()->desc;
        // A dual interface also has a slot in the function table: index 2 stands at (7 + 2) * 8 =
        // 72 with 8-byte pointers. Otherwise the offset stays 0.
        if (m_options.dual)
            (*ppFuncDesc)->oVft = static_cast<SHORT>(SlotOffset(index));
        return S_OK;
    }
    STDMETHODIMP_(void) ReleaseFuncDesc(FUNCDESC* pFuncDesc) override
    {
        // Valid only for pointers from GetFuncDesc, since the cast goes from the first member back
        // to its owner. Null is harmless.
        delete reinterpret_cast<OwnedFuncDesc*>(pFuncDesc);
    }

    STDMETHODIMP GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override
    {
        return m_table.GetIDsOfNames(IID_NULL, rgszNames, cNames, pMemId);
    }

    STDMETHODIMP Invoke(PVOID pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                        EXCEPINFO* pExcepInfo, UINT* puArgErr) override
    {
        if (!pvInstance)
            return E_INVALIDARG;
        // The call goes through the object's own IDispatch, so pvInstance must be an IDispatch
        // pointer and an object's override of Invoke takes part.
        return static_cast<IDispatch*>(pvInstance)->Invoke(memid, IID_NULL, 0, wFlags, pDispParams, pVarResult,
                                                           pExcepInfo, puArgErr);
    }

    // MEMBERID_NIL names the interface: the class's name after an underscore.
    STDMETHODIMP GetDocumentation(MEMBERID memid, BSTR* pBstrName, BSTR* pBstrDocString, DWORD* pdwHelpContext,
                                  BSTR* pBstrHelpFile) override
    {
        std::u16string name;
        if (memid == MEMBERID_NIL) {
            // A name given in the options is used as it stands; only the name made from the class
            // gets the underscore.
            name = m_options.name ? WideFromAnsi(m_options.name) : u"_" + WideFromAnsi(m_table.ClassName());
        } else if (const DispatchMember* member = Named(memid)) {
            name = WideFromAnsi(member->name);
        } else {
            return TYPE_E_ELEMENTNOTFOUND;
        }
        return Document(name, nullptr, pBstrName, pBstrDocString, pdwHelpContext, pBstrHelpFile);
    }

    // A property's enumeration: hRefType is the member's place in the table, from 1.
    STDMETHODIMP GetRefTypeInfo(HREFTYPE hRefType, ITypeInfo** ppTInfo) override
    {
        if (!ppTInfo)
            return E_POINTER;
        *ppTInfo = NULL;
        // Describe hands out index + 1, so the enumeration of table entry 2 has handle 3. Zero is
        // refused before the subtraction, which would wrap.
        if (hRefType == 0 || hRefType > m_table.Count() || !m_table.Member(hRefType - 1).enumeration)
            return TYPE_E_ELEMENTNOTFOUND;
        return CreateEnumTypeInfo(*m_table.Member(hRefType - 1).enumeration, Owner(), ppTInfo);
    }

private:
    std::vector<std::u16string> NamesOf(MEMBERID memid) const override
    {
        const DispatchMember* member = Named(memid);
        // An unknown memid gives an empty list rather than an error.
        if (!member)
            return {};
        // The member's name comes first and its parameters follow in declared order.
        std::vector<std::u16string> names{WideFromAnsi(member->name)};
        for (std::u16string& param : SplitNames(member->paramNames))
            names.push_back(std::move(param));
        return names;
    }

    // The get or method entry of a property before its put: the one whose
    // names a client wants.
    const DispatchMember* Named(MEMBERID memid) const
    {
        const DispatchMember* found = nullptr;
        for (size_t i = 0; i < m_table.Count(); ++i) {
            const DispatchMember& member = m_table.Member(i);
            if (member.dispid != memid)
                continue;
            // If the put stands at index 0 and the get at index 1, the loop remembers the first
            // and returns the second. A property that can only be put ends with the remembered
            // entry.
            if (member.flags != DISPATCH_PROPERTYPUT)
                return &member;
            if (!found)
                found = &member;
        }
        return found;
    }

    // Builds the description of one table entry. index is its place in the table, needed for the
    // handle of an enumeration type.
    static std::unique_ptr<OwnedFuncDesc> Describe(const DispatchMember& member, UINT index)
    {
        auto owned = std::make_unique<OwnedFuncDesc>(member.paramCount);
        for (UINT i = 0; i < member.paramCount; ++i) {
            ELEMDESC& param = owned->params[i];
            const VARTYPE vt = member.paramTypes[i];
            param.tdesc = TypeOf(vt, *owned);
            // A by-reference parameter is marked as both input and output, since the table does
            // not tell which way its data goes.
            param.paramdesc.wParamFlags = (vt & VT_BYREF) ? PARAMFLAG_FIN | PARAMFLAG_FOUT : PARAMFLAG_FIN;
            const UINT fixed = member.varargs ? member.paramCount - 1 : member.paramCount;
            // The same rule as in MapArguments: with four fixed parameters and one optional, i = 3
            // gives 3 + 1 >= 4 and is optional, while i = 2 is not. The varargs parameter is left
            // out of fixed.
            if (i < fixed && i + member.optionalCount >= fixed)
                param.paramdesc.wParamFlags |= PARAMFLAG_FOPT;
        }
        FUNCDESC& desc = owned->desc;
        desc.memid = member.dispid;
        desc.lprgelemdescParam = member.paramCount ? owned->params : NULL;
        desc.funckind = FUNC_DISPATCH;
        // The cast works because the DISPATCH_ flags and INVOKEKIND share their values: 1 method,
        // 2 get, 4 put, 8 put by reference.
        desc.invkind = static_cast<INVOKEKIND>(member.flags);
        desc.callconv = CC_STDCALL;
        desc.cParams = static_cast<SHORT>(member.paramCount);
        // In a FUNCDESC, -1 says that the last parameter is an array taking any number of
        // arguments. Optional parameters are marked by PARAMFLAG_FOPT instead of being counted
        // here.
        desc.cParamsOpt = member.varargs ? -1 : 0;
        desc.elemdescFunc.tdesc = member.resultType == VT_EMPTY ? TYPEDESC{{nullptr}, VT_VOID}
                                                                : TypeOf(member.resultType, *owned);
        if (member.enumeration) {
            // An enumeration replaces the plain type of a put's first parameter, or of the result
            // for other entries.
            TYPEDESC& value = member.flags == DISPATCH_PROPERTYPUT && member.paramCount ? owned->params[0].tdesc
                                                                                        : desc.elemdescFunc.tdesc;
            value.vt = VT_USERDEFINED;
            // The handle is resolved by GetRefTypeInfo. Starting at 1 leaves 0 free as an invalid
            // handle.
            value.hreftype = index + 1;
        }
        return owned;
    }

    // A by-reference type is a pointer to its base type; an array of any
    // element type is described as an array of VARIANT.
    static TYPEDESC TypeOf(VARTYPE vt, OwnedFuncDesc& owned)
    {
        TYPEDESC desc{};
        if (vt & VT_BYREF) {
            desc.vt = VT_PTR;
            // Recursion describes the pointee first. VT_BYREF | VT_ARRAY | VT_BSTR becomes VT_PTR
            // to VT_SAFEARRAY to VT_BSTR and takes two entries, the most one type can need.
            desc.lptdesc = owned.NewInner(TypeOf(static_cast<VARTYPE>(vt & ~VT_BYREF), owned));
        } else if (vt & VT_ARRAY) {
            // The mask strips the array flag. VT_ARRAY alone leaves VT_EMPTY, which stands for any
            // element type.
            const VARTYPE element = static_cast<VARTYPE>(vt & VT_TYPEMASK);
            desc.vt = VT_SAFEARRAY;
            desc.lptdesc = owned.NewInner(TYPEDESC{{nullptr}, element == VT_EMPTY ? VARTYPE(VT_VARIANT) : element});
        } else {
            desc.vt = vt;
        }
        return desc;
    }

    // Where member i stands in a dual interface's table of functions.
    static size_t SlotOffset(size_t index) { return (7 + index) * sizeof(void*); }

    // Held by reference, so the table must outlive this object. The options are copied.
    const CDispatchTable& m_table;
    const IID m_iid;
    const DispatchTypeOptions m_options;
};

} // namespace

HRESULT CreateDispatchTypeInfo(const CDispatchTable& table, REFIID interfaceId, IUnknown* owner,
                               ITypeInfo** ppTInfo, const DispatchTypeOptions& options)
{
    // A standalone description needs an owner; the null place passed below sets it apart from one
    // that belongs to a library.
    if (!ppTInfo || !owner)
        return E_POINTER;
    *ppTInfo = new CDispatchTypeInfo(table, interfaceId, owner, options, nullptr);
    return S_OK;
}

ITypeInfo* NewLibraryDispatchTypeInfo(const CDispatchTable& table, REFIID interfaceId, ITypeLib* library,
                                      const DispatchTypeOptions& options, const LibraryPlace& place)
{
    // Here the library is the owner, and place tells where in it the description stands.
    return new CDispatchTypeInfo(table, interfaceId, library, options, &place);
}

} // namespace com
