// The shared-unit analysis ranks the analysed source documents by the units
// they share with other documents; its work table lives only while it runs.
#include "../memory/memory_fixture.h"

#include <string>
#include <vector>

#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

struct AnalysisRow {
    int sid;
    int tid;
    int words;
};

struct Ranking {
    int retval;
    std::string ids;
    std::string totals;
    std::string words;
};

class SharedSourcesTest : public MemoryTest {
protected:
    void MakeMemory(bool withAnalysis = true)
    {
        if (withAnalysis)
            m_tm->SetOptions(TMOPT_ANALYSIS_TABLE);
        m_path = CreateOpenMemory("analysis");
        m_tm->SetOptions(0);
    }
    void AddRows(const std::vector<AnalysisRow>& rows)
    {
        for (const AnalysisRow& row : rows)
            RawExec(m_path, "INSERT INTO TMAnalysis VALUES (" + std::to_string(row.sid) + ", " +
                                std::to_string(row.tid) + ", " + std::to_string(row.words) + ")");
    }
    Ranking Rank()
    {
        Ranking r{-1, "", "", ""};
        BSTR ids = reinterpret_cast<BSTR>(1);
        BSTR totals = reinterpret_cast<BSTR>(1);
        BSTR words = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(m_tm->GetSourcesInOrderOfFOU(&ids, &totals, &words, &r.retval), S_OK);
        r.ids = Take(ids);
        r.totals = Take(totals);
        r.words = Take(words);
        return r;
    }
    bool WorkTableExists()
    {
        return !RawQuery(m_path, "SELECT name FROM sqlite_master WHERE name = 'TMTemp'").empty();
    }

    std::string m_path;
};

const std::vector<AnalysisRow> kThreeSharedUnits = {{7, 1, 5}, {7, 2, 3}, {9, 1, 5}, {9, 2, 3}, {7, 3, 10}, {4, 3, 10}};

TEST_F(SharedSourcesTest, RanksBySharedUnitsAndRunsAgain)
{
    MakeMemory();
    AddRows(kThreeSharedUnits);
    // Twice in a row on the same file: the work table of the first run is
    // no obstacle to the second.
    for (int run = 0; run < 2; ++run) {
        const Ranking r = Rank();
        EXPECT_EQ(r.retval, 3) << "run " << run;
        EXPECT_EQ(r.ids, "7\t9\t4\t");
        EXPECT_EQ(r.totals, "3\t2\t1\t");
        EXPECT_EQ(r.words, "18\t8\t10\t");
        EXPECT_FALSE(WorkTableExists());
    }
    EXPECT_EQ(LastError(m_tm), "<null>");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(SharedSourcesTest, WorkTableLeftBehindIsMadeAfresh)
{
    MakeMemory();
    AddRows(kThreeSharedUnits);
    // As an analysis cut short, or an older program, leaves it: stale units
    // and the index.
    RawExec(m_path, "CREATE TABLE TMTemp (TID INTEGER)");
    RawExec(m_path, "INSERT INTO TMTemp VALUES (42)");
    RawExec(m_path, "CREATE INDEX TempIndex ON TMTemp (TID)");
    const Ranking r = Rank();
    EXPECT_EQ(r.retval, 3) << LastError(m_tm);
    EXPECT_EQ(r.ids, "7\t9\t4\t");
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(SharedSourcesTest, TiesGoToMoreWordsThenToTheLowerSource)
{
    MakeMemory();
    // Units 1 and 2 are shared by all three sources; source 5 has more
    // words in them than 3 and 8, which tie and go by their ids.
    AddRows({{8, 1, 2}, {3, 1, 2}, {5, 1, 9}, {8, 2, 4}, {3, 2, 4}, {5, 2, 4}, {3, 6, 50}});
    const Ranking r = Rank();
    EXPECT_EQ(r.retval, 3);
    EXPECT_EQ(r.ids, "5\t3\t8\t");
    EXPECT_EQ(r.totals, "2\t2\t2\t");
    EXPECT_EQ(r.words, "13\t6\t6\t");
}

TEST_F(SharedSourcesTest, NothingSharedGivesNullLists)
{
    const std::vector<AnalysisRow> cases[] = {{}, {{7, 1, 5}, {9, 2, 3}}};
    for (const auto& rows : cases) {
        MakeMemory();
        AddRows(rows);
        const Ranking r = Rank();
        EXPECT_EQ(r.retval, 0);
        EXPECT_EQ(r.ids, "<null>");
        EXPECT_EQ(r.totals, "<null>");
        EXPECT_EQ(r.words, "<null>");
        EXPECT_EQ(LastError(m_tm), "<null>");
    }
}

TEST_F(SharedSourcesTest, Failures)
{
    // Nothing open.
    Ranking r = Rank();
    EXPECT_EQ(r.retval, 0);
    EXPECT_EQ(LastError(m_tm), "Update Failed : Unable to access translation memory");

    // A memory made without the analysis table: the database error.
    MakeMemory(false);
    m_boxes.Clear();
    r = Rank();
    EXPECT_EQ(r.retval, 0);
    EXPECT_EQ(r.ids, "<null>");
    EXPECT_NE(LastError(m_tm), "<null>");
    EXPECT_EQ(m_boxes.Boxes().size(), 1u);
}

} // namespace
