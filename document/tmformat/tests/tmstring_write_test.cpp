// Writing TM strings: numbering of the tags inside the text span, the pair
// numbering shared by a source and its translation, simple formatting,
// placeholders, escapes and the segment-type prefix.
#include "segment_builder.h"

#include <gtest/gtest.h>

namespace {

// Checks how segments become TM strings, either one list at a time or as a source with its
// translation. Single covers the one-list form, where the string is returned. The two-list form
// leaves its results in m_strSourceTM and m_strTranslationTM, and a numbered tag survives there
// only if the tags of both sides can be matched by id. ValidateTMFormatStrings applies similar
// rules to two finished strings and changes them in place.
std::string Single(std::initializer_list<Item> items)
{
    CSegmentList list;
    Fill(list, items);
    CTMFormat format;
    return Narrow(format.ConvertToTMFormat(list, list.GetHeadPosition(), 0));
}

// Numbering covers the span from the first to the last text item: a pair around all the text is
// not written, and a segment of tags only gives an empty string. Inside the span an unpaired
// formatting item disappears, while an unpaired numbered tag stays.
TEST(TMStringWrite, SingleSegments)
{
    // Each string is written while the array is being built, so the loop below only compares; the
    // name identifies the failing row.
    struct Case {
        const char* name;
        std::string written;
        const char* expected;
    } cases[] = {
        {"tags inside the text are numbered",
         Single({Text(u"Press "), Open(7), Text(u"OK"), Close(7), Text(u" & wait.")}), "Press <1>OK</1> &amp; wait."},
        {"a pair around all text is carried invisibly",
         Single({Open(7), Text(u"All of it"), Close(7)}), "All of it"},
        {"directly nested pairs become one pair",
         Single({Text(u"a "), Open(3), Open(4), Text(u"b"), Close(4), Close(3), Text(u" c")}), "a <1>b</1> c"},
        {"bold items",
         Single({Text(u"a "), {SEG_BOLD, 0, u"<b>"}, Text(u"b"), {SEG_BOLD | SEG_CLOSING, 0, u"</b>"}, Text(u" c")}),
         "a <B>b</B> c"},
        {"an unpaired bold item is dropped", Single({Text(u"a "), {SEG_ITALIC, 0, u"<i>"}, Text(u"b")}), "a b"},
        {"a placeholder", Single({Text(u"a "), {SEG_STANDALONE, 9, u"<img/>"}, Text(u" b")}), "a <1/> b"},
        {"an orphan tag keeps its number", Single({Text(u"a "), Open(5), Text(u"b")}), "a <1>b"},
        {"escapes", Single({Text(u"<x> & \u00a0 \u2028 \n")}), "&lt;x&gt; &amp; &nbsp; \n \n"},
        {"tags only", Single({Open(5), Close(5)}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected) << c.name;
}

// The prefix is the text of the segment just before, followed by a space, if that segment's first
// item carries SEG_FNPARA. Segment 1 marks segment 2 with "K", and segment 3 marks segment 4 with
// "$".
TEST(TMStringWrite, TypePrefixFromTheTypeMarkSegmentBefore)
{
    CSegmentList list;
    Fill(list, {{SEG_FNPARA | SEG_STANDALONE, 2, u"<k>", 1}, {SEG_TEXT, 0, u"K", 1},
                {SEG_TEXT, 0, u"Keyword", 2}, {SEG_FNPARA, 3, u"<m>", 3}, {SEG_TEXT, 0, u"$", 3},
                {SEG_STANDALONE, 4, u"<p/>", 4}});
    CTMFormat format;
    // Indexes count items from 0, not segments: 2 is the "Keyword" text of segment 2, and 5 is the
    // placeholder of segment 4.
    POSITION second = list.FindIndex(2);
    POSITION fourth = list.FindIndex(5);
    EXPECT_EQ(Narrow(format.ConvertToTMFormat(list, second, 0)), "K Keyword");
    // A segment of tags only still gets the prefix.
    EXPECT_EQ(Narrow(format.ConvertToTMFormat(list, fourth, 0)), "$ <1/>");
    // A closing first item is no type mark.
    list.GetAt(list.GetHeadPosition()).m_dwFlags |= SEG_CLOSING;
    EXPECT_EQ(Narrow(format.ConvertToTMFormat(list, second, 0)), "Keyword");
}

TEST(TMStringWrite, PairSharesNumbersWithTheSource)
{
    CSegmentList src, tran;
    Fill(src, {Text(u"Press "), Open(7), Text(u"OK"), Close(7), Text(u" & wait.")});
    Fill(tran, {Text(u"Appuyez sur "), Open(7), Text(u"OK"), Close(7), Text(u" et attendez.")});
    CTMFormat format;
    format.ConvertToTMFormat(src, tran, src.GetHeadPosition(), tran.GetHeadPosition(), 0);
    // Id 7 appears in both lists and gets number 1 in both strings.
    EXPECT_EQ(Narrow(format.m_strSourceTM), "Press <1>OK</1> &amp; wait.");
    EXPECT_EQ(Narrow(format.m_strTranslationTM), "Appuyez sur <1>OK</1> et attendez.");
}

// A translation without text has no text span to limit the tags, yet its tags are written, unlike
// a single segment of tags only. Id 7 takes number 1 from the source, and the bold pair needs no
// number.
TEST(TMStringWrite, TranslationWithoutTextKeepsTagsWithNumberedTwins)
{
    CSegmentList src, tran;
    Fill(src, {Text(u"a "), Open(7), Text(u"b"), Close(7), Text(u" c")});
    Fill(tran, {Open(7), Close(7), {SEG_BOLD, 0, u"<b>"}, {SEG_BOLD | SEG_CLOSING, 0, u"</b>"}});
    CTMFormat format;
    format.ConvertToTMFormat(src, tran, src.GetHeadPosition(), tran.GetHeadPosition(), 0);
    EXPECT_EQ(Narrow(format.m_strSourceTM), "a <1>b</1> c");
    EXPECT_EQ(Narrow(format.m_strTranslationTM), "<1></1><B></B>");
}

TEST(TMStringWrite, PairWithTagsInAnotherOrder)
{
    CSegmentList src, tran;
    Fill(src, {Text(u"a "), Open(1), Text(u"b"), Close(1), Text(u" "), Open(2), Text(u"c"), Close(2), Text(u" d")});
    Fill(tran, {Text(u"x "), Open(2), Text(u"c"), Close(2), Text(u" "), Open(1), Text(u"b"), Close(1), Text(u" y")});
    CTMFormat format;
    format.ConvertToTMFormat(src, tran, src.GetHeadPosition(), tran.GetHeadPosition(), 0);
    EXPECT_EQ(Narrow(format.m_strSourceTM), "a <1>b</1> <2>c</2> d");
    // Numbers are given in source order, id 1 as 1 and id 2 as 2. The translation repeats them at
    // its own positions, so its string starts with 2.
    EXPECT_EQ(Narrow(format.m_strTranslationTM), "x <2>c</2> <1>b</1> y");
}

TEST(TMStringWrite, SourceTagWithoutTranslationTwinDropsTheTags)
{
    CSegmentList src, tran;
    Fill(src, {Text(u"a "), Open(1), Text(u"b"), Close(1), Text(u" "), {SEG_BOLD, 0, u"<b>"}, Text(u"c"),
               {SEG_BOLD | SEG_CLOSING, 0, u"</b>"}, Text(u" d")});
    Fill(tran, {Text(u"x "), {SEG_BOLD, 0, u"<b>"}, Text(u"y"), {SEG_BOLD | SEG_CLOSING, 0, u"</b>"}, Text(u" "),
                {SEG_STANDALONE, 8, u"<p/>"}, Text(u" z")});
    CTMFormat format;
    format.ConvertToTMFormat(src, tran, src.GetHeadPosition(), tran.GetHeadPosition(), 0);
    // Source id 1 has no twin in the translation, so the source is written as bare text and loses
    // its bold pair too.
    EXPECT_EQ(Narrow(format.m_strSourceTM), "a b c d");
    // The translation loses placeholder 8 but keeps its bold pair. The two spaces are the texts
    // that stood on either side of the placeholder.
    EXPECT_EQ(Narrow(format.m_strTranslationTM), "x <B>y</B>  z");
}

// Id 1 exists on both sides and is met first, but source id 2 has no twin. The match already made
// for id 1 is given up as well, so neither string keeps a tag.
TEST(TMStringWrite, TwinsFoundBeforeTheFaultAreDroppedToo)
{
    CSegmentList src, tran;
    Fill(src, {Text(u"a "), Open(1), Text(u"b"), Close(1), Text(u" "), Open(2), Text(u"c"), Close(2), Text(u" d")});
    Fill(tran, {Text(u"x "), Open(1), Text(u"y"), Close(1), Text(u" z")});
    CTMFormat format;
    format.ConvertToTMFormat(src, tran, src.GetHeadPosition(), tran.GetHeadPosition(), 0);
    EXPECT_EQ(Narrow(format.m_strSourceTM), "a b c d");
    EXPECT_EQ(Narrow(format.m_strTranslationTM), "x y z");
}

// Here the odd tag is id 2 in the translation. The source drops its numbered pair but keeps the
// bold one, and the translation drops both of its pairs, including id 1, which has a twin.
TEST(TMStringWrite, TranslationTagWithoutSourceTwinDropsTheTags)
{
    CSegmentList src, tran;
    Fill(src, {Text(u"a "), {SEG_BOLD, 0, u"<b>"}, Text(u"b"), {SEG_BOLD | SEG_CLOSING, 0, u"</b>"}, Text(u" "),
               Open(1), Text(u"c"), Close(1), Text(u" d")});
    Fill(tran, {Text(u"x "), Open(1), Text(u"y"), Close(1), Text(u" "), Open(2), Text(u"z"), Close(2), Text(u" w")});
    CTMFormat format;
    format.ConvertToTMFormat(src, tran, src.GetHeadPosition(), tran.GetHeadPosition(), 0);
    EXPECT_EQ(Narrow(format.m_strSourceTM), "a <B>b</B> c d");
    EXPECT_EQ(Narrow(format.m_strTranslationTM), "x y z w");
}

TEST(TMStringWrite, IndependentNumberingNumbersTheTranslationAfresh)
{
    CSegmentList src, tran;
    Fill(src, {Text(u"a "), Open(1), Text(u"b"), Close(1), Text(u" "), Open(2), Text(u"c"), Close(2), Text(u" d")});
    Fill(tran, {Text(u"x "), Open(2), Text(u"c"), Close(2), Text(u" "), Open(1), Text(u"b"), Close(1), Text(u" y")});
    // With the constructor argument 1 each string counts from 1 by itself, so id 2, first in the
    // translation, becomes 1 there and stays 2 in the source.
    CTMFormat format(1);
    format.ConvertToTMFormat(src, tran, src.GetHeadPosition(), tran.GetHeadPosition(), 0);
    EXPECT_EQ(Narrow(format.m_strSourceTM), "a <1>b</1> <2>c</2> d");
    EXPECT_EQ(Narrow(format.m_strTranslationTM), "x <1>c</1> <2>b</2> y");
}

TEST(TMStringWrite, ValidatingAPairOfStrings)
{
    // A tag found on one side only is removed, as <2/> in the second row, and the space before it
    // stays. An unclosed <1> takes the pair out of the other string too. A repeated <2/> is kept
    // once, nested pairs shrink to the outer number, and a pair enclosing only a placeholder goes
    // while the placeholder keeps number 3.
    struct Case {
        const char16_t* src;
        const char16_t* tran;
        const char* validSrc;
        const char* validTran;
    } cases[] = {
        {u"a <1>b</1> c", u"x <1>y</1> z", "a <1>b</1> c", "x <1>y</1> z"},
        {u"a <1>b</1> <2/>", u"x <1>y</1>", "a <1>b</1> ", "x <1>y</1>"},
        {u"a <1>b c", u"x <1>y</1>", "a b c", "x y"},
        {u"<2/><2/> a", u"<2/> b", "<2/> a", "<2/> b"},
        {u"K <1><2>a</2></1>", u"<1><2>b</2></1>", "K <1>a</1>", "<1>b</1>"},
        {u"<1><3/></1> a", u"<1><3/></1> b", "<3/> a", "<3/> b"},
    };
    for (const Case& c : cases) {
        CUString s(c.src), t(c.tran);
        CTMFormat format;
        // Both strings are rewritten in place, so the failure messages use the untouched input
        // from the table.
        format.ValidateTMFormatStrings(s, t);
        EXPECT_EQ(Narrow(s), c.validSrc) << Narrow(c.src);
        EXPECT_EQ(Narrow(t), c.validTran) << Narrow(c.src);
    }
}

TEST(TMStringWrite, SkipEmptyTagsLeavesEmptyTagsUnnumbered)
{
    CSegmentList list;
    Fill(list, {Text(u"a "), Open(4, u""), Text(u"b"), Close(4, u""), Text(u" c")});
    CTMFormat format;
    // The last argument 1 passes over tags whose text is empty. With 0, in the next check, the
    // same pair is numbered 1.
    EXPECT_EQ(Narrow(format.ConvertToTMFormat(list, list.GetHeadPosition(), 1)), "a b c");
    EXPECT_EQ(Narrow(format.ConvertToTMFormat(list, list.GetHeadPosition(), 0)), "a <1>b</1> c");
}

} // namespace
