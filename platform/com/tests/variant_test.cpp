#include <gtest/gtest.h>

#include <cstddef>

#include "com_test_support.h"

namespace {

using comtest::Var;

// Files and other programs read variants and safe arrays by these offsets.
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));
static_assert(offsetof(VARIANT, llVal) == 8);
static_assert(offsetof(SAFEARRAY, pvData) == 16 && offsetof(SAFEARRAY, rgsabound) == 16 + sizeof(void*));
static_assert(VT_BSTR == 8 && VT_BOOL == 11 && VT_VARIANT == 12 && VT_BYREF == 0x4000 && VT_ARRAY == 0x2000);

TEST(Variant, CopyDuplicatesStringsByteForByte)
{
    Var source;
    V_VT(&source) = VT_BSTR;
    V_BSTR(&source) = SysAllocStringByteLen("odd", 3); // 8-bit data of odd length
    Var copy;
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(V_BSTR(&copy), V_BSTR(&source));
    EXPECT_EQ(SysStringByteLen(V_BSTR(&copy)), 3u);
    EXPECT_EQ(std::memcmp(V_BSTR(&copy), "odd", 3), 0);
}

TEST(Variant, CopyOfAnArrayIsDeepAndClearFreesIt)
{
    Var source;
    V_VT(&source) = VT_ARRAY | VT_I4;
    V_ARRAY(&source) = SafeArrayCreateVector(VT_I4, 0, 1);
    Var copy;
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(V_ARRAY(&copy), V_ARRAY(&source));

    SafeArrayLock(V_ARRAY(&copy));
    EXPECT_EQ(VariantClear(&copy), DISP_E_ARRAYISLOCKED);
    SafeArrayUnlock(V_ARRAY(&copy));
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(V_VT(&copy), VT_EMPTY);
}

TEST(Variant, CopyIndReadsThroughReferences)
{
    BSTR text = SysAllocString(u"shared");
    Var inner;
    V_VT(&inner) = VT_BSTR | VT_BYREF;
    V_BSTRREF(&inner) = &text;
    Var outer;
    V_VT(&outer) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&outer) = &inner;

    Var copy;
    ASSERT_EQ(VariantCopyInd(&copy, &outer), S_OK);
    ASSERT_EQ(V_VT(&copy), VT_BSTR);
    EXPECT_EQ(comtest::Text(V_BSTR(&copy)), u"shared");
    EXPECT_NE(V_BSTR(&copy), text);
    SysFreeString(text);
}

TEST(OleVariant, HoldsTextAsTheFrameworkDoes)
{
    COleVariant converted("abc");
    ASSERT_EQ(converted.vt, VT_BSTR);
    EXPECT_EQ(comtest::Text(converted.bstrVal), u"abc");

    COleVariant bytes("abc", VT_BSTRT);
    EXPECT_EQ(SysStringByteLen(bytes.bstrVal), 3u) << "VT_BSTRT keeps the 8-bit bytes";

    COleVariant number(12L);
    EXPECT_EQ(number.vt, VT_I4);
    number.ChangeType(VT_BSTR);
    EXPECT_TRUE(number == COleVariant("12"));

    COleVariant text("twelve");
    try {
        text.ChangeType(VT_I4);
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
        e->Delete();
    }
}

} // namespace
