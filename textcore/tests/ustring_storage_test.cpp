// CUString storage: sharing, copy before write, locked buffers, caller
// buffers, construction and the conversions from 8-bit text.
#include "textcore/ustring.h"
#include "ustring_view.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Equal pointers mean that two strings use the same block, which comparing their text could not
// show.
const WCHAR* Ptr(const CUString& s)
{
    return s;
}

TEST(UStringStorage, CopiesShareUntilOneChanges)
{
    CUString a(u"abc");
    CUString b(a);
    CUString c;
    c = a;
    EXPECT_EQ(Ptr(a), Ptr(b));
    EXPECT_EQ(Ptr(a), Ptr(c));

    // Writing gives b a block of its own and leaves the old one to a and c.
    b.SetAt(0, u'x');
    EXPECT_NE(Ptr(a), Ptr(b));
    EXPECT_EQ(Text(a), u"abc");
    EXPECT_EQ(Text(b), u"xbc");
    EXPECT_EQ(Ptr(a), Ptr(c)); // c still shares with a
}

TEST(UStringStorage, LockedBufferIsNeverShared)
{
    CUString a(u"abc");
    // While the buffer is locked its holder may write through the pointer at any time, so copies
    // must get blocks of their own. The write to locked[0] below would otherwise show up in them.
    WCHAR* locked = a.LockBuffer();
    CUString copy(a);
    CUString assigned;
    assigned = a;
    EXPECT_NE(Ptr(copy), locked);
    EXPECT_NE(Ptr(assigned), locked);
    locked[0] = u'z';
    EXPECT_EQ(Text(copy), u"abc");
    EXPECT_EQ(Text(assigned), u"abc");

    // Assigning into a locked string copies into its own block.
    a = CUString(u"def");
    EXPECT_EQ(Ptr(a), locked);

    // Unlocking makes the block shareable again, so the next copy points to it.
    a.UnlockBuffer();
    CUString shared(a);
    EXPECT_EQ(Ptr(shared), Ptr(a));
}

TEST(UStringStorage, EmptyStringsShareOneBlock)
{
    CUString a;
    CUString b(u"");
    CUString c(u"abc");
    c.Empty();
    // The cast picks the constructor for wide text; a null pointer gives the empty string.
    const CUString d(static_cast<const WCHAR*>(NULL));
    EXPECT_EQ(Ptr(a), Ptr(AfxGetEmptyUString()));
    EXPECT_EQ(Ptr(b), Ptr(a));
    EXPECT_EQ(Ptr(c), Ptr(a));
    EXPECT_EQ(Ptr(d), Ptr(a));
    EXPECT_EQ(a.GetLength(), 0);
    EXPECT_EQ(Ptr(a)[0], 0);
}

TEST(UStringStorage, EmptyKeepsALockedBlock)
{
    CUString a(u"abc");
    WCHAR* locked = a.LockBuffer();
    // An unlocked string would switch to the common empty block here. A locked one must keep its
    // block, because the caller still holds a pointer into it.
    a.Empty();
    EXPECT_EQ(Ptr(a), locked);
    EXPECT_EQ(a.GetLength(), 0);
    a.UnlockBuffer();
}

TEST(UStringStorage, BlocksAreSizedExactly)
{
    CUString a(u"ab");
    a += u"c";
    // Appending one unit to two allocates room for exactly three, with nothing spare for later
    // appends.
    EXPECT_EQ(a.GetAllocLength(), 3);

    // Room reserved with GetBuffer is used in place.
    a.GetBuffer(10);
    a.ReleaseBuffer();
    // The text grows from three units to six, which fits in the ten reserved, so the pointer must
    // stay the same.
    const WCHAR* before = Ptr(a);
    a += u"def";
    EXPECT_EQ(Ptr(a), before);
    EXPECT_EQ(Text(a), u"abcdef");

    a.FreeExtra();
    EXPECT_EQ(a.GetAllocLength(), 6);
    EXPECT_EQ(Text(a), u"abcdef");
}

TEST(UStringStorage, GetBufferOfASharedStringIsPrivate)
{
    CUString a(u"abc");
    CUString b(a);
    // Asking for fewer units than the string has does not shorten it: the length stays 3, but b
    // gets a private block because the caller may write to it.
    WCHAR* buffer = b.GetBuffer(2);
    EXPECT_NE(buffer, Ptr(a));
    EXPECT_EQ(b.GetLength(), 3);
    buffer[1] = 0;
    // Without an argument the length is measured up to the first zero unit. The buffer now holds
    // a, zero, c, so the length becomes 1.
    b.ReleaseBuffer();
    EXPECT_EQ(Text(b), u"a");
    EXPECT_EQ(Text(a), u"abc");

    // Unlike GetBuffer, this sets the length at once and puts the zero unit after it, at index 5.
    WCHAR* set = b.GetBufferSetLength(5);
    EXPECT_EQ(b.GetLength(), 5);
    EXPECT_EQ(set[5], 0);
    b.ReleaseBuffer(2);
    EXPECT_EQ(b.GetLength(), 2);
}

