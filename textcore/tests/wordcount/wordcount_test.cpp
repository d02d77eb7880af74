// Word counts by delimiters and by character type, over texts and over
// segments of a list.
#include "textcore/wordcount.h"

#include "test_folder.h"

#include "win/nls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The last argument picks the rule, and the rows show where the two part. With 0, marks such as .
// : / and | split words, so "10:30 a.m." gives 10, 30, a and m. With 1, white space and the dashes
// U+2013 and U+2014 split while other punctuation stays in its piece, so ",,, ;" is two words. A
// carriage return splits only with 1, and a lone em dash is a word only with 0.
TEST(CountWordsTest, CountsPiecesBetweenDelimiters)
{
    struct Case {
        const char16_t* text;
        int words;
        int altWords;
    } cases[] = {
        {u"", 0, 0},
        {u"Hello, world", 2, 2},
        {u",,, ;", 0, 2},
        {u"  leading and trailing.  ", 3, 3},
        {u"The cost is $3.50 (approx.)", 6, 5},
        {u"10:30 a.m.", 4, 2},
        {u"state-of-the-art \u2014 done", 3, 2},
        {u"pages 3\u20135", 2, 3},
        {u"path/to\\file|x", 4, 1},
        {u"line\u2028break\ttab\nfeed\u00a0nbsp", 5, 5},
        {u"\u201cquoted\u201d", 1, 1},
        {u"carriage\rreturn", 1, 2},
    };
    for (const Case& c : cases) {
        // The failure message carries the text's length in UTF-16 units to help find the row that
        // failed.
        EXPECT_EQ(c.words, CountWords(CUString(c.text), 0)) << std::u16string(c.text).size();
        EXPECT_EQ(c.altWords, CountWords(CUString(c.text), 1)) << std::u16string(c.text).size();
    }
}

// SetUpTestSuite runs once per suite, not per test. SegmentWordCount inherits it, so
// EnsureTestCatalogue is called again there and must tolerate a second call in one process.
class CharacterTypes : public testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestCatalogue(); }
};

