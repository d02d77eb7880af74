// Transfer between memories: slices of ExportCopy, the units arriving in the
// destination, and the import rules for units the memory already holds.
#include "../memory/memory_fixture.h"

#include <string>

#include "dao/engine.h"
#include "tmserver/tmoptions.h"
#include "tmserver/tmtransfer.h"

namespace {

using namespace tmtest;

// Units of two languages written straight into a closed memory file.
void AddUnits(const std::string& path, int nFirst, int nCount, const char* translationStem = "Text")
{
    std::string sql = "BEGIN;";
    for (int i = nFirst; i < nFirst + nCount; ++i) {
        const std::string id = std::to_string(i);
        sql += "INSERT INTO TMData_EN_US VALUES (" + id + ", 65001, 2, 'Source " + id + "', 0, 0, 'source\t" + id +
               "');";
        sql += "INSERT INTO TMAux_EN_US VALUES (" + id + ", 40000, 'me', 40000, 40000, 'me', 0, 0);";
        sql += "INSERT INTO TMData_DE VALUES (" + id + ", 65001, 2, '" + translationStem + " " + id +
               "', 0, 0, 'text\t" + id + "');";
        sql += "INSERT INTO TMAux_DE VALUES (" + id + ", 40000, 'me', 40000, 40000, 'me', 0, 0);";
    }
    sql += "UPDATE TMTransID SET NextTransID = " + std::to_string(nFirst + nCount) + "; COMMIT;";
    RawExec(path, sql);
}

class TransferTest : public MemoryTest {
protected:
    // A memory holding EN-US and DE, closed.
    std::string MakeMemory(const char* stem)
    {
        const std::string path = FreshPath(stem);
        ProbeEngine* maker = NewObject();
        EXPECT_EQ(Create(maker, path), 0);
        EXPECT_EQ(maker->CreateLanguageTables(FALSE, "EN-US", 0), 1);
        EXPECT_EQ(maker->CreateLanguageTables(FALSE, "DE", 0), 1);
        maker->Close();
        RawExec(path, "INSERT INTO TMLanguages VALUES ('DE', 0, 'German'); "
                      "INSERT INTO TMLanguages VALUES ('EN-US', 0, 'English')");
        return path;
    }

    LONG PrepareExport(const std::string& file, const char* source = "", const char* target = "",
                       const char* conditions = "")
    {
        Bstr name(file.c_str()), s(source), t(target), c(conditions);
        LONG count = -1;
        m_tm->PrepareExport(&name, &s, &t, &c, &count);
        return count;
    }

    LONG PrepareImport(const std::string& file, int nOption, const char* source = "", const char* target = "")
    {
        Bstr name(file.c_str()), s(source), t(target);
        LONG count = -1;
        m_tm->PrepareImport(&name, &s, &t, nOption, &count);
        return count;
    }

