// Searching from a position, finding one of a set, inserting one unit.
#include <gtest/gtest.h>

#include "textcore/ustring.h"

namespace {

CUString U(const char* ascii)
{
    return CUString(ascii);
}

// The pointer leads into the string's own storage. A temporary as in W(U("abc")) lives until the
// end of the full expression, long enough for the call it is passed to.
const WCHAR* W(const CUString& s)
{
    return s;
}

} // namespace

TEST(UStringSearch, FindFromAPositionWithAndWithoutCase)
{
    const CUString text = U("xxABCxx");
    EXPECT_EQ(text.Find(0, FALSE, W(U("abc"))), 2);
    // The only match begins at 2, before the starting position.
    EXPECT_EQ(text.Find(3, TRUE, W(U("ABC"))), -1);
    EXPECT_EQ(text.Find(7, TRUE, W(U("x"))), -1);
    EXPECT_EQ(text.Find(0, TRUE, W(U("abc"))), -1);
    EXPECT_EQ(text.Find(0, TRUE, W(CUString())), -1);
}

TEST(UStringSearch, FindOneOfFromAPosition)
{
    // The comma at 1 lies before the start, and the result counts from the beginning of the
    // string, not from the start position.
    EXPECT_EQ(U("a,b;c").FindOneOf(2, W(U(",;"))), 3);
    EXPECT_EQ(U("a,b;c").FindOneOf(4, W(U(",;"))), -1);
    EXPECT_EQ(U("abc").FindOneOf(3, W(U("c"))), -1);
}

TEST(UStringSearch, InsertOneUnitClampsTheIndex)
{
    CUString s = U("ab");
    // A second holder of the block: the inserts below must copy before they write, or this string
    // would change too.
    const CUString shared = s;
    EXPECT_EQ(s.Insert(99, static_cast<WCHAR>('x')), 3);
    EXPECT_TRUE(s == U("abx"));
    EXPECT_EQ(s.Insert(-1, static_cast<WCHAR>('y')), 4);
    EXPECT_TRUE(s == U("yabx"));
    EXPECT_TRUE(shared == U("ab"));
    EXPECT_TRUE(U("abc").Mid(5, 2).IsEmpty());
    EXPECT_TRUE(U("abc").Mid(1, 99) == U("bc"));
}
