// The registry wrapper as a client uses it: keys and values by properties,
// value types on reading and writing, listings, and file associations.
#include <gtest/gtest.h>

#include "com/safearray.h"
#include "registry/c_registry.h"
#include "zef_test_support.h"

namespace {

using namespace zeftest;

// Drives one cRegistry object through its dispatch interface with the helpers of the fixture. At
// chooses a root, a section and a value name, and these stay set on the object until another put
// changes them, so many steps replace a single one of the three. Write, Read and Method then act
// on whatever place is current. A new object is made for each test, and the tests keep to
// different key names.
const long kCurrentUser = static_cast<long>(0x80000001);
const long kClassesRoot = static_cast<long>(0x80000000);
const long kLocalMachine = static_cast<long>(0x80000002);

class RegistryTest : public testing::Test {
protected:
    void At(long root, const std::u16string& section, const std::u16string& value = u"")
    {
        Put(reg.dispatch(), DISPID_REG_CLASSKEY, Long(root));
        Put(reg.dispatch(), DISPID_REG_SECTIONKEY, Text(section));
        Put(reg.dispatch(), DISPID_REG_VALUEKEY, Text(value));
    }
    // The type has to be in place before the value, because putting the value is what stores it
    // with the current type.
    void Write(long type, VARIANT value)
    {
        Put(reg.dispatch(), DISPID_REG_VALUETYPE, Long(type));
        Put(reg.dispatch(), DISPID_REG_VALUE, value);
    }
    void Read(VARIANT* value) { Call(reg.dispatch(), DISPID_REG_VALUE, DISPATCH_PROPERTYGET, {}, value); }
    // Both flags are passed so that the same helper reaches members declared as methods and as
    // property reads. VARIANT_TRUE is -1, so the result is compared with 0 and not with 1.
    bool Method(DISPID dispid)
    {
        Var result;
        Call(reg.dispatch(), dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, &result);
        return result.boolVal != 0;
    }

    Held<cRegistry> reg;
};

TEST_F(RegistryTest, WithoutARootNothingIsFoundAndReadingGivesTheDefault)
{
    // No root is put here, so the section alone names no key; the read falls back to the text put
    // as default.
    Put(reg.dispatch(), DISPID_REG_SECTIONKEY, Text(u"Software"));
    Put(reg.dispatch(), DISPID_REG_DEFAULT, Text(u"fallback"));
    EXPECT_FALSE(Method(DISPID_REG_KEYEXISTS));
    Var value;
    Read(&value);
    EXPECT_EQ(FromBstr(value.bstrVal), u"fallback");
}

TEST_F(RegistryTest, ValuesReadBackByTheirTypes)
{
    At(kCurrentUser, u"Software\\ZefRegTest", u"path");
    // Holds only if the store has no such key yet; one left by an earlier run would fail here.
    EXPECT_FALSE(Method(DISPID_REG_KEYEXISTS));
    EXPECT_TRUE(Method(DISPID_REG_CREATEKEY));
    EXPECT_TRUE(Method(DISPID_REG_KEYEXISTS));

    setenv("ZEFREGTEST", "/home/tester", 1);
    // The text is written as REG_SZ, but its %NAME% part makes the stored type REG_EXPAND_SZ.
    // Reading puts in the variable, so %ZEFREGTEST%\x comes back as /home/tester\x; the variable
    // must be set before the read.
    Write(REG_SZ, Text(u"%ZEFREGTEST%\\x"));
    Var expanded;
    Read(&expanded);
    EXPECT_EQ(FromBstr(expanded.bstrVal), u"/home/tester\\x");
    EXPECT_EQ(GetLong(reg.dispatch(), DISPID_REG_VALUETYPE), REG_EXPAND_SZ);

    Put(reg.dispatch(), DISPID_REG_VALUEKEY, Text(u"count"));
    Write(REG_DWORD_BIG_ENDIAN, Long(0x01020304));
    Var number;
    Read(&number);
    EXPECT_EQ(number.lVal, 0x01020304);
    EXPECT_EQ(GetLong(reg.dispatch(), DISPID_REG_VALUETYPE), REG_DWORD_BIG_ENDIAN)
        << "a big-endian value keeps its type and byte order";
    // Text that is no number cannot become a REG_DWORD: nothing is stored, and the read below
    // still gives 0x01020304 from the write before.
    Write(REG_DWORD, Text(u"not a number"));
    Var unchanged;
    Read(&unchanged);
    EXPECT_EQ(unchanged.lVal, 0x01020304);

    Put(reg.dispatch(), DISPID_REG_VALUEKEY, Text(u"bytes"));
    SAFEARRAY* bytes = SafeArrayCreateVector(VT_UI1, 0, 4);
    for (LONG i = 0; i < 4; ++i) {
        BYTE b = static_cast<BYTE>(0xA0 + i);
        SafeArrayPutElement(bytes, &i, &b);
    }
    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_UI1;
    array.parray = bytes;
    Write(REG_BINARY, array);
    Var back;
    Read(&back);
    ASSERT_EQ(back.vt, VT_ARRAY | VT_UI1);
    LONG lower = -1, upper = -1;
    SafeArrayGetLBound(back.parray, 1, &lower);
    SafeArrayGetUBound(back.parray, 1, &upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 3);

    Put(reg.dispatch(), DISPID_REG_VALUEKEY, Text(u"count"));
    EXPECT_TRUE(Method(DISPID_REG_DELETEVALUE));
    EXPECT_FALSE(Method(DISPID_REG_DELETEVALUE));
}

TEST_F(RegistryTest, ListingsFillOneBasedArrays)
{
    At(kCurrentUser, u"Software\\ZefList\\A");
    Method(DISPID_REG_CREATEKEY);
    At(kCurrentUser, u"Software\\ZefList\\B", u"one");
    // No create call was made for B. Writing the value has to create the key, or the listing of
    // sections below would lack it.
    Write(REG_SZ, Text(u"1"));
    Put(reg.dispatch(), DISPID_REG_VALUEKEY, Text(u"two"));
    Write(REG_SZ, Text(u"2"));

    auto list = [&](DISPID dispid, std::vector<std::u16string>& names) {
        // As a client's dynamic array of strings and its count, by reference.
        SAFEARRAY* array = NULL;
        // A count of -1 keeps the loop below from running if the call leaves it untouched.
        LONG count = -1;
        VARIANT arrayRef, countRef;
        VariantInit(&arrayRef);
        VariantInit(&countRef);
        arrayRef.vt = VT_ARRAY | VT_BSTR | VT_BYREF;
        arrayRef.pparray = &array;
        countRef.vt = VT_I4 | VT_BYREF;
        countRef.plVal = &count;
        Var result;
        EXPECT_EQ(Call(reg.dispatch(), dispid, DISPATCH_METHOD, {arrayRef, countRef}, &result), S_OK);
        names.clear();
        for (LONG i = 1; array && i <= count; ++i) {
            BSTR name = NULL;
            // SafeArrayGetElement hands out a copy of the string, which the caller frees.
            SafeArrayGetElement(array, &i, &name);
            names.push_back(FromBstr(name));
            SysFreeString(name);
        }
        if (array)
            SafeArrayDestroy(array);
        return result.boolVal != 0;
    };
    std::vector<std::u16string> names;
    Put(reg.dispatch(), DISPID_REG_SECTIONKEY, Text(u"Software\\ZefList"));
    EXPECT_TRUE(list(DISPID_REG_ENUMERATESECTIONS, names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"B"}));
    Put(reg.dispatch(), DISPID_REG_SECTIONKEY, Text(u"Software\\ZefList\\B"));
    EXPECT_TRUE(list(DISPID_REG_ENUMERATEVALUES, names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"one", u"two"}));
    // The call still returns S_OK, checked inside the lambda; the failure shows in its boolean
    // result.
    Put(reg.dispatch(), DISPID_REG_SECTIONKEY, Text(u"Software\\Missing"));
    EXPECT_FALSE(list(DISPID_REG_ENUMERATEVALUES, names)) << "a key that cannot be opened is a failure";
    EXPECT_TRUE(names.empty());
}

