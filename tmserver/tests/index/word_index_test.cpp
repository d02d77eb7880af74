// The word index: how postings are laid into rows, the write-out of a word
// tree, CreateIndex and the questions about indexed languages.
#include "../store/store_memory.h"

#include <map>
#include <sstream>
#include <string>

#include "../../src/index/tm_index_rows.h"
#include "dao/engine.h"
#include "tmserver/tmoptions.h"
#include "wordtree/tmwordtree.h"

namespace {

using namespace tmtest;

std::string Postings(int count, int firstId)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(firstId + i) + "|1234\t"; // ten characters each with 4-digit ids
    return text;
}

TEST(IndexRowsTest, RestGoesWhereItFits)
{
    struct Case {
        int rowLength;
        std::string rest;
        int expected;
    } cases[] = {
        {4990, std::string(99, 'x') + "\t", 0},          // 10 free, not above 20, rest too long
        {4990, "1|2,345\t", 8},                           // the rest fits
        {3000, Postings(700, 1000), 2000},               // filled up to 5000, cut at a TAB
        {4970, "12|3\t45|6\t7890123456789012345678|1\t", 10}, // 30 free: up to the last TAB that fits
        {4979, std::string(25, 'x') + "\t", 0},           // 21 free but no TAB fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMIndexAppendLength(c.rowLength, CString(c.rest.c_str())), c.expected) << c.rowLength;
    EXPECT_EQ(TMIndexNewRowLength(CString(Postings(700, 1000).c_str())), 5000);
    EXPECT_EQ(TMIndexNewRowLength(CString("5|1\t")), 4);
}

class WordIndexTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", 0), 1);
        ASSERT_EQ(m_tm->CreateIndexTable("EN-US"), 1);
        ASSERT_EQ(m_tm->CreateIndexKey("EN-US"), 1);
    }
    Rows WordRows(const char* word)
    {
        return RawQuery(m_path, std::string("SELECT IndexWordNum, length(InRecords), substr(InRecords, -1) FROM "
                                            "TMIndex_EN_US WHERE IndexWord = '") +
                                    word + "' ORDER BY IndexWordNum");
    }
};

TEST_F(WordIndexTest, PostingsFillARowTo5000CharactersAndSplitAtATab)
{
    CTMWordTree tree(0x0409, "EN-US");
    for (int i = 0; i < 300; ++i)
        tree.AddPosting("file", 1000 + i, 1234, 1);
    ASSERT_EQ(m_tm->WriteIndex(tree), 1);
    Rows rows = WordRows("file");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "3000");

    for (int i = 300; i < 1000; ++i)
        tree.AddPosting("file", 1000 + i, 1234, 1);
    ASSERT_EQ(m_tm->WriteIndex(tree), 1);
    rows = WordRows("file");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[0][1], "5000");
    EXPECT_EQ(rows[0][2], "\t");
    EXPECT_EQ(rows[1][0], "2");
    EXPECT_EQ(rows[1][1], "5000");
}

TEST_F(WordIndexTest, TheRestGoesToTheFirstRowWithRoomWhereverItStands)
{
    // Rows as another writer may leave them: room in a row before the last,
    // and two rows of one number.
    RawExec(m_path, "INSERT INTO TMIndex_EN_US (IndexWord, IndexWordNum, InRecords) VALUES ('gap', 1, '" +
                        Postings(100, 1000) + "'), ('gap', 2, '" + Postings(500, 2000) + "'), ('pair', 1, '" +
                        Postings(500, 3000) + "'), ('pair', 1, '" + Postings(10, 4000) + "')");
    CTMWordTree tree(0x0409, "EN-US");
    tree.AddPosting("gap", 5000, 1234, 1);
    tree.AddPosting("pair", 5001, 1234, 1);
    tree.AddPosting("new", 5002, 1234, 1);
    ASSERT_EQ(m_tm->WriteIndex(tree), 1);

    EXPECT_EQ(WordRows("gap"), (Rows{{"1", "1010", "\t"}, {"2", "5000", "\t"}}));
    EXPECT_EQ(RawQuery(m_path, "SELECT IndexWordNum, length(InRecords) FROM TMIndex_EN_US WHERE IndexWord = 'pair' "
                               "ORDER BY rowid"),
              (Rows{{"1", "5000"}, {"1", "110"}}));
    EXPECT_EQ(WordRows("new"), (Rows{{"1", "10", "\t"}}));
}

