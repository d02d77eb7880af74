// Update: a unit's rows in both languages, found again by its source text,
// its translation replaced or kept, and one transaction per unit.
#include "store_memory.h"

#include <algorithm>

#include "dao/engine.h"
#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

class UpdateTest : public StoreTest {};

TEST_F(UpdateTest, SamePairTwiceStoresOneUnitAndTheSecondCallReturnsZero)
{
    EXPECT_EQ(Update("Open the file", "Datei öffnen"), 1);
    EXPECT_EQ(Update("Open the file", "Datei öffnen"), 0);
    EXPECT_EQ(Count("TMData_EN_US"), "1");
    EXPECT_EQ(Count("TMData_DE"), "1");
    EXPECT_EQ(Count("TMAux_EN_US"), "1");
    EXPECT_EQ(Count("TMAux_DE"), "1");
    const Rows rows = RawQuery(m_path, "SELECT d.TranslationID, d.TextString, d.NoOfWords, d.IndexString, d.Indexed, "
                                       "d.CodePage FROM TMData_DE d");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], "Datei öffnen");
    EXPECT_EQ(rows[0][2], "2");
    EXPECT_EQ(rows[0][3], "datei\töffnen");
    EXPECT_EQ(rows[0][5], "65001");
    // The source language got its index and the unit's postings.
    EXPECT_EQ(Count("TMData_EN_US", "Indexed <> 0"), "1");
    EXPECT_EQ(Count("TMIndex_EN_US", "IndexWord = 'open'"), "1");
    EXPECT_EQ(RawQuery(m_path, "SELECT NextTransID FROM TMTransID")[0][0], "2");
}

TEST_F(UpdateTest, AnotherTranslationReplacesTheStoredOneUnlessKept)
{
    ASSERT_EQ(Update("Save", "Speichern"), 1);
    EXPECT_EQ(Update("Save", "Sichern", 0x4), 0);
    EXPECT_EQ(RawQuery(m_path, "SELECT TextString FROM TMData_DE")[0][0], "Speichern");
    // No index for the target language: a changed translation gives 0.
    EXPECT_EQ(Update("Save", "Sichern"), 0);
    EXPECT_EQ(RawQuery(m_path, "SELECT TextString FROM TMData_DE")[0][0], "Sichern");
    EXPECT_EQ(Count("TMData_EN_US"), "1");
}

TEST_F(UpdateTest, TagsMakeAnotherUnitAndAlwaysNewAddsOne)
{
    ASSERT_EQ(Update("Print page", "Seite drucken"), 1);
    EXPECT_EQ(Update("<B>Print</B> page", "<B>Seite</B> drucken"), 1);
    EXPECT_EQ(Update("Print page", "Seite drucken", 0x2), 1);
    EXPECT_EQ(Count("TMData_EN_US"), "3");
    EXPECT_EQ(Count("TMData_DE"), "3");
}

TEST_F(UpdateTest, RefusedLanguagesStoreNothing)
{
    struct Case {
        const char* src;
        const char* trn;
    } cases[] = {{"EN-US", "EN-US"}, {"", "DE"}, {"EN-US", ""}, {"XX-YY", "DE"}, {"EN-US", "QQ-QQ"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Update("Hello world", "Hallo Welt", 0, 0, c.src, c.trn), 0) << c.src << " " << c.trn;
    }
    EXPECT_TRUE(RawQuery(m_path, "SELECT name FROM sqlite_master WHERE name LIKE 'TMData%'").empty());
}

TEST_F(UpdateTest, ReplaceAddsTheTranslationOfAGivenUnit)
{
    ASSERT_EQ(Update("Close window", "Fenster schließen"), 1);
    EXPECT_EQ(Update("", "Fermer la fenêtre", 0x20, 1, "", "FR"), 0);
    const Rows rows = RawQuery(m_path, "SELECT TranslationID, TextString FROM TMData_FR");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(Count("TMAux_FR", "TranslationID = 1"), "1");
}

