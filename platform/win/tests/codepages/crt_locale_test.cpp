// The run-time library's locale operations: "C" by default, a per-thread
// setting otherwise, never the C library's process locale.
#include "win/codepage.h"
#include "win/crtlocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Every test starts and ends in the "C" locale with the ANSI multibyte code page.
class RuntimeLocale : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        SetRuntimeLocale("C");
        setmbcp8(MB_CP_ANSI);
    }
};

TEST_F(RuntimeLocale, NamesItAcceptsAndRefuses)
{
    EXPECT_STREQ(GetRuntimeLocale(), "C");
    // The names the language tables produce.
    for (const char* name : {"german", "english-american_united-states", "chinese_taiwan", ".950",
                             "french_canada.1252", "de_DE", "pt-BR", "spanish-modern", ""})
        EXPECT_NE(SetRuntimeLocale(name), nullptr) << name;
    EXPECT_NE(SetRuntimeLocale("german"), nullptr);
    const std::string before = GetRuntimeLocale();
    for (const char* name : {"klingon", "german_atlantis", "german.99999", "de_DE.", "x"})
        EXPECT_EQ(SetRuntimeLocale(name), nullptr) << name;
    EXPECT_EQ(before, GetRuntimeLocale());
    EXPECT_EQ(GetRuntimeLocaleCodePage(), 1252u);
    EXPECT_NE(SetRuntimeLocale("chinese_taiwan"), nullptr);
    EXPECT_EQ(GetRuntimeLocaleCodePage(), 950u);
}

TEST_F(RuntimeLocale, ProcessLocaleIsNeverTouched)
{
    const std::string process = std::setlocale(LC_ALL, nullptr);
    SetRuntimeLocale("german");
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), process);
}

TEST_F(RuntimeLocale, WideCaseInTheCLocaleAndInLocales)
{
    EXPECT_EQ(towlower16(u'A'), u'a');
    EXPECT_EQ(towlower16(u'\u00C4'), u'\u00C4'); // only ASCII in "C"
    EXPECT_NE(wcsicmp16(u"\u00C4b", u"\u00E4B"), 0);
    EXPECT_EQ(wcsicmp16(u"ABC", u"abc"), 0);
    // Both sides are lower-cased: "_" (0x5F) comes before "A" (as 0x61).
    EXPECT_LT(wcsicmp16(u"_", u"A"), 0);

    ASSERT_NE(SetRuntimeLocale("german"), nullptr);
    EXPECT_EQ(towlower16(u'\u00C4'), u'\u00E4');
    EXPECT_EQ(wcsicmp16(u"\u00C4b", u"\u00E4B"), 0);
    WCHAR text[] = u"gr\u00FC\u00DFe i";
    EXPECT_EQ(std::u16string(wcsupr16(text)), u"GR\u00DC\u00DFE I");

    ASSERT_NE(SetRuntimeLocale("turkish"), nullptr);
    EXPECT_EQ(towlower16(u'I'), u'\u0131');
    EXPECT_EQ(towupper16(u'i'), u'\u0130');
}

TEST_F(RuntimeLocale, CollationFollowsTheLocale)
{
    // "C": by code value, so "B" (0x42) before "a" (0x61).
    EXPECT_GT(wcscoll16(u"a", u"B"), 0);
    EXPECT_GT(strcoll8("a", "B"), 0);
    ASSERT_NE(SetRuntimeLocale("german"), nullptr);
    EXPECT_LT(wcscoll16(u"a", u"B"), 0);
    EXPECT_LT(wcscoll16(u"\u00E4", u"b"), 0);
    EXPECT_LT(strcoll8("\xE4", "b"), 0);
    EXPECT_EQ(wcsicoll16(u"\u00C4PFEL", u"\u00E4pfel"), 0);
    ASSERT_NE(SetRuntimeLocale("swedish"), nullptr);
    EXPECT_GT(wcscoll16(u"\u00E4", u"z"), 0);
}

