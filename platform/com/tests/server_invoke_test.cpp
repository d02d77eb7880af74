// Late-bound calls on the sample server through IDispatch, as automation
// clients make them.
#include "sample_server_fixture.h"

namespace {

using comtest::SampleServer;
using comtest::Text;
using comtest::Var;

// The first name is the member and the rest are its parameters, whose ids are zero-based positions
// in the member's own order. Asking for B before a therefore gives 1 and then 0.
TEST_F(SampleServer, NamesResolveWithoutRegardToCase)
{
    LPOLESTR names[3] = {const_cast<LPOLESTR>(u"subTRACT"), const_cast<LPOLESTR>(u"B"), const_cast<LPOLESTR>(u"a")};
    DISPID ids[3] = {};
    ASSERT_EQ(m_sample->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
    EXPECT_EQ(ids[0], kDispSubtract);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);

    names[0] = const_cast<LPOLESTR>(u"Nothing");
    EXPECT_EQ(m_sample->GetIDsOfNames(IID_NULL, names, 1, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    names[0] = const_cast<LPOLESTR>(u"Subtract");
    names[1] = const_cast<LPOLESTR>(u"c");
    // One unknown parameter fails the whole call, yet the ids found are still filled in: the
    // member keeps its id and only the slot for c becomes DISPID_UNKNOWN.
    EXPECT_EQ(m_sample->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], kDispSubtract);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);

    UINT count = 1;
    EXPECT_EQ(m_sample->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
}

TEST_F(SampleServer, ArgumentsArriveInOrderAndTakeTheParameterTypes)
{
    Var a, b, result;
    comtest::SetText(a, u"ab");
    comtest::SetText(b, u"cd");
    // Concatenation depends on order, so "abcd" rather than "cdab" shows that the reversal in Call
    // is undone on the server's side.
    ASSERT_EQ(Call(kDispConcat, DISPATCH_METHOD, {a, b}, &result), S_OK);
    ASSERT_EQ(V_VT(&result), VT_BSTR);
    EXPECT_EQ(Text(V_BSTR(&result)), u"abcd");

    comtest::SetI4(a, 10);
    comtest::SetText(b, u"3"); // text where a long is taken
    VariantClear(&result);
    // Both flags together are what a client sends when its syntax does not tell a method call from
    // a property read; the method must accept them. The text "3" becomes a long, so 10 - 3 gives
    // 7.
    ASSERT_EQ(Call(kDispSubtract, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {a, b}, &result), S_OK);
    ASSERT_EQ(V_VT(&result), VT_I4);
    EXPECT_EQ(V_I4(&result), 7);

    comtest::SetR8(a, 1.5);
    comtest::SetI4(b, 4);
    VariantClear(&result);
    ASSERT_EQ(Call(kDispScale, DISPATCH_METHOD, {a, b}, &result), S_OK);
    ASSERT_EQ(V_VT(&result), VT_R8);
    EXPECT_EQ(V_R8(&result), 6.0);

    comtest::SetBool(a, true);
    VariantClear(&result);
    ASSERT_EQ(Call(kDispNegate, DISPATCH_METHOD, {a}, &result), S_OK);
    ASSERT_EQ(V_VT(&result), VT_BOOL);
    EXPECT_EQ(V_BOOL(&result), VARIANT_FALSE);

    // The old boolean owns no memory, so type and value can be overwritten without a VariantClear.
    V_VT(&a) = VT_DATE;
    V_DATE(&a) = 36526.5;
    VariantClear(&result);
    ASSERT_EQ(Call(kDispDescribe, DISPATCH_METHOD, {a}, &result), S_OK);
    // The 7 before the colon is VT_DATE, and 36526.5 is noon on 1 January 2000, half a day past
    // day 36526.
    EXPECT_EQ(Text(V_BSTR(&result)), u"7:1/1/2000 12:00:00 PM") << "a VARIANT parameter keeps its type";
}

TEST_F(SampleServer, NamedArgumentsGoToTheirParameters)
{
    Var a, b, result;
    comtest::SetI4(a, 10);
    comtest::SetI4(b, 3);
    // Named arguments stand first in the array. This test fills DISPPARAMS itself, because Call
    // can name nothing but the value of a property put.
    VARIANT args[2] = {a, b}; // b = 10 named, then a = 3 positional
    DISPID named[1] = {1};
    DISPPARAMS params = {args, named, 2, 1};
    ASSERT_EQ(m_sample->Invoke(kDispSubtract, IID_NULL, 0, DISPATCH_METHOD, &params, &result, NULL, NULL), S_OK);
    EXPECT_EQ(V_I4(&result), 3 - 10);

    // Subtract has no parameter with id 5. The error index counts within the argument array, where
    // the named argument is element 0.
    named[0] = 5;
    UINT argErr = 99;
    EXPECT_EQ(m_sample->Invoke(kDispSubtract, IID_NULL, 0, DISPATCH_METHOD, &params, &result, NULL, &argErr),
              DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(argErr, 0u);
}

// By-reference variants hold the addresses of the locals and own nothing, so the test itself frees
// the strings behind name and upper.
TEST_F(SampleServer, OutParametersReachTheCallersStorage)
{
    BSTR name = SysAllocString(u"memory.mdb");
    LONG length = 0;
    BSTR upper = NULL;
    Var byName, byLength, byUpper, result;
    V_VT(&byName) = VT_BSTR | VT_BYREF;
    V_BSTRREF(&byName) = &name;
    V_VT(&byLength) = VT_I4 | VT_BYREF;
    V_I4REF(&byLength) = &length;
    V_VT(&byUpper) = VT_BSTR | VT_BYREF;
    V_BSTRREF(&byUpper) = &upper;

    ASSERT_EQ(Call(kDispOpen, DISPATCH_METHOD, {byName, byLength, byUpper}, &result), S_OK);
    EXPECT_EQ(V_I4(&result), 0);
    // "memory.mdb" has ten characters.
    EXPECT_EQ(length, 10);
    EXPECT_EQ(Text(upper), u"MEMORY.MDB");
    SysFreeString(upper);
    SysFreeString(name);

    // The member's S_FALSE is no failure of the call: the result tells.
    name = SysAllocString(u"");
    VariantClear(&result);
    // byName points at the variable name, not at a string, so the new empty string is passed
    // without setting byName again.
    ASSERT_EQ(Call(kDispOpen, DISPATCH_METHOD, {byName, byLength, byUpper}, &result), S_OK);
    EXPECT_EQ(V_I4(&result), 1);
    // upper still held its old address when the call began, so null here shows that the member
    // writes this output even when it has no text to give.
    EXPECT_EQ(upper, nullptr);
    SysFreeString(name);

    // A date by reference where the member takes a double*: same storage.
    DATE when = 0;
    Var byDate;
    V_VT(&byDate) = VT_DATE | VT_BYREF;
    V_DATEREF(&byDate) = &when;
    // The variant's type is VT_DATE, not VT_R8, but both are stored as a double, so the member can
    // write through the pointer directly.
    ASSERT_EQ(Call(kDispStamp, DISPATCH_METHOD, {byDate}), S_OK);
    EXPECT_EQ(when, 36526.5);

    // A variant passed by reference takes the output as well.
    Var count, list, inner;
    V_VT(&list) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&list) = &inner;
    comtest::SetI4(count, 3);
    // list refers to an empty variant, and the call gives that variant both its type and its
    // array. inner then owns the array and frees it when it goes out of scope.
    ASSERT_EQ(Call(kDispMakeList, DISPATCH_METHOD, {count, list}, &result), S_OK);
    ASSERT_EQ(V_VT(&inner), VT_ARRAY | VT_BSTR);
    LONG high = 0;
    SafeArrayGetUBound(V_ARRAY(&inner), 1, &high);
    // Three elements counted from 0 end at index 2, which holds "item3".
    EXPECT_EQ(high, 2);
    LONG index = 2;
    BSTR item = NULL;
    ASSERT_EQ(SafeArrayGetElement(V_ARRAY(&inner), &index, &item), S_OK);
    EXPECT_EQ(Text(item), u"item3");
    // SafeArrayGetElement hands out a copy of the string, so it is freed apart from the array.
    SysFreeString(item);
}

TEST_F(SampleServer, SafeArraysPassInOfAnyElementType)
{
    Var values, result;
    V_VT(&values) = VT_ARRAY | VT_I4;
    // The lower bound is 1, so a member that assumed indexes from 0 would fail here. Each element
    // is set to its own index, and 1 + 2 + 3 gives 6.
    V_ARRAY(&values) = SafeArrayCreateVector(VT_I4, 1, 3);
    for (LONG i = 1; i <= 3; ++i)
        SafeArrayPutElement(V_ARRAY(&values), &i, &i);
    ASSERT_EQ(Call(kDispSum, DISPATCH_METHOD, {values}, &result), S_OK);
    EXPECT_EQ(V_R8(&result), 6.0);

    Var mixed;
    V_VT(&mixed) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&mixed) = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    Var first, second;
    comtest::SetText(first, u"2.5");
    comtest::SetR8(second, 0.5);
    LONG index = 0;
    // SafeArrayPutElement stores a copy of the variant, so first and second keep their own
    // contents and can be reused below.
    SafeArrayPutElement(V_ARRAY(&mixed), &index, &first);
    index = 1;
    SafeArrayPutElement(V_ARRAY(&mixed), &index, &second);
    VariantClear(&result);
    ASSERT_EQ(Call(kDispSum, DISPATCH_METHOD, {mixed}, &result), S_OK);
    // The text "2.5" is converted to a number before it is added to 0.5.
    EXPECT_EQ(V_R8(&result), 3.0);

    UINT argErr = 99;
    // A plain long is not treated as an array of one element: the call fails and points at
    // argument 0.
    comtest::SetI4(first, 1);
    EXPECT_EQ(Call(kDispSum, DISPATCH_METHOD, {first}, &result, NULL, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
}

TEST_F(SampleServer, PropertiesGetAndPut)
{
    Var value, result;
    ASSERT_EQ(Call(kDispName, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(Text(V_BSTR(&result)), u"sample");
    comtest::SetText(value, u"renamed");
    // The value passes through Call's property put branch, which names it; no result is asked for.
    ASSERT_EQ(Call(kDispName, DISPATCH_PROPERTYPUT, {value}), S_OK);
    VariantClear(&result);
    ASSERT_EQ(Call(kDispName, DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(Text(V_BSTR(&result)), u"renamed");
    EXPECT_EQ(Call(kDispConcat, DISPATCH_PROPERTYPUT, {value}), DISP_E_MEMBERNOTFOUND)
        << "a method cannot be assigned";
}

TEST_F(SampleServer, BadCallsFailAsAutomationSays)
{
    Var a, b, c, result;
    comtest::SetI4(a, 1);
    comtest::SetText(b, u"not a number");
    UINT argErr = 99;
    EXPECT_EQ(Call(99, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    // DISPID_VALUE asks for the default member, and this object has none.
    EXPECT_EQ(Call(DISPID_VALUE, DISPATCH_METHOD, {a}, &result), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Call(kDispSubtract, DISPATCH_METHOD, {a}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(kDispSubtract, DISPATCH_METHOD, {a, a, a}, &result), DISP_E_BADPARAMCOUNT);
    // Call reverses {a, b}, so the text that is no number lands at index 0 and that index is
    // reported.
    EXPECT_EQ(Call(kDispSubtract, DISPATCH_METHOD, {a, b}, &result, NULL, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u) << "rgvarg[0] is the last argument";
    DISPPARAMS none = {NULL, NULL, 0, 0};
    // The interface id argument of Invoke is reserved and must be IID_NULL; other ids are refused
    // before the property is read.
    EXPECT_EQ(m_sample->Invoke(kDispName, IID_IUnknown, 0, DISPATCH_PROPERTYGET, &none, &result, NULL, NULL),
              DISP_E_UNKNOWNINTERFACE);
}

TEST_F(SampleServer, FailuresOfTheMemberComeBackAsExceptions)
{
    Var code;
    EXCEPINFO info = {};
    comtest::SetI4(code, 1234);
    // Invoke itself returns DISP_E_EXCEPTION, and the member's own error travels in EXCEPINFO. A
    // small positive code such as 1234 arrives in wCode, a failing HRESULT in scode. The strings
    // belong to the caller, who frees them.
    ASSERT_EQ(Call(kDispFail, DISPATCH_METHOD, {code}, NULL, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 1234);
    EXPECT_EQ(Text(info.bstrDescription), u"Sample failure");
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);

    // Zeroing the structure drops the pointers freed above and the old wCode, so the checks below
    // see only what the second call wrote.
    info = {};
    comtest::SetI4(code, E_ACCESSDENIED);
    ASSERT_EQ(Call(kDispFail, DISPATCH_METHOD, {code}, NULL, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 0);
    EXPECT_EQ(info.scode, E_ACCESSDENIED);
    SysFreeString(info.bstrDescription);
}

} // namespace
