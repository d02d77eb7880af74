// Statements: parameter queries as the termbase writes them, Jet's patterns
// through parameters, make-table queries with their index, filters and
// sorts of recordsets, and transactions.
#include "dao_test_support.h"

using namespace dao_test;

namespace {

// Seeds GDMain with seven rows before each test, and the expected numbers below rest on them:
// concepts 1 to 6 have LCID 1033, concept 7 ("Apfel") has 1031. Adding or reordering a term shifts
// the ids that the tests compare with.
class QueryTest : public DaoFileTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the steps below already work on m_db.
        DaoFileTest::SetUp();
        AddTable(m_db, "GDMain", {"ConceptID:Long", "LCID:Long", "LangIndex:Long", "IndexString:Text:250"},
                 {"PrimaryKey:ConceptID,LCID,LangIndex:PUR"});
        const char* terms[] = {"apple", "apple pie", "banana", "cherry 2", "cherry 10", "[x] ray", "Apfel"};
        // The ConceptID is the term's place in the array plus one, so i = 6 writes (7, 1031, 1,
        // 'Apfel'). The bound has to match the length of terms.
        for (int i = 0; i < 7; ++i) {
            CString sql;
            sql.Format("INSERT INTO GDMain VALUES (%d, %d, 1, %s)", i + 1, i < 6 ? 1033 : 1031,
                       static_cast<LPCSTR>(DaoQuoteText(terms[i])));
            m_db.Execute(sql);
        }
    }

    // Reads from the current row to the end and leaves the recordset at EOF, so a second call
    // without a move or Requery returns an empty list.
    std::vector<LONG> ConceptsOf(CDaoRecordset& rs)
    {
        std::vector<LONG> ids;
        while (!rs.IsEOF()) {
            ids.push_back(rs.GetFieldValue("ConceptID").lVal);
            rs.MoveNext();
        }
        return ids;
    }
};

using Ids = std::vector<LONG>;

// The value holds both kinds of quote and a second statement. It has to come back from the file
// character for character, which it would not if it became part of the SQL text.
TEST_F(QueryTest, ParameterQueriesBindTextNeverPasteIt)
{
    CDaoQueryDef query(&m_db);
    query.Create(NULL, "PARAMETERS p1 TEXT; INSERT INTO GDMain (ConceptID, LCID, LangIndex, IndexString) "
                       "Values(20, 1033, 1, p1)");
    ASSERT_EQ(query.GetParameterCount(), 1);
    // Declared as p1 and set as P1: parameter names match without regard to case.
    query.SetParamValue("P1", COleVariant("it's \"quoted\"; DROP TABLE GDMain", VT_BSTRT));
    query.Execute(dbFailOnError);
    EXPECT_EQ(query.GetRecordsAffected(), 1);
    EXPECT_EQ(RawQuery(m_path, "SELECT IndexString FROM GDMain WHERE ConceptID = 20"),
              (Rows{{"it's \"quoted\"; DROP TABLE GDMain"}}));
    EXPECT_EQ(ErrorOf([&] { query.SetParamValue("p2", COleVariant(1L)); }), daoErrItemNotFound);

    CDaoQueryDef missing(&m_db);
    missing.Create(NULL, "PARAMETERS p1 TEXT, p2 TEXT; UPDATE GDMain SET IndexString = p1 WHERE IndexString = p2");
    // Only p1, at index 0, gets a value. A parameter left unset makes Execute fail; it is not
    // taken as Null.
    missing.SetParamValue(0, COleVariant("x", VT_BSTRT));
    EXPECT_EQ(ErrorOf([&] { missing.Execute(); }), daoErrTooFewParameters);
}

struct PatternCase {
    const char* pattern;
    Ids concepts;
};