// Ideographs and kana count one each and the rest counts in runs: the second row is 3 kanji, 1
// hiragana and 4 katakana plus "abc", which makes 9. Without a known language and a known code
// page the count is 0, even for the "abc".
TEST_F(CharacterTypes, CountsEachKanaAndIdeographAsAWord)
{
    struct Case {
        const char16_t* text;
        const char* language;
        long codePage;
        int words;
        int altWords;
    } cases[] = {
        {u"\u65e5\u672c abc", "JA", 932, 3, 3},                                   // two ideographs, one word
        {u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 abc", "JA", 932, 9, 9}, // kanji, hiragana, katakana
        {u"\u4e2d\u6587 text, more", "ZH-CN", 936, 4, 4},
        {u"\ud55c\uad6d\uc5b4 \ud14d\uc2a4\ud2b8", "KO", 949, 2, 2},              // hangul words run
        {u"\u7e41\u9ad4\u4e2d\u6587 OK", "ZH-TW", 950, 5, 5},
        {u"\u65e5\u672c abc", "JA", 65001, 3, 3},
        {u"\u65e5\u672c a\u2013b", "JA", 932, 3, 4},                              // en dash: alternative only
        {u"abc, def. 12", "JA", 932, 3, 3},
        {u"", "JA", 932, 0, 0},
        {u"\U00020000\U00020001 x", "ZH-CN", 65001, 3, 3},                       // a surrogate pair is one character
        {u"\u65e5\u672c abc", "XX", 932, 0, 0},                                   // unknown language
        {u"\u65e5\u672c abc", "", 932, 0, 0},
        {u"\u65e5\u672c abc", "JA", 0, 0, 0},
        {u"\u65e5\u672c abc", "JA", 12345, 0, 0},                                 // no such code page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.words, NewCountWords(CUString(c.text), c.language, c.codePage, 0))
            << c.language << " " << c.codePage << " " << std::u16string(c.text).size();
        EXPECT_EQ(c.altWords, NewCountWords(CUString(c.text), c.language, c.codePage, 1))
            << c.language << " " << c.codePage << " " << std::u16string(c.text).size();
    }
}

// The classes were read per byte of the text in its double-byte code page
// but indexed per UTF-16 unit: after the first double-byte character every
// unit got the class of some other byte, and a text that converted to fewer
// bytes than units was read past the end of its classes.
TEST_F(CharacterTypes, ClassesFollowTheUnitsOfTheTextNotItsBytes)
{
    const CUString japanese(u"\u65e5\u672cabc");
    WORD* types = NULL;
    // The result is the number of classes: one per unit plus one for the terminator, so 5 units
    // give 6. In code page 932 the same text takes 7 bytes.
    ASSERT_EQ(6, GetCharacterTypeInfo(japanese, &types, "JA", 932));
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(types[i] & C3_IDEOGRAPH) << i;
    // Unit 2 is "a", but byte 2 of the 932 form is the first half of the second ideograph, so
    // classes laid out by byte would fail here.
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(types[i] & C3_IDEOGRAPH) << i;
        EXPECT_TRUE(types[i] & C3_ALPHA) << i;
    }
    EXPECT_EQ(0, types[5]);
    EXPECT_EQ(3, NewCountWords(japanese, "JA", 932, 0));

    // One character that code page 1252 writes as a single "?".
    const CUString wide(u"a\U00020000b");
    // The block from the first call is still in types and is released by this call, so there is no
    // delete[] in between. The pair takes two units, which puts "b" at index 3 and the
    // terminator's class at index 4.
    ASSERT_EQ(5, GetCharacterTypeInfo(wide, &types, "EN-US", 65001));
    EXPECT_TRUE(types[3] & C3_ALPHA);
    EXPECT_EQ(0, types[4]);
    // The last block belongs to the caller and is an array, hence delete[].
    delete[] types;

    // Classes end at the first zero unit, and so does the count.
    EXPECT_EQ(1, NewCountWords(CUString(u"\u65e5\0abc def", 9), "JA", 932, 0));
}

// An empty language returns before the old block is touched, while an unknown one returns 0 only
// after freeing it and setting the pointer to NULL. A caller must therefore look at the pointer,
// not at the 0, to know whether it still owns a block.
TEST_F(CharacterTypes, AnEarlierBlockIsFreedOnceLanguageAndCodePageAreGiven)
{
    // The pointer must start as NULL, because the function takes any other value for an earlier
    // block to free.
    WORD* types = NULL;
    ASSERT_NE(0, GetCharacterTypeInfo(u"\u65e5", &types, "JA", 932));
    WORD* const earlier = types;
    EXPECT_EQ(0, GetCharacterTypeInfo(u"\u65e5", &types, "", 932));
    EXPECT_EQ(earlier, types); // nothing done
    EXPECT_EQ(0, GetCharacterTypeInfo(u"\u65e5", &types, "XX", 932));
    EXPECT_EQ(nullptr, types);
}

TEST_F(CharacterTypes, SingleCharacterWords)
{
    const CUString text(u"a\u65e5\u3042\u30a2 ");
    WORD* types = NULL;
    ASSERT_NE(0, GetCharacterTypeInfo(text, &types, "JA", 932));
    // The class of a character is found by its distance from this start, so both pointers have to
    // lie in the same unchanged buffer.
    const WCHAR* start = text;
    const bool expected[] = {false, true, true, true, false};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expected[i], IsSingleCharacterWord(start + i, start, types) != FALSE) << i;
    // A position before the start has no class (here the index would be -1), and without classes
    // nothing can be told; both answer false.
    EXPECT_FALSE(IsSingleCharacterWord(start + 1, start + 2, types));
    EXPECT_FALSE(IsSingleCharacterWord(start + 1, start, NULL));
    delete[] types;
}

