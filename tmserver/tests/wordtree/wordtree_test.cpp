// The word tree: postings in and out, their InRecords text, the shared
// translation-id records, the search state and Reset.
#include "wordtree/tmwordtree.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks CTMWordTree call by call on small inputs with known answers. Postings go in by word or by
// node number and come back in two ways: Find with NextPosting reads them and leaves them in
// place, while FormatPostings hands out the smallest word as text and removes it. The
// translation-id records are a separate list that stays until Reset. The helpers below turn each
// of these walks into a vector that can be compared whole.
typedef std::tuple<LONG, WORD, WORD> Posting;

std::vector<Posting> PostingsOf(CTMWordTree& tree, const char* word)
{
    std::vector<Posting> postings;
    if (!tree.Find(word))
        return postings;
    LONG id;
    WORD count;
    WORD occurrences;
    while (tree.NextPosting(id, count, occurrences))
        postings.emplace_back(id, count, occurrences);
    return postings;
}

// NextTID(TRUE) starts from the first record and NextTID(FALSE) goes on. The value 0 ends the
// list, so the tests use other ids where they read it.
std::vector<LONG> RecordList(CTMWordTree& tree)
{
    std::vector<LONG> ids;
    for (LONG id = tree.NextTID(TRUE); id != 0; id = tree.NextTID(FALSE))
        ids.push_back(id);
    return ids;
}

// Every word with its InRecords text, in the order FormatPostings gives them.
std::vector<std::pair<std::string, std::string>> WriteOut(CTMWordTree& tree)
{
    // This empties the tree of words, so checks that search for postings have to come before it.
    std::vector<std::pair<std::string, std::string>> out;
    CString word;
    CString postings;
    while (tree.FormatPostings(word, postings))
        out.emplace_back(static_cast<LPCSTR>(word), static_cast<LPCSTR>(postings));
    return out;
}

class WordTreeTest : public testing::Test {
protected:
    CTMWordTree tree{0x0409, "EN-US"};
};

TEST_F(WordTreeTest, WordsLeaveInByteOrderWithTheirPostings)
{
    // "\xC3\xA9" (é) sorts after every ASCII byte.
    const char* words[] = {"printer", "\xC3\xA9t\xC3\xA9", "apple", "Zebra", "print", "zebra"};
    // The increment comes before the use, so "printer" gets 1501 and "zebra" 1506.
    LONG id = 1500;
    for (const char* word : words)
        tree.AddPosting(word, ++id, 7, 1);
    tree.AddPosting("print", 1600, 12, 2);

    // Z is 0x5A and a is 0x61, so "Zebra" comes before "apple"; "print" comes before "printer"
    // because it is its prefix. One occurrence is left out of the text, two are written as ",2".
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Zebra", "1504|7\t"},   {"apple", "1503|7\t"}, {"print", "1505|7\t1600|12,2\t"},
        {"printer", "1501|7\t"}, {"zebra", "1506|7\t"}, {"\xC3\xA9t\xC3\xA9", "1502|7\t"},
    };
    EXPECT_EQ(WriteOut(tree), expected);
    // With no word left the call returns FALSE and must not touch the word passed in.
    CString word("unchanged");
    CString postings;
    EXPECT_FALSE(tree.FormatPostings(word, postings));
    EXPECT_STREQ(word, "unchanged");
}

// The text is sized for the widest id and counts, not 20 bytes a posting.
TEST_F(WordTreeTest, PostingsOfAnySizeAreWrittenWhole)
{
    std::string expected;
    for (int i = 0; i < 25; ++i) {
        // Odd rounds run down from the largest LONG, even ones up from the smallest. The smallest
        // is written as a subtraction because 2147483648 does not fit an int. Round 0 gives
        // "-2147483648|65535,65535" and a tab, 24 characters.
        const LONG id = i % 2 ? 2147483647 - i : -2147483647 - 1 + i;
        tree.AddPosting("word", id, 65535, 65535);
        expected += std::to_string(id) + "|65535,65535\t";
    }
    const auto out = WriteOut(tree);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].second, expected);
}

