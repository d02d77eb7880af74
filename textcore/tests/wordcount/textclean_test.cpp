// Clean-up of words, entity forms and inline-tag removal.
#include "textcore/textclean.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the clean-up of words, the conversion of quotes and entities, and the removal of inline
// tags against tables of input and expected output. Text() and Bytes() copy by stored length into
// standard strings for the comparison. Some of the functions return a new string and others change
// their argument, so several tests also compare the caller's string afterwards. Decoding UTF-16
// text does both: it returns the result and alters the line feeds of its input.
std::u16string Text(const CUString& s)
{
    return std::u16string(static_cast<const WCHAR*>(s), s.GetLength());
}

std::string Bytes(const CString& s)
{
    return std::string(static_cast<const char*>(s), s.GetLength());
}

TEST(StripUnwantedCharsTest, CleansEndsAndInside)
{
    // Punctuation at the ends is dropped, while inside a word it becomes a space and runs of
    // spaces shrink to one: "a / b" gives "a b". The hyphen and the number sign stay when they are
    // inside, as in "e-mail#1".
    struct Case {
        const char16_t* text;
        // With 1 a backslash and its letter are read as an escape: \t leaves a space and \b leaves
        // nothing, so "ab\bcd" becomes "abcd". With 0 the backslash is plain punctuation and the b
        // remains.
        int escapes;
        const char16_t* expected;
    } cases[] = {
        {u"\"word.\"", 1, u"word"},
        {u"-word-", 0, u"word"},
        {u"#e-mail#1-", 0, u"e-mail#1"},
        {u"and/or", 0, u"and or"},
        {u"a  b", 0, u"a b"},
        {u"a / b", 0, u"a b"},
        {u"it\u2019s (so)", 0, u"it s so"},
        {u".,;!? -#\u201c\u201d", 0, u""},
        {u"", 1, u""},
        {u"x", 0, u"x"},
        {u"\\tword", 1, u"word"},         // the escape's space goes at the front
        {u"\\\\path", 1, u"path"},
        {u"ab\\bcd", 1, u"abcd"},
        {u"ab\\bcd", 0, u"ab bcd"},
        {u"tab\\tstop", 1, u"tab stop"},
        {u"a\\qb", 1, u"a qb"},           // no escape: the backslash is punctuation
        {u"\\q", 1, u"q"},
        {u"word\\n", 1, u"word "},        // escapes at the end are read inside only
        {u"word\\", 1, u"word"},
        {u"\\", 1, u""},
    };
    for (const Case& c : cases) {
        CUString text(c.text);
        StripUnwantedChars(text, c.escapes);
        EXPECT_EQ(std::u16string(c.expected), Text(text)) << std::u16string(c.text).size() << " " << c.escapes;
    }
}

TEST(StripQuotesTest, DropsQuotesApostrophesAndBars)
{
    // The characters are taken out without a space in their place, so "it's" becomes "its", unlike
    // the clean-up above, which splits at U+2019.
    EXPECT_EQ(u"its x", Text(StripQuotes(u"\"it's |x\"")));
    EXPECT_EQ(u"", Text(StripQuotes(u"'|\"")));
}

TEST(EntityTest, QuotesAndNoBreakSpaces)
{
    CUString quoted(u"say \"hi\"");
    CUString encoded = ConvertQuotes(quoted, 1);
    EXPECT_EQ(u"say &quot;hi&quot;", Text(encoded));
    EXPECT_EQ(u"say \"hi\"", Text(quoted));
    EXPECT_EQ(u"say \"hi\"", Text(ConvertQuotes(encoded, 0)));

    CUString spaced(u"a&nbsp;b&nbsp");
    // The last argument picks the replacement, 1 an ordinary space and 0 U+00A0. The final "&nbsp"
    // has no semicolon and is left as text.
    EXPECT_EQ(u"a b&nbsp", Text(ConvNBSpaceChars(spaced, 1)));
    EXPECT_EQ(u"a\u00a0b&nbsp", Text(ConvNBSpaceChars(spaced, 0)));
}

TEST(EntityTest, SpecialCharactersOfUtf16Text)
{
    struct Case {
        const char16_t* text;
        int encode;
        int nbsp;
        const char16_t* expected;
        // It differs from text in the last row alone: decoding turns the caller's line feed into
        // U+2028 but leaves the caller's entity as it was.
        const char16_t* textAfter; // the caller's text afterwards
    } cases[] = {
        {u"a<b>&c", 1, 0, u"a&lt;b&gt;&amp;c", u"a<b>&c"},
        {u"x\u00a0y", 1, 1, u"x&nbsp;y", u"x\u00a0y"},
        {u"x\u00a0y", 1, 0, u"x\u00a0y", u"x\u00a0y"},
        {u"l1\u2028l2\nl3", 1, 0, u"l1\nl2\nl3", u"l1\u2028l2\nl3"},
        {u"&lt;&gt;&amp;&nbsp;", 0, 1, u"<>&\u00a0", u"&lt;&gt;&amp;&nbsp;"},
        {u"&lt;&gt;&amp;&nbsp;", 0, 0, u"<>&&nbsp;", u"&lt;&gt;&amp;&nbsp;"},
        {u"&amp;lt;", 0, 1, u"&lt;", u"&amp;lt;"},
        {u"a & b &x; &lt", 0, 1, u"a & b &x; &lt", u"a & b &x; &lt"},
        {u"l1\nl2&amp;", 0, 0, u"l1\u2028l2&", u"l1\u2028l2&amp;"},
    };
    for (const Case& c : cases) {
        CUString text(c.text);
        EXPECT_EQ(std::u16string(c.expected), Text(ConvSpecialChars(text, c.encode, c.nbsp)))
            << std::u16string(c.text).size() << " " << c.encode << c.nbsp;
        EXPECT_EQ(std::u16string(c.textAfter), Text(text));
    }
}

