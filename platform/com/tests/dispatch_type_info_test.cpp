// The type description an object implemented over a dispatch table gives
// for its interface, read as a client reads it.
#include <string>

#include "com/typeinfo.h"
#include "sample_server_fixture.h"

namespace comtest {
namespace {

// Holds the sample's type information for the length of a test and offers two lookups on it.
// Strings and descriptions obtained from it must be given back by whoever received them.
class TypeInfoOfSample : public SampleServer {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since it provides m_sample.
        SampleServer::SetUp();
        ASSERT_EQ(m_sample->GetTypeInfo(0, 0, &m_info), S_OK);
    }
    void TearDown() override
    {
        // Still NULL if SetUp stopped before the type information was obtained. It is released
        // before the base fixture takes down what it rests on.
        if (m_info)
            m_info->Release();
        SampleServer::TearDown();
    }

    // The description of the function whose identifier and kind are given.
    FUNCDESC* Function(DISPID dispid, INVOKEKIND kind)
    {
        TYPEATTR* attr = NULL;
        EXPECT_EQ(m_info->GetTypeAttr(&attr), S_OK);
        // The count is copied out because attr may not be used after ReleaseTypeAttr.
        const WORD count = attr->cFuncs;
        m_info->ReleaseTypeAttr(attr);
        for (UINT i = 0; i < count; ++i) {
            FUNCDESC* desc = NULL;
            EXPECT_EQ(m_info->GetFuncDesc(i, &desc), S_OK);
            // The identifier alone is not enough, as a property's get and put share it. The match
            // goes to the caller, who must release it with ReleaseFuncDesc; the others are
            // released here.
            if (desc->memid == dispid && desc->invkind == kind)
                return desc;
            m_info->ReleaseFuncDesc(desc);
        }
        ADD_FAILURE() << "no function " << dispid;
        return NULL;
    }

    // Joins the member's name and its parameter names with commas, freeing the strings as it goes.
    // Eight slots are enough for the sample: Open, with the longest list, needs four.
    std::u16string Names(DISPID dispid)
    {
        BSTR names[8] = {};
        UINT count = 0;
        EXPECT_EQ(m_info->GetNames(dispid, names, 8, &count), S_OK);
        std::u16string joined;
        for (UINT i = 0; i < count; ++i) {
            joined += (i ? u"," : u"") + std::u16string(names[i]);
            SysFreeString(names[i]);
        }
        return joined;
    }

