// Key words of segment texts for the word index.
#include "textcore/keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks which words GetKeyList stores in a key array, in what order, and the count it returns.
// Keys() copies the array into standard strings, which can be compared as a whole. The table gives
// each row an empty array, while the later tests reuse one array over several calls, because what
// remains of the old contents depends on the kind of words found.
typedef CArray<CUString, CUString&> CKeyArray;

std::vector<std::u16string> Keys(const CKeyArray& keys)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < keys.GetSize(); ++i) {
        const CUString key = keys[i];
        out.emplace_back(static_cast<const WCHAR*>(key), key.GetLength());
    }
    return out;
}

TEST(GetKeyListTest, LongWordsThenShortWordsThenTheWholeText)
{
    // Short words count when there is no long one: "fox" is dropped beside "quick", but "cat" is
    // kept in the second row. Words are lower-cased before duplicates are dropped. Without any
    // word the text itself, less its quotes, is the key, and if that is empty there is none.
    struct Case {
        const char16_t* text;
        const char* language;
        long codePage;
        std::vector<std::u16string> expected;
    } cases[] = {
        {u"The quick brown fox, the QUICK fox.", "EN-US", 1252, {u"quick", u"brown"}},
        {u"A cat, a CAT; a dog!", "EN-US", 1252, {u"a", u"cat", u"dog"}},
        {u"\u00c4RGER \u00fcber \u00e4rger", "DE", 1252, {u"\u00e4rger", u"\u00fcber"}},
        {u"(\"e-mail\") don't", "EN-US", 1252, {u"e-mail", u"don t"}},
        {u"tab\\tstop", "EN-US", 1252, {u"tstop"}}, // a backslash is a delimiter before it is an escape
        {u"... ,'", "EN-US", 1252, {u"... ,"}}, // no word: the text without quotes
        {u"\"|\"'", "EN-US", 1252, {}},
        {u"", "EN-US", 1252, {}},
    };
    for (const Case& c : cases) {
        CKeyArray keys;
        const int n = GetKeyList(c.text, keys, c.language, c.codePage);
        EXPECT_EQ(static_cast<int>(c.expected.size()), n) << std::u16string(c.text).size();
        EXPECT_EQ(c.expected, Keys(keys));
    }
}

TEST(GetKeyListTest, LongWordsOverwriteFromTheStartShortWordsReplaceTheArray)
{
    CKeyArray keys;
    for (const char16_t* old : {u"old1", u"old2", u"old3"}) {
        CUString s(old);
        keys.Add(s);
    }
    EXPECT_EQ(1, GetKeyList(u"word", keys, "EN-US", 1252));
    // One key is new but the array still has three elements, so a caller must go by the returned
    // count and not by GetSize().
    EXPECT_EQ((std::vector<std::u16string>{u"word", u"old2", u"old3"}), Keys(keys));

    EXPECT_EQ(2, GetKeyList(u"is it", keys, "EN-US", 1252));
    EXPECT_EQ((std::vector<std::u16string>{u"is", u"it"}), Keys(keys));
}

TEST(GetKeyListTest, WordsOverTheLimitAreCutAndKeptAgain)
{
    const std::u16string longWord(300, u'x');
    const std::u16string cut(250, u'x');
    CKeyArray keys;
    EXPECT_EQ(2, GetKeyList((longWord + u" " + longWord).c_str(), keys, "EN-US", 1252));
    // Both words are cut from 300 to 250 units, and the second is not recognised as a duplicate of
    // the first, so equal keys can occur.
    EXPECT_EQ((std::vector<std::u16string>{cut, cut}), Keys(keys));

    const std::u16string noWords = u"\"" + std::u16string(260, u'.');
    EXPECT_EQ(1, GetKeyList(noWords.c_str(), keys, "EN-US", 1252));
    // The leading quote is dropped before the cut, so the 250 units are all dots.
    EXPECT_EQ(std::u16string(250, u'.'), Keys(keys)[0]);
}

} // namespace
