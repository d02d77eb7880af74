/*
 * Checks where AddStats puts words at the edges of the score range, how an unset band ends the
 * scan, and how sums and bounds-only copies treat bands. Each test builds its own statistics, so
 * none depends on another.
 */
#include <gtest/gtest.h>

#include "document/matchwordstats.h"

namespace {

TEST(MatchWordStats, ScoresGoToTheirTotalsAndBands)
{
    CMatchWordStats stats(1);
    ASSERT_EQ(1, stats.SetFuzBand(1, 0.0, 99.0));
    // Falls into the band although its upper bound is 99, because that is stored as an exclusive
    // 100.
    stats.AddStats(99.5, 10, 0, 0);
    stats.AddStats(100.0, 5, 0, 0);
    stats.AddStats(100.0, 2, 0, 1);
    stats.AddStats(0.0, 7, 0, 0);
    stats.AddStats(0.0, 3, 1, 0);
    stats.AddStats(50.0, 1, 0, 1);
    EXPECT_EQ(10, stats.GetFuzBandCount(1));
    int count = 0, reps = 0;
    stats.GetFuzBandCounts(1, count, reps);
    EXPECT_EQ(1, reps);
    EXPECT_EQ(5, stats.Get100MatchCount());
    EXPECT_EQ(2, stats.GetRepetitionsCount());
    EXPECT_EQ(7, stats.GetNoMatchCount());
    EXPECT_EQ(3, stats.GetTranslatedCount());
    double low = 0, high = 0;
    ASSERT_EQ(1, stats.GetFuzBandAndCount(1, low, high, count, 0));
    EXPECT_EQ(0.0, low);
    EXPECT_EQ(99.0, high);
    EXPECT_EQ(10, count);
}

TEST(MatchWordStats, BandsAfterAnUnsetBandAreNeverConsulted)
{
    CMatchWordStats stats(3);
    stats.SetFuzBand(1, 90, 99);
    stats.SetFuzBand(3, 50, 89);
    // 75 would fit band 3, but band 2 was never set, so the scan stops there and the words stay
    // unbanded.
    stats.AddStats(75.0, 4, 0, 0);
    EXPECT_EQ(0, stats.GetFuzBandCount(3));
    EXPECT_EQ(4, stats.GetNotBandedMatchCount());
    EXPECT_EQ(0, stats.SetFuzBand(0, 1, 2));
    EXPECT_EQ(0, stats.SetFuzBand(4, 1, 2));
    double low = 1, high = 1;
    int count = 1;
    EXPECT_EQ(0, stats.GetFuzBandAndCount(2, low, high, count, 0));
    EXPECT_EQ(0, count);
}

TEST(MatchWordStats, SumsGrowToTheLargerBandNumber)
{
    CMatchWordStats small(1);
    small.SetFuzBand(1, 80, 99);
    small.AddStats(85, 2, 0, 0);
    CMatchWordStats large(2);
    large.SetFuzBand(1, 80, 99);
    large.SetFuzBand(2, 50, 79);
    large.AddStats(60, 3, 0, 0);
    large.AddStats(90, 1, 0, 0);
    small += large;
    EXPECT_EQ(2, small.GetNumOfFuzBands());
    // Band 1 adds 2 and 1 words; band 2 didn't exist in small and gets its bounds and 3 words from
    // large.
    EXPECT_EQ(3, small.GetFuzBandCount(1));
    EXPECT_EQ(3, small.GetFuzBandCount(2));
    CMatchWordStats bounds(large, 1);
    EXPECT_EQ(0, bounds.GetFuzBandCount(2));
    // Lands in band 2 only if the copy kept the bounds 50 to 79 while dropping the counts.
    bounds.AddStats(55, 1, 0, 0);
    EXPECT_EQ(1, bounds.GetFuzBandCount(2));
}

} // namespace
