// Table definitions: what DAO reads back, and what the file holds for any
// other tool that opens it.
#include "dao_test_support.h"

#include <cstdio>
#include <iterator>
#include <sqlite3.h>

using namespace dao_test;

namespace {

// Creates, changes and opens tables through the DAO classes and checks the outcome from two sides:
// DAO's own definitions, and raw SQLite queries on the same file. One table of field cases drives
// both views of the table with every field type, so a new type needs a single new entry. The other
// tests cover the table list, changes to a stored table, index names used as locks, automatic
// numbering and the error codes of failed opens. Each test builds the tables it needs in the
// fixture's m_db.
struct FieldCase {
    const char* name;
    short type;
    LONG size;     // as created
    LONG readSize; // as read back
    const char* physical;
};

// The order is part of the test: fields are created in this order and compared by position. A size
// given as 0 reads back as the width of a fixed type (dbInteger 2, dbCurrency 8) and stays 0 for
// memo and binary; Text keeps its 40.
const FieldCase kFieldCases[] = {
    {"FBool", dbBoolean, 0, 1, "INTEGER"}, {"FByte", dbByte, 0, 1, "INTEGER"},
    {"FInt", dbInteger, 0, 2, "INTEGER"},  {"FLong", dbLong, 0, 4, "INTEGER"},
    {"FCur", dbCurrency, 0, 8, "REAL"},    {"FSingle", dbSingle, 0, 4, "REAL"},
    {"FDouble", dbDouble, 0, 8, "REAL"},   {"FDate", dbDate, 0, 8, "REAL"},
    {"FText", dbText, 40, 40, "TEXT"},     {"FMemo", dbMemo, 0, 0, "TEXT"},
    {"FBlob", dbLongBinary, 0, 0, "BLOB"},
};

class SchemaTest : public DaoFileTest {
protected:
    // Builds the whole definition, fields before the indexes that name them, and then stores it
    // with Append. The primary key spans two fields, one ascending and one descending, so that
    // both directions can be checked.
    void MakeEveryFieldType()
    {
        CDaoTableDef table(&m_db);
        table.Create("Everything");
        for (const FieldCase& field : kFieldCases)
            table.CreateField(field.name, field.type, field.size, field.type == dbText ? dbVariableField : 0);
        CDaoIndexFieldInfo keyFields[2];
        keyFields[0].m_strName = "FLong";
        keyFields[1].m_strName = "FText";
        keyFields[1].m_bDescending = TRUE;
        CDaoIndexInfo key;
        key.m_strName = "PrimaryKey";
        key.m_pFieldInfos = keyFields;
        key.m_nFields = 2;
        key.m_bPrimary = TRUE;
        key.m_bUnique = TRUE;
        table.CreateIndex(key);
        CDaoIndexInfo text;
        text.m_strName = "TextIndex";
        // Points into the key's own array, so this index covers FText alone and is descending too.
        // m_bUnique is left unset, which the tests expect to read back as false.
        text.m_pFieldInfos = &keyFields[1];
        text.m_nFields = 1;
        table.CreateIndex(text);
        table.Append();
    }
};

TEST_F(SchemaTest, EveryFieldTypeReadsBackAsCreated)
{
    MakeEveryFieldType();
    CDaoTableDef table(&m_db);
    table.Open("everything"); // names compare without regard to case
    ASSERT_EQ(table.GetFieldCount(), static_cast<short>(std::size(kFieldCases)));
    for (size_t i = 0; i < std::size(kFieldCases); ++i) {
        CDaoFieldInfo info;
        table.GetFieldInfo(static_cast<int>(i), info, AFX_DAO_ALL_INFO);
        EXPECT_EQ(CString(kFieldCases[i].name), info.m_strName);
        EXPECT_EQ(kFieldCases[i].type, info.m_nType) << kFieldCases[i].name;
        EXPECT_EQ(kFieldCases[i].readSize, info.m_lSize) << kFieldCases[i].name;
    }

    ASSERT_EQ(table.GetIndexCount(), 2);
    CDaoIndexInfo key;
    table.GetIndexInfo("PrimaryKey", key);
    EXPECT_TRUE(key.m_bPrimary);
    EXPECT_TRUE(key.m_bUnique);
    ASSERT_EQ(key.m_nFields, 2);
    EXPECT_EQ(CString("FLong"), key.m_pFieldInfos[0].m_strName);
    EXPECT_FALSE(key.m_pFieldInfos[0].m_bDescending);
    EXPECT_EQ(CString("FText"), key.m_pFieldInfos[1].m_strName);
    EXPECT_TRUE(key.m_pFieldInfos[1].m_bDescending);
    CDaoIndexInfo text;
    // Fetched by position this time: index 1 is the second one created.
    table.GetIndexInfo(1, text);
    EXPECT_EQ(CString("TextIndex"), text.m_strName);
    EXPECT_FALSE(text.m_bUnique);
}

TEST_F(SchemaTest, FileShowsPlainSqliteTablesAndIndexes)
{
    MakeEveryFieldType();
    // Closed first, so this test has no DAO connection open while the file is read and written
    // with SQLite directly.
    m_db.Close();

    const Rows columns = RawQuery(m_path, "SELECT name, type FROM pragma_table_info('Everything')");
    ASSERT_EQ(columns.size(), std::size(kFieldCases));
    for (size_t i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i][0], kFieldCases[i].name);
        EXPECT_EQ(columns[i][1], kFieldCases[i].physical) << kFieldCases[i].name;
    }
    // Stored index names carry the table's name and a $ in front, since SQLite keeps index names
    // in one namespace for the whole database. The filter drops indexes that SQLite makes for
    // itself.
    const Rows indexes = RawQuery(m_path, "SELECT name, \"unique\" FROM pragma_index_list('Everything') "
                                          "WHERE name NOT LIKE 'sqlite%' ORDER BY name");
    EXPECT_EQ(indexes, (Rows{{"Everything$PrimaryKey", "1"}, {"Everything$TextIndex", "0"}}));
    // SQLite's index_xinfo also lists columns that are not part of the key, such as the rowid; key
    // = 1 leaves those out.
    EXPECT_EQ(RawQuery(m_path, "SELECT name, \"desc\", coll FROM pragma_index_xinfo('Everything$PrimaryKey') "
                               "WHERE key = 1"),
              (Rows{{"FLong", "0", "BINARY"}, {"FText", "1", "NOCASE"}}));

    // Text compares without regard to ASCII case for every reader; a Text
    // column refuses more characters than its size, whoever writes.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO Everything (FLong, FText) VALUES (1, 'Apple')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // FLong is 1 again and 'APPLE' equals 'Apple' under NOCASE, so both key columns match the
    // stored row and the unique index refuses it.
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO Everything (FLong, FText) VALUES (1, 'APPLE')", nullptr, nullptr, nullptr),
              SQLITE_CONSTRAINT);
    // 41 characters against a size of 40. FLong is 2 here, so the key cannot be what refuses the
    // row.
    EXPECT_EQ(sqlite3_exec(raw, ("INSERT INTO Everything (FLong, FText) VALUES (2, '" + std::string(41, 'x') + "')").c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_CONSTRAINT);
    sqlite3_close(raw);
    // One row: of the three inserts the first alone went in, and its 'Apple' matches in any case.
    EXPECT_EQ(RawQuery(m_path, "SELECT count(*) FROM Everything WHERE FText = 'aPPle'"), (Rows{{"1"}}));
}

