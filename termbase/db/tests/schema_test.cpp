// A new termbase: its tables, columns, indexes and settings row, the
// next-identifier queries, and the refusal of an unknown version.
#include "tb_test_support.h"

#include <unistd.h>

#include "termbase/tbschema.h"
#include "termbase/tbsession.h"

using namespace tb_test;

namespace {

// Gives each column as its name, an @ and its ordinal position, so one string comparison checks
// both. The position is the one kept in the table definition, not the index in the returned list.
std::vector<std::string> ColumnsOf(CDaoDatabase& db, const char* table)
{
    CDaoTableDef def(&db);
    def.Open(table);
    std::vector<std::string> names;
    for (int i = 0; i < def.GetFieldCount(); ++i) {
        CDaoFieldInfo info;
        def.GetFieldInfo(i, info, AFX_DAO_ALL_INFO);
        names.push_back(std::string(info.m_strName) + "@" + std::to_string(info.m_nOrdinalPosition));
    }
    return names;
}

} // namespace

TEST_F(TermBaseTest, NewFileHoldsTheTablesAndTheOneSettingsRow)
{
    int tables = 0, columns = 0;
    // A new table needs its name here and both totals below raised; a new column in one of these
    // tables changes only the column total.
    for (const char* name : {"GDAttributes", "GDAttributeValues", "GDFields", "GDFilters", "GDFiltersDef", "GDLanguages",
                              "GDLayoutFieldDefs", "GDMain", "GDRelations", "GDRelationsDefs", "GDSettings",
                              "GDTextValues", "GDUser", "GDUserLanguageFields"}) {
        columns += static_cast<int>(ColumnsOf(m_db, name).size());
        ++tables;
        // GDSettings is the exception because creating the file already writes its one row, which
        // is checked below.
        if (std::string(name) != "GDSettings") {
            EXPECT_TRUE(Query(m_db, (std::string("SELECT * FROM ") + name).c_str()).empty()) << name;
        }
    }
    EXPECT_EQ(tables, 14);
    EXPECT_EQ(columns, 71);
    EXPECT_EQ(Query(m_db, "SELECT NextConceptID, GDStrVersion, GDVersion FROM GDSettings"),
              (Rows{{"1", "TermBase Version 1.0", "1"}}));
    // Positions may start above 1 and have gaps: here they run from 4 and skip 8. They have to be
    // kept as they are, not renumbered.
    EXPECT_EQ(ColumnsOf(m_db, "GDFields"),
              (std::vector<std::string>{"FieldID@4", "FieldName@5", "FieldType@6", "FieldLength@7", "AllowMultiple@9"}));
    EXPECT_EQ(ColumnsOf(m_db, "GDMain")[5], "IndexString@6");

    CDaoTableDef main(&m_db);
    main.Open("GDMain");
    CDaoIndexInfo index;
    main.GetIndexInfo("MixedLCIDConceptDEC", index, AFX_DAO_ALL_INFO);
    // The two fields run in opposite directions, the first descending and the second ascending, so
    // the order of the fields matters as well as their number.
    ASSERT_EQ(index.m_nFields, 2);
    EXPECT_TRUE(index.m_pFieldInfos[0].m_bDescending);
    EXPECT_FALSE(index.m_pFieldInfos[1].m_bDescending);
    CDaoIndexInfo primary;
    main.GetIndexInfo("PrimaryKey", primary, AFX_DAO_ALL_INFO);
    EXPECT_TRUE(primary.m_bPrimary && primary.m_bUnique && primary.m_bRequired);
    EXPECT_EQ(main.GetIndexCount(), 8);
}

TEST_F(TermBaseTest, KeysOfValueTables)
{
    // These two rows differ only in ValueID and both are accepted, so one field of a term can hold
    // several picked values. In GDTextValues the same four identifiers allow one text only,
    // whatever its content.
    m_db.Execute("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1033, 1, 2, 1)");
    m_db.Execute("INSERT INTO GDAttributeValues (ConceptID, LCID, LangIndex, FieldID, ValueID) VALUES (1, 1033, 1, 2, 2)");
    m_db.Execute("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue) VALUES (1, 1033, 1, 2, 'a')");
    // Success here means that Execute throws; the failure line is reached only when the second row
    // goes in. The exception arrives as a pointer and is released with Delete, as MFC exceptions
    // are.
    try {
        m_db.Execute("INSERT INTO GDTextValues (ConceptID, LCID, LangIndex, FieldID, TextValue) VALUES (1, 1033, 1, 2, 'b')");
        ADD_FAILURE() << "a second value under one key was taken";
    } catch (CDaoException* e) {
        e->Delete();
    }
    // A term of digits stays text.
    AddTerm(1, 1033, 1, "123", "123");
    // The stored type is asked for because the value alone would not show it: Query turns an
    // integer 123 into the same text "123".
    EXPECT_EQ(Query(m_db, "SELECT typeof(GDString) FROM GDMain"), (Rows{{"text"}}));
}