TEST_F(QueryTest, UndeclaredNameIsAParameterAndLikeKeepsJetWildcards)
{
    // As the termbase's filters: P1 names no column, so Jet takes it as the
    // query's one parameter.
    CDaoQueryDef query(&m_db);
    query.Create(NULL, "SELECT DISTINCT ConceptID from  GDMain WHERE  GDMain.IndexString Like P1 AND  "
                       "GDMain.LCID = 1033 ORDER BY ConceptID");
    ASSERT_EQ(query.GetParameterCount(), 1);
    // "#" stands for one digit, so "cherry #" finds "cherry 2" but not "cherry 10". "[!ab]" is any
    // character but those two, and "[[]" is a literal bracket. "Apfel" would match "[ab]*" too,
    // but its LCID keeps concept 7 out of each list.
    const PatternCase cases[] = {
        {"apple*", {1, 2}}, {"APPLE", {1}},        {"cherry #", {4}},     {"cherry *", {4, 5}},
        {"[ab]*", {1, 2, 3}}, {"[!ab]*", {4, 5, 6}}, {"[[]x]*", {6}},      {"?pple", {1}},
        {"100%", {}},
    };
    // One query serves all cases; just its parameter changes, and each case opens a recordset of
    // its own on it.
    for (const PatternCase& c : cases) {
        query.SetParamValue(0, COleVariant(c.pattern, VT_BSTRT));
        CDaoRecordset rs(&m_db);
        rs.Open(&query, dbOpenDynaset);
        EXPECT_EQ(ConceptsOf(rs), c.concepts) << c.pattern;
    }
}

TEST_F(QueryTest, MakeTableQueryAndItsIndex)
{
    // One row per LCID: 1033 with six terms and 1031 with one, hence two records affected.
    m_db.Execute("SELECT LCID, Count(ConceptID) AS Terms INTO LangCount FROM GDMain GROUP BY LCID");
    EXPECT_EQ(m_db.GetRecordsAffected(), 2);
    m_db.Execute("CREATE INDEX LCIDIndex ON LangCount (LCID)");
    // SELECT INTO does not replace or extend a table that is already there.
    EXPECT_EQ(ErrorOf([&] {
                  m_db.Execute("SELECT LCID INTO LangCount FROM GDMain");
              }),
              daoErrTableExists);

    CDaoTableDef table(&m_db);
    table.Open("LangCount");
    CDaoFieldInfo lcid;
    table.GetFieldInfo("LCID", lcid);
    EXPECT_EQ(lcid.m_nType, dbLong); // described as the column it came from
    CDaoRecordset rs(&m_db);
    rs.Open(&table);
    rs.SetCurrentIndex("LCIDIndex");
    COleVariant german(1031L);
    ASSERT_TRUE(rs.Seek("=", &german));
    EXPECT_EQ(rs.GetFieldValue("Terms").lVal, 1);
    rs.Close();
    table.Close();
    m_db.Close();
    // SQLite wants index names unique in the whole database, Jet only within a table. The stored
    // name therefore carries the table: LCIDIndex on LangCount is kept as LangCount$LCIDIndex.
    EXPECT_EQ(RawQuery(m_path, "SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'LangCount'"),
              (Rows{{"LangCount$LCIDIndex"}}));
}

TEST_F(QueryTest, TopIifAndDatesRunAsJetMeansThem)
{
    CDaoRecordset rs(&m_db);
    // Descending order puts concept 7 first, whose LCID 1031 takes the "de" branch. The date
    // literal comes back as days since 30 December 1899, which makes 1 January 2000 day 36526.
    rs.Open(dbOpenSnapshot, "SELECT TOP 2 ConceptID, IIF(LCID = 1033, \"en\", \"de\") AS Lang, #1/1/2000# AS D "
                            "FROM GDMain ORDER BY ConceptID DESC;");
    EXPECT_EQ(rs.GetFieldValue("ConceptID").lVal, 7);
    EXPECT_EQ(TextOf(rs.GetFieldValue("Lang")), "de");
    EXPECT_DOUBLE_EQ(rs.GetFieldValue("D").dblVal, 36526);
    // The count covers the rows visited so far, so the last row has to be reached before TOP 2 can
    // be checked.
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(ErrorOf([&] { m_db.Execute("SELECT * FROM GDMain"); }), daoErrSelectExecuted);
}

TEST_F(QueryTest, FilterAndSortNarrowAndOrderTheRows)
{
    CDaoRecordset rs(&m_db);
    rs.m_strFilter = "LCID = 1033 AND IndexString Like 'c*'";
    rs.m_strSort = "ConceptID DESC";
    rs.Open(dbOpenDynaset, "[GDMain]");
    EXPECT_EQ(ConceptsOf(rs), (Ids{5, 4}));
    EXPECT_TRUE(rs.CanUpdate());

    // A new filter takes effect at Requery, which also brings the recordset back from EOF to its
    // first row.
    rs.m_strFilter = "IndexString = \"APPLE\"";
    rs.Requery();
    EXPECT_EQ(ConceptsOf(rs), (Ids{1}));
}