TEST(UStringStorage, AppendingToItselfAndSignWidenedChars)
{
    CUString a(u"ab");
    // Source and target are the same block, so the old text must still be readable when the append
    // needs a larger one.
    a += a;
    EXPECT_EQ(Text(a), u"abab");
    // A char is widened with its sign and without the code page: E9 is -23 as a signed char and
    // becomes FFE9, not 00E9.
    a += static_cast<char>(0xE9);
    EXPECT_EQ(a[4], 0xFFE9);

    CUString b;
    b = static_cast<char>(0x41);
    EXPECT_EQ(Text(b), u"A");
    EXPECT_EQ(Text('x' + b + 'y'), u"xAy");
    EXPECT_EQ(Text(CUString(u"q") + static_cast<char>(0x80)), std::u16string(u"q\uFF80"));
}

TEST(UStringStorage, ConstructionForms)
{
    EXPECT_EQ(Text(CUString(u"ab\0cd", 5)), std::u16string(u"ab\0cd", 5));
    EXPECT_EQ(Text(CUString(u"ab", 0)), u"");
    EXPECT_EQ(Text(CUString(u'x', 3)), u"xxx");
    EXPECT_EQ(Text(CUString(u'x', 0)), u"");
    EXPECT_EQ(Text(CUString(u'x', -2)), u"");
}

TEST(UStringStorage, OutOfRangeIndexesDoNotWrite)
{
    CUString a(u"abc");
    // Index 3 is the place of the terminating zero, not part of the text, so writing there must
    // have no effect either.
    a.SetAt(3, u'x');
    a.SetAt(-1, u'x');
    EXPECT_EQ(Text(a), u"abc");
    EXPECT_EQ(a.GetAt(3), 0);
    EXPECT_EQ(a.GetAt(99), 0);
}

class UStringFromBytes : public ::testing::Test {
protected:
    void TearDown() override { g_mbcp = 0; }
};

TEST_F(UStringFromBytes, ConvertsThroughTheModuleCodePage)
{
    struct Case {
        UINT codePage;
        const char* bytes;
        std::u16string units;
    };
    // Bytes and units need not match in number: the four UTF-8 bytes F0 9F 98 80 become the two
    // units of a surrogate pair.
    const Case cases[] = {
        {1252, "caf\xE9", u"caf\u00E9"},
        {1252, "\x80", u"\u20AC"},
        {65001, "caf\xC3\xA9", u"caf\u00E9"},
        {65001, "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {1251, "\xC4\xE0", u"\u0414\u0430"},
        {12345, "abc", u""}, // no such code page: empty
        {1252, "", u""},
    };
    for (const Case& c : cases) {
        g_mbcp = c.codePage;
        EXPECT_EQ(Text(CUString(c.bytes)), c.units) << c.codePage << " " << c.bytes;
        // Starting from other text shows that assignment clears the old contents even when the
        // code page does not exist and nothing is converted.
        CUString assigned(u"old text");
        assigned = c.bytes;
        EXPECT_EQ(Text(assigned), c.units) << c.codePage << " " << c.bytes;
    }
    EXPECT_EQ(Text(CUString(static_cast<const char*>(NULL))), u"");
}

TEST_F(UStringFromBytes, HelpersConvertIntoCallerBuffers)
{
    g_mbcp = 65001;
    WCHAR wide[8];
    EXPECT_EQ(ZefA2WHelper(wide, NULL, 8), nullptr);
    ASSERT_EQ(ZefA2WHelper(wide, "\xC3\xA9t\xC3\xA9", 8), wide);
    EXPECT_EQ(std::u16string(wide), u"\u00E9t\u00E9");
    // Too short: empty, never an unterminated part.
    ZefA2WHelper(wide, "abcdefghijk", 8);
    // Eleven characters and the terminator do not fit in eight units.
    EXPECT_EQ(wide[0], 0);

    char narrow[8];
    ASSERT_EQ(ZefW2AHelper(narrow, u"\u00E9t", 8), narrow);
    EXPECT_EQ(std::string(narrow), "\xC3\xA9t");
    // Three euro signs take nine bytes in UTF-8. Unlike the wide helper, this one keeps what fits:
    // seven bytes and the terminator, which ends the text inside the third character.
    ZefW2AHelper(narrow, u"\u20AC\u20AC\u20AC", 8);
    EXPECT_EQ(std::string(narrow), "\xE2\x82\xAC\xE2\x82\xAC\xE2");
}

} // namespace