// The tables are made as Zeta, then alpha, but expected sorted by name without regard to case,
// with the two MSys tables among them and marked by dbSystemObject. A plain byte order would put
// alpha last.
TEST_F(SchemaTest, TableListShowsCatalogueAsSystemTables)
{
    AddTable(m_db, "Zeta", {"A:Long"});
    AddTable(m_db, "alpha", {"A:Long"});
    std::vector<std::pair<std::string, LONG>> tables;
    for (short i = 0; i < m_db.GetTableDefCount(); ++i) {
        CDaoTableDefInfo info;
        m_db.GetTableDefInfo(i, info);
        tables.emplace_back(static_cast<LPCSTR>(info.m_strName), info.m_lAttributes);
    }
    EXPECT_EQ(tables, (std::vector<std::pair<std::string, LONG>>{{"alpha", 0},
                                                                  {"MSysFields", static_cast<LONG>(dbSystemObject)},
                                                                  {"MSysIndexes", static_cast<LONG>(dbSystemObject)},
                                                                  {"Zeta", 0}}));
}

// Changes a table that is already stored and holds a row. Each step relies on the one before
// having reached the database, with no Append in between, and the row must come through all of
// them.
TEST_F(SchemaTest, ExistingTableChangesAtOnce)
{
    AddTable(m_db, "TMString", {"String:Memo", "Lang:Text:5"}, {"LangIndex:Lang"});
    m_db.Execute("INSERT INTO TMString (String, Lang) VALUES ('hello', 'EN')");

    CDaoTableDef table(&m_db);
    table.Open("TMString");
    table.CreateField("TextString", dbMemo, 0, dbUpdatableField);
    // Runs through the database while the table definition is still open, so the new column must
    // exist by now. It has to come before DeleteField, which takes the source column away.
    m_db.Execute("UPDATE TMString SET TextString = [String]");
    table.DeleteField("String");
    table.SetName("TMData");
    table.Close();

    CDaoTableDef renamed(&m_db);
    renamed.Open("TMData");
    EXPECT_EQ(renamed.GetFieldCount(), 2);
    CDaoIndexInfo index;
    renamed.GetIndexInfo("LangIndex", index); // the index moved with its table
    // Lang is still covered by LangIndex, so the field cannot go while that index exists.
    EXPECT_EQ(ErrorOf([&] { renamed.DeleteField("Lang"); }), daoErrFieldInIndex);
    EXPECT_EQ(ErrorOf([&] { renamed.DeleteField("Nothing"); }), daoErrItemNotFound);
    renamed.DeleteIndex("LangIndex");
    EXPECT_EQ(renamed.GetIndexCount(), 0);
    EXPECT_EQ(ErrorOf([&] { renamed.DeleteIndex("LangIndex"); }), daoErrItemNotFound);
    m_db.Close();

    EXPECT_EQ(RawQuery(m_path, "SELECT TextString FROM TMData"), (Rows{{"hello"}}));
    // sqlite_schema lists indexes as well as tables, so an index still named after the old table
    // (TMString$LangIndex) would show up here.
    EXPECT_EQ(RawQuery(m_path, "SELECT name FROM sqlite_schema WHERE name LIKE 'TMString%'"), Rows{});
}

