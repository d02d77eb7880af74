// Index rows read back into the engine's tree: every posting form, and each
// unit counted once per word however many rows name it.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "tmserver/tmdaoengine.h"
#include "tmserver/tmwordtree.h"

namespace {

class ProbeEngine : public CTMDaoEngine {
public:
    CTMWordTree* ReadBackTree() const { return m_pReadBackTree; }
};

using Posting = std::tuple<LONG, WORD, WORD>; // id, word count, occurrences

std::vector<Posting> PostingsOf(CTMWordTree* tree, const char* word)
{
    std::vector<Posting> postings;
    if (tree == NULL || !tree->Find(word))
        return postings;
    LONG id = 0;
    WORD count = 0;
    WORD occurrences = 0;
    while (tree->NextPosting(id, count, occurrences))
        postings.emplace_back(id, count, occurrences);
    return postings;
}

TEST(ParseInRecords, ReadsEveryPostingFormOnce)
{
    ProbeEngine* tm = new ProbeEngine;
    CByteArray seen;
    // A plain posting, one with occurrences, a skipped id 0, a repeated
    // unit, and the old form with the count after a comma.
    tm->ParseInRecords("house", "1523|7\t1600|12,2\t0|3\t1523|9\t1700|0,5", 65001, "EN-US", seen);
    // A second row of the same word: units already seen stay out.
    tm->ParseInRecords("house", "1600|4\t20000|3", 65001, "EN-US", seen);

    const std::vector<Posting> expected = {{1523, 7, 1}, {1600, 12, 2}, {1700, 5, 1}};
    std::vector<Posting> postings = PostingsOf(tm->ReadBackTree(), "house");
    ASSERT_GE(postings.size(), 3u);
    EXPECT_EQ(std::vector<Posting>(postings.begin(), postings.begin() + 3), expected);
    EXPECT_EQ(postings.back(), (Posting{20000, 3, 1}));
    EXPECT_EQ(postings.size(), 4u);
    EXPECT_GE(seen.GetSize(), 20000 + 10000);
    tm->Release();
}

TEST(ParseInRecords, NumbersReadAsDecimalTextAnywhere)
{
    ProbeEngine* tm = new ProbeEngine;
    CByteArray seen;
    // Blanks and signs before a number, and more digits than a count holds.
    tm->ParseInRecords("door", " 42|5\t+43| 6,2\t44|1000000000000000000003\t-45|2", 65001, "EN-US", seen);
    const std::vector<Posting> expected = {{42, 5, 1}, {43, 6, 2}, {44, 0xFFFF, 1}};
    EXPECT_EQ(PostingsOf(tm->ReadBackTree(), "door"), expected);
    tm->Release();
}

TEST(ParseInRecords, TextWithoutPostingsAddsNoWord)
{
    ProbeEngine* tm = new ProbeEngine;
    CByteArray seen;
    tm->ParseInRecords("empty", "", 65001, "EN-US", seen);
    tm->ParseInRecords("zero", "0|5\t", 65001, "EN-US", seen);
    EXPECT_TRUE(PostingsOf(tm->ReadBackTree(), "empty").empty());
    EXPECT_TRUE(PostingsOf(tm->ReadBackTree(), "zero").empty());
    tm->Release();
}

} // namespace
