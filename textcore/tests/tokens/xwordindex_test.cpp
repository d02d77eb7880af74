// The word index: filing segments under their key words and finding the
// segments that share key words with a segment.
#include "token_lists.h"

#include "textcore/xwordindex.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class XWordIndexTest : public testing::Test {
protected:
    void File(const char16_t* text, long segment)
    {
        CUString str(text);
        index.AddText(str, segment, CString("EN-US"), 1252);
    }

    std::vector<long> Find(SegmentList& list, long firstSegment = 0, int allWords = 0)
    {
        result.SetSize(3);
        result[0] = -1; // emptied in every case
        const long n = index.FindMatchingSegments(list, list.GetHeadPosition(), CString("EN-US"), 1252,
                                                  firstSegment, result, allWords);
        EXPECT_EQ(n, result.GetSize());
        return std::vector<long>(result.GetData(), result.GetData() + result.GetSize());
    }

    CXWordIndex index;
    CArray<long, long> result;
};

TEST_F(XWordIndexTest, EmptyIndexFindsNothing)
{
    SegmentList segment{{1, kText, u"Printer dialog"}};
    EXPECT_EQ(Find(segment), std::vector<long>{});

    File(u"Printer settings dialog", 3);
    index.Reset();
    EXPECT_EQ(Find(segment), std::vector<long>{});
}

TEST_F(XWordIndexTest, FindsSegmentsSharingKeyWords)
{
    // Filed out of order: the result is in ascending segment order.
    File(u"Printer driver dialog", 5);
    File(u"Printer settings dialog", 3);
    File(u"Unrelated sentence", 4);

    // Header items (segment 0) do not fix the segment; the visible text of
    // the first numbered segment is read, across tags, up to the next one.
    SegmentList segment{{0, SEG_ROOT, u"<root>"}, {1, kText, u"Printer "}, {1, kBold, u"<b>"},
                        {1, kText, u"dialog"}, {1, SEG_TEXT | SEG_HIDDEN, u" driver"},
                        {2, kText, u"driver"}};
    EXPECT_EQ(Find(segment), (std::vector<long>{3, 5}));
    EXPECT_EQ(Find(segment, 4), (std::vector<long>{5}));
    EXPECT_EQ(Find(segment, 0, 1), (std::vector<long>{3, 5}));

    SegmentList driver{{1, kText, u"Printer driver"}};
    EXPECT_EQ(Find(driver, 0, 1), (std::vector<long>{5}));

    SegmentList stranger{{1, kText, u"Nothing shared here"}};
    EXPECT_EQ(Find(stranger), std::vector<long>{});
}

TEST_F(XWordIndexTest, FilingASegmentTwiceCountsTwice)
{
    File(u"Printer settings", 3);
    File(u"Printer settings", 3);
    File(u"Printer settings dialog", 7);
    // Three key words: segment 3 has four hits ('printer' and 'settings'
    // twice each), so it passes the all-words test as well.
    SegmentList segment{{1, kText, u"Printer settings dialog"}};
    EXPECT_EQ(Find(segment, 0, 1), (std::vector<long>{3, 7}));
    SegmentList printer{{1, kText, u"Printer only"}};
    // 'printer' and 'only': 3 has two hits, 7 one.
    EXPECT_EQ(Find(printer, 0, 1), (std::vector<long>{3}));
}

} // namespace