TEST_F(SchemaTest, SecondIndexOfOneNameIsRefused)
{
    // The memory's locks are indexes on TMSystem: taking one twice must fail.
    AddTable(m_db, "TMSystem", {"Version:Double"});
    CDaoIndexFieldInfo field;
    field.m_strName = "Version";
    CDaoIndexInfo lock;
    lock.m_strName = "UpdateControl";
    lock.m_pFieldInfos = &field;
    lock.m_nFields = 1;

    CDaoTableDef first(&m_db);
    first.Open("TMSystem");
    first.CreateIndex(lock);
    // A separate definition of the same table, opened after the index was made, stands in for a
    // second user trying to take the lock.
    CDaoTableDef second(&m_db);
    second.Open("TMSystem");
    EXPECT_EQ(ErrorOf([&] { second.CreateIndex(lock); }), daoErrIndexExists);
    second.DeleteIndex("UpdateControl");
    // An error of 0 means the call went through. The first definition made this index itself and
    // did not do the delete, so it must not refuse on the strength of what it remembers.
    EXPECT_EQ(ErrorOf([&] { first.CreateIndex(lock); }), 0);
}

// Rows without a FilterID are numbered from the highest one present: after the explicit 5, the SQL
// insert gets 6 and the recordset's AddNew gets 7. Both ways of adding a row must draw on the same
// numbering.
TEST_F(SchemaTest, AutoIncrementNumbersRowsWithoutAValue)
{
    AddTable(m_db, "GDFilters", {"FilterID:Long:0:17", "FilterName:Text:50"}, {"PrimaryKey:FilterID:PU"});
    m_db.Execute("INSERT INTO GDFilters (FilterID, FilterName) VALUES (5, 'explicit')");
    m_db.Execute("INSERT INTO GDFilters (FilterName) VALUES ('numbered')");
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenTable, "GDFilters");
    rs.AddNew();
    rs.SetFieldValue("FilterName", "added");
    rs.Update();
    rs.Close();
    EXPECT_EQ(RawQuery(m_path, "SELECT FilterID, FilterName FROM GDFilters ORDER BY FilterID"),
              (Rows{{"5", "explicit"}, {"6", "numbered"}, {"7", "added"}}));
    CDaoTableDef table(&m_db);
    table.Open("GDFilters");
    CDaoFieldInfo field;
    table.GetFieldInfo("FilterID", field);
    // Tests the one bit, as other attributes may be set beside it.
    EXPECT_TRUE(field.m_lAttributes & dbAutoIncrField);
}

