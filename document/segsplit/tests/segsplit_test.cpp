// Splitting a segment of a list and joining segments again: where the
// blanks, bullets and list numbers at the split point go, and that a join
// without added spaces gives back the text as it was.
#include "document/segsplit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds short lists from literals, splits and joins them, and compares the result as one string.
// Fill appends the items, Nth picks the one to cut and Dump writes out numbers, hidden marks and
// texts, so one comparison covers content, order and visibility. The parameterised test runs each
// case on two lists, because a join changes the list and both ways of joining have to start from
// the same split. The remaining tests cover splits behind a segment, joins across formatting tags
// and the choice of spaces by language.
struct Item {
    long seg;
    DWORD flags;
    std::u16string text;
};

void Fill(CUndoSegList& list, const std::vector<Item>& items)
{
    for (const Item& i : items) {
        CSegment s;
        s.m_nSegNum = i.seg;
        s.m_dwFlags = i.flags;
        s.m_nPara = 1;
        s.m_strText = CUString(i.text.c_str());
        list.AddTail(s);
    }
}

// "1:text" for a text item, "1h:text" hidden, "1<markup>" for a tag.
std::string Dump(CUndoSegList& list)
{
    std::string out;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
        const CSegment& s = list.GetNext(pos);
        if (!out.empty())
            out += "|";
        out += std::to_string(s.m_nSegNum);
        // Looks at the text flag alone, so hidden text still prints with a colon and differs from
        // visible text by the "h".
        const bool text = (s.m_dwFlags & SEG_TEXT) != 0;
        if (s.m_dwFlags & SEG_HIDDEN)
            out += "h";
        out += text ? ":" : "<";
        for (int i = 0; i < s.m_strText.GetLength(); i++) {
            const WCHAR ch = s.m_strText[i];
            // Keeps the expected strings plain ASCII: a bullet prints as "*" and other characters
            // from 0x80 up as "?".
            out += ch < 0x80 ? std::string(1, (char)ch) : ch == 0x2022 ? std::string("*") : std::string("?");
        }
        if (!text)
            out += ">";
    }
    return out;
}

// Counts from 0, hidden items and tags included; n must stay below the number of items.
POSITION Nth(CUndoSegList& list, int n)
{
    POSITION pos = list.GetHeadPosition();
    while (n-- > 0)
        list.GetNext(pos);
    return pos;
}

struct SplitCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores but no
    // blanks.
    const char* name;
    std::u16string text;
    int offset;
    const char* split;        // the list after the split (segment 2 "Next." behind)
    const char* joinedAlways; // joined again with a space at the joint
};

class SplitJoin : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitJoin, SplitsAtTheCaretAndAJoinGivesTheTextBack)
{
    const SplitCase& c = GetParam();
    CUndoSegList list;
    Fill(list, {{1, SEG_TEXT, c.text}, {2, SEG_TEXT, u"Next."}});
    // Taken before the split, as the join without added spaces has to reproduce exactly this.
    const std::string before = Dump(list);

    ASSERT_NE(nullptr, SplitSegmentAt(list, Nth(list, 0), c.offset));
    EXPECT_EQ(c.split, Dump(list));

    CUndoSegList always;
    Fill(always, {{1, SEG_TEXT, c.text}, {2, SEG_TEXT, u"Next."}});
    SplitSegmentAt(always, Nth(always, 0), c.offset);

    // The split has moved "Next." to segment 3, so joining 1 to 2 leaves it out and brings it back
    // to 2.
    ASSERT_TRUE(JoinSegmentRange(list, 1, 2, NULL, FALSE, NULL));
    EXPECT_EQ(before, Dump(list));
    ASSERT_TRUE(JoinSegmentRange(always, 1, 2, NULL, TRUE, NULL));
    EXPECT_EQ(c.joinedAlways, Dump(always));
}