TEST_F(WordTreeTest, ConsecutivePostingsOfOneUnitShareItsRecord)
{
    tree.AddPosting("alpha", 5, 3, 1);
    tree.AddPosting("beta", 5, 9, 2); // the record keeps the first word count
    tree.AddPosting("gamma", 6, 4, 1);
    tree.AddPosting("alpha", 5, 3, 1);
    tree.AddPosting("alpha", 7, 2, 1);

    // "beta" adds no record because 5 is still the last id. The second 5 does get one, since 6
    // came in between.
    EXPECT_EQ(RecordList(tree), (std::vector<LONG>{5, 6, 5, 7}));
    EXPECT_EQ(PostingsOf(tree, "beta"), (std::vector<Posting>{{5, 3, 2}}));
    EXPECT_EQ(PostingsOf(tree, "alpha"), (std::vector<Posting>{{5, 3, 1}, {5, 3, 1}, {7, 2, 1}}));

    // The record list outlives the write-out, until Reset.
    WriteOut(tree);
    EXPECT_EQ(RecordList(tree), (std::vector<LONG>{5, 6, 5, 7}));
    tree.Reset();
    EXPECT_EQ(RecordList(tree), std::vector<LONG>{});
}

TEST_F(WordTreeTest, SearchWalksOneWordsPostingsAcrossBlocks)
{
    std::vector<Posting> expected;
    int node = -1;
    // Fills two blocks and puts three postings in a third. The first goes in by word, which yields
    // the node number, and the rest by that number.
    for (LONG id = 1; id <= 2 * TM_POSTINGS_PER_BLOCK + 3; ++id) {
        node = id == 1 ? tree.AddPosting("target", id, 10, 1) : node;
        if (id > 1)
            tree.AddPostingToNode(node, id, 10, static_cast<WORD>(id % 3));
        // Postings of a second word arrive in between, so the walk over "target" must keep to that
        // word's own blocks.
        tree.AddPosting("other", id, 10, 1);
        expected.emplace_back(id, 10, id == 1 ? 1 : id % 3);
    }
    EXPECT_EQ(PostingsOf(tree, "target"), expected);
    EXPECT_EQ(tree.AddPosting("target", 99, 1, 1), node); // the same node again
    EXPECT_EQ(PostingsOf(tree, "target").size(), expected.size() + 1);

    LONG id = 0;
    WORD count = 0;
    WORD occurrences = 0;
    // A mere prefix of a stored word is not found, and after a failed Find there is nothing to
    // read.
    EXPECT_FALSE(tree.Find("targe"));
    EXPECT_FALSE(tree.NextPosting(id, count, occurrences));

    // A posting added while reading is read too.
    ASSERT_TRUE(tree.Find("other"));
    for (int i = 0; i < 2 * TM_POSTINGS_PER_BLOCK + 3; ++i)
        ASSERT_TRUE(tree.NextPosting(id, count, occurrences));
    EXPECT_FALSE(tree.NextPosting(id, count, occurrences));
    tree.AddPosting("other", 500, 8, 4);
    EXPECT_TRUE(tree.NextPosting(id, count, occurrences));
    EXPECT_EQ(Posting(id, count, occurrences), Posting(500, 8, 4));
}

TEST_F(WordTreeTest, NumbersOfNoNodeAreIgnored)
{
    const int first = tree.AddPosting("first", 1, 1, 1);
    const int second = tree.AddPosting("second", 2, 1, 1);
    EXPECT_NE(first, second);

    // One number below the range, one just past the last node given out, and one far beyond it.
    for (int number : {-1, second + 1, 1 << 30})
        tree.AddPostingToNode(number, 3, 1, 1);
    CString word;
    CString postings;
    ASSERT_TRUE(tree.FormatPostings(word, postings)); // "first" leaves
    // The number was valid until its word was written out; now the posting must be dropped rather
    // than bring the word back.
    tree.AddPostingToNode(first, 4, 1, 1);

    EXPECT_EQ(PostingsOf(tree, "first"), std::vector<Posting>{});
    EXPECT_EQ(PostingsOf(tree, "second"), (std::vector<Posting>{{2, 1, 1}}));
    // Ids 3 and 4 are missing: a posting that is refused leaves no record either.
    EXPECT_EQ(RecordList(tree), (std::vector<LONG>{1, 2}));
}

