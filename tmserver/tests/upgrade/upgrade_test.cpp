// The upgrade of older memories: files in the layouts of 1.06, 1.07 and 1.08
// open as 1.09 with their units re-encoded, and a failed upgrade leaves the
// file as it was.
#include "../memory/memory_fixture.h"

#include <vector>

#include "dao/dao.h"
#include "dao/engine.h"
#include "tmserver/tmoptions.h"
#include "schema/tmschema.h"

namespace {

using namespace tmtest;

constexpr long kUpd = dbUpdatableField;

// TMSource and TMProject share this layout; MakeOldMemory gives the two columns their own names in
// each table afterwards.
const TMFieldLayout kNameFields[] = {{"ID", dbLong, 0, kUpd}, {"Name", dbText, 255, kUpd}};
const TMFieldLayout kLanguageFields[] = {
    {"Lang", dbText, 5, kUpd}, {"Indexed", dbBoolean, 0, kUpd}, {"Description", dbText, 255, kUpd}};
const TMFieldLayout kTransIDFields[] = {{"NextTransID", dbLong, 0, kUpd}};
// Make106 uses this one-column form, while the 1.07 and 1.08 files also have ODBC.
const TMFieldLayout kOldSystemFields[] = {{"Version", dbDouble, 0, kUpd}};
const TMFieldLayout kSystemFields[] = {{"Version", dbDouble, 0, kUpd}, {"ODBC", dbBoolean, 0, kUpd}};
// Holds every language in one table: a unit is the set of rows with the same TranslationID, told
// apart by Lang. Make106 states the field count as 15, so a field added or removed here must
// change that number too.
const TMFieldLayout kSharedTextFields[] = {
    {"TranslationID", dbLong, 0, kUpd}, {"Lang", dbText, 10, kUpd},          {"CodePage", dbLong, 0, kUpd},
    {"NoOfWords", dbLong, 0, kUpd},     {"String", dbMemo, 0, kUpd},         {"NoUsed", dbLong, 0, kUpd},
    {"Indexed", dbBoolean, 0, kUpd},    {"IndexString", dbText, 255, kUpd},  {"Created", dbDate, 0, kUpd},
    {"CreatedUserID", dbText, 45, kUpd}, {"LastModified", dbDate, 0, kUpd},  {"ModifiedUserID", dbText, 45, kUpd},
    {"LastUsed", dbDate, 0, kUpd},      {"ProjectID", dbLong, 0, kUpd},      {"SourceID", dbLong, 0, kUpd}};

// A file of the old layout: the statements run after the tables exist.
std::string MakeOldMemory(const std::vector<TMTableLayout>& tables, const std::vector<const char*>& rows)
{
    const std::string path = FreshPath("old");
    CDaoDatabase database;
    database.Create(path.c_str());
    const TMTableLayout source = {"TMSource", kNameFields, 2, NULL, 0};
    const TMTableLayout project = {"TMProject", kNameFields, 2, NULL, 0};
    const TMTableLayout languages = {"TMLanguages", kLanguageFields, 3, NULL, 0};
    const TMTableLayout transIDs = {"TMTransID", kTransIDFields, 1, NULL, 0};
    for (const TMTableLayout& table : {source, project, languages, transIDs})
        TMCreateTable(database, table);
    for (const TMTableLayout& table : tables)
        TMCreateTable(database, table, table.name);
    // The rows run before the renames below, so a statement for TMSource or TMProject would have
    // to use ID and Name.
    for (const char* row : rows)
        database.Execute(row);
    // Closed first, so that RawExec does not work on the file while this connection is still open.
    database.Close();
    // The id columns carry their 1.09 names.
    RawExec(path, "ALTER TABLE TMSource RENAME COLUMN ID TO SourceID; ALTER TABLE TMSource RENAME COLUMN Name TO "
                  "SourceName; ALTER TABLE TMProject RENAME COLUMN ID TO ProjectID; ALTER TABLE TMProject RENAME "
                  "COLUMN Name TO ProjectName");
    return path;
}

// 1.06: one shared text table; "caf\xe9" is code page 1252.
std::string Make106()
{
    // Unit 1 has an English and a German row, while NextTransID is 3 and not 2. The test reads 3
    // back, which shows that the counter is carried over and not worked out again from the highest
    // id.
    return MakeOldMemory(
        {{"TMSystem", kOldSystemFields, 1, NULL, 0}, {"TMString", kSharedTextFields, 15, NULL, 0}},
        {"INSERT INTO TMSystem (Version) VALUES (1.06)", "INSERT INTO TMTransID (NextTransID) VALUES (3)",
         "INSERT INTO TMLanguages (Lang, Indexed, Description) VALUES ('DE', FALSE, 'German')",
         "INSERT INTO TMLanguages (Lang, Indexed, Description) VALUES ('EN-US', FALSE, 'English')",
         "INSERT INTO TMString (TranslationID, Lang, CodePage, NoOfWords, String, NoUsed, Indexed, IndexString, "
         "ProjectID, SourceID) VALUES (1, 'EN-US', 1252, 2, 'the caf\xe9', 3, FALSE, 'x', 0, 0)",
         "INSERT INTO TMString (TranslationID, Lang, CodePage, NoOfWords, String, NoUsed, Indexed, IndexString, "
         "ProjectID, SourceID) VALUES (1, 'DE', 1252, 2, 'das Caf\xe9', 3, FALSE, 'x', 0, 0)"});
}

std::vector<const char*> PerLanguageRows(const char* version)
{
    // The returned list holds a pointer into this string, so the string must live on after the
    // return. The next call assigns it anew, so a list has to be used up before another is made.
    static std::string system;
    system = std::string("INSERT INTO TMSystem (Version, ODBC) VALUES (") + version + ", FALSE)";
    return {system.c_str(), "INSERT INTO TMTransID (NextTransID) VALUES (3)",
            "INSERT INTO TMLanguages (Lang, Indexed, Description) VALUES ('DE', FALSE, 'German')",
            "INSERT INTO TMLanguages (Lang, Indexed, Description) VALUES ('EN-US', FALSE, 'English')",
            "INSERT INTO TMData_EN_US (TranslationID, CodePage, NoOfWords, TextString, NoUsed, Indexed, IndexString) "
            "VALUES (1, 1252, 2, 'the caf\xe9', 3, FALSE, 'x')",
            "INSERT INTO TMData_DE (TranslationID, CodePage, NoOfWords, TextString, NoUsed, Indexed, IndexString) "
            "VALUES (1, 1252, 2, 'das Caf\xe9', 3, FALSE, 'x')",
            "INSERT INTO TMAux_EN_US (TranslationID, ProjectID, SourceID) VALUES (1, 0, 0)",
            "INSERT INTO TMAux_DE (TranslationID, ProjectID, SourceID) VALUES (1, 0, 0)"};
}

std::vector<TMTableLayout> PerLanguageTables()
{
    // TMSystem has to stay first: Make108WithFilter overwrites index 0 of this list, and row 0 of
    // PerLanguageRows, with its own version.
    std::vector<TMTableLayout> tables = {{"TMSystem", kSystemFields, 2, NULL, 0}};
    for (const char* name : {"TMData_EN_US", "TMData_DE"}) {
        // Each table gets a copy of the shared layout in which only the name changes. The name
        // points to a string literal, so it outlives the loop.
        TMTableLayout data = TMDataTableLayout(false);
        data.name = name;
        tables.push_back(data);
    }
    for (const char* name : {"TMAux_EN_US", "TMAux_DE"}) {
        TMTableLayout aux = kTMAuxTable;
        aux.name = name;
        tables.push_back(aux);
    }
    return tables;
}

std::string Make107()
{
    return MakeOldMemory(PerLanguageTables(), PerLanguageRows("1.07"));
}

std::string Make108()
{
    // Tables and units are the same as in Make107; the stored version number is the only
    // difference in content.
    return MakeOldMemory(PerLanguageTables(), PerLanguageRows("1.08"));
}

struct LayoutCase {
    const char* name;
    // Called inside the test, so each case builds its file when it runs and not when the cases are
    // registered.
    std::string (*make)();
};

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
const LayoutCase kLayouts[] = {{"From106", Make106}, {"From107", Make107}, {"From108", Make108}};

class UpgradeTest : public MemoryTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(UpgradeTest, OpensAsCurrentLayoutWithItsUnitsInUtf8)
{
    const std::string path = GetParam().make();
    m_tm->SetOptions(TMOPT_NO_MESSAGES); // the upgrade question is answered Yes
    ASSERT_EQ(Open(m_tm, path), 0) << LastError(m_tm);
    EXPECT_EQ(m_tm->GetFileVersion(), 1.09);
    m_tm->Close();

