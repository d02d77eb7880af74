/*
 * Fixes the memory layout of variants and safe arrays at compile time, then tests copying and
 * clearing of plain variants and the conversions and equality of COleVariant. The equality test
 * gets its array operands from ByteArray, Texts and Variants; the last two share Vector, which
 * builds a safe array and hands it over to a COleVariant.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include "afx/coll_typed.h"
#include "com_test_support.h"

namespace {

using comtest::Var;

// Files and other programs read variants and safe arrays by these offsets.
static_assert(sizeof(VARIANT) == 8 + 2 * sizeof(void*));
// The value follows the 8 bytes that hold the type and the reserved words. With 8-byte pointers
// the whole variant takes 8 + 16 = 24 bytes.
static_assert(offsetof(VARIANT, llVal) == 8);
static_assert(offsetof(SAFEARRAY, pvData) == 16 && offsetof(SAFEARRAY, rgsabound) == 16 + sizeof(void*));
// The two flags are combined with a base type by OR, so an array of strings is 0x2008.
static_assert(VT_BSTR == 8 && VT_BOOL == 11 && VT_VARIANT == 12 && VT_BYREF == 0x4000 && VT_ARRAY == 0x2000);

TEST(Variant, CopyDuplicatesStringsByteForByte)
{
    Var source;
    V_VT(&source) = VT_BSTR;
    // Three bytes are not a whole number of 16-bit units, so a copy that counted characters
    // instead of bytes would lose the last one.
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
    // A locked array must outlive the attempt to clear it: the call fails and the variant keeps
    // its array, which is why the second clear, after unlocking, can succeed.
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
    // Two references are followed, from outer to inner and from inner to text, and the result is a
    // plain string of its own.
    ASSERT_EQ(VariantCopyInd(&copy, &outer), S_OK);
    ASSERT_EQ(V_VT(&copy), VT_BSTR);
    EXPECT_EQ(comtest::Text(V_BSTR(&copy)), u"shared");
    EXPECT_NE(V_BSTR(&copy), text);
    // The variants only referred to this string, so clearing them does not free it.
    SysFreeString(text);
}

TEST(OleVariant, HoldsTextAsTheFrameworkDoes)
{
    COleVariant converted("abc");
    ASSERT_EQ(converted.vt, VT_BSTR);
    EXPECT_EQ(comtest::Text(converted.bstrVal), u"abc");

    // VT_BSTRT stores the characters unconverted, so the length is 3 bytes, where UTF-16 text
    // would take 6.
    COleVariant bytes("abc", VT_BSTRT);
    EXPECT_EQ(SysStringByteLen(bytes.bstrVal), 3u) << "VT_BSTRT keeps the 8-bit bytes";
    EXPECT_STREQ(V_BSTRT(&bytes), "abc");

    COleVariant number(12L);
    EXPECT_EQ(number.vt, VT_I4);
    // ChangeType without a source converts the object in place; the long 12 becomes the text "12".
    number.ChangeType(VT_BSTR);
    EXPECT_TRUE(number == COleVariant("12"));

    COleVariant text("twelve");
    try {
        text.ChangeType(VT_I4);
        ADD_FAILURE() << "no exception";
    } catch (COleException* e) {
        EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
        // MFC exceptions are thrown as pointers, and the handler that ends one calls Delete to
        // free it.
        e->Delete();
    }
}

COleVariant ByteArray(std::initializer_list<BYTE> bytes)
{
    CByteArray array;
    for (BYTE b : bytes)
        array.Add(b);
    return COleVariant(array);
}

// A vector of values of one element type, first index lbound.
template <typename Element>
COleVariant Vector(VARTYPE type, LONG lbound, std::initializer_list<Element> elements)
{
    // The caller has to choose a type that matches Element, because nothing here checks that the
    // two agree.
    SAFEARRAY* array = SafeArrayCreateVector(type, lbound, static_cast<ULONG>(elements.size()));
    LONG index = lbound;
    for (const Element& element : elements) {
        // SafeArrayPutElement takes a string as the BSTR itself but other elements by address,
        // hence the two branches. It stores a copy of the string, so the temporary one is freed at
        // once.
        if constexpr (std::is_same_v<Element, const char16_t*>) {
            BSTR text = SysAllocString(element);
            SafeArrayPutElement(array, &index, text);
            SysFreeString(text);
        } else {
            // The cast names COleVariant, so this branch compiles for no other element type. Only
            // constness is removed, as the function takes a plain void pointer.
            SafeArrayPutElement(array, &index, const_cast<COleVariant*>(&element));
        }
        ++index;
    }
    VARIANT var;
    var.vt = VT_ARRAY | type;
    var.parray = array;
    COleVariant result;
    // Attach takes over the array without copying it. var must therefore not be cleared
    // afterwards, or the array would be freed twice.
    result.Attach(var);
    return result;
}

COleVariant Texts(LONG lbound, std::initializer_list<const char16_t*> texts)
{
    return Vector(VT_BSTR, lbound, texts);
}

COleVariant Variants(std::initializer_list<COleVariant> values)
{
    return Vector(VT_VARIANT, 0, values);
}

TEST(OleVariant, EqualityLooksIntoStringsAndArrays)
{
    struct Pair {
        const char* what;
        COleVariant left;
        COleVariant right;
        bool equal;
    };
    // The byte arrays have a zero inside, so a comparison that stopped at the first zero would
    // miss the difference between {1, 0, 2} and {1, 0, 3}. In "other bounds" the elements agree,
    // and the first index alone makes the arrays unequal.
    const Pair pairs[] = {
        {"same bytes", COleVariant("abc", VT_BSTRT), COleVariant("abc", VT_BSTRT), true},
        {"case", COleVariant("abc"), COleVariant("ABC"), false},
        {"wide against 8-bit", COleVariant("abc"), COleVariant("abc", VT_BSTRT), false},
        {"type", COleVariant(1L), COleVariant(static_cast<short>(1)), false},
        {"byte arrays", ByteArray({1, 0, 2}), ByteArray({1, 0, 2}), true},
        {"byte arrays differ", ByteArray({1, 0, 2}), ByteArray({1, 0, 3}), false},
        {"byte arrays of other lengths", ByteArray({1, 0}), ByteArray({1, 0, 0}), false},
        {"text arrays", Texts(0, {u"a", u"b"}), Texts(0, {u"a", u"b"}), true},
        {"text arrays differ", Texts(0, {u"a", u"b"}), Texts(0, {u"a", u"c"}), false},
        {"other bounds", Texts(0, {u"a", u"b"}), Texts(1, {u"a", u"b"}), false},
        {"variant arrays", Variants({COleVariant("x"), COleVariant(2L)}),
         Variants({COleVariant("x"), COleVariant(2L)}), true},
        {"variant arrays differ", Variants({COleVariant("x"), COleVariant(2L)}),
         Variants({COleVariant("y"), COleVariant(2L)}), false},
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(pair.left == pair.right, pair.equal) << pair.what;
        // The inequality operator is checked on the same pairs, so the two operators cannot drift
        // apart unnoticed.
        EXPECT_EQ(pair.left != pair.right, !pair.equal) << pair.what;
    }

    const COleVariant bytes = ByteArray({7, 8});
    ASSERT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    ASSERT_EQ(SafeArrayGetDim(bytes.parray), 1u);
    EXPECT_EQ(bytes.parray->rgsabound[0].cElements, 2u);
    // The bytes lie next to each other in the array's data, so the second one can be read
    // directly.
    EXPECT_EQ(static_cast<const BYTE*>(bytes.parray->pvData)[1], 8);
}

} // namespace
