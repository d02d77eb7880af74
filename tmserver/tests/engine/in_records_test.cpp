// Index rows read back as postings: every posting form, and each unit
// counted once per word however many rows name it.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "index/tmpostings.h"

namespace {

using Posting = std::tuple<LONG, WORD, WORD>; // id, word count, occurrences

std::vector<Posting> Read(const std::vector<const char*>& rows)
{
    TMPostings postings;
    CTMSeenUnits seen;
    for (const char* row : rows)
        TMParsePostings(row, postings, seen);
    std::vector<Posting> out;
    for (const TMWordPosting& posting : postings)
        out.emplace_back(posting.nTransID, posting.nWordCount, posting.nOccurrences);
    return out;
}

TEST(ParseInRecords, ReadsEveryPostingFormOnce)
{
    // A plain posting, one with occurrences, a skipped id 0, a repeated
    // unit, and the old form with the count after a comma; then a second
    // row of the same word, whose units already seen stay out.
    const std::vector<Posting> expected = {{1523, 7, 1}, {1600, 12, 2}, {1700, 5, 1}, {20000, 3, 1}};
    EXPECT_EQ(Read({"1523|7\t1600|12,2\t0|3\t1523|9\t1700|0,5", "1600|4\t20000|3"}), expected);
}

TEST(ParseInRecords, NumbersReadAsDecimalTextAnywhere)
{
    // Blanks and signs before a number, and more digits than a count holds.
    const std::vector<Posting> expected = {{42, 5, 1}, {43, 6, 2}, {44, 0xFFFF, 1}};
    EXPECT_EQ(Read({" 42|5\t+43| 6,2\t44|1000000000000000000003\t-45|2"}), expected);
}

TEST(ParseInRecords, TextWithoutPostingsGivesNone)
{
    EXPECT_TRUE(Read({"", "0|5\t"}).empty());
}

TEST(ParseInRecords, TheSeenUnitsForgetOnlyWhenCleared)
{
    TMPostings postings;
    CTMSeenUnits seen;
    TMParsePostings("7|3\t", postings, seen);
    TMParsePostings("7|4\t", postings, seen);
    seen.Clear();
    TMParsePostings("7|5\t", postings, seen);
    ASSERT_EQ(postings.size(), 2u);
    EXPECT_EQ(postings[1].nWordCount, 5);
}

} // namespace
