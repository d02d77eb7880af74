// Every class of the library describes its dispatch interface: the type
// description lists the class's members with their identifiers, names,
// kinds and types, and a client can find a member there and call it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "asp2html/cls_asp2html.h"
#include "com/typeinfo.h"
#include "common/cls_common.h"
#include "htmlvalidate/cls_html_validate.h"
#include "languages/cls_languages.h"
#include "mif/cls_mif_utilities.h"
#include "office/cls_doc2rtf.h"
#include "office/cls_office_xml.h"
#include "registry/c_registry.h"
#include "retrieve/cls_retrieve_file.h"
#include "rtf/cls_rtf_util.h"
#include "runtime/zef_collection.h"
#include "tempname/cls_get_temp_file_name.h"
#include "unc/cls_unc_name.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Compares the type description that each listed class hands out with the class's own dispatch
// table. ClassCase ties a class to its table, its interface identifier and a function creating an
// object, and one test walks the cases member by member. The other tests look closer at cRegistry:
// optional and trailing arguments, a call by name, and the enumerations behind two properties.
// Descriptions obtained from ITypeInfo go back through the matching Release call, strings through
// SysFreeString, and values needed later are copied out first.
struct ClassCase {
    const char* name;
    std::function<IDispatch*()> create;
    const CDispatchTable& table;
    const IID& iid;
};

// The lambda delays new T until a test asks for an object, while the table is fetched when the
// list is built. Table and identifier are held by reference, so both must outlive the list.
template <class T>
ClassCase Case(const char* name, const IID& iid)
{
    return {name, [] { return static_cast<IDispatch*>(new T); }, T::GetDispatchTable(), iid};
}

// A class is covered by the loop test only if it has a row here. The name is given without the
// leading underscore, which the test adds before comparing.
const ClassCase kClasses[] = {
    Case<clsASP2HTML>("clsASP2HTML", IID__clsASP2HTML),
    Case<clsHTMLValidate>("clsHTMLValidate", IID__clsHTMLValidate),
    Case<clsMIFUtilities>("clsMIFUtilities", IID__clsMIFUtilities),
    Case<clsCommon>("clsCommon", IID__clsCommon),
    Case<clsGetTempFileName>("clsGetTempFileName", IID__clsGetTempFileName),
    Case<clsRetrieveFile>("clsRetrieveFile", IID__clsRetrieveFile),
    Case<clsUNCName>("clsUNCName", IID__clsUNCName),
    Case<clsLanguages>("clsLanguages", IID__clsLanguages),
    Case<cRegistry>("cRegistry", IID__cRegistry),
    Case<clsRTFUtil>("clsRTFUtil", IID__clsRTFUtil),
    Case<clsDOC2RTF>("clsDOC2RTF", IID__clsDOC2RTF),
    Case<clsPPTUtil>("clsPPTUtil", IID__clsPPTUtil),
    Case<clsXLSUtil>("clsXLSUtil", IID__clsXLSUtil),
    Case<CZefCollection>("CZefCollection", IID_ZefCollection),
};

