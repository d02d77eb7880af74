// The dispatch of the zef conversion functions (own UTF-8, the system, MLang,
// nobody), the MLang converter, ConvertCP and WCHARtoMultiByte.
#include "textcore/zefconv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr UINT kIso2022Jp = 50220; // only MLang converts it
constexpr UINT kUnknown = 12345;

const std::u16string kNihon = u"\u65E5\u672C";
const std::string kNihonIso2022 = "\x1B$BF|K\\\x1B(B";

std::u16string Decode(UINT codePage, const std::string& bytes)
{
    WCHAR buffer[32] = {};
    const int n = zefMultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), buffer, 32);
    return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

std::string Encode(UINT codePage, const std::u16string& units)
{
    char buffer[64] = {};
    const int n = zefWideCharToMultiByte(codePage, 0, units.data(), static_cast<int>(units.size()), buffer, 64,
                                         NULL, NULL);
    return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

// Runs first (gtest orders death tests ahead), in a child process whose
// module converter has not been created yet.
TEST(ZefConversionDeathTest, MLangCreationFailingClosesOnlyTheMLangRoad)
{
    EXPECT_EXIT(
        {
            SetMultiLanguageAvailable(false);
            const bool mlangClosed = !zefIsValidCodePage(kIso2022Jp) && Decode(kIso2022Jp, kNihonIso2022).empty();
            SetMultiLanguageAvailable(true);
            const bool staysClosed = !zefIsValidCodePage(kIso2022Jp);
            const bool othersWork = Decode(1252, "\x80") == u"\u20AC" && Decode(CP_UTF8, "\xC3\xA9") == u"\u00E9";
            std::_Exit(mlangClosed && staysClosed && othersWork ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ZefConversion, ValidCodePages)
{
    EXPECT_TRUE(zefIsValidCodePage(0));
    EXPECT_TRUE(zefIsValidCodePage(CP_UTF8));
    EXPECT_TRUE(zefIsValidCodePage(1252));
    EXPECT_FALSE(IsValidCodePage(kIso2022Jp));
    EXPECT_TRUE(zefIsValidCodePage(kIso2022Jp));
    EXPECT_FALSE(zefIsValidCodePage(kUnknown));
}

TEST(ZefConversion, EachCodePageTakesItsRoad)
{
    // 65001: the own codec, told apart from the system's UTF-8 by its '?'
    // for an invalid byte and its pair form.
    EXPECT_EQ(Decode(CP_UTF8, "A\x80" "B"), u"A?B");
    EXPECT_EQ(Encode(CP_UTF8, u"\xD83D\xDE00"), "\xED\xA0\xBD\xED\xB8\x80");

    // 0: the system with the ANSI code page.
    const UINT ansi = GetACP();
    ASSERT_TRUE(SetProcessAnsiCodePage(CP_UTF8));
    WCHAR viaSystem[8] = {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, "A\x80" "B", 3, viaSystem, 8);
    EXPECT_EQ(Decode(0, "A\x80" "B"), std::u16string(viaSystem, static_cast<size_t>(n)));
    EXPECT_NE(Decode(0, "A\x80" "B"), u"A?B");
    EXPECT_EQ(Encode(0, u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
    SetProcessAnsiCodePage(ansi);

    // A system code page.
    EXPECT_EQ(Decode(1252, "\x80\xE9"), u"\u20AC\u00E9");
    EXPECT_EQ(Encode(932, u"\u3042"), "\x82\xA0");

    // A code page only MLang knows, with the terminator handled as the
    // system calls handle it.
    EXPECT_EQ(Encode(kIso2022Jp, kNihon), kNihonIso2022);
    EXPECT_EQ(Decode(kIso2022Jp, kNihonIso2022), kNihon);
    EXPECT_EQ(zefWideCharToMultiByte(kIso2022Jp, 0, kNihon.c_str(), -1, NULL, 0, NULL, NULL),
              static_cast<int>(kNihonIso2022.size()) + 1);
    WCHAR terminated[8];
    EXPECT_EQ(zefMultiByteToWideChar(kIso2022Jp, 0, kNihonIso2022.c_str(), -1, terminated, 8), 3);
    EXPECT_EQ(std::u16string(terminated), kNihon);

    // Nobody knows it.
    EXPECT_EQ(Decode(kUnknown, "abc"), u"");
    EXPECT_EQ(Encode(kUnknown, u"abc"), "");
}

TEST(ZefConversion, MLangConverterThatCannotBeCreatedStaysClosed)
{
    CZefMlangConv conv;
    SetMultiLanguageAvailable(false);
    EXPECT_FALSE(conv.Init());
    EXPECT_FALSE(conv.zefIsValidCodePage(kIso2022Jp));
    SetMultiLanguageAvailable(true);
    EXPECT_FALSE(conv.zefIsValidCodePage(kIso2022Jp));
    WCHAR out[8];
    EXPECT_EQ(conv.zefMultiByteToWideChar(kIso2022Jp, 0, kNihonIso2022.c_str(), -1, out, 8), 0);

    CZefMlangConv fresh;
    EXPECT_TRUE(fresh.zefIsValidCodePage(kIso2022Jp));
}

TEST(ZefConversion, ConvertCPGoesThroughUtf16)
{
    struct Case {
        UINT from, to;
        std::string text, expected;
    };
    const Case cases[] = {
        {1252, 1252, "\x81\x8D", "\x81\x8D"}, // unchanged even when not valid there
        {1252, CP_UTF8, "caf\xE9", "caf\xC3\xA9"},
        {CP_UTF8, 1252, "\xE2\x82\xAC", "\x80"},
        {CP_UTF8, 932, "\xE3\x81\x82", "\x82\xA0"},
        {kIso2022Jp, CP_UTF8, kNihonIso2022, "\xE6\x97\xA5\xE6\x9C\xAC"},
        {kUnknown, 1252, "abc", ""},
        {1252, kUnknown, "abc", ""},
        {1252, CP_UTF8, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(ConvertCP(c.from, c.to, CString(c.text.c_str()))), c.expected)
            << c.from << " -> " << c.to;
    }
}

TEST(ZefConversion, WCHARtoMultiByteGivesOneCharacter)
{
    EXPECT_EQ(std::string(WCHARtoMultiByte(1252, 0x20AC)), "\x80");
    EXPECT_EQ(std::string(WCHARtoMultiByte(CP_UTF8, 0x00E9)), "\xC3\xA9");
    EXPECT_EQ(std::string(WCHARtoMultiByte(932, 0x3042)), "\x82\xA0");
    EXPECT_EQ(std::string(WCHARtoMultiByte(kUnknown, u'a')), "");
}

} // namespace