TEST_F(RuntimeLocale, WhiteSpaceOfTrimming)
{
    for (unsigned int c : {0x09u, 0x0Au, 0x0Du, 0x20u})
        EXPECT_TRUE(ismbcspace16(c)) << c;
    // No-break space is no white space in the default locale; a locale with
    // code page 1252 reads 0xA0 as one.
    EXPECT_FALSE(ismbcspace16(0xA0));
    EXPECT_FALSE(ismbcspace16(0x3000));
    ASSERT_NE(SetRuntimeLocale("german"), nullptr);
    EXPECT_TRUE(ismbcspace16(0xA0));
    // Values from 0x100 up count as double-byte codes of the multibyte code page.
    ASSERT_EQ(setmbcp8(932), 0);
    EXPECT_TRUE(ismbcspace16(0x8140)); // ideographic space in 932
    EXPECT_FALSE(ismbcspace16(0x8141));
}

TEST_F(RuntimeLocale, EightBitCaseAndComparison)
{
    EXPECT_EQ(toupper8(0xE9), 0xE9);
    EXPECT_EQ(stricmp8("ABC", "abc"), 0);
    EXPECT_NE(stricmp8("\xC9", "\xE9"), 0);
    ASSERT_NE(SetRuntimeLocale("french"), nullptr);
    EXPECT_EQ(toupper8(0xE9), 0xC9);
    EXPECT_EQ(stricmp8("\xC9t\xC9", "\xE9T\xE9"), 0);
    EXPECT_EQ(strnicmp8("ABx", "aby", 2), 0);

    // In a double-byte locale a trail byte that looks like a letter stays.
    ASSERT_NE(SetRuntimeLocale("japanese"), nullptr);
    char text[] = "a\x83\x61" "b";
    EXPECT_STREQ(strupr8(text), "A\x83\x61" "B");
    EXPECT_STREQ(strlwr8(text), "a\x83\x61" "b");
}

TEST_F(RuntimeLocale, MultibyteCodePageStepsByCharacters)
{
    EXPECT_EQ(getmbcp8(), static_cast<int>(GetACP()));
    ASSERT_EQ(setmbcp8(932), 0);
    EXPECT_TRUE(ismbblead8(0x81));
    EXPECT_FALSE(ismbblead8('A'));
    const char text[] = "\x83\x41" "b\x83";
    EXPECT_EQ(mbsinc8(text), text + 2);
    EXPECT_EQ(mbclen8(text + 2), 1u);
    EXPECT_EQ(mbsinc8(text + 3), text + 4); // a lead byte before the terminator
    EXPECT_EQ(mbsdec8(text, text + 2), text);
    EXPECT_EQ(mbsdec8(text, text), nullptr);

    ASSERT_EQ(setmbcp8(CP_UTF8), 0);
    const char utf8[] = "\xE2\x82\xAC" "a";
    EXPECT_EQ(mbsinc8(utf8), utf8 + 3);
    EXPECT_TRUE(ismbblead8(0xE2));

    ASSERT_EQ(setmbcp8(MB_CP_SBCS), 0);
    EXPECT_FALSE(ismbblead8(0x81));
    EXPECT_EQ(mbsinc8(text), text + 1);
    EXPECT_EQ(setmbcp8(12345), -1);
    EXPECT_EQ(getmbcp8(), 0);
}

TEST_F(RuntimeLocale, SettingsBelongToTheThread)
{
    ASSERT_NE(SetRuntimeLocale("german"), nullptr);
    ASSERT_EQ(setmbcp8(932), 0);
    std::string otherLocale;
    int otherCodePage = 0;
    std::thread([&] {
        otherLocale = GetRuntimeLocale();
        otherCodePage = getmbcp8();
    }).join();
    EXPECT_EQ(otherLocale, "C");
    EXPECT_EQ(otherCodePage, static_cast<int>(GetACP()));
}

} // namespace
