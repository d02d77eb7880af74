// The storage and text operations CUString and CAString share, run on both
// classes: text that lives in the string's own block, locked buffers, exact
// block sizes and the length-based operations that keep zero units.
#include "textcore/astring.h"
#include "textcore/ustring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The unit type of each class and its ASCII text in those units.
template <class S>
struct Units;

template <>
struct Units<CUString> {
    using Ch = WCHAR;
};

template <>
struct Units<CAString> {
    using Ch = char;
};

template <class S>
std::basic_string<typename Units<S>::Ch> U(const std::string& ascii)
{
    return std::basic_string<typename Units<S>::Ch>(ascii.begin(), ascii.end());
}

template <class S>
S Make(const std::string& ascii)
{
    const auto units = U<S>(ascii);
    return S(units.data(), static_cast<int>(units.size()));
}

template <class S>
std::basic_string<typename Units<S>::Ch> Text(const S& s)
{
    using Ch = typename Units<S>::Ch;
    return std::basic_string<Ch>(static_cast<const Ch*>(s), static_cast<size_t>(s.GetLength()));
}

template <class S>
const typename Units<S>::Ch* Ptr(const S& s)
{
    return s;
}

template <class S>
class SharedString : public ::testing::Test {};

using StringClasses = ::testing::Types<CUString, CAString>;
TYPED_TEST_SUITE(SharedString, StringClasses);

TYPED_TEST(SharedString, TextFromItsOwnBlock)
{
    using S = TypeParam;
    // Appending to itself, with and without room to grow in place.
    S a = Make<S>("ab");
    a += a;
    EXPECT_EQ(Text(a), U<S>("abab"));
    a.GetBuffer(20);
    a.ReleaseBuffer();
    a += Ptr(a) + 1;
    EXPECT_EQ(Text(a), U<S>("ababbab"));

    // Replace with the old and the new text taken from the string itself,
    // growing and shrinking.
    S b = Make<S>("xyxyz");
    EXPECT_EQ(b.Replace(Ptr(b) + 3, Ptr(b)), 1); // "yz" -> "xyxyz"
    EXPECT_EQ(Text(b), U<S>("xyxxyxyz"));
    S c = Make<S>("aXbXc");
    EXPECT_EQ(c.Replace(Ptr(c) + 4, Ptr(c) + 5), 1); // "c" -> ""
    EXPECT_EQ(Text(c), U<S>("aXbX"));
}

TYPED_TEST(SharedString, LockedBuffers)
{
    using S = TypeParam;
    S a = Make<S>("abc");
    auto* locked = a.LockBuffer();

    // Never shared; a copy takes the text up to the first zero unit.
    locked[1] = 0;
    const S copy(a);
    EXPECT_NE(Ptr(copy), locked);
    EXPECT_EQ(Text(copy), U<S>("a"));
    S assigned;
    assigned = a;
    EXPECT_NE(Ptr(assigned), locked);
    EXPECT_EQ(assigned.GetLength(), 3);

    // Assigning into or emptying a locked string keeps its block.
    a = Make<S>("de");
    EXPECT_EQ(Ptr(a), locked);
    EXPECT_EQ(Text(a), U<S>("de"));
    a.Empty();
    EXPECT_EQ(Ptr(a), locked);
    EXPECT_EQ(a.GetLength(), 0);

    a.UnlockBuffer();
    a = Make<S>("fg");
    const S shared(a);
    EXPECT_EQ(Ptr(shared), Ptr(a));
}

TYPED_TEST(SharedString, BlocksAreSizedInUnits)
{
    using S = TypeParam;
    S a = Make<S>("abc");
    auto* buffer = a.GetBufferSetLength(6);
    EXPECT_EQ(a.GetAllocLength(), 6);
    EXPECT_EQ(buffer[6], 0);
    for (int i = 3; i < 6; ++i)
        buffer[i] = static_cast<typename Units<S>::Ch>('d' + i - 3);
    a.ReleaseBuffer();
    EXPECT_EQ(Text(a), U<S>("abcdef"));

    a.ReleaseBuffer(2);
    EXPECT_EQ(Text(a), U<S>("ab"));
    a.FreeExtra();
    EXPECT_EQ(a.GetAllocLength(), 2);
    a.ReleaseBuffer(99); // clipped to the block
    EXPECT_EQ(a.GetLength(), 2);
}

TYPED_TEST(SharedString, ZeroUnitsWithinTheLength)
{
    using S = TypeParam;
    const std::string withZero("a\0b\0a", 5);
    S a = Make<S>(withZero);
    const S copy(a);
    S joined = a + copy;
    EXPECT_EQ(Text(joined), U<S>(withZero + withZero));

    // Replace and Remove work on the whole length; searches stop at the
    // first zero unit.
    EXPECT_EQ(joined.Replace(Ptr(Make<S>("a")), Ptr(Make<S>("xy"))), 4);
    EXPECT_EQ(Text(joined), U<S>(std::string("xy\0b\0xyxy\0b\0xy", 14)));
    EXPECT_EQ(joined.Remove(0), 4);
    EXPECT_EQ(Text(joined), U<S>("xybxyxybxy"));
    EXPECT_EQ(a.Find(Ptr(Make<S>("b"))), -1);
    EXPECT_EQ(Text(a.Mid(2)), U<S>(std::string("b\0a", 3)));
}

TYPED_TEST(SharedString, ExtractionClipsToTheText)
{
    using S = TypeParam;
    struct Case {
        int first;
        int count;
        const char* mid;
    };
    const Case cases[] = {
        {0, 3, "abc"}, {1, 99, "bcdef"}, {-5, 2, "ab"}, {4, -1, ""}, {6, 1, ""}, {99, 99, ""},
    };
    const S s = Make<S>("abcdef");
    for (const Case& c : cases)
        EXPECT_EQ(Text(s.Mid(c.first, c.count)), U<S>(c.mid)) << c.first << " " << c.count;
    EXPECT_EQ(Text(s.Mid(-3)), U<S>("abcdef"));
    EXPECT_EQ(Text(s.Left(-1)), U<S>(""));
    EXPECT_EQ(Text(s.Left(99)), U<S>("abcdef"));
    EXPECT_EQ(Text(s.Right(2)), U<S>("ef"));
    EXPECT_EQ(Text(s.Right(99)), U<S>("abcdef"));
}

} // namespace