// Turns each char into one UTF-16 unit, which is right for ASCII names alone.
std::u16string Wide(const char* text)
{
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

// The type a parameter of that automation type is described with.
void ExpectType(const TYPEDESC& desc, VARTYPE vt, const std::string& where)
{
    SCOPED_TRACE(where);
    // The reference is peeled off before the array is looked at: VT_ARRAY | VT_BSTR | VT_BYREF is
    // expected as VT_PTR leading to VT_SAFEARRAY. A failed assertion leaves just this function,
    // and the caller goes on.
    if (vt & VT_BYREF) {
        ASSERT_EQ(desc.vt, VT_PTR);
        ExpectType(*desc.lptdesc, static_cast<VARTYPE>(vt & ~VT_BYREF), where);
    } else if (vt & VT_ARRAY) {
        EXPECT_EQ(desc.vt, VT_SAFEARRAY);
    } else {
        // VT_EMPTY stands in the table for no result, which a description gives as VT_VOID.
        EXPECT_EQ(desc.vt, vt == VT_EMPTY ? VARTYPE(VT_VOID) : vt);
    }
}

TEST(TypeInfoTest, EveryClassDescribesItsDispatchTable)
{
    for (const ClassCase& c : kClasses) {
        SCOPED_TRACE(c.name);
        IDispatch* object = c.create();
        UINT count = 0;
        ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 1u);
        ITypeInfo* info = NULL;
        ASSERT_EQ(object->GetTypeInfo(0, 1033, &info), S_OK);

        TYPEATTR* attr = NULL;
        ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->guid, c.iid);
        EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
        // Equal counts are required before the loop, which uses one index for the table and the
        // description and so also fixes their common order.
        ASSERT_EQ(attr->cFuncs, c.table.Count());
        info->ReleaseTypeAttr(attr);
        BSTR typeName = NULL;
        ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &typeName, NULL, NULL, NULL), S_OK);
        EXPECT_EQ(std::u16string(typeName), u"_" + Wide(c.name));
        SysFreeString(typeName);

        for (UINT i = 0; i < c.table.Count(); ++i) {
            const com::DispatchMember& member = c.table.Member(i);
            const std::string where = member.name;
            FUNCDESC* desc = NULL;
            ASSERT_EQ(info->GetFuncDesc(i, &desc), S_OK);
            EXPECT_EQ(desc->memid, member.dispid) << where;
            // The INVOKE_ kinds have the same numbers as the DISPATCH_ flags, so they compare
            // directly.
            EXPECT_EQ(desc->invkind, member.flags) << where;
            ASSERT_EQ(desc->cParams, static_cast<SHORT>(member.paramCount)) << where;
            // A count of -1 is how automation marks a variable argument list.
            EXPECT_EQ(desc->cParamsOpt, member.varargs ? -1 : 0) << where;
            // A property whose value belongs to an enumeration refers to it.
            const bool enumPut = member.enumeration && member.flags == DISPATCH_PROPERTYPUT;
            for (UINT p = 0; p < member.paramCount; ++p) {
                ExpectType(desc->lprgelemdescParam[p].tdesc, enumPut ? VARTYPE(VT_USERDEFINED) : member.paramTypes[p],
                           where);
                // The last optionalCount parameters are optional. With 12 parameters, 8 of them
                // optional, index 3 adds up to 11 and is required, while index 4 adds up to 12 and
                // is optional.
                const bool optional = p < member.paramCount && p + member.optionalCount >= member.paramCount;
                EXPECT_EQ((desc->lprgelemdescParam[p].paramdesc.wParamFlags & PARAMFLAG_FOPT) != 0, optional)
                    << where;
            }
            ExpectType(desc->elemdescFunc.tdesc,
                       member.enumeration && !enumPut ? VARTYPE(VT_USERDEFINED) : member.resultType, where);
            info->ReleaseFuncDesc(desc);

            BSTR name = NULL;
            UINT names = 0;
            ASSERT_EQ(info->GetNames(member.dispid, &name, 1, &names), S_OK);
            EXPECT_EQ(std::u16string(name), Wide(member.name));
            SysFreeString(name);
        }
        info->Release();
        object->Release();
    }
}

// Optional parameters and a variable argument list show in the description.
TEST(TypeInfoTest, OptionalAndTrailingArgumentsAreMarked)
{
    Held<cRegistry> registry;
    ITypeInfo* info = NULL;
    ASSERT_EQ(registry.dispatch()->GetTypeInfo(0, 0, &info), S_OK);
    // Returns the first description with that identifier, or NULL once GetFuncDesc fails past the
    // last index, which is what ends the loop. The caller releases what it gets; the others are
    // released here.
    auto described = [&](DISPID dispid) {
        for (UINT i = 0;; ++i) {
            FUNCDESC* desc = NULL;
            if (FAILED(info->GetFuncDesc(i, &desc)))
                return static_cast<FUNCDESC*>(NULL);
            if (desc->memid == dispid)
                return desc;
            info->ReleaseFuncDesc(desc);
        }
    };
    FUNCDESC* association = described(DISPID_REG_CREATEEXEASSOCIATION);
    ASSERT_TRUE(association);
    ASSERT_EQ(association->cParams, 12);
    EXPECT_FALSE(association->lprgelemdescParam[3].paramdesc.wParamFlags & PARAMFLAG_FOPT);
    EXPECT_TRUE(association->lprgelemdescParam[4].paramdesc.wParamFlags & PARAMFLAG_FOPT);
    EXPECT_TRUE(association->lprgelemdescParam[11].paramdesc.wParamFlags & PARAMFLAG_FOPT);
    info->ReleaseFuncDesc(association);

    FUNCDESC* additional = described(DISPID_REG_CREATEADDITIONALEXEASSOCIATIONS);
    ASSERT_TRUE(additional);
    // The two parameters are one fixed argument and an array of VARIANT that takes however many
    // arguments follow it.
    EXPECT_EQ(additional->cParamsOpt, -1);
    ASSERT_EQ(additional->cParams, 2);
    EXPECT_EQ(additional->lprgelemdescParam[1].tdesc.vt, VT_SAFEARRAY);
    EXPECT_EQ(additional->lprgelemdescParam[1].tdesc.lptdesc->vt, VT_VARIANT);
    info->ReleaseFuncDesc(additional);
    info->Release();
}