    EXPECT_EQ(RawQuery(path, "SELECT Version, SubVersion FROM TMSystem"), (Rows{{"1.09", "0"}}));
    // Byte e9 of code page 1252 becomes the two bytes c3 a9 in UTF-8, and CodePage goes from 1252
    // to 65001 to match. The word count 2 and the use count 3 come through unchanged.
    EXPECT_EQ(RawQuery(path, "SELECT CodePage, NoOfWords, TextString, NoUsed FROM TMData_EN_US"),
              (Rows{{"65001", "2", "the caf\xc3\xa9", "3"}}));
    EXPECT_EQ(RawQuery(path, "SELECT TextString FROM TMData_DE"), (Rows{{"das Caf\xc3\xa9"}}));
    EXPECT_EQ(RawQuery(path, "SELECT TranslationID FROM TMAux_DE"), (Rows{{"1"}}));
    EXPECT_EQ(RawQuery(path, "SELECT NextTransID FROM TMTransID"), (Rows{{"3"}}));
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM TMOptions"), (Rows{{"1"}}));

    // Opens again without a question.
    m_boxes.Clear();
    // Without TMOPT_NO_MESSAGES a question would be captured as a box, so an empty list shows that
    // the file already counts as current.
    m_tm->SetOptions(0);
    EXPECT_EQ(Open(m_tm, path), 0);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, UpgradeTest, testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

using UpgradeTest108 = MemoryTest;

TEST(UpgradeFailureTest, FailedUpgradeLeavesTheFileAsItWas)
{
    // A plain TEST has no fixture members, so the capture and the engine are made here and the
    // engine is released by hand.
    CMessageBoxCapture boxes;
    const std::string path = Make106();
    // Keeps the schema text of the whole file, so the comparison below also catches a table left
    // behind, renamed or altered.
    const Rows before = RawQuery(path, "SELECT name, sql FROM sqlite_master ORDER BY name");
    CTMDaoEngine* tm = new ProbeEngine;
    tm->SetOptions(TMOPT_NO_MESSAGES);
    Bstr name(path.c_str());
    LONG result = -1;
    // Lets the upgrade get some way before a write fails. An upgrade of fewer than 40 writes would
    // never reach the fault, and the expected result 1 would not come.
    DaoSetWriteFault(40);
    tm->Open(&name, &result);
    DaoSetWriteFault(0);
    EXPECT_EQ(result, 1);
    // Released before the file is read, so the checks see what the engine left on disk.
    tm->Release();

    EXPECT_EQ(RawQuery(path, "SELECT name, sql FROM sqlite_master ORDER BY name"), before);
    EXPECT_EQ(RawQuery(path, "SELECT Version FROM TMSystem"), (Rows{{"1.06"}}));
    EXPECT_EQ(RawQuery(path, "SELECT COUNT(*) FROM TMString"), (Rows{{"2"}}));
}

const TMTableLayout& FixedTable(const char* name)
{
    for (size_t i = 0; i < kTMFixedTableCount; ++i) {
        if (std::string(kTMFixedTables[i].name) == name)
            return kTMFixedTables[i];
    }
    // A name that is not in the list gives the first table, so callers have to spell it exactly.
    return kTMFixedTables[0];
}

// 1.08 at sub-version 1: options and the old filter tables, with one
// filter whose condition names a field that new filters may not name.
std::string Make108WithFilter()
{
    static const TMFieldLayout system[] = {
        {"Version", dbDouble, 0, kUpd}, {"ODBC", dbBoolean, 0, kUpd}, {"SubVersion", dbLong, 0, kUpd}};
    static const TMFieldLayout filters[] = {
        {"FilterID", dbLong, 0, kUpd},   {"FilterName", dbText, 30, kUpd}, {"Source", dbText, 255, kUpd},
        {"SourceLang", dbText, 10, kUpd}, {"SourceCP", dbLong, 0, kUpd},   {"Target", dbText, 255, kUpd},
        {"TargetLang", dbText, 255, kUpd}, {"TargetCP", dbLong, 0, kUpd},  {"HasConditions", dbBoolean, 0, kUpd}};
    // The old condition columns are Field, Operation and Value; the test reads them back as
    // ConField, ConOperation and ConValue, so the upgrade has to map each one.
    static const TMFieldLayout conditions[] = {
        {"FilterID", dbLong, 0, kUpd},  {"ConditionID", dbLong, 0, kUpd}, {"Indent", dbLong, 0, kUpd},
        {"IsAnd", dbBoolean, 0, kUpd},  {"IsDate", dbBoolean, 0, kUpd},   {"Field", dbText, 50, kUpd},
        {"Operation", dbText, 50, kUpd}, {"Value", dbText, 255, kUpd}};
    std::vector<TMTableLayout> tables = PerLanguageTables();
    tables[0] = {"TMSystem", system, 3, NULL, 0};
    tables.push_back(FixedTable("TMOptions"));
    tables.push_back({"TMFilters", filters, std::size(filters), NULL, 0});
    tables.push_back({"TMFilterCon", conditions, std::size(conditions), NULL, 0});
    std::vector<const char*> rows = PerLanguageRows("1.08");
    // Takes the place of the two-column version row, since this TMSystem has SubVersion too.
    rows[0] = "INSERT INTO TMSystem (Version, ODBC, SubVersion) VALUES (1.08, FALSE, 1)";
    rows.push_back("INSERT INTO TMOptions (ConceptID, DefaultSourceLang, DefaultTranLang) VALUES (0, ' ', ' ')");
    rows.push_back("INSERT INTO TMFilters (FilterID, FilterName, Source, SourceLang, SourceCP, Target, TargetLang, "
                   "TargetCP, HasConditions) VALUES (1, 'old', 'print', 'EN-US', 1252, '', 'DE', 1252, TRUE)");
    rows.push_back("INSERT INTO TMFilterCon (FilterID, ConditionID, Indent, IsAnd, IsDate, Field, Operation, Value) "
                   "VALUES (1, 0, 0, TRUE, FALSE, 'Colour', '=', 'red')");
    return MakeOldMemory(tables, rows);
}

// Fault: the upgrade re-added stored filters through the check that new
// filters pass, so a filter whose conditions it refused was dropped and the
// last error cleared. Stored filters are carried over as they are.
TEST_F(UpgradeTest108, StoredFiltersAreCarriedOverAsTheyAre)
{
    const std::string path = Make108WithFilter();
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    ASSERT_EQ(Open(m_tm, path), 0) << LastError(m_tm);
    m_tm->Close();
    EXPECT_EQ(RawQuery(path, "SELECT FilterName, Source, SourceLang, TargetLang FROM TMFilters"),
              (Rows{{"old", "print", "EN-US", "DE"}}));
    EXPECT_EQ(RawQuery(path, "SELECT ConField, ConOperation, ConValue FROM TMFilterCon"),
              (Rows{{"Colour", "=", "red"}}));
}

// Fault: the inserts of the upgrade to 1.08 that tolerate a row already
// there swallowed every database error, so a failed insert went unnoticed.
TEST_F(UpgradeTest108, AFailedInsertOtherThanADuplicateEndsTheUpgrade)
{
    const std::string path = Make108();
    // SQLite accepts a trigger that names a missing table and reports it only when an insert fires
    // the trigger. An insert into TMProject then fails with an error that is not a duplicate key.
    RawExec(path, "CREATE TRIGGER refuse BEFORE INSERT ON TMProject BEGIN SELECT * FROM NoSuchTable; END");
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    EXPECT_EQ(Open(m_tm, path), 1);
    EXPECT_NE(LastError(m_tm), "");
    // The old version number here and the absent TMOptions table below show that the failed
    // upgrade did not stay in the file half done.
    EXPECT_EQ(RawQuery(path, "SELECT Version FROM TMSystem"), (Rows{{"1.08"}}));
    EXPECT_TRUE(RawQuery(path, "SELECT name FROM sqlite_master WHERE name = 'TMOptions'").empty());
}

} // namespace
