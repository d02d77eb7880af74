// Which code pages the system calls take, what GetCPInfo reports of them,
// and the process ANSI code page.
#include "convert_helpers.h"
#include "win/mlang.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(CodePageInfo, SystemCodePagesAreValidAndMultiLanguageOnesAreNot)
{
    // The Windows code pages of the catalogue that iconv can convert.
    const UINT system[] = {37,    437,   500,   708,   737,   775,   850,   852,   855,   857,
                           860,   861,   862,   863,   864,   865,   866,   869,   870,   874,
                           875,   932,   936,   949,   950,   1026,  1250,  1251,  1252,  1253,
                           1254,  1255,  1256,  1257,  1258,  1361,  10000, 10007, 10017, 10029,
                           10079, 20127, 20261, 20269, 20273, 20277, 20278, 20280, 20284, 20285,
                           20290, 20297, 20420, 20423, 20866, 20871, 20880, 20905, 20932, 21025,
                           21866, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599,
                           28603, 28605, 65000, 65001};
    for (UINT codePage : system) {
        EXPECT_TRUE(IsValidCodePage(codePage)) << codePage;
        // Each one really converts: "A" there and back.
        EXPECT_EQ(Widen(codePage, Narrow(codePage, u"A")), u"A") << codePage;
    }
    // Refused are the pseudo code pages 0 to 3, which stand for a current setting and not for a
    // page, the multi-language pages, and a number that names no page.
    for (UINT codePage : {0u, 1u, 2u, 3u, 50220u, 50221u, 50222u, 50225u, 51932u, 51949u, 52936u,
                          54936u, 12345u})
        EXPECT_FALSE(IsValidCodePage(codePage)) << codePage;
}

TEST(CodePageInfo, CpInfoGivesSizesDefaultCharactersAndLeadBytes)
{
    CPINFO info;
    ASSERT_TRUE(GetCPInfo(932, &info));
    EXPECT_EQ(info.MaxCharSize, 2u);
    EXPECT_EQ(info.DefaultChar[0], '?');
    // Lead bytes come as pairs of first and last value, both included, and a pair of zeros ends
    // the list: 0x81 to 0x9F and 0xE0 to 0xFC.
    const BYTE leads932[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
    EXPECT_EQ(0, memcmp(info.LeadByte, leads932, sizeof leads932));

    ASSERT_TRUE(GetCPInfo(1252, &info));
    EXPECT_EQ(info.MaxCharSize, 1u);
    // A zero at the start means that there are no lead byte ranges at all.
    EXPECT_EQ(info.LeadByte[0], 0);

    ASSERT_TRUE(GetCPInfo(37, &info));
    // The default character is given in the page's own encoding, and 0x6F is the question mark of
    // EBCDIC.
    EXPECT_EQ(info.DefaultChar[0], 0x6F);

    ASSERT_TRUE(GetCPInfo(CP_UTF8, &info));
    EXPECT_EQ(info.MaxCharSize, 4u);

    EXPECT_FALSE(GetCPInfo(54936, &info));
}

TEST(CodePageInfo, LeadBytesOfDoubleByteCodePages)
{
    // 0x81 and 0xFC are the outer ends of the two ranges, and 0xA1 lies in the gap between them.
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x81));
    EXPECT_TRUE(IsDBCSLeadByteEx(932, 0xFC));
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA1)); // half-width katakana
    EXPECT_FALSE(IsDBCSLeadByteEx(932, 'A'));
    EXPECT_TRUE(IsDBCSLeadByteEx(936, 0xFE));
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x81));
    // 0xE2 does start a multi-byte sequence in UTF-8, but the call answers for double-byte pages
    // only.
    EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xE2));
}

// The ANSI code page belongs to the whole process, so it is saved before and restored after each
// test. Otherwise later tests would convert CP_ACP text with whatever page was set last.
class AnsiCodePage : public testing::Test {
protected:
    void SetUp() override { m_saved = GetACP(); }
    void TearDown() override { SetProcessAnsiCodePage(m_saved); }

private:
    UINT m_saved = 0;
};

TEST_F(AnsiCodePage, IsASettingThatCpAcpFollows)
{
    ASSERT_TRUE(SetProcessAnsiCodePage(1252));
    EXPECT_EQ(GetACP(), 1252u);
    EXPECT_EQ(GetOEMCP(), 437u);
    EXPECT_EQ(Narrow(CP_ACP, u"\u00E9"), "\xE9");
    EXPECT_TRUE(IsDBCSLeadByte(0x81) == FALSE);

    ASSERT_TRUE(SetProcessAnsiCodePage(932));
    // The same CP_ACP argument now gives double-byte text, so the setting is looked up at each
    // conversion.
    EXPECT_EQ(Narrow(CP_ACP, u"\u65E5"), "\x93\xFA");
    EXPECT_EQ(Narrow(CP_THREAD_ACP, u"\u65E5"), "\x93\xFA");
    EXPECT_TRUE(IsDBCSLeadByte(0x81));

    // Pseudo code pages and pages the system calls do not take are refused.
    EXPECT_FALSE(SetProcessAnsiCodePage(CP_ACP));
    EXPECT_FALSE(SetProcessAnsiCodePage(50220));
    // A refused page leaves the previous setting in place.
    EXPECT_EQ(GetACP(), 932u);
}

TEST_F(AnsiCodePage, DefaultsToUtf8AndReadsTheEnvironmentFirst)
{
    // Fresh processes, as the setting is read once per process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    unsetenv("K63_ANSI_CODEPAGE");
    // The child reports through its exit code, 0 for the expected page, so the setting of the
    // parent process stays untouched.
    EXPECT_EXIT(std::exit(GetACP() == CP_UTF8 ? 0 : 1), testing::ExitedWithCode(0), "");
    // The variable must be set before the child starts: the child runs SetUp first, and the GetACP
    // call there already reads the setting.
    setenv("K63_ANSI_CODEPAGE", "1251", 1);
    EXPECT_EXIT(std::exit(GetACP() == 1251 ? 0 : 1), testing::ExitedWithCode(0), "");
    // 50220 is a page that the system calls do not take, so the variable is ignored and the
    // default applies.
    setenv("K63_ANSI_CODEPAGE", "50220", 1);
    EXPECT_EXIT(std::exit(GetACP() == CP_UTF8 ? 0 : 1), testing::ExitedWithCode(0), "");
    unsetenv("K63_ANSI_CODEPAGE");
}

} // namespace
