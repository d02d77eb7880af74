// What a word list hands out: the IndexString rule, words and IndexStrings
// cut to their column's 250 bytes, the phrase test of the text search, and
// one list reused for text after text.
#include "wordlist_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace wordtree_test;

namespace {

// count distinct words of the given length: "aaa…a", "aaa…b", ...
std::u16string DistinctWords(int nCount, int nLength, char16_t separator = u' ')
{
    std::u16string text;
    for (int i = 0; i < nCount; ++i) {
        std::u16string word(nLength - 2, u'w');
        word += static_cast<char16_t>(u'a' + i / 26);
        word += static_cast<char16_t>(u'a' + i % 26);
        if (i > 0)
            text += separator;
        text += word;
    }
    return text;
}

// The first nWords words of a DistinctWords text, joined by TABs.
std::string Joined(const std::u16string& text, int nWords)
{
    std::string joined = Utf8(text);
    size_t nCut = 0;
    for (int i = 0; i < nWords; ++i)
        nCut = joined.find(' ', nCut + (i > 0 ? 1 : 0));
    if (nCut != std::string::npos)
        joined.resize(nCut);
    for (char& ch : joined)
        if (ch == ' ')
            ch = '\t';
    return joined;
}

TEST(WordListOutputTest, IndexStringTakesTheFirstWordsWithin128Characters)
{
    const struct {
        int nWords;
        int nLength;
        int nJoined; // words joined
        size_t nSize;
    } cases[] = {
        {3, 5, 3, 17},
        {12, 5, 8, 47},   // up to 8 words
        {40, 3, 20, 79},  // half the words when that is more than 8
        {20, 10, 10, 109},
        {8, 20, 7, 128},  // the running sum passes 128 at the seventh: cut to 128
    };
    for (const auto& c : cases) {
        const std::u16string text = DistinctWords(c.nWords, c.nLength);
        CTMWordList list(text.c_str(), kEnglish, 0);
        const std::string indexString = list.GetIndexString(CP_UTF8);
        EXPECT_EQ(indexString.size(), c.nSize) << c.nWords << " words of " << c.nLength;
        EXPECT_EQ(indexString, Joined(text, c.nJoined).substr(0, 128));
    }
}

// A cut in the middle of a UTF-8 sequence would leave a stray lead byte in
// the IndexWord and IndexString columns.
TEST(WordListOutputTest, CutTo250BytesEndsOnAWholeCharacter)
{
    const std::u16string thai(100, u'\u0E01'); // three bytes each in UTF-8
    CTMWordList list((thai + u" " + thai + u"\u0E02").c_str(), kThai, 0);

    ASSERT_EQ(list.GetWordListSize(), 2);
    EXPECT_EQ(std::string(list.GetWord(0, CP_UTF8)), Utf8(thai.substr(0, 83)));
    EXPECT_EQ(std::string(list.GetIndexString(CP_UTF8)), Utf8(thai.substr(0, 83)));
    EXPECT_EQ(std::string(list.GetWord(0)), std::string(100, '\xA1')); // 874 fits whole

    const std::u16string russian(200, u'\u0436');
    list.SetText(russian.c_str(), kRussian, 0);
    EXPECT_EQ(std::string(list.GetWord(0, CP_UTF8)), Utf8(russian.substr(0, 125)));
    EXPECT_EQ(std::string(list.GetWord(0, 932)).size(), 250u); // two bytes a letter
}

TEST(WordListOutputTest, ContainsPhrase)
{
    const struct {
        const char16_t* phrase;
        const char16_t* text;
        int expected;
    } cases[] = {
        {u"cat saw", u"the cat saw the dog", 1},
        {u"The CAT", u"the cat saw", 1}, // words compare lower-cased
        {u"saw cat", u"the cat saw the dog", 0},
        {u"cat dog", u"the cat saw the dog", 0},
        {u"saw dog", u"the cat saw the dog", 1}, // lists hold each word once
        {u"the cat saw dog", u"cat saw", 0},
        {u"", u"any text", 1},
        {u"cat", u"", 0},
        {u"", u"", 0},
    };
    for (const auto& c : cases) {
        CTMWordList phrase(c.phrase, kEnglish, 0);
        CTMWordList text(c.text, kEnglish, 0);
        EXPECT_EQ(phrase.ContainsPhrase(text), c.expected)
            << Utf8(c.phrase) << " in " << Utf8(c.text);
    }
}

// One list through texts of growing and shrinking size gives what a fresh
// list gives for each text: nothing of an earlier text shows through.
TEST(WordListOutputTest, ReusedListMatchesAFreshOne)
{
    const std::vector<std::pair<std::u16string, LCID>> texts = {
        {u"short text", kEnglish},
        {DistinctWords(300, 7) + u" <1>tail</1> &amp; more", kEnglish},
        {u"a b", kEnglish},
        {u"\u65E5\u672C abc \u65E5", kJapanese},
        {DistinctWords(40, 12, u'.'), kGerman},
        {u"...", kEnglish},
        {u"", kEnglish},
        {u"x", kEnglish},
    };
    CTMWordList reused;
    for (int round = 0; round < 2; ++round) {
        for (const auto& [text, lcid] : texts) {
            reused.SetText(text.c_str(), lcid, 0);
            CTMWordList fresh(text.c_str(), lcid, 0);
            EXPECT_EQ(OutcomeOf(reused), OutcomeOf(fresh)) << Utf8(text);
        }
    }
    reused.SetText(u"<B>only stripped</B>", kEnglish, TMWL_STRIPONLY);
    EXPECT_EQ(reused.GetWordListSize(), 0);
    EXPECT_EQ(std::u16string(reused.GetPlainText(1)), u"only stripped");
}

} // namespace