TEST_F(WordIndexTest, PostingsOfAnySizeAreWrittenWhole)
{
    CTMWordTree tree(0x0409, "EN-US");
    tree.AddPosting("huge", 2147483647, 65535, 65535);
    tree.AddPosting("huge", 1, 1, 1);
    ASSERT_EQ(m_tm->WriteIndex(tree), 1);
    EXPECT_EQ(RawQuery(m_path, "SELECT InRecords FROM TMIndex_EN_US WHERE IndexWord = 'huge'")[0][0],
              "2147483647|65535,65535\t1|1\t");
}

class CreateIndexTest : public StoreTest {};

TEST_F(CreateIndexTest, RebuildGivesTheIndexOfAnEmptyTable)
{
    ASSERT_EQ(Update("Copy the text", "Text kopieren", 0x40), 1);
    ASSERT_EQ(Update("Paste the text", "Text einfügen", 0x40), 1);
    // Without the deferred trees (a reset), the scan picks the units up.
    m_tm->SetOptions(TMOPT_RESET);
    EXPECT_EQ(CreateIndex("EN-US", 0), 0);
    const Rows first = RawQuery(m_path, "SELECT IndexWord, IndexWordNum, InRecords FROM TMIndex_EN_US ORDER BY 1, 2");
    EXPECT_EQ(CreateIndex("EN-US", 0x100), 0);
    const Rows rebuilt = RawQuery(m_path, "SELECT IndexWord, IndexWordNum, InRecords FROM TMIndex_EN_US ORDER BY 1, 2");
    EXPECT_EQ(first, rebuilt);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Count("TMIndex_EN_US", "IndexWord = 'text'"), "1");
    EXPECT_EQ(RawQuery(m_path, "SELECT InRecords FROM TMIndex_EN_US WHERE IndexWord = 'text'")[0][0], "1|3\t2|3\t");
    EXPECT_EQ(Count("TMData_EN_US", "Indexed = 0"), "0");
}

TEST_F(CreateIndexTest, AFailedWriteOutIsReportedAndLeavesNothing)
{
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    ASSERT_EQ(Update("Find next", "Weitersuchen", 0x40), 1);
    DaoSetWriteFault(1);
    EXPECT_EQ(CreateIndex("EN-US", 0x40), 1);
    DaoSetWriteFault(0);
    EXPECT_EQ(Count("TMIndex_EN_US"), "0");
    EXPECT_EQ(Count("TMData_EN_US", "Indexed <> 0"), "0");
    // The unit is picked up by the next full build.
    EXPECT_EQ(CreateIndex("EN-US", 0), 0);
    EXPECT_EQ(Count("TMIndex_EN_US", "IndexWord = 'find'"), "1");
}

TEST_F(CreateIndexTest, DeferredWithoutATreeWritesNothing)
{
    EXPECT_EQ(CreateIndex("FR", 0x40), 0);
    EXPECT_EQ(Count("TMIndex_FR"), "0");
    EXPECT_EQ(Count("TMLanguages", "Lang = 'FR' AND Indexed <> 0"), "1");
}

TEST_F(CreateIndexTest, IndexedLanguagesAndDeleteIndex)
{
    LONG retval = -1;
    m_tm->IsEmpty(&retval);
    EXPECT_EQ(retval, 1);
    Bstr empty(""), en("EN-US"), de("DE");
    m_tm->IsLanguageIndexed(&empty, &retval);
    EXPECT_EQ(retval, 0);

    ASSERT_EQ(Update("Undo typing", "Eingabe rückgängig"), 1);
    m_tm->IsEmpty(&retval);
    EXPECT_EQ(retval, 0);
    m_tm->IsLanguageIndexed(&en, &retval);
    EXPECT_EQ(retval, 1);
    m_tm->IsLanguageIndexed(&de, &retval);
    EXPECT_EQ(retval, 0);

    // No index table for DE: 1, flags untouched.
    m_tm->DeleteIndex(&de, &retval);
    EXPECT_EQ(retval, 1);
    m_tm->DeleteIndex(&en, &retval);
    EXPECT_EQ(retval, 0);
    EXPECT_EQ(Count("TMData_EN_US", "Indexed <> 0"), "0");
    m_tm->IsLanguageIndexed(&en, &retval);
    EXPECT_EQ(retval, 0);
    m_tm->IsEmpty(&retval);
    EXPECT_EQ(retval, 1);
}

