// The database variant: 8-bit text, conversions and comparisons.
#include "dao_test_support.h"

using namespace dao_test;

namespace {

TEST(DaoVariant, TextKeepsItsBytesThroughConversions)
{
    const COleVariant text("Grüße 12");
    EXPECT_EQ(SysStringByteLen(text.bstrVal), 10u); // UTF-8 bytes, not wide characters
    EXPECT_EQ(TextOf(text), "Grüße 12");

    COleVariant number(" 42 ");
    number.ChangeType(VT_I4);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 42);
    number.ChangeType(VT_BSTR);
    EXPECT_EQ(TextOf(number), "42");

    COleVariant yes(static_cast<short>(1), VT_BOOL);
    EXPECT_EQ(yes.boolVal, VARIANT_TRUE);
    COleVariant date(COleDateTime(2000, 1, 1, 0, 0, 0));
    date.ChangeType(VT_R8);
    EXPECT_DOUBLE_EQ(date.dblVal, 36526);

    COleVariant word("seven");
    EXPECT_EQ(ErrorOf([&] { word.ChangeType(VT_I4); }), daoErrConversion);
}

TEST(DaoVariant, EqualityComparesTypeAndValue)
{
    EXPECT_TRUE(COleVariant("abc") == COleVariant("abc"));
    EXPECT_FALSE(COleVariant("abc") == COleVariant("ABC"));
    EXPECT_FALSE(COleVariant(1L) == COleVariant(static_cast<short>(1)));
    COleVariant a, b;
    a.SetByteArray("\x01\x00\x02", 3);
    b.SetByteArray("\x01\x00\x02", 3);
    EXPECT_TRUE(a == b);
    b.SetByteArray("\x01\x00\x03", 3);
    EXPECT_TRUE(a != b);
    COleVariant copy = a;
    EXPECT_TRUE(copy == a);
}

} // namespace
