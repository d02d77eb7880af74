// A new memory as any other tool sees it: the 1.09 tables, columns, indexes
// and first rows; and what Create does with a name that is taken or a disk
// that fails half way.
#include "memory_fixture.h"

#include <sys/stat.h>

#include "dao/engine.h"
#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;

// One expected table. The columns are joined by commas without spaces, the form in which ColumnsOf
// returns them, so the two strings can be compared directly.
struct TableLayout {
    const char* table;
    const char* columns; // in order, as SQLite lists them
};

const TableLayout kFixedTables[] = {
    {"TMSource", "SourceID,SourceName"},
    {"TMProject", "ProjectID,ProjectName"},
    {"TMLanguages", "Lang,Indexed,Description"},
    {"TMSystem", "Version,ODBC,SubVersion"},
    {"TMTransID", "NextTransID"},
    {"TMOptions", "ConceptID,DefaultSourceLang,DefaultTranLang"},
    {"TMFilters", "FilterID,FilterName,Source,SourceLang,SourceCP,Target,TargetLang,TargetCP,HasConditions"},
    {"TMFilterCon", "FilterID,ConditionID,Indent,IsAnd,IsDate,ConField,ConOperation,ConValue"},
};


// The type filter keeps an index of the same name from counting as a table. The name goes into the
// SQL unescaped, so it must not contain a quote.
bool HasTable(const std::string& path, const char* table)
{
    return !RawQuery(path, std::string("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '") + table +
                               "'")
                .empty();
}

using CreateTest = MemoryTest;

TEST_F(CreateTest, NewMemoryHasTheLayoutAndFirstRowsOfVersion109)
{
    const std::string path = CreateOpenMemory();
    m_tm->Close();

    for (const TableLayout& layout : kFixedTables)
        EXPECT_EQ(ColumnsOf(path, layout.table), layout.columns) << layout.table;
    EXPECT_FALSE(HasTable(path, "TMAnalysis"));

    // The name pattern leaves out indexes that SQLite makes by itself, whose names start with
    // "sqlite_". Sorting gives each name a fixed position for the checks below.
    const Rows indexes = RawQuery(path, "SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'TM%' "
                                        "ORDER BY name");
    // Stops the test on a wrong count, because the next lines read three elements without a bounds
    // check.
    ASSERT_EQ(indexes.size(), 3u);
    EXPECT_EQ(indexes[0][0], "TMLanguages$LangIndex");
    EXPECT_EQ(indexes[1][0], "TMProject$Index");
    EXPECT_EQ(indexes[2][0], "TMSource$Index");

    EXPECT_EQ(RawQuery(path, "SELECT Version, ODBC, SubVersion FROM TMSystem"), (Rows{{"1.09", "0", "0"}}));
    EXPECT_EQ(RawQuery(path, "SELECT NextTransID FROM TMTransID"), (Rows{{"1"}}));
    EXPECT_EQ(RawQuery(path, "SELECT ProjectID, ProjectName FROM TMProject"), (Rows{{"0", "Unknown"}}));
    EXPECT_EQ(RawQuery(path, "SELECT SourceID, SourceName FROM TMSource"), (Rows{{"0", "Unknown"}}));
    // Both default languages start as a single space, not as an empty string or NULL.
    EXPECT_EQ(RawQuery(path, "SELECT ConceptID, DefaultSourceLang, DefaultTranLang FROM TMOptions"),
              (Rows{{"0", " ", " "}}));
    EXPECT_TRUE(RawQuery(path, "SELECT * FROM TMLanguages").empty());
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(CreateTest, AnalysisOptionAddsTheAnalysisTable)
{
    // The option has to be set before Create, which decides then whether the table is made.
    m_tm->SetOptions(TMOPT_ANALYSIS_TABLE);
    const std::string path = CreateOpenMemory();
    m_tm->Close();
    EXPECT_EQ(ColumnsOf(path, "TMAnalysis"), "SID,TID,WordCount");
    EXPECT_EQ(RawQuery(path, "SELECT name FROM sqlite_master WHERE name = 'TMAnalysis$AnalysisIndex'").size(), 1u);
}

TEST_F(CreateTest, CreatedMemoryIsOpenForWriting)
{
    CreateOpenMemory();
    EXPECT_EQ(IsOpen(m_tm), 1);
    LONG readOnly = -1;
    m_tm->IsReadOnly(&readOnly);
    EXPECT_EQ(readOnly, 0);
    EXPECT_EQ(LastError(m_tm), "<null>");
}

TEST_F(CreateTest, ExistingFileIsLeftAloneAndTheOpenMemoryClosed)
{
    // This memory stays open in m_tm, so the refused Create below also shows what happens to it.
    const std::string open = CreateOpenMemory("open");
    const std::string taken = FreshPath("taken");
    RawExec(taken, "CREATE TABLE Other (x INTEGER)");
    struct stat before{};
    stat(taken.c_str(), &before);

    HRESULT hr = E_FAIL;
    // A name that is taken gives S_OK with 1, while a failed write gives S_FALSE with 1. Callers
    // must read the out value to notice this refusal.
    EXPECT_EQ(Create(m_tm, taken, &hr), 1);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(LastError(m_tm), "Translation memory not created : File already exists");
    EXPECT_EQ(IsOpen(m_tm), 0) << "the memory that was open is closed all the same";

    struct stat after{};
    stat(taken.c_str(), &after);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtime, before.st_mtime);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].caption, "Zef Translation Memory");
    EXPECT_EQ(m_boxes.Boxes()[0].type, static_cast<UINT>(MB_ICONWARNING));
}

// A disk that fails at any write while the memory is made: Create says so
// (S_FALSE, 1) and leaves no half-made file that would block the name.
TEST_F(CreateTest, WriteFailureLeavesNoHalfMadeMemory)
{
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    DaoSetWriteFault(0);
    // A complete run without a fault comes first, to learn how many writes there are to choose
    // from.
    ASSERT_EQ(Create(m_tm, FreshPath("whole")), 0);
    const int writes = DaoGetWriteCount();
    // More than 8 writes keep the four fault points apart and above zero, the value that turns the
    // fault off. With 9 writes they are 1, 2, 4 and 8.
    ASSERT_GT(writes, 8);
    for (int nthWrite : {1, writes / 4, writes / 2, writes - 1}) {
        // Each round uses a new name, so a file left by one round cannot disturb the next.
        const std::string path = FreshPath("failing");
        DaoSetWriteFault(nthWrite);
        HRESULT hr = S_OK;
        const LONG retval = Create(m_tm, path, &hr);
        // Switched off before the checks, because the second Create at the end of the round has to
        // be able to write.
        DaoSetWriteFault(0);
        EXPECT_EQ(retval, 1) << nthWrite;
        EXPECT_EQ(hr, S_FALSE) << nthWrite;
        EXPECT_NE(LastError(m_tm), "<null>") << nthWrite;
        // The object had a memory open from the run or round before, so this also shows that a
        // failed Create does not leave the old one open.
        EXPECT_EQ(IsOpen(m_tm), 0);
        struct stat info{};
        EXPECT_NE(stat(path.c_str(), &info), 0) << nthWrite;
        // Succeeds only if the failed attempt left nothing under this name, as Create refuses an
        // existing file.
        EXPECT_EQ(Create(m_tm, path), 0) << "the name is free again after write " << nthWrite;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

} // namespace