// One failing call and the error it must give. The call receives the path of the fixture's
// database and the folder it lies in, so that the captureless cases can build their paths from
// them.
struct OpenFailure {
    const char* what;
    std::function<void(const std::string& existing, const std::string& folder)> call;
    LONG error;
};

TEST_F(SchemaTest, OpenAndCreateFailuresGiveTheEngineErrors)
{
    const std::string folder = m_path.substr(0, m_path.rfind('/'));
    const std::string text = folder + "/not-a-database.txt";
    // The file exists but is no database, which sets the format error apart from that of a missing
    // file.
    FILE* f = fopen(text.c_str(), "w");
    fputs("This is no database, just some text that is long enough to fill a header of a hundred bytes or so.", f);
    fclose(f);
    const OpenFailure cases[] = {
        {"create over a file", [](auto& existing, auto&) { CDaoDatabase db; db.Create(existing.c_str()); },
         daoErrDatabaseExists},
        {"open a missing file", [](auto&, auto& dir) { CDaoDatabase db; db.Open((dir + "/none.mdb").c_str()); },
         daoErrFileNotFound},
        {"open in a missing folder", [](auto&, auto& dir) { CDaoDatabase db; db.Open((dir + "/no/x.mdb").c_str()); },
         daoErrInvalidPath},
        {"create in a missing folder", [](auto&, auto& dir) { CDaoDatabase db; db.Create((dir + "/no/x.mdb").c_str()); },
         daoErrInvalidPath},
        {"open a text file", [&](auto&, auto&) { CDaoDatabase db; db.Open(text.c_str()); }, daoErrUnrecognizedFormat},
        {"open a missing table", [](auto& existing, auto&) {
             // Opens the fixture's file a second time beside m_db; both opens are shared, so the
             // failure has to come from the missing table.
             CDaoDatabase db;
             db.Open(existing.c_str());
             CDaoRecordset rs(&db);
             rs.Open(dbOpenTable, "Nowhere");
         }, daoErrTableNotFound},
        {"create a table twice", [](auto& existing, auto&) {
             CDaoDatabase db;
             db.Open(existing.c_str());
             // The first call must succeed; the expected error belongs to the second.
             AddTable(db, "Twice", {"A:Long"});
             AddTable(db, "Twice", {"A:Long"});
         }, daoErrTableExists},
    };
    for (const OpenFailure& c : cases)
        EXPECT_EQ(ErrorOf([&] { c.call(m_path, folder); }), c.error) << c.what;
}

} // namespace
