// The framework's client side: a wrapper derived from COleDispatchDriver,
// written the way the system's wrappers of outside components are.
#include "sample_server_fixture.h"

namespace {

// Each method gives InvokeHelper the identifier, the kind of call, the result type with a place to
// store it, and a string of parameter codes. That string is the only thing that tells InvokeHelper
// how to read its variable arguments, so the codes must match the arguments in number, order and
// type; the compiler does not check this.
class ISampleWrapper : public COleDispatchDriver {
public:
    CString Concat(LPCSTR a, LPCSTR b)
    {
        CString result;
        // The VTS_ macros are string literals, so writing them side by side joins them into one
        // list with a code per parameter.
        static BYTE parms[] = VTS_BSTR VTS_BSTR;
        InvokeHelper(kDispConcat, DISPATCH_METHOD, VT_BSTR, &result, parms, a, b);
        return result;
    }
    LONG Subtract(LONG a, LONG b)
    {
        LONG result = 0;
        static BYTE parms[] = VTS_I4 VTS_I4;
        InvokeHelper(kDispSubtract, DISPATCH_METHOD, VT_I4, &result, parms, a, b);
        return result;
    }
    double Scale(double value, double factor)
    {
        double result = 0;
        static BYTE parms[] = VTS_R8 VTS_R8;
        InvokeHelper(kDispScale, DISPATCH_METHOD, VT_R8, &result, parms, value, factor);
        return result;
    }
    // BOOL on this side meets VARIANT_BOOL in the server, where true is -1 and not 1. The VT_BOOL
    // result and VTS_BOOL parameter codes ask InvokeHelper for the conversion.
    BOOL Negate(BOOL flag)
    {
        BOOL result = FALSE;
        static BYTE parms[] = VTS_BOOL;
        InvokeHelper(kDispNegate, DISPATCH_METHOD, VT_BOOL, &result, parms, flag);
        return result;
    }
    CString Describe(const VARIANT& value)
    {
        CString result;
        static BYTE parms[] = VTS_VARIANT;
        // VTS_VARIANT takes the address of the variant, not the variant itself.
        InvokeHelper(kDispDescribe, DISPATCH_METHOD, VT_BSTR, &result, parms, &value);
        return result;
    }
    // The VTS_P codes pass the caller's pointers on, so the server writes straight into the
    // caller's variables. The result starts at -1, which the server never returns here, so a call
    // that stored nothing can be told from 0 and 1.
    LONG Open(BSTR* name, LONG* length, BSTR* upper)
    {
        LONG result = -1;
        static BYTE parms[] = VTS_PBSTR VTS_PI4 VTS_PBSTR;
        InvokeHelper(kDispOpen, DISPATCH_METHOD, VT_I4, &result, parms, name, length, upper);
        return result;
    }
    // The server clears the variant before filling it, so the caller must pass an initialised one.
    LONG MakeList(LONG count, VARIANT* list)
    {
        LONG result = -1;
        static BYTE parms[] = VTS_I4 VTS_PVARIANT;
        InvokeHelper(kDispMakeList, DISPATCH_METHOD, VT_I4, &result, parms, count, list);
        return result;
    }
    void Fail(LONG code)
    {
        static BYTE parms[] = VTS_I4;
        // VT_EMPTY with a NULL result pointer says that the call returns nothing.
        InvokeHelper(kDispFail, DISPATCH_METHOD, VT_EMPTY, NULL, parms, code);
    }
};

class DispatchDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first, because CreateDispatch finds the class through its ProgID in
        // the registry.
        ASSERT_EQ(comtest::RunRegsvr(""), 0);
        ASSERT_TRUE(m_sample.CreateDispatch(kSampleProgId));
    }

    // Must stay declared before m_sample: members are destroyed in reverse order, so the driver
    // releases its object while COM is still initialised.
    comtest::ComThread m_com;
    ISampleWrapper m_sample;
};

