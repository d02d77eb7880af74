// What an object keeps of the word index between calls never shows through:
// its searches find what an object that reads everything afresh finds, and
// its writes lay postings into the rows exactly as such an object does,
// whatever changed the memory in between (the object itself, another
// object on the file, another program, a write that failed).
#include "../store/store_memory.h"

#include <random>
#include <string>
#include <vector>

#include "dao/engine.h"
#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

struct Match {
    LONG tid;
    LONG words;
    std::string text;
    bool operator==(const Match&) const = default;
};

std::vector<Match> Search(CTMDaoEngine* tm, const std::string& query)
{
    std::vector<Match> matches;
    Bstr q(query.c_str()), s("EN-US"), t("DE");
    Match m{};
    BSTR text = NULL;
    tm->GetFirstIndexMatch(&q, &s, &t, 50, &m.tid, &m.words, &text);
    while (m.tid != 0) {
        m.text = Take(text);
        matches.push_back(m);
        text = NULL;
        tm->GetNextIndexMatch(&m.tid, &m.words, &text);
    }
    return matches;
}

LONG UpdateWith(CTMDaoEngine* tm, const std::string& src, const std::string& trn)
{
    Bstr s(src.c_str()), sl("EN-US"), t(trn.c_str()), tl("DE"), so("file.txt"), pr("project");
    LONG retval = -1;
    tm->Update(&s, &sl, &t, &tl, &so, &pr, 0, 0, &retval);
    return retval;
}

// Postings of units that no search can reach (their ids lie beyond every
// unit), to bring a row near its 5000 characters.
std::string Filler(size_t length)
{
    std::string text;
    for (int id = 900000; text.size() + 14 <= length; ++id)
        text += std::to_string(id) + "|60000\t";
    return text;
}

std::string IndexRows(const std::string& path)
{
    std::string rows;
    for (const auto& row :
         RawQuery(path, "SELECT IndexWord, IndexWordNum, InRecords FROM TMIndex_EN_US ORDER BY IndexWord, IndexWordNum"))
        rows += row[0] + " " + row[1] + " " + row[2] + "\n";
    return rows;
}

class IndexCacheTest : public MemoryTest {
protected:
    // A fresh object on the file: it knows nothing of the index yet.
    std::vector<Match> FreshSearch(const std::string& path, const std::string& query)
    {
        ProbeEngine* tm = new ProbeEngine;
        EXPECT_EQ(Open(tm, path), 0);
        std::vector<Match> matches = Search(tm, query);
        tm->Close();
        tm->Release();
        return matches;
    }

    LONG FreshUpdate(const std::string& path, const std::string& src, const std::string& trn)
    {
        ProbeEngine* tm = new ProbeEngine;
        EXPECT_EQ(Open(tm, path), 0);
        const LONG result = UpdateWith(tm, src, trn);
        tm->Close();
        tm->Release();
        return result;
    }

    // Rows near their end, so that the stores below fill them and open new
    // ones, each word at another step: one row for each word of kSeeded,
    // a full row and a short one for "lima".
    void SeedRows(const std::string& path)
    {
        std::string values;
        for (size_t i = 0; i < kSeeded.size(); ++i)
            values += std::string(i ? ", " : "") + "('" + kSeeded[i] + "', 1, '" + Filler(4930 + 10 * i) + "')";
        values += ", ('lima', 1, '" + Filler(4990) + "'), ('lima', 2, '" + Filler(100) + "')";
        RawExec(path, "INSERT INTO TMIndex_EN_US (IndexWord, IndexWordNum, InRecords) VALUES " + values);
    }

    const std::vector<std::string> kSeeded = {"kilo", "mike", "november", "oscar", "papa", "quebec", "romeo"};
};

