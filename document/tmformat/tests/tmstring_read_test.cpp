// Reading TM strings into items, and rebuilding a stored translation onto the
// document's own tags.
#include "segment_builder.h"

#include <gtest/gtest.h>

namespace {

// Checks both directions of reading: ConvertTMStringToSegList splits a string into text and tag
// items, and BuildTranslationSegList puts a stored translation onto the tags of a document
// segment. The reading tests compare the returned tag count and the picture of the list. The
// rebuild tests go through Rebuild, which takes the document items, the stored source and the
// stored translation. The stored source links its tag numbers to the document's tag ids, and the
// stored translation then decides where those ids go.
TEST(TMStringRead, ItemsOfAString)
{
    struct Case {
        const char16_t* tm;
        const char* items;
        int tags;
    } cases[] = {
        {u"<B>x</B>", "{B}[x]{/B}", 2},
        {u"a <0> <abc> b", "[a <0> <abc> b]", 0},
        {u"<3/>", "<3/>", 1},
        {u"</3/>", "</3>", 1},
        {u"K <1>x</1>", "<1>[x]</1>", 2},
        {u"a &lt; b\nc", "[a < b?c]", 0},
        {u"a < b", "[a < b]", 0},
        {u"<1><2/>", "<1><2/>", 2},
        {u"", "", 0},
        // A tag number too large for 32 bits is text, never a wrapped number.
        {u"<4294967297>x", "[<4294967297>x]", 0},
    };
    for (const Case& c : cases) {
        CSegmentList list;
        CUString tm(c.tm);
        // The return value counts tag items only: "<0>" and "<abc>" are read as text and add
        // nothing, while the lone "</3/>" counts as one closing tag.
        EXPECT_EQ(CTMFormat::ConvertTMStringToSegList(tm, &list), c.tags) << Narrow(tm);
        // The line break in "a &lt; b\nc" is read as U+2028, which Narrow prints as '?'.
        EXPECT_EQ(Picture(list), c.items) << Narrow(tm);
    }
}

TEST(TMStringRead, TextsAndTagsComeBackDecoded)
{
    CSegmentList list;
    CUString tm(u"x &amp;\n<i>y</I>");
    CTMFormat::ConvertTMStringToSegList(tm, &list);
    // The four items are the leading text, <i>, "y" and </I>; tag names match in either case.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetHead().m_strText, CUString(u"x &\u2028"));
    const CSegment& closing = list.GetTail();
    EXPECT_EQ(closing.m_dwFlags, SEG_ITALIC | SEG_CLOSING);
    // The item keeps the tag as it was spelled, here with a capital I.
    EXPECT_EQ(closing.m_strText, CUString(u"</I>"));
}

TEST(TMStringRead, LongTagIsText)
{
    CUString tm(u"<");
    // With its brackets the tag is 262 characters long, and it must come back as a single text
    // item.
    for (int i = 0; i < 260; ++i)
        tm += u'1';
    tm += u'>';
    CSegmentList list;
    EXPECT_EQ(CTMFormat::ConvertTMStringToSegList(tm, &list), 0);
    EXPECT_EQ(list.GetCount(), 1);
}

// What a rebuild produced: the picture of the new list and the return value, which is 0 where the
// document's tags found their places and nonzero where one had no counterpart.
struct Rebuilt {
    std::string items;
    int result;
    std::vector<LONG> tagIds;
};

// Fill gives every item segment number 1 by default, so the document list is one segment and the
// build starts at its head.
Rebuilt Rebuild(std::initializer_list<Item> doc, const char16_t* tmSource, const char16_t* tmTranslation)
{
    CSegmentList docList, out;
    Fill(docList, doc);
    CTMFormat format;
    CUString s(tmSource), t(tmTranslation);
    Rebuilt r;
    r.result = format.BuildTranslationSegList(docList, docList.GetHeadPosition(), out, s, t, 0);
    r.items = Picture(out);
    for (POSITION pos = out.GetHeadPosition(); pos != NULL;) {
        const CSegment& seg = out.GetNext(pos);
        if (!(seg.m_dwFlags & SEG_TEXT))
            r.tagIds.push_back(seg.m_nTagId);
    }
    return r;
}

TEST(TMStringRebuild, TranslationTakesTheDocumentTags)
{
    Rebuilt r = Rebuild({Text(u"Click "), Open(7, u"<a>"), Text(u"Save"), Close(7, u"</a>"), Text(u" now.")},
                        u"Press <1>OK</1> now.", u"Appuyez sur <1>OK</1> maintenant.");
    // Stored tag 1 corresponds to document tag 7, so the words come from the memory and the ids
    // from the document.
    EXPECT_EQ(r.items, "[Appuyez sur ]<7>[OK]</7>[ maintenant.]");
    EXPECT_EQ(r.result, 0);
}

TEST(TMStringRebuild, TagsFollowTheTranslationOrder)
{
    Rebuilt r = Rebuild({Text(u"a "), Open(3), Text(u"b"), Close(3), Text(u" "), Open(4), Text(u"c"), Close(4),
                         Text(u" d")},
                        u"a <1>b</1> <2>c</2> d", u"w <2>x</2> <1>y</1> z");
    // The source links 1 to id 3 and 2 to id 4. The translation has 2 first, so id 4 comes first
    // in the result.
    EXPECT_EQ(r.items, "[w ]<4>[x]</4>[ ]<3>[y]</3>[ z]");
    EXPECT_EQ(r.result, 0);
}

TEST(TMStringRebuild, ExtraTextsAreClonedFromTheLastTextRun)
{
    Rebuilt r = Rebuild({Text(u"one", SEG_ITALIC)}, u"one", u"un <B>deux</B> trois");
    // One document text must supply three. Picture hides flags on text items, so this checks the
    // split and the bold pair, not the italic flag.
    EXPECT_EQ(r.items, "[un ]{B}[deux]{/B}[ trois]");
    EXPECT_EQ(r.result, 0);
}

TEST(TMStringRebuild, DocumentTagWithoutCounterpartReportsLostFormatting)
{
    Rebuilt r = Rebuild({Text(u"a "), Open(3), Text(u"b"), Close(3), Text(u" c")}, u"a b c", u"x y z");
    EXPECT_NE(r.result, 0);
    // The unmatched pair is kept, but moves behind the text and encloses nothing.
    EXPECT_EQ(r.items, "[x y z]<3></3>");
}

TEST(TMStringRebuild, TwoDocumentTagsAgainstOneStoredTag)
{
    // The document opens two tags where the stored strings open one: both
    // stay together where the stored translation has its tag.
    Rebuilt r = Rebuild({Text(u"a "), Open(3), Open(4), Text(u"b"), Close(4), Text(u" c"), Close(3), Text(u" d")},
                        u"a <1>b c</1> d", u"w <1>x y</1> z");
    // Both closing tags land at </1>, inner 4 before outer 3, although the document has " c"
    // between them.
    EXPECT_EQ(r.items, "[w ]<3><4>[x y]</4></3>[ z]");
}

TEST(TMStringRebuild, FaultSegmentWithoutTextRunRebuildsFromADefaultItem)
{
    Rebuilt r = Rebuild({{SEG_STANDALONE, 5, u"<img/>"}}, u"<1/>", u"caption <1/>");
    // The document item list holds no text to clone, yet "caption " appears as a text item and
    // <1/> takes id 5.
    EXPECT_EQ(r.items, "[caption ]<5/>");
}

TEST(TMStringRebuild, NoTextCopyAndSimpleFormatting)
{
    CSegmentList src, out;
    Fill(src, {Text(u"a"), Open(2), Text(u"b"), Close(2)});
    CTMFormat::BuildNoTextTranslationSegList(src, out);
    // Text items stay in the copy with empty text, so the structure around the tags is unchanged.
    EXPECT_EQ(Picture(out), "[]<2>[]</2>");

    CSegmentList one, other;
    Fill(one, {Text(u"only text")});
    Fill(other, {Open(1), Text(u"x"), Close(1), Text(u"y")});
    // Numbered tags are not simple formatting, so a list with a pair and one without any compare
    // as equal.
    EXPECT_EQ(CTMFormat::CompareSimpleFormatting(one, other), 1);

    CSegmentList a, b, c;
    Fill(a, {Text(u"one two"), {SEG_BOLD, 0, u"<B>"}, Text(u"three"), {SEG_BOLD | SEG_CLOSING, 0, u"</B>"}});
    Fill(b, {Text(u"eins zwei"), {SEG_BOLD, 0, u"<B>"}, Text(u"drei"), {SEG_BOLD | SEG_CLOSING, 0, u"</B>"}});
    Fill(c, {Text(u"eins zwei"), {SEG_ITALIC, 0, u"<I>"}, Text(u"drei"), {SEG_ITALIC | SEG_CLOSING, 0, u"</I>"}});
    EXPECT_EQ(CTMFormat::CompareSimpleFormatting(a, b), 1);
    // Same texts and same positions as b, but italic instead of bold gives 0.
    EXPECT_EQ(CTMFormat::CompareSimpleFormatting(a, c), 0);
}

TEST(TMStringRebuild, SimpleFormOfASegment)
{
    CSegmentList list, out;
    Fill(list, {Open(9), Text(u"a "), Open(3), Open(4), Text(u"b"), Close(4), Close(3), Text(u" c"), Close(9),
                {SEG_STANDALONE, 6, u"<p/>"}});
    // Pair 9 and placeholder 6 lie outside the first and last text and are left out. The nested
    // pairs 3 and 4 merge into pair 1, whose opening and closing tag match the returned 2.
    EXPECT_EQ(CTMFormat::ConvertSLtoSimpleSL(list, list.GetHeadPosition(), out, 0), 2);
    EXPECT_EQ(Picture(out), "[a ]<1>[b]</1>[ c]");
}

} // namespace