TEST(EntityTest, EncodeThenDecodeGivesTheTextBack)
{
    for (int nbsp : {0, 1}) {
        // Entities already in the text must survive: "&lt;" is encoded as "&amp;lt;" and decoded
        // by one level only. The text has no line feed, because that would come back as U+2028.
        CUString original(u"<1>a & b\u00a0&lt;c&gt;</1>\u2028&nbsp;");
        CUString encoded = ConvSpecialChars(original, 1, nbsp);
        EXPECT_EQ(Text(original), Text(ConvSpecialChars(encoded, 0, nbsp))) << nbsp;
    }
}

TEST(EntityTest, SpecialCharactersOf8BitText)
{
    // In 8-bit text the no-break space is the byte A0, and line feeds pass unchanged in both
    // directions.
    struct Case {
        const char* text;
        int encode;
        int nbsp;
        const char* expected;
    } cases[] = {
        {"a<b>&c\xa0", 1, 1, "a&lt;b&gt;&amp;c&nbsp;"},
        {"a<b>&c\xa0", 1, 0, "a&lt;b&gt;&amp;c\xa0"},
        {"l1\nl2", 1, 0, "l1\nl2"},
        {"&lt;&gt;&amp;&nbsp;", 0, 1, "<>&\xa0"},
        {"&lt;&gt;&amp;&nbsp;", 0, 0, "<>&&nbsp;"},
        {"&amp;lt; &amp;amp;", 0, 1, "&lt; &amp;"},
        {"l1\nl2", 0, 1, "l1\nl2"},
    };
    for (const Case& c : cases) {
        CString text(c.text);
        EXPECT_EQ(std::string(c.expected), Bytes(ConvSpecialChars(text, c.encode, c.nbsp))) << c.text;
        EXPECT_EQ(std::string(c.text), Bytes(text));
    }
}

TEST(TagRemoverTest, RecognisesExactlyTheInlineTags)
{
    struct Case {
        const char16_t* text;
        const char16_t* other;
        // With 1 a numbered tag stays if the same tag occurs in other. Opening and closing forms
        // count separately, so "<1>" alone does not keep "</1>". Letter tags such as <B> then stay
        // even when other lacks them.
        int keepShared;
        const char16_t* expected;
    } cases[] = {
        {u"<B>bold</B> and <I>it</I> <U>u</U>", u"", 0, u"bold and it u"},
        {u"<1>a<2/>b</1>", u"", 0, u"ab"},
        {u"<12>x</12>", u"", 0, u"x"},
        {u"<b>x</b>", u"", 0, u"<b>x</b>"},
        {u"< B>x<B >", u"", 0, u"< B>x<B >"},
        {u"</1/> <> </> <B1> <1B> <//1>", u"", 0, u"</1/> <> </> <B1> <1B> <//1>"},
        {u"<<B>x", u"", 0, u"<x"},
        {u"x > y < z <", u"", 0, u"x > y < z <"},
        {u"<1>word</1>", u"<1>", 1, u"<1>word"},
        {u"<B>x</B><3>", u"", 1, u"<B>x</B>"},
        {u"<12>x</12>", u"a</12>b", 1, u"x</12>"},
        {u"1<2>3", u"<2>", 1, u"1<2>3"},
    };
    for (const Case& c : cases) {
        CUString text(c.text);
        CUString other(c.other);
        EXPECT_EQ(std::u16string(c.expected), Text(TagRemover(text, other, c.keepShared)))
            << std::u16string(c.text).size();
    }

    CUString tagged(u"<B>x</B><b><1/>");
    EXPECT_EQ(u"x<b>", Text(RemoveTags(tagged)));
}

TEST(TagRemoverTest, RemoveMismatchedTagsLeavesTheSharedOnes)
{
    // Both strings are edited in place. In the second row only <1> is common, so the first loses
    // </1> and the second <3/>. The letter tags of the last row stay, although the other string
    // has none.
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char16_t* firstAfter;
        const char16_t* secondAfter;
    } cases[] = {
        {u"<1>a</1><2/>", u"<1>b</1>", u"<1>a</1>", u"<1>b</1>"},
        {u"<1>a</1>", u"<1>b<3/>", u"<1>a", u"<1>b"},
        {u"<B>a</B>", u"b", u"<B>a</B>", u"b"},
    };
    for (const Case& c : cases) {
        CUString first(c.first);
        CUString second(c.second);
        RemoveMismatchedTags(first, second);
        EXPECT_EQ(std::u16string(c.firstAfter), Text(first));
        EXPECT_EQ(std::u16string(c.secondAfter), Text(second));
    }
}

} // namespace
