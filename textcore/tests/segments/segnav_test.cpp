// Segment-list navigation: by segment number, to the next segment, to the
// first visible text, and over tag groups. Results are item indexes, -1 for
// a NULL position ("not found").
#include "seglist_builder.h"

#include "textcore/segnav.h"

#include <gtest/gtest.h>

namespace {

constexpr DWORD TEXT = SEG_TEXT;
// Carries the text bit as well, so a test for SEG_TEXT alone would take it for visible text.
constexpr DWORD HIDDEN_TEXT = SEG_TEXT | SEG_HIDDEN;
constexpr DWORD TAG = SEG_STANDALONE;
constexpr DWORD B_OPEN = SEG_BOLD;
// A closing tag is its opening flag plus SEG_CLOSING, so testing the formatting bit alone matches
// both ends of a pair.
constexpr DWORD B_CLOSE = SEG_BOLD | SEG_CLOSING;
constexpr DWORD I_OPEN = SEG_ITALIC;
constexpr DWORD I_CLOSE = SEG_ITALIC | SEG_CLOSING;
constexpr DWORD G_OPEN = SEG_GROUP;
constexpr DWORD G_CLOSE = SEG_GROUP | SEG_CLOSING;

class SegNavTest : public ::testing::Test {
protected:
    // Items 0..10: segment 0; segment 1 of three items; two items numbered
    // -1; segment 2 of two items (a tag, then text); segment 3 (hidden text
    // only); segment 5 of two items.
    void SetUp() override
    {
        pos = BuildList(list, {
                                  {0, TEXT},        // 0
                                  {1, TAG},         // 1
                                  {1, TEXT},        // 2
                                  {1, TEXT},        // 3
                                  {-1, TAG},        // 4
                                  {-1, TAG},        // 5
                                  {2, TAG},         // 6
                                  {2, TEXT},        // 7
                                  {3, HIDDEN_TEXT}, // 8
                                  {5, TAG},         // 9
                                  {5, TEXT},        // 10
                              });
    }

    // Lets a case write -1 for a NULL start, matching the -1 that Index gives for a NULL result.
    POSITION At(int index) const { return index < 0 ? NULL : pos[index]; }
    // A position from outside this list gives -2, which no case expects, so it cannot pass for
    // "not found".
    int Index(POSITION p) const { return IndexOf(pos, p); }

