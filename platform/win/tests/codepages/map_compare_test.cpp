// LCMapString, CompareString and the user-interface character calls.
#include "convert_helpers.h"
#include "win/codepage.h"
#include "win/errors.h"
#include "win/nls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// German and Swedish share code page 1252 but sort a-umlaut differently; Russian brings in code
// page 1251.
constexpr LCID kGerman = 0x0407;
constexpr LCID kRussian = 0x0419;
constexpr LCID kSwedish = 0x041D;

// Two calls: the first, without a buffer, returns the size, the second fills it. The length is
// passed explicitly, so no terminator is mapped or counted. A failed first call gives an empty
// string, which then differs from the expected text.
std::string MapA(LCID locale, DWORD flags, std::string_view text)
{
    const int size = LCMapStringA(locale, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        LCMapStringA(locale, flags, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

// As MapA, but sizes count UTF-16 units, so a surrogate pair takes two.
std::u16string MapW(LCID locale, DWORD flags, std::u16string_view text)
{
    const int size = LCMapStringW(locale, flags, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(size > 0 ? size : 0), u'\0');
    if (size > 0)
        LCMapStringW(locale, flags, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

TEST(MapString, LowerAndUpperCaseOfEightBitTextInTheLocalesCodePage)
{
    // 1252 for German, 1251 for Russian: the bytes change, not just ASCII.
    EXPECT_EQ(MapA(kGerman, LCMAP_LOWERCASE, "\xC4\xD6\xDC" "ABC"), "\xE4\xF6\xFC" "abc");
    EXPECT_EQ(MapA(kRussian, LCMAP_LOWERCASE, "\xCF\xD0\xC8\xC2\xC5\xD2"), "\xEF\xF0\xE8\xE2\xE5\xF2");
    EXPECT_EQ(MapA(kRussian, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, "\xEF\xF0\xE8"), "\xCF\xD0\xC8");

    // With -1 the terminator is mapped and counted.
    char buffer[8];
    EXPECT_EQ(LCMapStringA(kGerman, LCMAP_UPPERCASE, "ab", -1, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "AB");
    SetLastError(0);
    EXPECT_EQ(LCMapStringA(kGerman, LCMAP_UPPERCASE, "abc", 3, buffer, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(MapString, WideCaseMappingKeepsTheLengthAndWorksInPlace)
{
    // Simple mapping: sharp s has no one-unit capital and stays.
    EXPECT_EQ(MapW(kGerman, LCMAP_UPPERCASE, u"stra\u00DFe \u0434"), u"STRA\u00DFE \u0414");
    // The pair must be mapped as one character: neither surrogate has a case of its own, so
    // working unit by unit would change nothing.
    EXPECT_EQ(MapW(kGerman, LCMAP_LOWERCASE, u"\U00010400"), u"\U00010428"); // Deseret, a pair
    WCHAR text[] = u"Mixed";
    // Source and destination may be the same buffer for case mapping because the length stays; 6
    // is five letters and the terminator.
    EXPECT_EQ(LCMapStringW(kGerman, LCMAP_UPPERCASE, text, -1, text, 6), 6);
    EXPECT_EQ(std::u16string(text), u"MIXED");
}

TEST(MapString, WidthKanaAndChineseMappings)
{
    EXPECT_EQ(MapW(kJapanese, LCMAP_HALFWIDTH, u"\uFF21\u30AB"), u"A\uFF76");
    EXPECT_EQ(MapW(kJapanese, LCMAP_FULLWIDTH, u"A1"), u"\uFF21\uFF11");
    // The two kana blocks run in parallel, 0x60 apart: 0x3042 + 0x60 = 0x30A2.
    EXPECT_EQ(MapW(kJapanese, LCMAP_KATAKANA, u"\u3042"), u"\u30A2");
    EXPECT_EQ(MapW(kJapanese, LCMAP_HIRAGANA, u"\u30A2"), u"\u3042");
    EXPECT_EQ(MapW(0x0804, LCMAP_SIMPLIFIED_CHINESE, u"\u9AD4"), u"\u4F53");
    EXPECT_EQ(MapW(0x0804, LCMAP_TRADITIONAL_CHINESE, u"\u4F53"), u"\u9AD4");
}

TEST(MapString, ConflictingOrUnknownFlagsFail)
{
    WCHAR out[4];
    // Contradictory pairs, no mapping at all, and an unknown bit. DWORD{} gives the braced list
    // one element type, without which the loop could not deduce it.
    for (DWORD flags : {DWORD{LCMAP_LOWERCASE | LCMAP_UPPERCASE}, DWORD{LCMAP_HALFWIDTH | LCMAP_FULLWIDTH},
                        DWORD{0}, DWORD{0x8}}) {
        SetLastError(0);
        EXPECT_EQ(LCMapStringW(kGerman, flags, u"a", 1, out, 4), 0) << flags;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS)) << flags;
    }
}

TEST(CompareString, CaseDiacriticsSymbolsAndTheLocalesOrder)
{
    // The results are 1, 2 and 3 for less, equal and greater; 0 means failure, so a result can't
    // be used like one of strcmp unless 2 is subtracted.
    struct Case {
        LCID locale;
        DWORD flags;
        std::u16string a;
        std::u16string b;
        int result;
    };
    // The flags strip one kind of difference each. With case ignored, the accents in the "RESUME"
    // rows still count and the accented word sorts later; with accents ignored, the case still
    // counts and small letters sort first; with both ignored, nothing is left to tell the words
    // apart.
    const Case cases[] = {
        {kGerman, 0, u"abc", u"ABC", CSTR_LESS_THAN},
        {kGerman, NORM_IGNORECASE, u"abc", u"ABC", CSTR_EQUAL},
        {kGerman, NORM_IGNORECASE, u"r\u00E9sum\u00E9", u"RESUME", CSTR_GREATER_THAN},
        {kGerman, NORM_IGNORECASE | NORM_IGNORENONSPACE, u"r\u00E9sum\u00E9", u"RESUME", CSTR_EQUAL},
        {kGerman, NORM_IGNORENONSPACE, u"r\u00E9sum\u00E9", u"RESUME", CSTR_LESS_THAN},
        {kGerman, NORM_IGNORESYMBOLS, u"co-op", u"coop", CSTR_EQUAL},
        {kGerman, 0, u"\u00E4", u"b", CSTR_LESS_THAN},  // German: a-umlaut with a
        {kSwedish, 0, u"\u00E4", u"z", CSTR_GREATER_THAN}, // Swedish: after z
        {kJapanese, NORM_IGNOREKANATYPE, u"\u3042", u"\u30A2", CSTR_EQUAL},
        {kJapanese, NORM_IGNOREWIDTH | NORM_IGNORECASE, u"\uFF21", u"a", CSTR_EQUAL},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareStringW(c.locale, c.flags, c.a.data(), -1, c.b.data(), -1), c.result)
            << std::hex << c.locale << " " << c.flags;
}

TEST(CompareString, EightBitFormAndErrors)
{
    EXPECT_EQ(CompareStringA(kGerman, NORM_IGNORECASE, "\xC4pfel", -1, "\xE4PFEL", -1), CSTR_EQUAL);
    // Lengths are per string: 3 cuts "abcd" to "abc", -1 reads up to the terminator.
    EXPECT_EQ(CompareStringA(kGerman, 0, "abcd", 3, "abc", -1), CSTR_EQUAL);
    SetLastError(0);
    EXPECT_EQ(CompareStringW(kGerman, 0x40000000, u"a", 1, u"a", 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    EXPECT_EQ(CompareStringW(kGerman, 0, nullptr, 1, u"a", 1), 0);
}

TEST(Characters, CaseAndClassesOfSingleCharactersAndBuffers)
{
    // A pointer below 0x10000 carries one character.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(ULONG_PTR{u'\u00E9'}))),
              ULONG_PTR{u'\u00C9'});
    WCHAR buffer[] = u"ABC\u0416";
    // The count limits the change to the first two units, so "C" stays until CharLowerW below runs
    // to the terminator.
    EXPECT_EQ(CharLowerBuffW(buffer, 2), 2u);
    EXPECT_EQ(std::u16string(buffer), u"abC\u0416");
    EXPECT_EQ(std::u16string(CharLowerW(buffer)), u"abc\u0436");
    EXPECT_TRUE(IsCharAlphaW(u'\u00E9'));
    EXPECT_FALSE(IsCharAlphaW(u'1'));
    EXPECT_TRUE(IsCharAlphaNumericW(u'1'));
    EXPECT_TRUE(IsCharUpperW(u'\u0416'));
    EXPECT_TRUE(IsCharLowerW(u'\u0436'));
}

TEST(Characters, EightBitCallsFollowTheAnsiCodePage)
{
    const UINT saved = GetACP();
    ASSERT_TRUE(SetProcessAnsiCodePage(932));
    const char text[] = "a\x83\x41" "b"; // the trail byte of katakana-a is "A"
    // The offsets are 0 for a, 1 and 2 for the katakana, 3 for b and 4 for the terminator; a step
    // from 1 must skip the trail byte.
    EXPECT_EQ(CharNextA(text + 1), text + 3);
    // The start of the text is needed because the byte before b, 0x41, could be a letter or a
    // trail byte.
    EXPECT_EQ(CharPrevA(text, text + 3), text + 1);
    EXPECT_EQ(CharNextA(text + 4), text + 4); // stays on the terminator
    char upper[] = "a\x83\x61" "b";           // 0x83 0x61 is a katakana too
    // Mapping byte by byte would turn the trail byte 0x61 into 0x41 and so make another character
    // of it.
    CharUpperA(upper);
    EXPECT_STREQ(upper, "A\x83\x61" "B");

    ASSERT_TRUE(SetProcessAnsiCodePage(1252));
    char word[] = "\xE9t\xE9";
    EXPECT_STREQ(CharUpperA(word), "\xC9T\xC9");
    EXPECT_TRUE(IsCharAlphaA('\xE9'));

    ASSERT_TRUE(SetProcessAnsiCodePage(CP_UTF8));
    const char utf8[] = "\xE2\x82\xAC!";
    EXPECT_EQ(CharNextA(utf8), utf8 + 3);
    EXPECT_FALSE(IsCharAlphaA('\xC3')); // a lead byte alone is no letter
    SetProcessAnsiCodePage(saved);
}

} // namespace
