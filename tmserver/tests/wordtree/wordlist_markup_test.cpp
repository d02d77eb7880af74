// The plain text of a TM string: which inline tags go, which look-alikes
// stay, how entities decode, and the copy with spaces for "&nbsp;".
#include "wordlist_view.h"

#include <gtest/gtest.h>

#include <string>

using namespace wordtree_test;

namespace {

std::u16string PlainText(const std::u16string& text)
{
    CTMWordList list(text.c_str(), kEnglish, TMWL_STRIPONLY);
    return list.GetPlainText(1);
}

TEST(WordListMarkupTest, TagsGoAndLookAlikesStay)
{
    const std::u16string digits249(249, u'7');
    const std::u16string digits250(250, u'7');
    const struct {
        std::u16string text;
        std::u16string plain;
    } cases[] = {
        {u"<B>x</B> <I>y</I><U>z</U>", u"x yz"},
        {u"<12>x</12>a<3/>b", u"xab"},
        {u"<b>x</b>", u"<b>x</b>"},
        {u"<B/> <1/2> <> </> <BI> <1B> <B1> </1/> <X>",
         u"<B/> <1/2> <> </> <BI> <1B> <B1> </1/> <X>"},
        {u"a < b > c", u"a < b > c"},
        {u"open <1 at the end <2", u"open <1 at the end <2"},
        {u"<<B>x", u"<B>x"}, // the second less-than is dropped
        {u"<" + digits249 + u">x", u"x"},
        {u"<" + digits250 + u">x", u"<" + digits250 + u">x"}, // too long to be a tag
        {u"&lt;1&gt; &lt;B&gt;", u"<1> <B>"},                 // decoded after the tags went
        {u"&amp;lt; &amp;amp; &AMP; & x &nbsp;", u"&lt; &amp; &AMP; & x \u00A0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlainText(c.text), c.plain) << Utf8(c.text);
}

TEST(WordListMarkupTest, NbspCopyAndNarrowTexts)
{
    CTMWordList list(u"a&nbsp;b <1>&amp;nbsp;</1>\u00E9", kEnglish, 0);

    EXPECT_EQ(std::u16string(list.GetPlainText(1)), u"a\u00A0b &nbsp;\u00E9");
    // Only an "&nbsp;" still standing as text becomes a space.
    EXPECT_EQ(std::u16string(list.GetPlainText(0)), u"a\u00A0b  \u00E9");
    EXPECT_STREQ(list.GetPlainTextA(0, CP_UTF8), "a\xC2\xA0"
                                                 "b &nbsp;\xC3\xA9");
    EXPECT_STREQ(list.GetPlainTextA(1, CP_UTF8), "a\xC2\xA0"
                                                 "b  \xC3\xA9");
    EXPECT_STREQ(list.GetPlainTextA(1), "a\xA0"
                                        "b  \xE9"); // the locale's 1252
    EXPECT_STREQ(list.GetRawTextA(CP_UTF8), "a&nbsp;b <1>&amp;nbsp;</1>\xC3\xA9");
}

} // namespace