    CSegmentList list;
    std::vector<POSITION> pos;
};

// Starting from a numbered item, the search stops at the -1 items: item 2 gives 1 to 3. Starting
// from a -1 item it runs through them in both directions, so item 4 reaches back to the start of
// segment 1 and on to the end of segment 2.
TEST_F(SegNavTest, EndsOfASegment)
{
    struct Case {
        int start, first, last;
    } cases[] = {
        {0, 0, 0},  // a one-item segment
        {2, 1, 3},
        {6, 6, 7},
        {4, 1, 7},  // a -1 run takes in the whole neighbouring segment
        {5, 1, 7},
        {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Index(FirstInSegment(list, At(c.start))), c.first) << "start " << c.start;
        EXPECT_EQ(Index(LastInSegment(list, At(c.start))), c.last) << "start " << c.start;
    }
}

// A NULL start searches from the head, otherwise the direction follows from the start's own
// number. The result is the segment's first item in either direction, so from item 8 segment 2
// gives 6, not the nearer 7.
TEST_F(SegNavTest, FindSegmentByNumber)
{
    struct Case {
        int start;
        LONG number;
        int expected;
    } cases[] = {
        {-1, 0, 0},  {-1, 5, 9},
        {3, 1, 1},   // the start's own segment: its first item
        {10, 1, 1},  // backward
        {10, 0, 0},
        {8, 2, 6},
        // Forward, the -1 run before segment 2 takes segment 2 in with it.
        {-1, 2, -1},
        {-1, 4, -1}, // missing: walks on to the end
        {8, 4, -1},
        {10, 6, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Index(FindSegment(list, At(c.start), c.number)), c.expected)
            << "start " << c.start << " number " << c.number;

    CSegmentList empty;
    EXPECT_EQ(FindSegment(empty, NULL, 0), nullptr);
}

// Unlike FindSegment, this stops at the first matching item it meets, so the direction decides
// which end of the segment comes back. The -1 items are passed going forward but end the search
// going backward, which is why segment 1 is not found from item 10.
TEST_F(SegNavTest, FindAnySegmentReturnsTheNearestItem)
{
    struct Case {
        int start;
        LONG number;
        int expected;
    } cases[] = {
        {-1, 1, 1},  // forward: the first item of the segment
        {0, 2, 6},   // forward over -1 items
        {8, 2, 7},   // backward: its last item
        {10, 5, 10}, // the start itself
        {10, 1, -1}, // backward, a -1 item ends the search
        {0, 4, -1},  // forward, a higher number ends it
    };
    for (const Case& c : cases)
        EXPECT_EQ(Index(FindAnySegment(list, At(c.start), c.number)), c.expected)
            << "start " << c.start << " number " << c.number;

    CSegmentList empty;
    EXPECT_EQ(FindAnySegment(empty, NULL, 0), nullptr);
}

// The next segment is the next one in the list, not the next number: from segment 3 it is segment
// 5. From item 2 the walk leaves segment 1 at item 3 and skips 4 and 5 to reach 6.
TEST_F(SegNavTest, FirstInNextSegmentStepsOverMinusOneItems)
{
    struct Case {
        int start, expected;
    } cases[] = {
        {0, 1}, {2, 6}, {6, 8}, {8, 9}, {9, -1}, {-1, -1},
        {4, 8}, // a -1 start gives way to segment 2, so segment 3 is next
    };
    for (const Case& c : cases)
        EXPECT_EQ(Index(FirstInNextSegment(list, At(c.start))), c.expected) << "start " << c.start;
}

// The start itself counts if it is visible text. The search does not stop at the end of a segment:
// from the hidden text of segment 3 it goes on to item 10 in segment 5.
TEST_F(SegNavTest, FirstTextPosSkipsTagsAndHiddenText)
{
    struct Case {
        int start, expected;
    } cases[] = {
        {0, 0}, {1, 2}, {4, 7}, {8, 10}, {-1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Index(FirstTextPos(list, At(c.start))), c.expected) << "start " << c.start;

    CSegmentList tagsOnly;
    auto tags = BuildList(tagsOnly, {{1, TAG}, {1, B_OPEN}, {2, HIDDEN_TEXT}});
    // With no visible text up to the end the result is NULL, not the last item looked at.
    EXPECT_EQ(FirstTextPos(tagsOnly, tags[0]), nullptr);
}

// One list given by its flags alone. The start and the expected first and last are indexes into
// items, and result is what the call returns.
struct GroupCase {
    const char* name;
    std::vector<DWORD> items;
    int start;
    int skipHidden;
    int result, first, last;
};

class FindSingleGroupTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(FindSingleGroupTest, FindsTheGroupAroundTheItem)
{
    const GroupCase& c = GetParam();
    CSegmentList list;
    std::vector<POSITION> pos;
    for (DWORD flags : c.items) {
        CSegment seg;
        // All items share one segment number, so the flags alone decide where a group ends.
        seg.m_nSegNum = 1;
        seg.m_dwFlags = flags;
        pos.push_back(list.AddTail(seg));
    }
    POSITION first = NULL, last = NULL;
    int result = FindSingleGroup(list, pos[c.start], first, last, 0, c.skipHidden);
    EXPECT_EQ(result, c.result);
    // The ends are checked for FALSE as well: they are then expected to be the start item itself,
    // as in the case where text inside stops the pair at 1 and 1.
    EXPECT_EQ(IndexOf(pos, first), c.first);
    EXPECT_EQ(IndexOf(pos, last), c.last);
}

// Several cases show the group growing outward. With enclosing pairs, the start at 2 pairs with 3,
// and as no text lies between, the tags at 1 and 4 join it. The two cases with hidden text at the
// edges use the same items and differ only in skipHidden, which widens 2 to 3 into 1 to 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindSingleGroupTest,
    ::testing::Values(
        GroupCase{"visible text alone", {TEXT, B_OPEN, TEXT}, 0, 0, FALSE, 0, 0},
        GroupCase{"opening then closing", {TEXT, B_OPEN, B_CLOSE, TEXT}, 1, 0, TRUE, 1, 2},
        GroupCase{"from the closing tag", {TEXT, B_OPEN, B_CLOSE, TEXT}, 2, 0, TRUE, 1, 2},
        GroupCase{"stand-alone and hidden text inside a pair",
                  {TEXT, G_OPEN, TAG, HIDDEN_TEXT, G_CLOSE, TEXT}, 1, 0, TRUE, 1, 4},
        GroupCase{"enclosing pairs without text between",
                  {TEXT, B_OPEN, I_OPEN, I_CLOSE, B_CLOSE, TEXT}, 2, 0, TRUE, 1, 4},
        GroupCase{"any formatting tags pair", {TEXT, B_OPEN, I_CLOSE, TEXT}, 1, 0, TRUE, 1, 2},
        GroupCase{"text inside stops the pair", {TEXT, B_OPEN, TEXT, B_CLOSE}, 1, 0, FALSE, 1, 1},
        GroupCase{"run of stand-alone tags", {TEXT, TAG, TAG, TAG, TEXT}, 2, 0, TRUE, 1, 3},
        GroupCase{"hidden text at the edges taken in",
                  {TEXT, HIDDEN_TEXT, B_OPEN, B_CLOSE, HIDDEN_TEXT, TEXT}, 2, 1, TRUE, 1, 4},
        GroupCase{"hidden text at the edges left out",
                  {TEXT, HIDDEN_TEXT, B_OPEN, B_CLOSE, HIDDEN_TEXT, TEXT}, 2, 0, TRUE, 2, 3},
        GroupCase{"hidden item itself", {TEXT, HIDDEN_TEXT, TEXT}, 1, 1, TRUE, 1, 1},
        GroupCase{"stand-alone tags around a pair",
                  {TEXT, TAG, G_OPEN, G_CLOSE, TAG, TEXT}, 2, 0, TRUE, 1, 4}),
    [](const ::testing::TestParamInfo<GroupCase>& info) {
        std::string name = info.param.name;
        // Test names may hold only letters, digits and underscores, and must stay distinct after
        // the replacement. The cast is needed because isalnum is undefined for negative char
        // values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(FindSingleGroupNullTest, NullPositionGivesFalse)
{
    CSegmentList list;
    // Both start out non-null, so the checks below prove that the call itself resets them even
    // though it finds nothing.
    POSITION first = reinterpret_cast<POSITION>(1), last = reinterpret_cast<POSITION>(1);
    EXPECT_EQ(FindSingleGroup(list, NULL, first, last, 0, 0), FALSE);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(last, nullptr);
}

} // namespace
