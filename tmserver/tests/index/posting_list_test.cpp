// A word's postings ordered by word count for the searches, and the units
// whose postings disagree on their word count.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "index/tmpostinglist.h"
#include "index/tmunitwordcounts.h"

namespace {

std::vector<LONG> Ids(std::span<const TMWordPosting> postings)
{
    std::vector<LONG> ids;
    for (const TMWordPosting& posting : postings)
        ids.push_back(posting.nTransID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST(PostingListTest, TheWindowHoldsExactlyTheUnitsOfTheCountsInside)
{
    // Word counts 0 to 5 in a mixed order, and a count beyond the counting
    // sort's table.
    const TMPostings read = {{1, 5, 1}, {2, 0, 1}, {3, 3, 2}, {4, 1, 1}, {5, 3, 1}, {6, 9000, 1}, {7, 2, 1}, {8, 4, 1}};
    for (const bool bLarge : {false, true}) {
        TMPostings postings = read;
        if (!bLarge)
            postings.erase(postings.begin() + 5);
        const TMPostingList list(postings);
        EXPECT_EQ(Ids(list.All()), Ids(postings));
        EXPECT_TRUE(list.Unordered().empty());
        EXPECT_EQ(Ids(list.OrderedWithin(2, 4)), (std::vector<LONG>{3, 5, 7, 8}));
        EXPECT_EQ(Ids(list.OrderedWithin(3, 3)), (std::vector<LONG>{3, 5}));
        EXPECT_EQ(Ids(list.OrderedWithin(6, 8999)), (std::vector<LONG>{}));
        EXPECT_EQ(Ids(list.OrderedWithin(1, 0x10000)), bLarge ? (std::vector<LONG>{1, 3, 4, 5, 6, 7, 8})
                                                               : (std::vector<LONG>{1, 3, 4, 5, 7, 8}));
    }
}

TEST(PostingListTest, AddedPostingsWaitUnorderedUntilMergedIn)
{
    TMPostingList list(TMPostings{{1, 4, 1}, {2, 8, 1}});
    list.Add(TMPostings{{3, 2, 1}, {4, 4, 1}});
    EXPECT_EQ(Ids(list.Unordered()), (std::vector<LONG>{3, 4}));
    EXPECT_EQ(Ids(list.OrderedWithin(1, 10)), (std::vector<LONG>{1, 2}));
    // Many more: merged in, every posting once.
    TMPostings more;
    for (LONG id = 5; id < 1000; ++id)
        more.push_back({id, static_cast<WORD>(id % 13), 1});
    list.Add(more);
    EXPECT_TRUE(list.Unordered().empty());
    EXPECT_EQ(list.size(), 999u);
    const std::span<const TMWordPosting> fours = list.OrderedWithin(4, 4);
    const auto hasFour = [](const TMWordPosting& p) { return p.nWordCount == 4; };
    EXPECT_TRUE(std::all_of(fours.begin(), fours.end(), hasFour));
    EXPECT_EQ(fours.size(), 2u + static_cast<size_t>(std::count_if(more.begin(), more.end(), hasFour)));
}

TEST(PostingListTest, EachUnitIsFoundByItsWordCountAndId)
{
    // Ids out of order within a word count, as rows written in two runs
    // hold them; and a count beyond the counting sort's table.
    const TMPostings read = {{9, 3, 1}, {4, 5, 1}, {2, 3, 1}, {7, 3, 2}, {1, 5, 1}, {5, 9000, 1}, {3, 9000, 1}};
    for (const bool bLarge : {false, true}) {
        TMPostings postings = read;
        if (!bLarge)
            postings.resize(5);
        TMPostingList list(postings);
        list.Add(TMPostings{{20, 3, 1}});
        for (const TMWordPosting& posting : postings) {
            const TMWordPosting* pFound = list.FindOrdered(posting.nTransID, posting.nWordCount);
            ASSERT_NE(pFound, nullptr) << posting.nTransID;
            EXPECT_EQ(pFound->nOccurrences, posting.nOccurrences);
            EXPECT_EQ(list.FindOrdered(posting.nTransID, posting.nWordCount + 1), nullptr);
        }
        EXPECT_EQ(list.FindOrdered(20, 3), nullptr); // waiting unordered
        EXPECT_EQ(list.FindOrdered(8, 3), nullptr);
    }
}

TEST(UnitWordCountsTest, AUnitWithAnotherCountElsewhereIsIrregular)
{
    CTMUnitWordCounts counts;
    const TMPostings first = {{10, 3, 1}, {11, 4, 1}};
    const TMPostings second = {{10, 3, 2}, {12, 6, 1}};
    const TMPostings changed = {{11, 7, 1}};
    counts.Note(first);
    counts.Note(second);
    EXPECT_TRUE(counts.AllRegular(first));
    EXPECT_TRUE(counts.AllRegular(second));
    EXPECT_EQ(counts.IrregularUnits(), 0u);
    counts.Note(changed);
    EXPECT_EQ(counts.IrregularUnits(), 1u);
    EXPECT_FALSE(counts.AllRegular(first));
    EXPECT_TRUE(counts.AllRegular(second));
    EXPECT_FALSE(counts.AllRegular(changed));
    // Postings never noted, and ids beyond the table, are not judged regular.
    const TMPostings unnoted = {{13, 3, 1}};
    const TMPostings huge = {{0x7FFFFFF0, 3, 1}};
    counts.Note(huge);
    EXPECT_FALSE(counts.AllRegular(unnoted));
    EXPECT_FALSE(counts.AllRegular(huge));
}

} // namespace