TEST_F(TermBaseTest, NextIdentifierQueries)
{
    // MAX over an empty table is Null, and the function answers 1 for it, the first identifier.
    EXPECT_EQ(QueryNextIdentifier(&m_db, "SELECT MAX(FieldID)+1 As MinMax from GDFields"), 1);
    for (int id : {1, 2, 5}) {
        CString sql;
        sql.Format("INSERT INTO GDFields (FieldID, FieldName, FieldType) VALUES (%d, 'f%d', 0)", id, id);
        m_db.Execute(sql, dbFailOnError);
    }
    // The highest identifier plus one, 5 + 1 = 6. The gap at 3 and 4 is not filled.
    EXPECT_EQ(QueryNextIdentifier(&m_db, "SELECT MAX(FieldID)+1 As MinMax from GDFields"), 6);
    EXPECT_EQ(QueryNextIdentifier(&m_db, "SELECT MAX(ValueID)+1 As MinMax from GDAttributes where FieldID = 9"), 1);
    // A query that cannot run answers -1, which is no valid identifier, and shows a message. The
    // count of one below also proves that the earlier calls showed none.
    EXPECT_EQ(QueryNextIdentifier(&m_db, "SELECT MAX(Nothing)+1 As MinMax from NoTable"), -1);
    EXPECT_EQ(m_messages.m_texts.size(), 1u);
}

TEST(TermBaseCreate, OverAnExistingFileFailsWithoutAMessage)
{
    // This test has no fixture, so it needs its own log, set up before the first call that might
    // show a box.
    MessageLog messages;
    const std::string path = FreshPath("exists.tdb");
    ASSERT_TRUE(CreateTermBaseDatabase(path.c_str()));
    EXPECT_FALSE(CreateTermBaseDatabase(path.c_str()));
    // FreshPath only makes up a name, so the folder in this path does not exist and the file
    // cannot be created.
    EXPECT_FALSE(CreateTermBaseDatabase((FreshPath("missing") + "/x/y.tdb").c_str()));
    EXPECT_TRUE(messages.m_texts.empty());
}

TEST(TermBaseOpen, UnknownVersionIsRefused)
{
    MessageLog messages;
    const std::string path = FreshPath("version.tdb");
    ASSERT_TRUE(CreateTermBaseDatabase(path.c_str()));
    {
        // The file is first opened unchanged, which shows that the later refusal comes from the
        // altered version number alone. The session is closed before the file is edited.
        CTermBaseSession session;
        ASSERT_TRUE(session.Open(path.c_str()));
        EXPECT_EQ(session.m_Settings.m_NextConceptID, 1);
        session.Close();
    }
    {
        CDaoDatabase db;
        db.Open(path.c_str());
        db.Execute("UPDATE GDSettings SET GDVersion = 2");
        db.Close();
    }
    CTermBaseSession session;
    EXPECT_FALSE(session.Open(path.c_str()));
    EXPECT_FALSE(session.IsOpen());
    ASSERT_EQ(messages.m_texts.size(), 1u);
    // Compared letter for letter, spelling and double blank included.
    EXPECT_EQ(messages.m_texts[0], "Uknown Version of TermBase.  Cannot continue");
}

TEST(TermBaseOpen, FileWithoutTheTablesIsRefused)
{
    MessageLog messages;
    const std::string path = FreshPath("empty.tdb");
    {
        CDaoDatabase db;
        // A valid database with no tables at all, unlike the file CreateTermBaseDatabase makes.
        db.Create(path.c_str());
        db.Close();
    }
    CTermBaseSession session;
    EXPECT_FALSE(session.Open(path.c_str()));
    EXPECT_FALSE(session.IsOpen());
    // A refused open must not leave its database behind as the current one that other code gets
    // from this function.
    EXPECT_EQ(TermBaseGetDatabase(), nullptr);
    ASSERT_EQ(messages.m_texts.size(), 1u);
    EXPECT_EQ(messages.m_texts[0], "Cannot open Database. Uknown format.");
}
