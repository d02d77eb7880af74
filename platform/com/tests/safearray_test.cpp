/*
 * Checks the safe-array functions: bounds, element order in memory, copying of elements, resizing,
 * locking and ownership by a variant. The tests create an array, fill it by index and then compare
 * single elements or the raw data behind them. Direct access to that data locks the array, so it
 * has to be ended before the array can be destroyed.
 */
#include <gtest/gtest.h>

#include "com_test_support.h"

namespace {

TEST(SafeArray, VectorKeepsItsBoundsAndElementType)
{
    // The arguments are the lower bound and the number of elements, so the indexes run from 5 to 5
    // + 3 - 1 = 7.
    SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, 5, 3);
    ASSERT_NE(psa, nullptr);
    LONG low = 0;
    LONG high = 0;
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetDim(psa), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(psa), 4u);
    EXPECT_EQ(SafeArrayGetLBound(psa, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(psa, 1, &high), S_OK);
    EXPECT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 7);
    EXPECT_EQ(vt, VT_I4);
    // Dimensions are numbered from 1, so a vector has no dimension 2.
    EXPECT_EQ(SafeArrayGetLBound(psa, 2, &low), DISP_E_BADINDEX);

    for (LONG i = 5; i <= 7; ++i) {
        LONG value = i * 10;
        ASSERT_EQ(SafeArrayPutElement(psa, &i, &value), S_OK);
    }
    LONG outside = 8;
    LONG value = 0;
    EXPECT_EQ(SafeArrayGetElement(psa, &outside, &value), DISP_E_BADINDEX);
    outside = 4;
    EXPECT_EQ(SafeArrayPutElement(psa, &outside, &value), DISP_E_BADINDEX);

    LONG* data = NULL;
    ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
    // Raw data is counted from 0 whatever the lower bound: data[0] is element 5 with 50, and
    // data[2] is element 7 with 70.
    EXPECT_EQ(data[0], 50);
    EXPECT_EQ(data[2], 70);
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED) << "no destroying while the data is in use";
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    // The lock count is already 0, so a second unaccess has nothing to undo.
    EXPECT_EQ(SafeArrayUnaccessData(psa), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, FirstDimensionVariesFastestInMemory)
{
    // A bound is written as element count, then lower bound: {2, 1} covers 1 to 2 and {3, 0}
    // covers 0 to 2.
    SAFEARRAYBOUND bounds[2] = {{2, 1}, {3, 0}}; // (1..2, 0..2)
    SAFEARRAY* psa = SafeArrayCreate(VT_I2, 2, bounds);
    ASSERT_NE(psa, nullptr);
    LONG high = 0;
    ASSERT_EQ(SafeArrayGetUBound(psa, 1, &high), S_OK);
    EXPECT_EQ(high, 2);
    ASSERT_EQ(SafeArrayGetUBound(psa, 2, &high), S_OK);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(psa->rgsabound[0].cElements, 3u) << "the descriptor keeps the last dimension first";

    for (LONG j = 0; j < 3; ++j)
        for (LONG i = 1; i <= 2; ++i) {
            // The index array lists the first dimension first, although the descriptor stores the
            // bounds the other way round.
            LONG index[2] = {i, j};
            SHORT value = static_cast<SHORT>(10 * i + j);
            ASSERT_EQ(SafeArrayPutElement(psa, index, &value), S_OK);
        }
    SHORT* data = NULL;
    ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
    // The values are 10 * i + j. With i moving fastest the cells are (1,0) = 10, (2,0) = 20, (1,1)
    // = 11, and so on to (2,2) = 22.
    const SHORT expected[6] = {10, 20, 11, 21, 12, 22};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(data[k], expected[k]) << "cell " << k;
    SafeArrayUnaccessData(psa);
    SafeArrayDestroy(psa);
}