// The set is not only the double-byte pages: 65001, which is UTF-8, belongs to it too. Code page 0
// is refused and not resolved to a default.
TEST(IsDBCPTest, CodePagesCountedByCharacterType)
{
    for (long codePage : {932L, 936L, 949L, 950L, 65001L})
        EXPECT_TRUE(IsDBCP(codePage)) << codePage;
    for (long codePage : {0L, 1252L, 1250L, 54936L, 1200L, 20932L})
        EXPECT_FALSE(IsDBCP(codePage)) << codePage;
}

class SegmentWordCount : public CharacterTypes {
protected:
    // The returned position serves as the start of a count. It stays valid while more items are
    // appended, but not after RemoveAll.
    POSITION Add(LONG nSegNum, DWORD dwFlags, const char16_t* text)
    {
        CSegment seg;
        seg.m_nSegNum = nSegNum;
        seg.m_dwFlags = dwFlags;
        seg.m_strText = text;
        return m_list.AddTail(seg);
    }

    // The list takes its items by non-const reference, which is why Add fills a named CSegment and
    // does not pass a temporary.
    CList<CSegment, CSegment&> m_list;
};

TEST_F(SegmentWordCount, CountsTheVisibleTextOfOneSegment)
{
    const POSITION header = Add(0, SEG_TEXT, u"head ");
    Add(0, SEG_PARA, u"<p>");
    // Segment 3 splits "two" over a bold tag as "tw" and "o". The pieces must be joined without a
    // gap: counted item by item they would give one word too many. Tags lack SEG_TEXT and add
    // nothing, nor does the hidden text.
    const POSITION first = Add(3, SEG_TEXT, u"one ");
    Add(3, SEG_BOLD, u"<b>");
    Add(3, SEG_TEXT | SEG_BOLD, u"tw");
    Add(3, SEG_BOLD | SEG_CLOSING, u"</b>");
    Add(3, SEG_TEXT, u"o\u2013three");
    Add(3, SEG_TEXT | SEG_HIDDEN, u" hidden words");
    const POSITION next = Add(4, SEG_TEXT, u"four five");
    Add(0, SEG_TEXT, u"six");

    struct Case {
        POSITION start;
        long codePage;
        int words;
        int altWords;
    } cases[] = {
        {first, 1252, 2, 3},  // "one two\u2013three"
        {header, 1252, 3, 4}, // items numbered 0 come with the first numbered segment
        {next, 1252, 2, 2},   // ends at the item numbered 0
        {first, 932, 2, 3},
    };
    for (const Case& c : cases) {
        // Starting at -1 tells a count of 0 that was written from a result that was never set.
        int words = -1;
        int altWords = -1;
        CountWords(m_list, c.start, "EN-US", c.codePage, &words, &altWords);
        EXPECT_EQ(c.words, words) << c.codePage;
        EXPECT_EQ(c.altWords, altWords) << c.codePage;
    }

    // The alternative count is optional: NULL for it must leave the other count unchanged.
    int words = -1;
    CountWords(m_list, first, "EN-US", 1252, &words, NULL);
    EXPECT_EQ(2, words);
}

// The whole visible text has to be exactly "K" or "$" to count nothing; a longer text or a small
// "k" is a word. The hidden item shows that the comparison is made after hidden text is dropped.
TEST_F(SegmentWordCount, MarkerTextsCountNothing)
{
    struct Case {
        std::u16string text;
        int words;
    } cases[] = {{u"K", 0}, {u"$", 0}, {u"KK", 1}, {u"$5", 1}, {u"k", 1}};
    for (const Case& c : cases) {
        m_list.RemoveAll();
        const POSITION start = Add(1, SEG_TEXT, c.text.c_str());
        Add(1, SEG_TEXT | SEG_HIDDEN, u"hidden");
        // One code page that IsDBCP refuses and one it accepts, so the marker rule is checked for
        // both kinds.
        for (long codePage : {1252L, 932L}) {
            int words = -1;
            int altWords = -1;
            CountWords(m_list, start, "EN-US", codePage, &words, &altWords);
            EXPECT_EQ(c.words, words) << codePage;
            EXPECT_EQ(c.words, altWords) << codePage;
        }
    }
}

} // namespace
