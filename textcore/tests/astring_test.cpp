// CAString: where it differs from CUString, its archive form and reading
// CUString archives, and the conversion from UTF-16.
#include "textcore/astring.h"

#include "archive_bytes.h"
#include "textcore/ustring.h"
#include "win/codepage.h"
#include "win/crtlocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Pins down how CAString behaves as 8-bit text: shared storage, comparing, searching, trimming,
// double-byte characters, formatting, conversion and archives. Bytes turns a string into a
// std::string of its full length, so that the tests compare bytes. Tests that convert from UTF-16
// set the global g_mbcp first, and the fixture sets it back to 0 after each test.
std::string Bytes(const CAString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

class AStringTest : public ::testing::Test {
protected:
    void TearDown() override { g_mbcp = 0; }
};

TEST_F(AStringTest, StorageSharesAndCopiesBeforeWrite)
{
    CAString a("abc");
    CAString b(a);
    // Equal pointers show that the two strings share one block, which equal contents would not
    // prove.
    EXPECT_EQ(static_cast<const char*>(a), static_cast<const char*>(b));
    b.SetAt(1, 'x');
    EXPECT_EQ(Bytes(a), "abc");
    EXPECT_EQ(Bytes(b), "axc");

    char* locked = a.LockBuffer();
    const CAString copy(a);
    // A locked buffer may be written through the raw pointer, so a copy made meanwhile must have
    // its own block.
    EXPECT_NE(static_cast<const char*>(copy), locked);
    a.UnlockBuffer();
    EXPECT_EQ(static_cast<const char*>(CAString()), static_cast<const char*>(AfxGetEmptyAString()));
}

TEST_F(AStringTest, CharFormsAddOneByte)
{
    CAString s("ab");
    s += 'x';
    EXPECT_EQ(Bytes(s), "abx");
    EXPECT_EQ((s + '\xE9').GetLength(), 4);
    EXPECT_EQ(Bytes('y' + s), "yabx");
    EXPECT_EQ(Bytes(CAString('z', 3)), "zzz");
    EXPECT_EQ(Bytes(CAString("abcdef", 2)), "ab");
    s = '\xE9';
    EXPECT_EQ(Bytes(s), "\xE9");
}

TEST_F(AStringTest, NoBreakSpaceComparesAsBlank)
{
    // The literal is split because "B" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(CAString("A\xA0" "B").CompareNoCaseNoBrksp("a b"), 0);
    EXPECT_EQ(CAString("ABC").CompareNoCase("abc"), 0);
    EXPECT_LT(CAString("ABC").Compare("abc"), 0);
    // Bytes compare unsigned.
    EXPECT_GT(CAString("\xE9").Compare("a"), 0);
}

TEST_F(AStringTest, EditorSearchOnBytes)
{
    // 0xA0 does not separate words in 8-bit text.
    EXPECT_EQ(CAString("a\xA0" "cat").Find(0, 1, 1, 1, "cat"), -1);
    EXPECT_EQ(CAString("a cat.").Find(0, 1, 1, 1, "cat"), 2);
    // Only the "c" of "cde" lies within the text, yet its position 2 is the result, not -1. In the
    // next call "zab" overlaps by "ab", and 2 is the position just after it.
    EXPECT_EQ(CAString("abc").Find(0, 1, 1, 0, "cde"), 2);
    EXPECT_EQ(CAString("abc").Find(0, 0, 1, 0, "zab"), 2);
    EXPECT_EQ(CAString("ABC").Find(0, 1, 0, 0, "bc"), 1);
}

TEST_F(AStringTest, TrimmingNeverTakesHighBytes)
{
    // 0xA0 is not trimmed, and it also shields the blank before it.
    CAString right("x \xA0");
    right.TrimRight();
    EXPECT_EQ(Bytes(right), "x \xA0");
    CAString both("\t x \r\n");
    both.TrimLeft();
    both.TrimRight();
    EXPECT_EQ(Bytes(both), "x");
}

TEST_F(AStringTest, DoubleByteCharactersStayWhole)
{
    setmbcp8(932);
    // 0x83 0x5C is one character whose second byte equals the backslash.
    CAString s("\x83\x5C\\a\\");
    // The bytes are 83 5C 5C 61 5C. The first 5C belongs to the character begun by 83, so two
    // backslashes go and 83 5C 61 remain.
    EXPECT_EQ(s.Remove('\\'), 2);
    EXPECT_EQ(Bytes(s), "\x83\x5C" "a");

    CAString r("\x83\x5C\\");
    EXPECT_EQ(r.Replace('\\', '/'), 1);
    EXPECT_EQ(Bytes(r), "\x83\x5C/");

    // A trailing blank after a double-byte character is trimmed, the
    // character is not.
    CAString t("\x83\x40 ");
    t.TrimRight();
    EXPECT_EQ(Bytes(t), "\x83\x40");
    // TearDown resets only g_mbcp, so the multibyte code page has to be put back here.
    setmbcp8(MB_CP_ANSI);
}

TEST_F(AStringTest, ReplaceAndCase)
{
    CAString s("aaa");
    // Inserted text is not searched again: three matches of one byte become six bytes, though "aa"
    // itself contains "a".
    EXPECT_EQ(s.Replace("a", "aa"), 3);
    EXPECT_EQ(Bytes(s), "aaaaaa");
    CAString c("abc\xE9");
    c.MakeUpper();
    EXPECT_EQ(Bytes(c), "ABC\xE9");
    c.MakeReverse();
    EXPECT_EQ(Bytes(c), "\xE9" "CBA");
}

TEST_F(AStringTest, FormatTakesBothWidths)
{
    CAString s;
    // In this narrow format %s, %hs and %c take 8-bit arguments, while %S, %ls and %C take wide
    // ones.
    s.Format("%s|%hs|%S|%ls|%C|%c|%03d", "n", "h", u"w", u"l", static_cast<int>(u'W'), 'c', 7);
    EXPECT_EQ(Bytes(s), "n|h|w|l|W|c|007");
    s.FormatMessageA("%1!d! %2", 5, "x");
    EXPECT_EQ(Bytes(s), "5 x");
}

TEST_F(AStringTest, ConvertsFromUtf16ThroughTheModuleCodePage)
{
    g_mbcp = 1252;
    EXPECT_EQ(Bytes(CAString(u"caf\u00E9\u20AC")), "caf\xE9\x80");
    // A code page that cannot be used gives an empty string.
    g_mbcp = 12345;
    EXPECT_EQ(Bytes(CAString(u"abc")), "");
    g_mbcp = 65001;
    CAString assigned("old");
    assigned = u"\u00E9";
    EXPECT_EQ(Bytes(assigned), "\xC3\xA9");
    assigned = static_cast<const WCHAR*>(NULL);
    EXPECT_TRUE(assigned.IsEmpty());
}

// Fault: the block held two bytes a unit, so UTF-8 text that needs three
// bytes a unit was cut.
TEST_F(AStringTest, Utf8TextIsNeverTruncated)
{
    g_mbcp = 65001;
    // Each euro sign is one UTF-16 unit but three UTF-8 bytes, so the three need nine bytes, not
    // six.
    const CAString s(u"\u20AC\u20AC\u20AC");
    EXPECT_EQ(Bytes(s), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC");

    CAString fromArchive;
    LoadBytes(StoreBytes(CUString(u"\u4E2D\u6587")), fromArchive);
    EXPECT_EQ(Bytes(fromArchive), "\xE4\xB8\xAD\xE6\x96\x87");
}

TEST_F(AStringTest, ArchiveFormAndCrossReading)
{
    EXPECT_EQ(StoreBytes(CAString("abc")), "\x03" "abc");
    std::string longText(300, 'q');
    // Lengths too large for one byte follow the mark FF as two bytes, low byte first: 300 is
    // 0x012C, stored as 2C 01.
    EXPECT_EQ(StoreBytes(CAString(longText.c_str())).substr(0, 3), std::string("\xFF\x2C\x01", 3));

    CAString back;
    LoadBytes(std::string("\x03" "abc", 4), back);
    EXPECT_EQ(Bytes(back), "abc");

    g_mbcp = 1252;
    LoadBytes(StoreBytes(CUString(u"ab\u00E9")), back);
    EXPECT_EQ(Bytes(back), "ab\xE9");

    // A CAString archive reads into a CUString and into the framework's CString.
    CUString wide;
    LoadBytes(StoreBytes(CAString("xyz")), wide);
    EXPECT_EQ(wide.Compare(u"xyz"), 0);
    CString framework;
    LoadBytes(StoreBytes(CAString("xyz")), framework);
    EXPECT_STREQ(framework, "xyz");

    // The length byte announces four bytes but only two follow.
    EXPECT_EQ(LoadFailureCause(std::string("\x04" "ab", 3), back), CArchiveException::endOfFile);
}

TEST_F(AStringTest, AllocSysStringUsesTheAnsiCodePage)
{
    // The ANSI code page belongs to the whole process, so it is kept here and set back at the end.
    const UINT ansi = GetACP();
    ASSERT_TRUE(SetProcessAnsiCodePage(1252));
    g_mbcp = 65001; // not used by AllocSysString
    BSTR bstr = CAString("\xE9\x80").AllocSysString();
    ASSERT_NE(bstr, nullptr);
    EXPECT_EQ(std::u16string(bstr, SysStringLen(bstr)), u"\u00E9\u20AC");
    SysFreeString(bstr);
    SetProcessAnsiCodePage(ansi);
}

} // namespace