TEST_F(RegistryTest, AnAssociationIsWrittenUnderBothRoots)
{
    // The spaces around the path are trimmed and the extension gets its dot: the path ends up in
    // quotes before "%1", and tlf becomes the section .tlf.
    ASSERT_EQ(Call(reg.dispatch(), DISPID_REG_CREATEEXEASSOCIATION, DISPATCH_METHOD,
                   {Text(u" C:\\Prog\\tool.exe "), Text(u"ToolFile"), Text(u"Tool file"), Text(u"tlf")}),
              S_OK);
    const struct {
        const char16_t* section;
        const char16_t* text;
    } expected[] = {
        {u".tlf", u"ToolFile"},
        {u"ToolFile", u"Tool file"},
        {u"ToolFile\\shell\\open", u"&Open"},
        {u"ToolFile\\shell\\open\\command", u"\"C:\\Prog\\tool.exe\" \"%1\""},
    };
    for (const auto& e : expected) {
        for (long root : {kClassesRoot, kLocalMachine}) {
            At(root, (root == kLocalMachine ? std::u16string(u"SOFTWARE\\Classes\\") : std::u16string()) + e.section);
            Var value;
            Read(&value);
            ASSERT_EQ(value.vt, VT_BSTR) << ToAnsi(e.section);
            EXPECT_EQ(FromBstr(value.bstrVal), e.text) << ToAnsi(e.section);
        }
    }
    At(kClassesRoot, u"ToolFile\\shell\\print");
    EXPECT_FALSE(Method(DISPID_REG_KEYEXISTS));

    // Verbs come in triples; four items are no list.
    Call(reg.dispatch(), DISPID_REG_CREATEADDITIONALEXEASSOCIATIONS, DISPATCH_METHOD,
         {Text(u"ToolFile"), Text(u"edit"), Text(u"&Edit"), Text(u"tool /e \"%1\""), Text(u"extra")});
    // After the class name come edit, &Edit, the command and extra. The whole list is refused,
    // including the complete triple at its front.
    At(kClassesRoot, u"ToolFile\\shell\\edit");
    EXPECT_FALSE(Method(DISPID_REG_KEYEXISTS));
    Call(reg.dispatch(), DISPID_REG_CREATEADDITIONALEXEASSOCIATIONS, DISPATCH_METHOD,
         {Text(u"ToolFile"), Text(u"edit"), Text(u"&Edit"), Text(u"tool /e \"%1\"")});
    At(kClassesRoot, u"ToolFile\\shell\\edit\\command");
    Var command;
    Read(&command);
    EXPECT_EQ(FromBstr(command.bstrVal), u"tool /e \"%1\"");
}

} // namespace