// A recordset with a parameter member, as the framework's parameterised
// recordsets are written.
class CLanguageTermsSet : public CDaoRecordset {
public:
    explicit CLanguageTermsSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase)
    {
        // These counts have to agree with the DFX calls in DoFieldExchange: one output column and
        // one parameter.
        m_nFields = 1;
        m_nParams = 1;
    }

    LONG m_ConceptID = 0;
    LONG m_LanguageParam = 0;

    CString GetDefaultSQL() override
    {
        return "PARAMETERS pLang Long; SELECT ConceptID FROM GDMain WHERE LCID = pLang ORDER BY ConceptID";
    }
    void DoFieldExchange(CDaoFieldExchange* pFX) override
    {
        // SetFieldType decides what the DFX calls after it mean, so each call must follow its own
        // kind. The name "pLang" has to be the one declared in the default SQL.
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Long(pFX, "[ConceptID]", m_ConceptID);
        pFX->SetFieldType(CDaoFieldExchange::param);
        DFX_Long(pFX, "pLang", m_LanguageParam);
    }
};

TEST_F(QueryTest, ParameterMembersFeedTheQuery)
{
    CLanguageTermsSet rs(&m_db);
    rs.m_LanguageParam = 1031;
    rs.Open(dbOpenSnapshot);
    EXPECT_EQ(rs.m_ConceptID, 7);
    // Requery takes the parameter from the member again, so the same recordset moves from the 1031
    // row to the six 1033 rows.
    rs.m_LanguageParam = 1033;
    rs.Requery();
    EXPECT_EQ(ConceptsOf(rs), (Ids{1, 2, 3, 4, 5, 6}));
}

TEST_F(QueryTest, TextComparesWithoutRegardToCase)
{
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenSnapshot, "SELECT IndexString, Count(*) AS N FROM GDMain WHERE IndexString IN ('APPLE', 'Banana') "
                            "GROUP BY IndexString ORDER BY IndexString");
    // The text comes back as it is stored, not as the IN list spells it.
    EXPECT_EQ(TextOf(rs.GetFieldValue("IndexString")), "apple");
    rs.MoveNext();
    EXPECT_EQ(TextOf(rs.GetFieldValue("IndexString")), "banana");
}

// Transactions nest: each Rollback or CommitTrans ends the innermost one still open.
TEST_F(QueryTest, WorkspaceTransactionsCommitOrRollBackAsAWhole)
{
    CDaoWorkspace* workspace = m_db.m_pWorkspace;
    workspace->BeginTrans();
    m_db.Execute("DELETE FROM GDMain WHERE LCID = 1033");
    workspace->BeginTrans();
    // The outer transaction has already deleted six rows, so this takes the last one, and the
    // inner rollback brings back just that row.
    m_db.Execute("DELETE FROM GDMain");
    workspace->Rollback(); // only the inner one
    EXPECT_EQ(RawQuery(m_path, "SELECT count(*) FROM GDMain"), (Rows{{"7"}})); // nothing committed yet
    workspace->Rollback();
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenSnapshot, "SELECT Count(*) AS N FROM GDMain");
    EXPECT_EQ(rs.GetFieldValue("N").lVal, 7);
    rs.Close();

    workspace->BeginTrans();
    m_db.Execute("DELETE FROM GDMain WHERE LCID = 1031");
    workspace->CommitTrans();
    EXPECT_EQ(RawQuery(m_path, "SELECT count(*) FROM GDMain"), (Rows{{"6"}}));
    // No transaction is open any more, so there is nothing to commit.
    EXPECT_EQ(ErrorOf([&] { workspace->CommitTrans(); }), daoErrInvalidOperation);
}

// The function adds the enclosing single quotes itself and doubles those inside; double quotes
// stay as they are.
TEST(DaoQuote, QuotesAreDoubled)
{
    EXPECT_EQ(DaoQuoteText("it's"), "'it''s'");
    EXPECT_EQ(DaoQuoteText(""), "''");
    EXPECT_EQ(DaoQuoteText("say \"no\""), "'say \"no\"'");
}

} // namespace