TEST_F(WordTreeTest, MemoryCountersFollowTheWords)
{
    tree.AddPosting("one", 1, 2, 1);
    tree.AddPosting("three", 1, 2, 1);
    for (LONG id = 2; id < 40; ++id)
        tree.AddPosting("one", id, 2, 1);
    TMWordTreeMemory memory = tree.GetMemoryUse();
    EXPECT_EQ(memory.nWords, 2);
    // Each word counts with its terminating zero: 3 + 1 for "one" and 5 + 1 for "three".
    EXPECT_EQ(memory.nWordBytes, 4u + 6u);
    // "one" has 39 postings, which take four blocks; the single posting of "three" takes a block
    // of its own.
    EXPECT_EQ(memory.nPostingBytes, (4u + 1u) * sizeof(TMPostingBlock));
    EXPECT_GT(memory.nNodeBytes, 0u);
    EXPECT_GT(memory.nRecordBytes, 0u);

    WriteOut(tree);
    memory = tree.GetMemoryUse();
    EXPECT_EQ(memory.nWords, 0);
    EXPECT_EQ(memory.nWordBytes, 0u);
    EXPECT_EQ(memory.nPostingBytes, 0u);
    EXPECT_GT(memory.nRecordBytes, 0u); // the record list stays

    tree.Reset();
    memory = tree.GetMemoryUse();
    EXPECT_EQ(memory.nNodeBytes + memory.nRecordBytes, 0u);
}

TEST_F(WordTreeTest, ResetEmptiesEverythingAndTheTreeServesAgain)
{
    // The remainder gives 6000 different words with two postings each; "17" gets ids 17 and 6017.
    // Each id opens a record, 12000 in all.
    for (LONG id = 1; id <= 12000; ++id) // more than one node and record block
        tree.AddPosting(std::to_string(id % 6000).c_str(), id, 3, 1);
    // Leaves a search open on purpose: after Reset, NextPosting must not go on into postings that
    // are gone.
    ASSERT_TRUE(tree.Find("17"));
    tree.Reset();

    LONG id;
    WORD count;
    WORD occurrences;
    EXPECT_FALSE(tree.NextPosting(id, count, occurrences));
    EXPECT_FALSE(tree.Find("17"));
    EXPECT_EQ(tree.NextTID(TRUE), 0);
    EXPECT_EQ(WriteOut(tree).size(), 0u);

    tree.AddPosting("again", 8, 2, 3);
    EXPECT_EQ(WriteOut(tree),
              (std::vector<std::pair<std::string, std::string>>{{"again", "8|2,3\t"}}));
    // The language belongs to the tree and not to its contents, so Reset keeps it.
    EXPECT_TRUE(tree.LanguageIs("EN-US"));
}

TEST(WordTreeLanguageTest, LanguageIsComparedByBytes)
{
    CTMWordTree tree(0x0C0A, "ES-ES");
    EXPECT_STREQ(tree.Language(), "ES-ES");
    // Only the same bytes at full length match: other case, a prefix and NULL are all refused.
    EXPECT_TRUE(tree.LanguageIs("ES-ES"));
    EXPECT_FALSE(tree.LanguageIs("es-es"));
    EXPECT_FALSE(tree.LanguageIs("ES"));
    EXPECT_FALSE(tree.LanguageIs(NULL));
    EXPECT_EQ(tree.GetLCID(), 0x0C0Au);

    CTMWordTree longCode(0x0409, "ABCDEFGHIJKLMNOP");
    EXPECT_STREQ(longCode.Language(), "ABCDEFGHIJK"); // 11 characters kept
}

} // namespace
