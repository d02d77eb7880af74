// GetStringType: the classes the word counter and the memory's tokenizer
// rely on (kana, ideographs, alphabetic), per UTF-16 unit and per byte.
#include "convert_helpers.h"
#include "win/codepage.h"
#include "win/errors.h"
#include "win/nls.h"

#include <gtest/gtest.h>

#include <vector>

namespace {


TEST(StringType, Ctype3OfJapaneseTextIn932GivesEachByteItsCharactersClass)
{
    // A a 1 ! hiragana-a katakana-a kan half-width-a, then the terminator.
    // The trail byte of katakana-a (0x83 0x41) is the byte of "A": it must
    // still carry the katakana's class.
    const char text[] = "Aa1!\x82\xA0\x83\x41\x8A\xBF\xB1";
    std::vector<WORD> types(sizeof text, 0xFFFF);
    ASSERT_TRUE(GetStringTypeExA(kJapanese, CT_CTYPE3, text, -1, types.data()));
    const WORD hiragana = C3_HIRAGANA | C3_FULLWIDTH | C3_ALPHA;
    const WORD katakana = C3_KATAKANA | C3_FULLWIDTH | C3_ALPHA;
    const WORD ideograph = C3_IDEOGRAPH | C3_FULLWIDTH | C3_ALPHA;
    const std::vector<WORD> expected = {
        C3_ALPHA | C3_HALFWIDTH,  C3_ALPHA | C3_HALFWIDTH, C3_HALFWIDTH, C3_SYMBOL | C3_HALFWIDTH,
        hiragana, hiragana,       katakana, katakana,      ideograph, ideograph,
        C3_KATAKANA | C3_HALFWIDTH | C3_ALPHA,
        0, // terminator
    };
    EXPECT_EQ(types, expected);
}

TEST(StringType, Ctype3OfUnitsAndSurrogatePairs)
{
    // Kana punctuation is a symbol, not kana; the prolonged sound mark is both kanas.
    const std::u16string text = u"\u3001\u30FC\u3005\u0301\u0640-\U00020000";
    std::vector<WORD> types(text.size());
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE3, text.data(), static_cast<int>(text.size()), types.data()));
    EXPECT_EQ(types[0], C3_SYMBOL | C3_FULLWIDTH);
    EXPECT_EQ(types[1] & (C3_KATAKANA | C3_HIRAGANA | C3_ALPHA), C3_KATAKANA | C3_HIRAGANA | C3_ALPHA);
    EXPECT_TRUE(types[2] & C3_IDEOGRAPH);
    EXPECT_EQ(types[3] & (C3_NONSPACING | C3_DIACRITIC | C3_ALPHA), C3_NONSPACING | C3_DIACRITIC);
    EXPECT_TRUE(types[4] & C3_KASHIDA);
    EXPECT_TRUE(types[5] & C3_LEXICAL);
    EXPECT_EQ(types[6], C3_IDEOGRAPH | C3_FULLWIDTH | C3_ALPHA | C3_HIGHSURROGATE);
    EXPECT_EQ(types[7], C3_IDEOGRAPH | C3_FULLWIDTH | C3_ALPHA | C3_LOWSURROGATE);
}

TEST(StringType, Ctype1AndCtype2)
{
    const std::u16string text = u"Aa5 \t!\u00A0";
    std::vector<WORD> types(text.size());
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE1, text.data(), static_cast<int>(text.size()), types.data()));
    EXPECT_EQ(types[0], C1_UPPER | C1_ALPHA | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[1], C1_LOWER | C1_ALPHA | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[2], C1_DIGIT | C1_XDIGIT | C1_DEFINED);
    EXPECT_EQ(types[3], C1_SPACE | C1_BLANK | C1_DEFINED);
    EXPECT_EQ(types[4], C1_SPACE | C1_BLANK | C1_CNTRL | C1_DEFINED);
    EXPECT_EQ(types[5], C1_PUNCT | C1_DEFINED);
    EXPECT_EQ(types[6], C1_SPACE | C1_BLANK | C1_DEFINED);

    const std::u16string bidi = u"a\u05D01 ";
    std::vector<WORD> directions(bidi.size());
    ASSERT_TRUE(GetStringTypeW(CT_CTYPE2, bidi.data(), 4, directions.data()));
    EXPECT_EQ(directions, (std::vector<WORD>{C2_LEFTTORIGHT, C2_RIGHTTOLEFT, C2_EUROPENUMBER,
                                             C2_WHITESPACE}));
}

TEST(StringType, Ctype3OfSingleByteAndUtf8Text)
{
    // German in 1252: a-umlaut is one byte; the same word as UTF-8 gives both
    // bytes of the a-umlaut its class.
    WORD types[4];
    ASSERT_TRUE(GetStringTypeExA(0x0407, CT_CTYPE3, "\xE4" "1.", 3, types));
    EXPECT_EQ(types[0], C3_ALPHA);
    EXPECT_EQ(types[1], C3_HALFWIDTH);
    EXPECT_EQ(types[2], C3_SYMBOL | C3_HALFWIDTH);

    // Hindi has no ANSI code page: its 8-bit text is in the process one.
    const UINT saved = GetACP();
    ASSERT_TRUE(SetProcessAnsiCodePage(CP_UTF8));
    ASSERT_TRUE(GetStringTypeExA(0x0439, CT_CTYPE3, "\xC3\xA4" "1", 3, types));
    SetProcessAnsiCodePage(saved);
    EXPECT_EQ(types[0], C3_ALPHA);
    EXPECT_EQ(types[1], C3_ALPHA);
    EXPECT_EQ(types[2], C3_HALFWIDTH);
}

TEST(StringType, Errors)
{
    WORD types[4];
    SetLastError(0);
    EXPECT_FALSE(GetStringTypeW(CT_CTYPE1 | CT_CTYPE3, u"a", 1, types));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    SetLastError(0);
    EXPECT_FALSE(GetStringTypeExA(kJapanese, CT_CTYPE3, "a", 0, types));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(GetStringTypeExA(0x0FFF, CT_CTYPE3, "a", 1, types));
}

} // namespace