TEST_F(UpdateTest, DeferredPostingsWaitForCreateIndex)
{
    EXPECT_EQ(Update("Delete the line", "Zeile löschen", 0x40), 1);
    EXPECT_EQ(Count("TMIndex_EN_US"), "0");
    EXPECT_EQ(Count("TMData_EN_US", "Indexed <> 0"), "0");
    EXPECT_EQ(CreateIndex("EN-US", 0x40), 0);
    EXPECT_EQ(Count("TMIndex_EN_US", "IndexWord = 'delete'"), "1");
    EXPECT_EQ(Count("TMData_EN_US", "Indexed <> 0"), "1");
}

// Every write of a unit fails in turn: the memory keeps either the whole
// unit (rows, aux rows, postings, marks) or nothing of it, and a failure is
// never reported as success.
TEST_F(UpdateTest, AFailedWriteLeavesTheMemoryWhole)
{
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    ASSERT_EQ(Update("First unit here", "Erste Einheit hier"), 1);
    bool sawSuccess = false;
    for (int k = 1; k < 200 && !sawSuccess; ++k) {
        const std::string src = "Unit number " + std::to_string(k) + " stored";
        DaoSetWriteFault(k);
        const LONG result = Update(src, "Einheit " + std::to_string(k));
        DaoSetWriteFault(0);
        const std::string where = "TextString = '" + src + "'";
        const std::string stored = Count("TMData_EN_US", where);
        if (result == 1) {
            sawSuccess = true;
            EXPECT_EQ(stored, "1") << k;
        } else {
            EXPECT_EQ(stored, "0") << "write " << k << " failed but the unit stayed";
        }
        EXPECT_EQ(Count("TMData_EN_US"), Count("TMAux_EN_US")) << k;
        EXPECT_EQ(Count("TMData_EN_US"), Count("TMData_DE")) << k;
        EXPECT_EQ(Count("TMData_DE"), Count("TMAux_DE")) << k;
        EXPECT_EQ(Count("TMData_EN_US", "Indexed = 0"), "0") << k;
        // Postings name only units that exist.
        const Rows ids = RawQuery(m_path, "SELECT InRecords FROM TMIndex_EN_US WHERE IndexWord = 'unit'");
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(std::count(ids[0][0].begin(), ids[0][0].end(), '\t'), std::stoi(Count("TMData_EN_US"))) << k;
    }
    EXPECT_TRUE(sawSuccess);
}

// Fault: an analysed source text that repeats with other tags returned 0
// and recorded no postings; its use is counted and its postings recorded.
TEST_F(UpdateTest, AnalysisOfARepeatWithOtherTagsRecordsItsPostings)
{
    m_tm->SetOptions(TMOPT_ANALYSIS_TABLE);
    m_path = FreshPath("analysis");
    ASSERT_EQ(Create(m_tm, m_path), 0);
    ASSERT_EQ(Update("<B>Print</B> the page", "Seite drucken", 0x10, 7), 1) << LastError(m_tm);
    EXPECT_EQ(Update("<I>Print</I> the page", "Seite drucken", 0x10, 7), 1);
    EXPECT_EQ(Count("TMData_EN_US"), "1");
    EXPECT_EQ(RawQuery(m_path, "SELECT NoUsed, FormatString FROM TMData_EN_US"),
              (Rows{{"1", "<B>Print</B> the page"}}));
    EXPECT_EQ(RawQuery(m_path, "SELECT SID, TID FROM TMAnalysis"), (Rows{{"7", "1"}}));
    EXPECT_EQ(RawQuery(m_path, "SELECT InRecords FROM TMIndex_EN_US WHERE IndexWord = 'print'"),
              (Rows{{"1|3\t1|3\t"}}));
}

// Fault: replacing a translation refused a text of separators only that a
// plain update stores.
TEST_F(UpdateTest, ReplaceStoresASeparatorOnlyTranslationAsAPlainUpdateDoes)
{
    ASSERT_EQ(Update("Stop", "!!"), 1);
    EXPECT_EQ(RawQuery(m_path, "SELECT TextString FROM TMData_DE"), (Rows{{"!!"}}));
    EXPECT_EQ(Update("", "!!", 0x20, 1, "", "FR"), 0);
    EXPECT_EQ(RawQuery(m_path, "SELECT TranslationID, TextString FROM TMData_FR"), (Rows{{"1", "!!"}}));
}

} // namespace
