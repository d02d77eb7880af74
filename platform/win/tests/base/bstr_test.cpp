/*
 * Checks the memory layout of BSTR strings and that their length comes from the stored byte count
 * and not from a terminator. Each test frees the strings it allocates.
 */
#include "win/oleauto.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The byte count sits in the four bytes before the text; memcpy reads it without alignment or
// aliasing trouble.
uint32_t PrefixOf(BSTR s)
{
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<const char*>(s) - 4, 4);
    return bytes;
}

} // namespace

TEST(Bstr, LayoutIsByteLengthThenTextThenZero)
{
    BSTR s = SysAllocString(u"Zef");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PrefixOf(s), 6u);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(SysStringByteLen(s), 6u);
    EXPECT_EQ(s[3], u'\0');
    EXPECT_EQ(std::u16string(s), u"Zef");
    SysFreeString(s);
}

TEST(Bstr, NullAndEmbeddedZeros)
{
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    SysFreeString(nullptr);

    BSTR s = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(s), 3u) << "the length prefix, not the first zero, counts";
    EXPECT_EQ(s[2], u'b');
    EXPECT_EQ(s[3], u'\0');
    SysFreeString(s);

    // Without a source only the length and the terminator are set, so the five characters
    // themselves are not examined.
    BSTR room = SysAllocStringLen(nullptr, 5);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(SysStringLen(room), 5u);
    EXPECT_EQ(room[5], u'\0');
    SysFreeString(room);
}

TEST(Bstr, ByteLengthStringsKeepOddCounts)
{
    BSTR s = SysAllocStringByteLen("abc", 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringByteLen(s), 3u);
    // Three bytes hold one whole UTF-16 unit, so the character count rounds down.
    EXPECT_EQ(SysStringLen(s), 1u);
    const char* bytes = reinterpret_cast<const char*>(s);
    EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(bytes[4], 0);
    SysFreeString(s);
}

TEST(Bstr, ReAllocFromItsOwnText)
{
    BSTR s = SysAllocString(u"translation");
    // The source lies inside the string being replaced, so its text must be taken over before the
    // old block goes away.
    ASSERT_TRUE(SysReAllocString(&s, s + 5));
    EXPECT_EQ(std::u16string(s), u"lation");
    EXPECT_EQ(SysStringLen(s), 6u);

    ASSERT_TRUE(SysReAllocStringLen(&s, s + 1, 3));
    EXPECT_EQ(std::u16string(s), u"ati");

    ASSERT_TRUE(SysReAllocStringLen(&s, nullptr, 5));
    EXPECT_EQ(SysStringLen(s), 5u);
    EXPECT_EQ(std::u16string(s, 3), u"ati") << "without a source the old text stays";
    EXPECT_EQ(s[5], u'\0');
    SysFreeString(s);
}