    LONG Copy(bool bImport, LONG nInterval)
    {
        LONG result = -2;
        if (bImport)
            m_tm->ImportCopy(nInterval, &result);
        else
            m_tm->ExportCopy(nInterval, &result);
        return result;
    }
};

TEST_F(TransferTest, ExportCopyWorksInSlicesAndFillsTheDestination)
{
    const std::string main = MakeMemory("main");
    AddUnits(main, 1, 250);
    const std::string destination = FreshPath("destination");
    ProbeEngine* maker = NewObject();
    ASSERT_EQ(Create(maker, destination), 0);
    maker->Close();
    ASSERT_EQ(Open(m_tm, main), 0) << LastError(m_tm);

    ASSERT_EQ(PrepareExport(destination), 250);
    EXPECT_EQ(Copy(false, 100), 100);
    EXPECT_EQ(Copy(false, 100), 100);
    EXPECT_EQ(Copy(false, 100), 50);
    EXPECT_EQ(m_tm->SecondDatabase(), nullptr) << "closed after the last slice";
    EXPECT_EQ(Copy(false, 100), 0);

    const Rows pairs = RawQuery(destination, "SELECT s.TextString, t.TextString FROM TMData_EN_US s JOIN TMData_DE t "
                                             "ON s.TranslationID = t.TranslationID ORDER BY s.TranslationID");
    ASSERT_EQ(pairs.size(), 250u);
    EXPECT_EQ(pairs[0], (std::vector<std::string>{"Source 1", "Text 1"}));
    EXPECT_EQ(RawQuery(destination, "SELECT Lang FROM TMLanguages ORDER BY Lang"),
              (Rows{{"DE"}, {"EN-US"}}));
    EXPECT_EQ(RawQuery(destination, "SELECT NextTransID FROM TMTransID"), (Rows{{"251"}}));
}

// Fault: a slice of 0 copied nothing and left the other memory open; it
// copies every unit in that one call.
TEST_F(TransferTest, ExportCopyOfZeroCopiesEveryUnit)
{
    const std::string main = MakeMemory("main");
    AddUnits(main, 1, 40);
    const std::string destination = MakeMemory("destination");
    ASSERT_EQ(Open(m_tm, main), 0);

    ASSERT_EQ(PrepareExport(destination, "EN-US", "DE"), 40);
    EXPECT_EQ(Copy(false, 0), 40);
    EXPECT_EQ(m_tm->SecondDatabase(), nullptr) << "closed after the last unit";
    EXPECT_EQ(RawQuery(destination, "SELECT COUNT(*) FROM TMData_DE"), (Rows{{"40"}}));
}

// A write that fails once in the middle of a slice (a passing fault): the
// slice ends reported, and the destination holds whole units only.
TEST_F(TransferTest, APassingWriteFaultLeavesWholeUnitsOnly)
{
    const std::string main = MakeMemory("main");
    AddUnits(main, 1, 30);
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    bool finished = false;
    for (int k = 1; k < 400 && !finished; k += 7) {
        const std::string destination = MakeMemory("destination");
        ASSERT_EQ(Open(m_tm, main), 0);
        ASSERT_EQ(PrepareExport(destination, "EN-US", "DE"), 30);
        DaoSetWriteFaultOnce(k);
        const LONG copied = Copy(false, 0);
        DaoSetWriteFault(0);
        finished = copied == 30;
        m_tm->Close();
        EXPECT_EQ(RawQuery(destination, "SELECT COUNT(*) FROM TMData_EN_US"),
                  RawQuery(destination, "SELECT COUNT(*) FROM TMAux_DE"))
            << "write " << k;
        EXPECT_EQ(RawQuery(destination, "SELECT COUNT(*) FROM TMData_EN_US s JOIN TMData_DE t USING (TranslationID)"),
                  RawQuery(destination, "SELECT COUNT(*) FROM TMData_DE"))
            << "write " << k;
    }
    EXPECT_TRUE(finished);
}

TEST_F(TransferTest, AFailingUnitIsUndoneWholeAndTheUnitsBeforeItStay)
{
    const std::string main = MakeMemory("main");
    AddUnits(main, 1, 5);
    // The third unit's id is taken in the destination's DE table only: its
    // EN-US rows (the pair's source) go in, its DE rows fail.
    const std::string destination = MakeMemory("destination");
    RawExec(destination, "INSERT INTO TMData_DE VALUES (3, 65001, 1, 'Blocker', 0, 0, 'blocker');"
                         "UPDATE TMTransID SET NextTransID = 1");
    ASSERT_EQ(Open(m_tm, main), 0);

    ASSERT_EQ(PrepareExport(destination, "EN-US", "DE"), 5);
    EXPECT_EQ(Copy(false, 10), 0);
    EXPECT_EQ(m_tm->SecondDatabase(), nullptr);
    EXPECT_EQ(RawQuery(destination, "SELECT TranslationID, TextString FROM TMData_EN_US ORDER BY TranslationID"),
              (Rows{{"1", "Source 1"}, {"2", "Source 2"}}));
    EXPECT_EQ(RawQuery(destination, "SELECT COUNT(*) FROM TMData_DE"), (Rows{{"3"}}));
}

TEST_F(TransferTest, PrepareExportWithOneLanguageIsRefused)
{
    const std::string main = MakeMemory("main");
    ASSERT_EQ(Open(m_tm, main), 0);
    m_boxes.Clear();
    EXPECT_EQ(PrepareExport("", "EN-US", ""), 0);
    EXPECT_EQ(LastError(m_tm), "Invalid Parameters passed to TM Object");
}

struct ImportCase {
    const char* name;
    int nOption;
    const char* source;   // pair given to PrepareImport, or "" for every pair
    const char* target;
    const char* incoming; // DE stem in the other memory
    LONG changes;         // reported by the one ImportCopy
    const char* stored;   // DE text of unit 1 afterwards
    const char* units;    // units in DE afterwards
};

const ImportCase kImportCases[] = {
    {"Unchanged", 0, "EN-US", "DE", "Text", 0, "Text 1", "2"},
    {"ChangedTranslation", 0, "EN-US", "DE", "Neu", 2, "Neu 1", "2"},
    {"KeepExisting", TMIMPORT_KEEP_EXISTING, "EN-US", "DE", "Neu", 0, "Text 1", "2"},
    {"AddAlways", TMIMPORT_ADD_ALWAYS, "EN-US", "DE", "Text", 2, "Text 1", "4"},
    // Every pair: the codes in order make DE the source, so a changed DE
    // text is a source the memory lacks and comes in as a new unit.
    {"AllPairsChangedSource", 0, "", "", "Neu", 2, "Text 1", "4"},
};

class ImportTest : public TransferTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportTest, FollowsTheImportOption)
{
    const std::string main = MakeMemory("main");
    AddUnits(main, 1, 2);
    const std::string other = MakeMemory("other");
    AddUnits(other, 1, 2, GetParam().incoming);
    ASSERT_EQ(Open(m_tm, main), 0);

    ASSERT_EQ(PrepareImport(other, GetParam().nOption, GetParam().source, GetParam().target), 2);
    EXPECT_EQ(Copy(true, 10), GetParam().changes);
    EXPECT_EQ(Copy(true, 10), -1);
    m_tm->Close();
    EXPECT_EQ(RawQuery(main, "SELECT TextString FROM TMData_DE WHERE TranslationID = 1"),
              (Rows{{GetParam().stored}}));
    EXPECT_EQ(RawQuery(main, "SELECT COUNT(*) FROM TMData_DE"), (Rows{{GetParam().units}}));
}

INSTANTIATE_TEST_SUITE_P(Options, ImportTest, testing::ValuesIn(kImportCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