TEST_F(DispatchDriver, CallsMembersWithEachKindOfParameter)
{
    EXPECT_EQ(m_sample.Concat("Tr", "anslation"), CString("Translation"));
    EXPECT_EQ(m_sample.Subtract(5, 8), -3);
    EXPECT_EQ(m_sample.Scale(2.5, -2), -5.0);
    EXPECT_FALSE(m_sample.Negate(TRUE));
    EXPECT_TRUE(m_sample.Negate(FALSE));
    // A long becomes VT_I4, whose code is 3, hence "3:42" below.
    COleVariant number(42L);
    EXPECT_EQ(m_sample.Describe(number), CString("3:42"));

    BSTR name = SysAllocString(u"file.tm");
    LONG length = 0;
    BSTR upper = NULL;
    EXPECT_EQ(m_sample.Open(&name, &length, &upper), 0);
    EXPECT_EQ(length, 7);
    EXPECT_EQ(comtest::Text(upper), u"FILE.TM");
    // The server allocated this string for the caller, who has to free it, as well as the name
    // passed in.
    SysFreeString(upper);
    SysFreeString(name);

    COleVariant list;
    EXPECT_EQ(m_sample.MakeList(2, &list), 2);
    EXPECT_EQ(list.vt, VT_ARRAY | VT_BSTR);
}

TEST_F(DispatchDriver, PropertiesAndCopiesShareTheObject)
{
    CString name;
    m_sample.GetProperty(kDispName, VT_BSTR, &name);
    EXPECT_EQ(name, CString("sample"));
    m_sample.SetProperty(kDispName, VT_BSTR, "changed");

    // The copy holds a reference of its own, so the object, with its changed name, outlives the
    // release through m_sample.
    COleDispatchDriver copy(m_sample);
    m_sample.ReleaseDispatch();
    EXPECT_EQ(m_sample.m_lpDispatch, nullptr);
    copy.GetProperty(kDispName, VT_BSTR, &name);
    EXPECT_EQ(name, CString("changed"));

    // Detaching hands the reference over without releasing it and attaching takes it without
    // adding one, so the count stays balanced.
    LPDISPATCH detached = copy.DetachDispatch();
    EXPECT_EQ(copy.m_lpDispatch, nullptr);
    m_sample.AttachDispatch(detached);
    m_sample.GetProperty(kDispName, VT_BSTR, &name);
    EXPECT_EQ(name, CString("changed"));
}

TEST_F(DispatchDriver, FailuresBecomeFrameworkExceptions)
{
    try {
        // A positive code makes the server throw a dispatch exception, whose code and description
        // travel back to the client.
        m_sample.Fail(77);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* e) {
        EXPECT_EQ(e->m_wCode, 77);
        EXPECT_EQ(e->m_strDescription, CString("Sample failure"));
        char text[64];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
        EXPECT_STREQ(text, "Sample failure");
        // Framework exceptions are caught by pointer and have to be freed with Delete.
        e->Delete();
    }
    try {
        // The sample's table has no member 99. The call fails with a bare result code and no
        // exception details, so the general exception type arrives.
        m_sample.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, NULL, VTS_NONE);
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(e->m_sc, DISP_E_MEMBERNOTFOUND);
        char text[64];
        EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
        EXPECT_STREQ(text, "Member not found.\r\n");
        e->Delete();
    }
    COleDispatchDriver empty;
    empty.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, NULL, VTS_NONE); // no object: nothing happens
}

TEST_F(DispatchDriver, CreateDispatchReportsWhyItFailed)
{
    COleDispatchDriver driver;
    COleException error;
    // An unknown ProgID already fails while being turned into a CLSID; the CLSID below skips that
    // step and fails at the class lookup.
    EXPECT_FALSE(driver.CreateDispatch("K63ComTest.NotThere.1", &error));
    EXPECT_EQ(error.m_sc, CO_E_CLASSSTRING);
    // {0BADC0DE-0000-0000-0000-000000000000}: well formed, never registered.
    const CLSID unregistered = {0x0BADC0DE, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
    EXPECT_FALSE(driver.CreateDispatch(unregistered, &error));
    EXPECT_EQ(error.m_sc, REGDB_E_CLASSNOTREG);
    EXPECT_EQ(driver.m_lpDispatch, nullptr);
}

} // namespace