// A client that knows only the member names: it finds them in the type
// description, then sets and reads a property by the identifiers found.
TEST(TypeInfoTest, AClientFindsMembersByNameInTheDescriptionAndCallsThem)
{
    Held<cRegistry> registry;
    ITypeInfo* info = NULL;
    ASSERT_EQ(registry.dispatch()->GetTypeInfo(0, 0, &info), S_OK);
    TYPEATTR* attr = NULL;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // Copied because attr may not be read after its release.
    const WORD functions = attr->cFuncs;
    info->ReleaseTypeAttr(attr);

    // MEMBERID_NIL stays if the name is not found, and the comparison after the loop then fails.
    MEMBERID sectionKey = MEMBERID_NIL;
    bool hasPut = false;
    for (UINT i = 0; i < functions; ++i) {
        FUNCDESC* desc = NULL;
        ASSERT_EQ(info->GetFuncDesc(i, &desc), S_OK);
        BSTR name = NULL;
        UINT count = 0;
        ASSERT_EQ(info->GetNames(desc->memid, &name, 1, &count), S_OK);
        // The property has separate entries for reading and writing under one identifier, so the
        // loop runs on and keeps a put once seen.
        if (std::u16string(name) == u"SectionKey") {
            sectionKey = desc->memid;
            hasPut = hasPut || desc->invkind == INVOKE_PROPERTYPUT;
        }
        SysFreeString(name);
        info->ReleaseFuncDesc(desc);
    }
    ASSERT_EQ(sectionKey, DISPID_REG_SECTIONKEY);
    EXPECT_TRUE(hasPut);

    ASSERT_EQ(Put(registry.dispatch(), sectionKey, Text(u"Software\\K63")), S_OK);
    Var result;
    DISPPARAMS none = {NULL, NULL, 0, 0};
    // The put went through the object's own dispatch interface; the read goes through the type
    // description, which gets the object as instance.
    ASSERT_EQ(info->Invoke(registry.dispatch(), sectionKey, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(result.bstrVal), u"Software\\K63");
    info->Release();
}

// ClassKey and ValueType name their enumerations; each constant carries the
// system's name and number, and its name as help string.
TEST(TypeInfoTest, TheRegistryPropertiesLeadToTheirEnumerations)
{
    struct Expected {
        DISPID property;
        INVOKEKIND kind;
        const char16_t* enumeration;
        std::vector<std::pair<std::u16string, LONG>> constants;
    };
    // REG_DWORD and REG_DWORD_LITTLE_ENDIAN share the number 4 and still count as two constants.
    // The root handles have the high bit set, so as 32-bit LONG values they are negative:
    // 0x80000002 is -2147483646.
    const Expected cases[] = {
        {DISPID_REG_CLASSKEY,
         INVOKE_PROPERTYGET,
         u"ERegistryClassConstants",
         {{u"HKEY_CLASSES_ROOT", static_cast<LONG>(0x80000000u)},
          {u"HKEY_CURRENT_USER", static_cast<LONG>(0x80000001u)},
          {u"HKEY_LOCAL_MACHINE", static_cast<LONG>(0x80000002u)},
          {u"HKEY_USERS", static_cast<LONG>(0x80000003u)}}},
        {DISPID_REG_VALUETYPE,
         INVOKE_PROPERTYPUT,
         u"ERegistryValueTypes",
         {{u"REG_NONE", 0}, {u"REG_SZ", 1}, {u"REG_EXPAND_SZ", 2}, {u"REG_BINARY", 3}, {u"REG_DWORD", 4},
          {u"REG_DWORD_LITTLE_ENDIAN", 4}, {u"REG_DWORD_BIG_ENDIAN", 5}, {u"REG_LINK", 6}, {u"REG_MULTI_SZ", 7},
          {u"REG_RESOURCE_LIST", 8}, {u"REG_FULL_RESOURCE_DESCRIPTOR", 9},
          {u"REG_RESOURCE_REQUIREMENTS_LIST", 10}}},
    };
    Held<cRegistry> registry;
    ITypeInfo* info = NULL;
    ASSERT_EQ(registry.dispatch()->GetTypeInfo(0, 0, &info), S_OK);
    for (const Expected& c : cases) {
        SCOPED_TRACE(std::string(c.enumeration, c.enumeration + std::char_traits<char16_t>::length(c.enumeration)));
        HREFTYPE ref = 0;
        // Has no upper bound of its own: if the property is absent, GetFuncDesc fails past the
        // last member and the assertion ends the test.
        for (UINT i = 0;; ++i) {
            FUNCDESC* desc = NULL;
            ASSERT_EQ(info->GetFuncDesc(i, &desc), S_OK);
            // The identifier alone would not do, since reading and writing share it.
            const bool found = desc->memid == c.property && desc->invkind == c.kind;
            if (found) {
                const TYPEDESC& value =
                    c.kind == INVOKE_PROPERTYPUT ? desc->lprgelemdescParam[0].tdesc : desc->elemdescFunc.tdesc;
                EXPECT_EQ(value.vt, VT_USERDEFINED);
                // Taken before ReleaseFuncDesc, as value refers into desc.
                ref = value.hreftype;
            }
            info->ReleaseFuncDesc(desc);
            if (found)
                break;
        }
        ITypeInfo* enumeration = NULL;
        // The handle has meaning only for the type description it came from, so the same info
        // resolves it.
        ASSERT_EQ(info->GetRefTypeInfo(ref, &enumeration), S_OK);
        TYPEATTR* attr = NULL;
        ASSERT_EQ(enumeration->GetTypeAttr(&attr), S_OK);
        EXPECT_EQ(attr->typekind, TKIND_ENUM);
        // The loop below pairs constants by position, so the count is asserted first and their
        // order matters.
        ASSERT_EQ(attr->cVars, c.constants.size());
        enumeration->ReleaseTypeAttr(attr);
        BSTR name = NULL;
        ASSERT_EQ(enumeration->GetDocumentation(MEMBERID_NIL, &name, NULL, NULL, NULL), S_OK);
        EXPECT_EQ(std::u16string(name), c.enumeration);
        SysFreeString(name);
        for (UINT i = 0; i < c.constants.size(); ++i) {
            VARDESC* var = NULL;
            ASSERT_EQ(enumeration->GetVarDesc(i, &var), S_OK);
            EXPECT_EQ(var->varkind, VAR_CONST);
            ASSERT_EQ(var->lpvarValue->vt, VT_I4);
            EXPECT_EQ(var->lpvarValue->lVal, c.constants[i].second) << i;
            BSTR help = NULL;
            ASSERT_EQ(enumeration->GetDocumentation(var->memid, &name, &help, NULL, NULL), S_OK);
            EXPECT_EQ(std::u16string(name), c.constants[i].first);
            EXPECT_EQ(std::u16string(help), c.constants[i].first);
            SysFreeString(name);
            SysFreeString(help);
            enumeration->ReleaseVarDesc(var);
        }
        enumeration->Release();
    }
    info->Release();
    // The library's own constants hold the same numbers as the system's.
    EXPECT_EQ(zefHKEY_LOCAL_MACHINE, static_cast<LONG>(reinterpret_cast<ULONG_PTR>(HKEY_LOCAL_MACHINE)));
    EXPECT_EQ(zefREG_DWORD_BIG_ENDIAN, REG_DWORD_BIG_ENDIAN);
}

} // namespace