TEST(SafeArray, StringElementsAreCopiedInAndOut)
{
    SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 2);
    ASSERT_NE(psa, nullptr);
    BSTR mine = SysAllocString(u"text");
    LONG index = 1;
    // For strings the BSTR itself is passed, not its address; reading an element does take the
    // address of a BSTR.
    ASSERT_EQ(SafeArrayPutElement(psa, &index, mine), S_OK);
    SysFreeString(mine); // the array has its own copy

    BSTR out = NULL;
    ASSERT_EQ(SafeArrayGetElement(psa, &index, &out), S_OK);
    EXPECT_EQ(comtest::Text(out), u"text");
    BSTR* cells = NULL;
    SafeArrayAccessData(psa, reinterpret_cast<void**>(&cells));
    EXPECT_NE(cells[1], out) << "the caller gets a copy of its own";
    // A new array is zeroed, so a string that was never put is NULL.
    EXPECT_EQ(cells[0], nullptr);
    SafeArrayUnaccessData(psa);
    SysFreeString(out);

    SAFEARRAY* copy = NULL;
    ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
    // The source goes first, so the read that follows can only succeed if the copy has strings of
    // its own.
    SafeArrayDestroy(psa);
    ASSERT_EQ(SafeArrayGetElement(copy, &index, &out), S_OK);
    EXPECT_EQ(comtest::Text(out), u"text") << "the copy outlives its source";
    SysFreeString(out);
    SafeArrayDestroy(copy);
}

TEST(SafeArray, RedimKeepsTheElementsThatRemain)
{
    SAFEARRAY* psa = SafeArrayCreateVector(VT_VARIANT, 0, 3);
    ASSERT_NE(psa, nullptr);
    for (LONG i = 0; i < 3; ++i) {
        comtest::Var item;
        comtest::SetText(item, i == 0 ? u"a" : i == 1 ? u"b" : u"c");
        // The array copies the variant with its string, so item may clear itself at the end of
        // each turn.
        ASSERT_EQ(SafeArrayPutElement(psa, &i, &item), S_OK);
    }
    // Shrinking to two elements drops "c". Growing to four afterwards must not bring it back:
    // elements 2 and 3 come up as VT_EMPTY.
    SAFEARRAYBOUND smaller = {2, 0};
    ASSERT_EQ(SafeArrayRedim(psa, &smaller), S_OK);
    SAFEARRAYBOUND larger = {4, 0};
    ASSERT_EQ(SafeArrayRedim(psa, &larger), S_OK);
    LONG high = 0;
    SafeArrayGetUBound(psa, 1, &high);
    EXPECT_EQ(high, 3);
    const VARTYPE expected[4] = {VT_BSTR, VT_BSTR, VT_EMPTY, VT_EMPTY};
    for (LONG i = 0; i < 4; ++i) {
        comtest::Var item;
        ASSERT_EQ(SafeArrayGetElement(psa, &i, &item), S_OK);
        EXPECT_EQ(V_VT(&item), expected[i]) << "element " << i;
    }
    SafeArrayDestroy(psa);
}

// Builds an array of plain structures by hand, with no record description attached, and checks
// that a variant can still clear it.
TEST(SafeArray, AVariantHoldingAnArrayOfRecordsClearsIt)
{
    struct Pair {
        LONG from;
        LONG length;
    };
    SAFEARRAY* psa = NULL;
    ASSERT_EQ(SafeArrayAllocDescriptor(1, &psa), S_OK);
    // Element size and count must be set before SafeArrayAllocData, which works out the size of
    // the block from them: 2 * sizeof(Pair).
    psa->cbElements = sizeof(Pair);
    psa->rgsabound[0].cElements = 2;
    ASSERT_EQ(SafeArrayAllocData(psa), S_OK);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_RECORD;
    v.parray = psa;
    // The variant owns the array once parray is set, so clearing it destroys the array and no
    // SafeArrayDestroy may follow.
    EXPECT_EQ(VariantClear(&v), S_OK);
    EXPECT_EQ(v.vt, VT_EMPTY);
}

TEST(SafeArray, RefusesWhatCannotBeAnElement)
{
    SAFEARRAYBOUND bound = {1, 0};
    // VT_EMPTY and VT_NULL carry no value and so have no element size; the last case asks for an
    // array without dimensions.
    EXPECT_EQ(SafeArrayCreate(VT_EMPTY, 1, &bound), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_NULL, 1, &bound), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, &bound), nullptr);
}

} // namespace