// Every posting of the language's index, by word, with how often each
// unit appears in it.
std::map<std::string, std::map<std::string, int>> PostingCounts(const std::string& path)
{
    std::map<std::string, std::map<std::string, int>> counts;
    for (const auto& row : RawQuery(path, "SELECT IndexWord, InRecords FROM TMIndex_EN_US")) {
        std::istringstream postings(row[1]);
        std::string posting;
        while (std::getline(postings, posting, '\t'))
            ++counts[row[0]][posting.substr(0, posting.find('|'))];
    }
    return counts;
}

// Fault: a rebuild of a one-unit memory left the unit unmarked (the tree
// reused the record the last write-out had marked), so each later build
// appended its postings again.
TEST_F(CreateIndexTest, RebuildMarksEveryUnitAndNoPostingIsWrittenTwice)
{
    ASSERT_EQ(Update("alpha beta", "eins"), 1);
    EXPECT_EQ(CreateIndex("EN-US", 0x100), 0);
    EXPECT_EQ(Count("TMData_EN_US", "Indexed = 0"), "0");
    EXPECT_EQ(CreateIndex("EN-US", 0), 0);

    // Stores, deferred stores and builds of both kinds in turn.
    ASSERT_EQ(Update("alpha gamma", "zwei"), 1);
    EXPECT_EQ(CreateIndex("EN-US", 0x100), 0);
    ASSERT_EQ(Update("alpha delta", "drei", 0x40), 1);
    EXPECT_EQ(CreateIndex("EN-US", 0), 0);
    ASSERT_EQ(Update("alpha epsilon", "vier", 0x40), 1);
    EXPECT_EQ(CreateIndex("EN-US", 0x100), 0);
    EXPECT_EQ(CreateIndex("EN-US", 0x40), 0);
    ASSERT_EQ(Update("alpha zeta", "fuenf"), 1);
    EXPECT_EQ(CreateIndex("EN-US", 0), 0);

    EXPECT_EQ(Count("TMData_EN_US", "Indexed = 0"), "0");
    const auto counts = PostingCounts(m_path);
    ASSERT_EQ(counts.count("alpha"), 1u);
    EXPECT_EQ(counts.at("alpha").size(), 5u) << "every unit has its posting";
    for (const auto& [word, units] : counts) {
        for (const auto& [unit, times] : units)
            EXPECT_EQ(times, 1) << word << " of unit " << unit;
    }
}

// Fault: a rebuild cut short (a process killed, a write failing) left the
// old index deleted and every unit unmarked, so look-ups missed every older
// unit. The rebuild is one unit of work with its write-out.
TEST_F(CreateIndexTest, ARebuildCutShortLeavesTheOldIndexWhole)
{
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Update("stored unit number " + std::to_string(i), "Einheit"), 1);
    const Rows index = RawQuery(m_path, "SELECT IndexWord, IndexWordNum, InRecords FROM TMIndex_EN_US ORDER BY 1, 2");
    // The writes that take the index lock come first; a failure there only
    // makes the build wait for the lock.
    DaoSetWriteFault(0);
    ASSERT_EQ(m_tm->LockIndex("EN-US", FALSE), 1);
    const int nLockWrites = DaoGetWriteCount();
    m_tm->UnlockIndex("EN-US");
    // Each later write of the rebuild fails in turn, until one rebuild has
    // no write left to fail.
    bool finished = false;
    for (int k = nLockWrites + 1; k < 400 && !finished; ++k) {
        DaoSetWriteFaultOnce(k);
        CreateIndex("EN-US", 0x100);
        finished = DaoGetWriteCount() < k;
        DaoSetWriteFault(0);
        m_tm->UnlockIndex("EN-US"); // a failed unlock leaves it
        EXPECT_EQ(RawQuery(m_path, "SELECT IndexWord, IndexWordNum, InRecords FROM TMIndex_EN_US ORDER BY 1, 2"),
                  index)
            << "write " << k;
        EXPECT_EQ(Count("TMData_EN_US", "Indexed = 0"), "0") << "write " << k;
    }
    EXPECT_TRUE(finished);
}

} // namespace
