// Cutting TM strings into the memory's words: which words, how often, the
// word count and the IndexString, under the locales the memory meets.
#include "wordlist_view.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace wordtree_test;

namespace {

struct CuttingCase {
    const char* name;
    std::u16string text;
    LCID lcid;
    DWORD flags;
    std::vector<std::pair<std::u16string, int>> words;
    int nWordCount;
    std::optional<std::u16string> indexString;
};

void PrintTo(const CuttingCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordCuttingTest : public testing::TestWithParam<CuttingCase> {};

TEST_P(WordCuttingTest, WordsCountAndIndexString)
{
    const CuttingCase& c = GetParam();
    CTMWordList list(c.text.c_str(), c.lcid, c.flags);

    EXPECT_EQ(Words(list), Words(c.words));
    EXPECT_EQ(list.WordCount(), c.nWordCount);
    const char* indexString = list.GetIndexString(CP_UTF8);
    if (!c.indexString)
        EXPECT_EQ(indexString, nullptr);
    else
        EXPECT_STREQ(indexString, Utf8(*c.indexString).c_str());
}

const std::u16string kThaiHello = u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A";
const std::u16string kThaiYou = u"\u0E17\u0E48\u0E32\u0E19";

const CuttingCase kCases[] = {
    {"TagsVanish", u"<B>Hello</B> world", kEnglish, 0,
     {{u"hello", 1}, {u"world", 1}}, 2, u"hello\tworld"},
    // The ampersand is no separator: "&" is a counted run of its own.
    {"ShortWordsDropAfterALongOne", u"Press <1>OK</1> &amp; go", kEnglish, 0,
     {{u"press", 1}}, 4, u"press"},
    {"OnlySeparatorsMakeOneWord", u"...", kEnglish, 0,
     {{u"...", 1}}, 0, u"..."},
    {"ShortWordsAreTheFallback", u"a b", kEnglish, 0,
     {{u"a", 1}, {u"b", 1}}, 2, u"a\tb"},
    {"RepeatsAreCountedInFirstOrder", u"the cat saw The dog", kEnglish, 0,
     {{u"the", 2}, {u"cat", 1}, {u"saw", 1}, {u"dog", 1}}, 5, u"the\tcat\tsaw\tdog"},
    // 251 characters are cut off and stored as their first 250.
    {"LongRunIsCutIntoPieces", std::u16string(300, u'x'), kEnglish, 0,
     {{std::u16string(250, u'x'), 1}, {std::u16string(49, u'x'), 1}}, 1,
     std::u16string(128, u'x')},
    {"TagLeavesNothingBehind", u"data<1/>base", kEnglish, 0,
     {{u"database", 1}}, 1, u"database"},
    {"SegmentPrefixIsARunLikeAnyOther", u"K Press", kEnglish, 0,
     {{u"press", 1}}, 2, u"press"},
    {"SignsAndDigitsStayFallbackWords", u"$ 5", kEnglish, 0,
     {{u"$", 1}, {u"5", 1}}, 2, u"$\t5"},
    {"ApostropheBecomesAnInnerSpace", u"don't stop", kEnglish, 0,
     {{u"don t", 1}, {u"stop", 1}}, 2, u"don\tt\tstop"},
    {"CurlyQuotes", u"\u201Cquoted\u201D it\u2019s", kEnglish, 0,
     {{u"quoted", 1}, {u"it s", 1}}, 2, u"quoted\tit\ts"},
    {"PunctuationAroundAWordGoes", u"(e-mail) --", kEnglish, 0,
     {{u"e-mail", 1}}, 2, u"e-mail"},
    {"FullStopSeparatesNumbers", u"Version 3.5 released", kEnglish, 0,
     {{u"version", 1}, {u"released", 1}}, 4, u"version\treleased"},
    {"NbspSeparates", u"one&nbsp;two", kEnglish, 0,
     {{u"one", 1}, {u"two", 1}}, 2, u"one\ttwo"},
    // An escaped "&nbsp;" is text; cleaning makes a space of its ampersand.
    {"EscapedNbspIsText", u"one&amp;nbsp;two", kEnglish, 0,
     {{u"one nbsp", 1}, {u"two", 1}}, 2, u"one\tnbsp\ttwo"},
    {"KeepCase", u"The Cat the", kEnglish, TMWL_KEEPCASE,
     {{u"The", 1}, {u"Cat", 1}, {u"the", 1}}, 3, u"The\tCat\tthe"},
    {"StripOnlyMakesNoWords", u"<B>Hello</B> world", kEnglish, TMWL_STRIPONLY,
     {}, 0, std::nullopt},
    {"GermanUmlauts", u"\u00C4RGER \u00FCber \u00C4rger", kGerman, 0,
     {{u"\u00E4rger", 2}, {u"\u00FCber", 1}}, 3, u"\u00E4rger\t\u00FCber"},
    {"GreekInItsLocale", u"\u0391\u0392\u0393 \u03B1\u03B2\u03B3", kGreek, 0,
     {{u"\u03B1\u03B2\u03B3", 2}}, 2, u"\u03B1\u03B2\u03B3"},
    // Lower-casing goes through the locale's code page, which lacks Greek.
    {"ForeignLettersBecomeTheDefaultCharacter", u"Alpha \u0391\u0392\u0393", kEnglish, 0,
     {{u"alpha", 1}, {u"???", 1}}, 2, u"alpha\t???"},
    {"LocaleWithoutAnsiCodePageHasNoWords", u"\u0928\u092E\u0938\u094D\u0924\u0947", kHindi, 0,
     {}, 0, std::nullopt},
    // Read per byte of the code-page text, the classes of the three
    // double-byte ideographs would fall on the Latin letters too.
    {"ClassesArePerUnitNotPerCodePageByte", u"\u65E5\u672C\u8A9Eabc", kJapanese, 0,
     {{u"\u65E5", 1}, {u"\u672C", 1}, {u"\u8A9E", 1}, {u"abc", 1}}, 4,
     u"\u65E5\t\u672C\t\u8A9E\tabc"},
    {"RunEndedByAnIdeographDoesNotCount", u"abc\u65E5\u672C", kJapanese, 0,
     {{u"abc", 1}, {u"\u65E5", 1}, {u"\u672C", 1}}, 2, u"abc\t\u65E5\t\u672C"},
    {"KanaAreWordsOfTheirOwn", u"\u3072\u3089\u30AB\u30BF\u30AB", kJapanese, 0,
     {{u"\u3072", 1}, {u"\u3089", 1}, {u"\u30AB", 2}, {u"\u30BF", 1}}, 5,
     u"\u3072\t\u3089\t\u30AB\t\u30BF"},
    // The first separator after an ideograph does not count, a second one does.
    {"SecondSeparatorAfterAnIdeographCounts", u"\u65E5  \u672C", kJapanese, 0,
     {{u"\u65E5", 1}, {u"\u672C", 1}}, 3, u"\u65E5\t\u672C"},
    {"ChineseWithLatin", u"\u4E2D\u6587 Text", kChinese, 0,
     {{u"\u4E2D", 1}, {u"\u6587", 1}, {u"text", 1}}, 3, u"\u4E2D\t\u6587\ttext"},
    // An ideograph beyond the BMP is one word of two units (kept in its
    // case: the locale's code page lacks it).
    {"IdeographOutsideTheBmpStaysWhole", u"\U00020000\U00020001", kChinese, TMWL_KEEPCASE,
     {{u"\U00020000", 1}, {u"\U00020001", 1}}, 2, u"\U00020000\t\U00020001"},
    // Thai writes no spaces inside a phrase: only separators cut it.
    {"ThaiRunsEndAtSeparators", kThaiHello + u" " + kThaiYou, kThai, 0,
     {{kThaiHello, 1}, {kThaiYou, 1}}, 2, kThaiHello + u"\t" + kThaiYou},
};

INSTANTIATE_TEST_SUITE_P(Cases, WordCuttingTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CuttingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WordListTest, NoTextOrNoLocaleGivesNothing)
{
    CTMWordList noLocale(u"some words here", 0, 0);
    CTMWordList noText(NULL, kEnglish, 0);
    CTMWordList emptyText(u"", kEnglish, 0);
    CTMWordList defaultList;
    for (CTMWordList* list : {&noLocale, &noText, &emptyText, &defaultList}) {
        EXPECT_EQ(list->GetWordListSize(), 0);
        EXPECT_EQ(list->WordCount(), 0);
        EXPECT_EQ(list->GetIndexString(CP_UTF8), nullptr);
        EXPECT_STREQ(list->GetPlainTextA(0, CP_UTF8), "");
    }
    defaultList.SetText(u"some words here", kEnglish, 0);
    EXPECT_EQ(defaultList.WordCount(), 3);
}

TEST(WordListTest, WordsAnswerInTheLocaleCodePageByDefault)
{
    CTMWordList list(u"\u00DCber", kGerman, 0);
    EXPECT_EQ(list.GetCodePage(), 1252u);
    EXPECT_STREQ(list.GetWord(0), "\xFC"
                                  "ber");
    EXPECT_STREQ(list.GetWord(0, CP_UTF8), "\xC3\xBC"
                                           "ber");
    EXPECT_EQ(list.GetWord(1), nullptr);
    EXPECT_EQ(list.GetWord(-1), nullptr);
    EXPECT_EQ(list.GetOccurrences(1), 0);
}

} // namespace
