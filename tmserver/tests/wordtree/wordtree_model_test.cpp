// The word tree against a plain model (std::map of words to postings) over
// many random postings: units storing their words, searches in between,
// write-outs of part of the tree and more postings after them.
#include "wordtree/tmwordtree.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Drives a CTMWordTree and a simple map-based model with the same random postings and expects the
// same answers from both. Each round stores units, probes random words on the way, then takes the
// 300 smallest words out of both sides. After the last round the remaining words are searched,
// written out until both sides are empty, and the record lists compared. The order of the calls
// matters: both sides must see the same postings and removals in the same sequence.
struct ModelPosting {
    LONG nTransID;
    WORD nWordCount;
    WORD nOccurrences;
    bool operator==(const ModelPosting&) const = default;
};

class TreeModel {
public:
    // A record is added only when the id differs from the last one, so ids 5, 5, 6, 5 leave three
    // records. The posting takes its word count from that record and not from the argument.
    void Add(const std::string& word, LONG id, WORD count, WORD occurrences)
    {
        // Consecutive postings of one unit share the first one's word count.
        if (m_records.empty() || m_records.back().nTransID != id)
            m_records.push_back({id, count, 0});
        m_words[word].push_back({id, m_records.back().nWordCount, occurrences});
    }

    // Builds the text expected from FormatPostings: id 7 in a unit of 12 words gives "7|12" and a
    // tab, and with two occurrences "7|12,2" and a tab.
    std::string Text(const std::vector<ModelPosting>& postings) const
    {
        std::string text;
        for (const ModelPosting& p : postings) {
            text += std::to_string(p.nTransID);
            text += '|';
            text += std::to_string(p.nWordCount);
            if (p.nOccurrences > 1) {
                text += ',';
                text += std::to_string(p.nOccurrences);
            }
            text += '\t';
        }
        return text;
    }

    std::map<std::string, std::vector<ModelPosting>> m_words; // std::string orders by bytes
    std::vector<ModelPosting> m_records;
};

// Find sets the tree's search on the word and each NextPosting moves it one posting on, so this
// replaces a search already under way. An unknown word gives an empty list.
std::vector<ModelPosting> Postings(CTMWordTree& tree, const std::string& word)
{
    std::vector<ModelPosting> postings;
    if (tree.Find(word.c_str())) {
        ModelPosting p;
        while (tree.NextPosting(p.nTransID, p.nWordCount, p.nOccurrences))
            postings.push_back(p);
    }
    return postings;
}

// Words of every kind: short and long, UTF-8 bytes above 0x7F, and a run of
// numbered words that arrive in sorted order.
std::vector<std::string> Vocabulary(std::mt19937& random)
{
    std::vector<std::string> words;
    std::uniform_int_distribution<int> length(1, 12);
    std::uniform_int_distribution<int> byte(0x61, 0x7A);
    // Random words may repeat, above all those of one letter; their postings then meet under one
    // key in the model and must do so in the tree.
    for (int i = 0; i < 1500; ++i) {
        std::string word;
        for (int n = length(random); n > 0; --n)
            word += static_cast<char>(byte(random));
        if (i % 7 == 0)
            word += "\xC3\xA9";
        words.push_back(word);
    }
    // All numbers from 10000 to 10499 have five digits, so their byte order is their numeric
    // order.
    for (int i = 0; i < 500; ++i)
        words.push_back(std::string(1, 'n').append(std::to_string(10000 + i)));
    return words;
}

TEST(WordTreeModelTest, MatchesAMapOfWordsToPostings)
{
    // The fixed seed repeats the same run, so a failure can be reproduced with the same library.
    std::mt19937 random(20240611);
    const std::vector<std::string> vocabulary = Vocabulary(random);
    std::uniform_int_distribution<size_t> pickWord(0, vocabulary.size() - 1);
    std::uniform_int_distribution<int> wordsPerUnit(1, 40);
    std::uniform_int_distribution<int> occurrences(1, 4);

    CTMWordTree tree(0x0409, "EN-US");
    TreeModel model;
    LONG id = 1; // 0 ends the record list
    // Index of the first numbered word. Each unit takes one as its first word, so the 500 are used
    // up within the first round and later picks are random.
    size_t nextSorted = 1500;
    CString word;
    CString postings;

    for (int round = 0; round < 4; ++round) {
        // Units store their words; sometimes a unit is stored twice in a row.
        for (int unit = 0; unit < 1500; ++unit) {
            // Units 0, 50, 100 and so on keep the previous id but draw a new count, which the
            // shared record must ignore. Unit 0 of a later round does this across a write-out.
            if (unit % 50 != 0)
                ++id;
            const WORD count = static_cast<WORD>(wordsPerUnit(random));
            for (int w = 0; w < count; ++w) {
                const std::string& text = w == 0 && nextSorted < vocabulary.size()
                                              ? vocabulary[nextSorted++]
                                              : vocabulary[pickWord(random)];
                const WORD occ = static_cast<WORD>(occurrences(random));
                tree.AddPosting(text.c_str(), id, count, occ);
                model.Add(text, id, count, occ);
            }
            // A probe may hit a word already written out or never stored; then both sides must
            // give no postings.
            if (unit % 100 == 0) {
                const std::string& probe = vocabulary[pickWord(random)];
                const auto found = model.m_words.find(probe);
                EXPECT_EQ(Postings(tree, probe), found == model.m_words.end()
                                                     ? std::vector<ModelPosting>{}
                                                     : found->second);
            }
        }
        // Part of the tree goes out: always the smallest words first.
        for (int n = 0; n < 300 && !model.m_words.empty(); ++n) {
            // FormatPostings removes the word it returns, so the model erases its own smallest
            // word too. A mismatch stops the test, as later comparisons would mean nothing.
            ASSERT_TRUE(tree.FormatPostings(word, postings));
            const auto smallest = model.m_words.begin();
            ASSERT_EQ(std::string(static_cast<LPCSTR>(word)), smallest->first);
            ASSERT_EQ(std::string(static_cast<LPCSTR>(postings)), model.Text(smallest->second));
            model.m_words.erase(smallest);
        }
    }

    for (const auto& [text, expected] : model.m_words)
        ASSERT_EQ(Postings(tree, text), expected) << text;
    EXPECT_EQ(tree.GetMemoryUse().nWords, static_cast<long>(model.m_words.size()));
    // The check inside the loop catches a tree with words left over, the one after it a tree that
    // runs out too early.
    while (tree.FormatPostings(word, postings)) {
        ASSERT_FALSE(model.m_words.empty());
        ASSERT_EQ(std::string(static_cast<LPCSTR>(word)), model.m_words.begin()->first);
        ASSERT_EQ(std::string(static_cast<LPCSTR>(postings)),
                  model.Text(model.m_words.begin()->second));
        model.m_words.erase(model.m_words.begin());
    }
    EXPECT_TRUE(model.m_words.empty());

    // The records must still be complete here although every word has left the tree.
    std::vector<LONG> records;
    for (LONG tid = tree.NextTID(TRUE); tid != 0; tid = tree.NextTID(FALSE))
        records.push_back(tid);
    std::vector<LONG> expectedRecords;
    for (const ModelPosting& record : model.m_records)
        expectedRecords.push_back(record.nTransID);
    EXPECT_EQ(records, expectedRecords);
}

} // namespace