    ITypeInfo* m_info = NULL;
};

TEST_F(TypeInfoOfSample, TheInterfaceIsADispatchInterfaceWithOneFunctionPerTableEntry)
{
    UINT count = 0;
    ASSERT_EQ(m_sample->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* none = NULL;
    // Only index 0 is valid, in line with the count of 1.
    EXPECT_EQ(m_sample->GetTypeInfo(1, 0, &none), DISP_E_BADINDEX);

    TYPEATTR* attr = NULL;
    ASSERT_EQ(m_info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID_ISample);
    EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
    // Ten methods plus the get and the put of Name, which count separately.
    EXPECT_EQ(attr->cFuncs, 12);
    EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDISPATCHABLE);
    m_info->ReleaseTypeAttr(attr);

    BSTR name = NULL;
    // NULL is passed for the parts of the documentation that are not wanted.
    ASSERT_EQ(m_info->GetDocumentation(MEMBERID_NIL, &name, NULL, NULL, NULL), S_OK);
    EXPECT_EQ(std::u16string(name), u"_CSample");
    SysFreeString(name);
    EXPECT_EQ(m_info->GetDocumentation(999, &name, NULL, NULL, NULL), TYPE_E_ELEMENTNOTFOUND);
    FUNCDESC* past = NULL;
    // Indexes run from 0 to 11, so 12 is the first one past the end.
    EXPECT_EQ(m_info->GetFuncDesc(12, &past), TYPE_E_ELEMENTNOTFOUND);
}

TEST_F(TypeInfoOfSample, FunctionsCarryTheirParameterAndResultTypes)
{
    // Open(BSTR*, long*, BSTR*) -> long: by-reference parameters are pointers, in and out.
    FUNCDESC* open = Function(kDispOpen, INVOKE_FUNC);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->funckind, FUNC_DISPATCH);
    ASSERT_EQ(open->cParams, 3);
    const VARTYPE pointees[] = {VT_BSTR, VT_I4, VT_BSTR};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(open->lprgelemdescParam[i].tdesc.vt, VT_PTR);
        EXPECT_EQ(open->lprgelemdescParam[i].tdesc.lptdesc->vt, pointees[i]);
        EXPECT_EQ(open->lprgelemdescParam[i].paramdesc.wParamFlags, PARAMFLAG_FIN | PARAMFLAG_FOUT);
    }
    // Open's fourth C++ parameter, retval, appears as the function's result and not among the
    // three parameters.
    EXPECT_EQ(open->elemdescFunc.tdesc.vt, VT_I4);
    m_info->ReleaseFuncDesc(open);

    FUNCDESC* negate = Function(kDispNegate, INVOKE_FUNC);
    ASSERT_TRUE(negate);
    // VARIANT_BOOL is a plain short in C++, so the type cannot tell it from a number. The sample's
    // table names VT_BOOL for this entry, and the description must show it.
    EXPECT_EQ(negate->elemdescFunc.tdesc.vt, VT_BOOL);
    m_info->ReleaseFuncDesc(negate);

    FUNCDESC* sum = Function(kDispSum, INVOKE_FUNC);
    ASSERT_TRUE(sum);
    EXPECT_EQ(sum->lprgelemdescParam[0].tdesc.vt, VT_SAFEARRAY);
    EXPECT_EQ(sum->lprgelemdescParam[0].paramdesc.wParamFlags, PARAMFLAG_FIN);
    m_info->ReleaseFuncDesc(sum);

    FUNCDESC* fail = Function(kDispFail, INVOKE_FUNC);
    ASSERT_TRUE(fail);
    // Fail has no retval parameter, so its result is described as void.
    EXPECT_EQ(fail->elemdescFunc.tdesc.vt, VT_VOID);
    m_info->ReleaseFuncDesc(fail);

    // A property's get and put share the identifier.
    FUNCDESC* get = Function(kDispName, INVOKE_PROPERTYGET);
    FUNCDESC* put = Function(kDispName, INVOKE_PROPERTYPUT);
    ASSERT_TRUE(get && put);
    EXPECT_EQ(get->cParams, 0);
    EXPECT_EQ(get->elemdescFunc.tdesc.vt, VT_BSTR);
    // The new value is the put's one parameter, while the get delivers the same type as its
    // result.
    EXPECT_EQ(put->cParams, 1);
    EXPECT_EQ(put->lprgelemdescParam[0].tdesc.vt, VT_BSTR);
    m_info->ReleaseFuncDesc(get);
    m_info->ReleaseFuncDesc(put);
}

TEST_F(TypeInfoOfSample, NamesResolveBothWaysAndInvokeReachesTheObject)
{
    // The member's own name comes first, then the parameters in declared order.
    EXPECT_EQ(Names(kDispOpen), u"Open,bstrFilename,nLength,bstrUpper");
    EXPECT_EQ(Names(kDispName), u"Name");

    // Written in lower case on purpose: the lookup must ignore case.
    OLECHAR subtract[] = u"subtract";
    LPOLESTR names[] = {subtract};
    MEMBERID id = 0;
    ASSERT_EQ(m_info->GetIDsOfNames(names, 1, &id), S_OK);
    EXPECT_EQ(id, kDispSubtract);

    Var a, b, result;
    a.vt = b.vt = VT_I4;
    a.lVal = 7;
    b.lVal = 2;
    // DISPPARAMS holds arguments last to first. The array {2, 7} therefore means Subtract(7, 2) =
    // 5; the other order would give -5.
    VARIANT args[] = {b, a};
    DISPPARAMS params = {args, NULL, 2, 0};
    ASSERT_EQ(m_info->Invoke(m_sample, id, DISPATCH_METHOD, &params, &result, NULL, NULL), S_OK);
    EXPECT_EQ(result.lVal, 5);
}

} // namespace
} // namespace comtest