TEST_F(IndexCacheTest, TwoObjectsStoringInTurnWriteTheRowsOfObjectsThatKeepNothing)
{
    const std::vector<std::string> words = {"lima", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"};
    const std::string kept = CreateOpenMemory("kept");
    const std::string fresh = FreshPath("fresh");
    ASSERT_EQ(Create(NewObject(), fresh), 0);
    ASSERT_EQ(FreshUpdate(fresh, "alpha bravo start", "Anfang"), 1);
    ASSERT_EQ(UpdateWith(m_tm, "alpha bravo start", "Anfang"), 1);
    SeedRows(kept);
    SeedRows(fresh);

    ProbeEngine* other = NewObject();
    ASSERT_EQ(Open(other, kept), 0);
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    std::mt19937 random(11);
    for (int step = 0; step < 60; ++step) {
        std::string src;
        for (const std::string& word : kSeeded)
            src += word + " ";
        for (int w = 0; w < 4; ++w)
            src += words[random() % words.size()] + " ";
        src += "unit" + std::to_string(step);
        const std::string trn = "Einheit " + std::to_string(step);
        // Each object stores runs of units, so that it writes on rows it
        // made itself as well as on rows the other made.
        CTMDaoEngine* writer = (step / 7) % 2 == 0 ? m_tm : other;
        // Now and then a write fails part-way: the unit is not stored.
        const bool fail = step % 9 == 4;
        if (fail)
            DaoSetWriteFault(1 + static_cast<int>(random() % 6));
        const LONG result = UpdateWith(writer, src, trn);
        DaoSetWriteFault(0);
        if (result == 1)
            ASSERT_EQ(FreshUpdate(fresh, src, trn), 1) << step;
        if (step % 5 == 0) {
            const std::string query = src + " lima " + words[random() % words.size()];
            ASSERT_EQ(Search(m_tm, query), FreshSearch(kept, query)) << step;
            ASSERT_EQ(Search(other, query), FreshSearch(kept, query)) << step;
        }
    }
    EXPECT_EQ(IndexRows(kept), IndexRows(fresh));
    for (const std::string& word : kSeeded) {
        const std::string sql = "SELECT max(IndexWordNum) FROM TMIndex_EN_US WHERE IndexWord = '" + word + "'";
        EXPECT_GE(std::stoi(RawQuery(kept, sql)[0][0]), 2) << word;
    }
}

TEST_F(IndexCacheTest, SearchesSeeWhateverChangedTheIndex)
{
    const std::string path = CreateOpenMemory("changes");
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(UpdateWith(m_tm, "open the file number " + std::to_string(i), "Datei"), 1);
    ProbeEngine* other = NewObject();
    ASSERT_EQ(Open(other, path), 0);
    const std::string query = "open the file number 3";
    const auto same = [&](const char* after) {
        const std::vector<Match> found = Search(m_tm, query);
        EXPECT_EQ(found, FreshSearch(path, query)) << after;
        return found.size();
    };
    const size_t first = same("the first search");
    ASSERT_GT(first, 0u);

    ASSERT_EQ(UpdateWith(m_tm, "open the file number 3 again", "Datei wieder"), 1);
    same("this object stored a unit");
    ASSERT_EQ(UpdateWith(other, "open the file number 3 once more", "Datei noch"), 1);
    same("another object stored a unit");
    RawExec(path, "UPDATE TMIndex_EN_US SET InRecords = InRecords || '2|9,3' || char(9) WHERE IndexWord = 'number'");
    same("another program changed a row");
    RawExec(path, "DELETE FROM TMIndex_EN_US WHERE IndexWord = 'open'");
    same("another program removed a word's rows");
    DaoSetWriteFault(2);
    EXPECT_EQ(UpdateWith(m_tm, "open the file number 3 failed", "Fehler"), 0);
    DaoSetWriteFault(0);
    same("a store failed");
    Bstr lang("EN-US");
    LONG result = -1;
    other->DeleteIndex(&lang, &result);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(same("another object deleted the index"), 0u);
    m_tm->CreateIndex(&lang, 0x100, &result);
    ASSERT_EQ(result, 0);
    EXPECT_GT(same("this object rebuilt the index"), first);
}

// With the option that keeps the words a search read, postings stored
// later are not seen until the option is cleared.
TEST_F(IndexCacheTest, KeptSearchWordsStayAsTheyWereRead)
{
    CreateOpenMemory("keep");
    ASSERT_EQ(UpdateWith(m_tm, "print the page", "Seite drucken"), 1);
    m_tm->SetOptions(TMOPT_KEEP_WORD_INDEX);
    ASSERT_EQ(Search(m_tm, "print the page").size(), 1u);
    ASSERT_EQ(UpdateWith(m_tm, "print the page now", "Seite jetzt drucken"), 1);
    EXPECT_EQ(Search(m_tm, "print the page").size(), 1u);
    m_tm->SetOptions(0);
    EXPECT_EQ(Search(m_tm, "print the page").size(), 2u);
}

} // namespace