// The offset is where the second part begins: "Items: 2. Next item" cut at 7 leaves "Items: " and
// "2. Next item". Joining with a space changes the text just where neither side has a blank, as in
// "abc def", or where one side is empty, as in "Whole. ".
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitJoin,
    testing::Values(
        SplitCase{"TwoSpacesStayHiddenInTheFirstSegment", u"First sentence.  Second sentence.", 17,
                  "1:First sentence.|1h:  |2:Second sentence.|3:Next.", "1:First sentence.  Second sentence.|2:Next."},
        SplitCase{"AListNumberStaysHidden", u"Items: 2. Next item", 7, "1:Items:|1h: |1h:2. |2:Next item|3:Next.",
                  "1:Items: 2. Next item|2:Next."},
        SplitCase{"ABulletStaysHidden", u"List \u2022 Entry", 5, "1:List|1h: |1h:* |2:Entry|3:Next.",
                  "1:List * Entry|2:Next."},
        SplitCase{"ADecimalNumberIsText", u"Cost 1.23 Text", 5, "1:Cost|1h: |2:1.23 Text|3:Next.",
                  "1:Cost 1.23 Text|2:Next."},
        SplitCase{"AtTheEndAnEmptySegment", u"Whole.", 6, "1:Whole.|2:|3:Next.", "1:Whole. |2:Next."},
        SplitCase{"AtTheStartAnEmptyItemStays", u"Whole.", 0, "1:|2:Whole.|3:Next.", "1: Whole.|2:Next."},
        SplitCase{"InsideAWord", u"abcdef", 3, "1:abc|2:def|3:Next.", "1:abc def|2:Next."}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Segment 2 holds a tag and no text, so there is nothing to cut and an empty text item goes behind
// the tag.
TEST(SegmentSplit, TheFollowingListGetsAnEmptySegmentEvenWithoutText)
{
    CUndoSegList list;
    Fill(list, {{1, SEG_TEXT, u"One."}, {2, SEG_STANDALONE, u"<img/>"}, {3, SEG_TEXT, u"Three."}});
    ASSERT_NE(nullptr, SplitSegmentBehind(list, 2));
    EXPECT_EQ("1:One.|2<<img/>>|3:|4:Three.", Dump(list));

    // Works on the result of the first split: the image moves from 2 to 3, the empty segment from
    // 3 to 4 and "Three." from 4 to 5.
    ASSERT_NE(nullptr, SplitSegmentBehind(list, 1));
    EXPECT_EQ("1:One.|2:|3<<img/>>|4:|5:Three.", Dump(list));
    EXPECT_EQ(nullptr, SplitSegmentBehind(list, 9)); // no such segment: nothing
}

// The tags stand between the texts, so the three texts remain items of their own under one number.
// Each joint adds a space to the text on its left, which for "Bold" falls inside the tags.
TEST(SegmentSplit, JoiningSegmentsOfOneFormattingMergesTheirItems)
{
    CUndoSegList list;
    Fill(list, {{1, SEG_TEXT, u"Plain."},
                {2, SEG_BOLD, u"<b>"},
                {2, SEG_TEXT | SEG_BOLD, u"Bold"},
                {2, SEG_BOLD | SEG_CLOSING, u"</b>"},
                {3, SEG_TEXT, u"Again."},
                {4, SEG_TEXT, u"Last."}});
    POSITION first = NULL;
    ASSERT_TRUE(JoinSegmentRange(list, 1, 3, NULL, TRUE, &first));
    EXPECT_EQ("1:Plain. |1<<b>>|1:Bold |1<</b>>|1:Again.|2:Last.", Dump(list));
    EXPECT_EQ(Nth(list, 0), first);
    // After the join the list ends at segment 2, so a range starting at 7 is refused.
    EXPECT_FALSE(JoinSegmentRange(list, 7, 8, NULL, TRUE, NULL));
}

TEST(SegmentSplit, AutoDetectedSpacesFollowTheLanguage)
{
    // The last two cases have no code and so depend on the code page.
    const struct {
        const char* code;
        long codePage;
        BOOL spaces;
    } cases[] = {{"ZH-CN", 936, FALSE}, {"JA", 932, FALSE}, {"TH", 874, FALSE}, {"KO", 949, TRUE},
                 {"DE", 1252, TRUE},    {"EN-US", 1252, TRUE}, {"", 936, FALSE}, {"", 1252, TRUE}};
    for (const auto& c : cases)
        EXPECT_EQ(c.spaces, LanguageUsesSpaces(c.code, c.codePage)) << c.code << " " << c.codePage;
}

} // namespace
