/*
 * Runs VariantChangeType over a table of conversions and checks the result code together with the
 * destination's type and value. For each row, Fill turns a Value into the source variant and Holds
 * compares the destination with another Value. A second test covers conversion in place and
 * through a reference. A new case needs just a row, provided that Fill and Holds both handle its
 * types.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "com_test_support.h"

namespace {

using comtest::Var;

// A value of one type: numbers in `number`, text in `text`.
struct Value {
    // The default makes an empty {} a valid Value, which is how the failing rows fill their unused
    // expected column.
    VARTYPE vt = VT_EMPTY;
    double number = 0;
    const char16_t* text = nullptr;
};

// The variant must be initialised beforehand, since its old content is cleared first. Types
// outside the switch, such as VT_NULL or VT_EMPTY, get a type but no value.
void Fill(VARIANT& v, const Value& value)
{
    VariantClear(&v);
    switch (value.vt) {
    case VT_BSTR:
        V_BSTR(&v) = SysAllocString(value.text);
        break;
    case VT_BOOL:
        V_BOOL(&v) = value.number != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_I2:
        V_I2(&v) = static_cast<SHORT>(value.number);
        break;
    case VT_I4:
        V_I4(&v) = static_cast<LONG>(value.number);
        break;
    case VT_UI1:
        V_UI1(&v) = static_cast<BYTE>(value.number);
        break;
    case VT_R4:
        V_R4(&v) = static_cast<FLOAT>(value.number);
        break;
    case VT_R8:
    case VT_DATE:
        V_R8(&v) = value.number;
        break;
    case VT_CY:
        // Currency is a 64-bit integer in ten-thousandths, so 2.5 is stored as 25000 and -1.25 as
        // -12500. Rounding keeps a product just below a whole number from losing a unit.
        V_CY(&v).int64 = static_cast<LONGLONG>(std::llround(value.number * 10000));
        break;
    default:
        break;
    }
    // The type is set last because VariantClear has reset it to VT_EMPTY; until this line the
    // variant does not own the string stored above.
    V_VT(&v) = value.vt;
}

::testing::AssertionResult Holds(const VARIANT& v, const Value& expected)
{
    // The type decides which member of the union may be read, so a mismatch ends the check here.
    if (V_VT(&v) != expected.vt)
        return ::testing::AssertionFailure() << "type " << V_VT(&v) << ", expected " << expected.vt;
    bool same = true;
    switch (expected.vt) {
    case VT_BSTR:
        same = comtest::Text(V_BSTR(&v)) == expected.text;
        break;
    case VT_BOOL:
        same = V_BOOL(&v) == (expected.number != 0 ? VARIANT_TRUE : VARIANT_FALSE);
        break;
    case VT_I2:
        same = V_I2(&v) == expected.number;
        break;
    case VT_I4:
        same = V_I4(&v) == expected.number;
        break;
    case VT_UI1:
        same = V_UI1(&v) == expected.number;
        break;
    case VT_R4:
        // The expected double is narrowed first, because 0.1 as a float and 0.1 as a double are
        // different numbers and would not compare equal.
        same = V_R4(&v) == static_cast<FLOAT>(expected.number);
        break;
    case VT_R8:
    case VT_DATE:
        // Dates reached through text and through arithmetic may differ in their last bits. The
        // tolerance of 1e-9 day is less than a tenth of a millisecond.
        same = std::fabs(V_R8(&v) - expected.number) < 1e-9;
        break;
    case VT_CY:
        same = V_CY(&v).int64 == std::llround(expected.number * 10000);
        break;
    default:
        break;
    }
    if (same)
        return ::testing::AssertionSuccess();
    // From here on the values are known to differ, and the actual one is turned into text for the
    // message. The variant must be initialised because VariantChangeType also reads its
    // destination.
    VARIANT text;
    VariantInit(&text);
    VariantChangeType(&text, &v, 0, VT_BSTR);
    const std::u16string shown = comtest::Text(V_BSTR(&text));
    VariantClear(&text);
    // Each UTF-16 unit is cut to one char, which is enough for the ASCII text in this table.
    return ::testing::AssertionFailure() << "value " << std::string(shown.begin(), shown.end());
}

struct Coercion {
    Value from;
    VARTYPE to;
    USHORT flags;
    HRESULT hr;
    // Compared only when hr is S_OK.
    Value expected;
};

// 2000-01-31 13:45:00 as an automation date.
constexpr double kJan31At1345 = 36556.0 + 13.75 / 24;

// A Value in braces lists type, number and text, so text rows carry an unused 0 in the middle.
// Commas in numeric text are dropped as group separators wherever they stand, which is why "1,5"
// gives 15 and not 1.5. Text rounds like a number: "2.5" becomes the long 2. A date without a
// fraction, such as 36526, prints without a time. In kJan31At1345, day 36556 is 30 days after 1
// January 2000, and 13.75 hours are 13:45.
const Coercion kCoercions[] = {
    // Numbers between types: halves round to the even neighbour, ranges are checked.
    {{VT_R8, 2.5}, VT_I4, 0, S_OK, {VT_I4, 2}},
    {{VT_R8, 3.5}, VT_I4, 0, S_OK, {VT_I4, 4}},
    {{VT_R8, -2.5}, VT_I4, 0, S_OK, {VT_I4, -2}},
    {{VT_R8, 2.6}, VT_I2, 0, S_OK, {VT_I2, 3}},
    {{VT_I4, 70000}, VT_I2, 0, DISP_E_OVERFLOW, {}},
    {{VT_I4, -1}, VT_UI1, 0, DISP_E_OVERFLOW, {}},
    {{VT_R8, 1e300}, VT_R4, 0, DISP_E_OVERFLOW, {}},
    {{VT_R8, 2.5}, VT_CY, 0, S_OK, {VT_CY, 2.5}},
    {{VT_CY, 1.5}, VT_R8, 0, S_OK, {VT_R8, 1.5}},
    {{VT_DATE, kJan31At1345}, VT_R8, 0, S_OK, {VT_R8, kJan31At1345}},
    // Booleans are -1 and 0.
    {{VT_BOOL, 1}, VT_I4, 0, S_OK, {VT_I4, -1}},
    {{VT_I4, 3}, VT_BOOL, 0, S_OK, {VT_BOOL, 1}},
    {{VT_R8, 0}, VT_BOOL, 0, S_OK, {VT_BOOL, 0}},
    {{VT_BOOL, 1}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"-1"}},
    {{VT_BOOL, 0}, VT_BSTR, VARIANT_ALPHABOOL, S_OK, {VT_BSTR, 0, u"False"}},
    {{VT_BSTR, 0, u" True "}, VT_BOOL, 0, S_OK, {VT_BOOL, 1}},
    {{VT_BSTR, 0, u"false"}, VT_BOOL, 0, S_OK, {VT_BOOL, 0}},
    {{VT_BSTR, 0, u"5"}, VT_BOOL, 0, S_OK, {VT_BOOL, 1}},
    {{VT_BSTR, 0, u"maybe"}, VT_BOOL, 0, DISP_E_TYPEMISMATCH, {}},
    // Numbers as text, in the C locale.
    {{VT_I4, -42}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"-42"}},
    {{VT_R8, 1.5}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"1.5"}},
    {{VT_R8, 0.1}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"0.1"}},
    {{VT_R8, 1e20}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"1E+20"}},
    {{VT_R4, 0.1}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"0.1"}},
    {{VT_CY, -1.25}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"-1.25"}},
    {{VT_BSTR, 0, u" 1,234.5 "}, VT_R8, 0, S_OK, {VT_R8, 1234.5}},
    {{VT_BSTR, 0, u"-1.5e3"}, VT_R8, 0, S_OK, {VT_R8, -1500}},
    {{VT_BSTR, 0, u"2.5"}, VT_I4, 0, S_OK, {VT_I4, 2}},
    {{VT_BSTR, 0, u"&HFF"}, VT_I4, 0, S_OK, {VT_I4, 255}},
    {{VT_BSTR, 0, u"70000"}, VT_I2, 0, DISP_E_OVERFLOW, {}},
    {{VT_BSTR, 0, u"12abc"}, VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
    {{VT_BSTR, 0, u"1,5"}, VT_R8, 0, S_OK, {VT_R8, 15}},
    {{VT_BSTR, 0, u""}, VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
    // Dates as text, the framework's way.
    {{VT_DATE, 36526.5}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"1/1/2000 12:00:00 PM"}},
    {{VT_DATE, 36526}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u"1/1/2000"}},
    {{VT_BSTR, 0, u"2000-01-31 13:45:00"}, VT_DATE, 0, S_OK, {VT_DATE, kJan31At1345}},
    {{VT_BSTR, 0, u"no date"}, VT_DATE, 0, DISP_E_TYPEMISMATCH, {}},
    {{VT_R8, 1e9}, VT_DATE, 0, DISP_E_OVERFLOW, {}},
    // Empty and null.
    {{VT_EMPTY}, VT_I4, 0, S_OK, {VT_I4, 0}},
    {{VT_EMPTY}, VT_BSTR, 0, S_OK, {VT_BSTR, 0, u""}},
    {{VT_NULL}, VT_I4, 0, DISP_E_TYPEMISMATCH, {}},
    {{VT_NULL}, VT_BSTR, 0, DISP_E_TYPEMISMATCH, {}},
    {{VT_I4, 1}, 0x7FF, 0, DISP_E_BADVARTYPE, {}},
};

TEST(VariantChangeType, CoercesAsTheTableSays)
{
    for (size_t i = 0; i < std::size(kCoercions); ++i) {
        const Coercion& c = kCoercions[i];
        // Adds the row's index to each failure message, counted from 0 over the whole table.
        SCOPED_TRACE(::testing::Message() << "case " << i);
        Var source;
        Fill(source, c.from);
        // A new, empty destination for each row lets the VT_EMPTY check below show that a failed
        // conversion wrote nothing.
        Var result;
        EXPECT_EQ(VariantChangeType(&result, &source, c.flags, c.to), c.hr);
        if (c.hr == S_OK)
            EXPECT_TRUE(Holds(result, c.expected));
        else
            EXPECT_EQ(V_VT(&result), VT_EMPTY) << "a failed coercion leaves the destination alone";
    }
}

TEST(VariantChangeType, ConvertsInPlaceAndThroughReferences)
{
    Var value;
    comtest::SetText(value, u"41");
    // Source and destination are one variant, so the text has to be read before the destination's
    // old string is freed.
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_TRUE(Holds(value, {VT_I4, 41}));

    LONG target = 7;
    Var reference;
    // The variant refers to target without owning it; the conversion reads the long behind the
    // pointer and yields "7".
    V_VT(&reference) = VT_I4 | VT_BYREF;
    V_I4REF(&reference) = &target;
    Var result;
    ASSERT_EQ(VariantChangeType(&result, &reference, 0, VT_BSTR), S_OK);
    EXPECT_TRUE(Holds(result, {VT_BSTR, 0, u"7"}));
}

} // namespace
