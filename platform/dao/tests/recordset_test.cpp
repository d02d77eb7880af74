// Recordsets of each type over one small table: moves and counts, Seek on
// named indexes, Find, and the writing of rows through field exchange.
#include "dao_test_support.h"

#include <string>
#include <vector>

using namespace dao_test;

namespace {

// Binds the six columns of People to members that hold the current row. Opening and moving fill
// them through DoFieldExchange, and Update writes from them after AddNew or Edit. Open without a
// type gives a dynaset.
class CPeopleSet : public CDaoRecordset {
public:
    explicit CPeopleSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase)
    {
        // Has to equal the number of DFX calls in DoFieldExchange.
        m_nFields = 6;
        m_nDefaultType = dbOpenDynaset;
    }

    LONG m_ID = 0;
    CString m_Name;
    double m_Score = 0;
    COleDateTime m_Born;
    BOOL m_Active = FALSE;
    CString m_Notes;

    CString GetDefaultSQL() override { return "[People]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override
    {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Long(pFX, "[ID]", m_ID);
        DFX_Text(pFX, "[Name]", m_Name);
        DFX_Double(pFX, "[Score]", m_Score);
        DFX_DateTime(pFX, "[Born]", m_Born);
        DFX_Bool(pFX, "[Active]", m_Active);
        DFX_Text(pFX, "[People].[Notes]", m_Notes);
    }
};

// Gives each test five people whose data is chosen for the edge cases: bob and Carl share the
// score 7.5, lower and upper case initials are mixed so that a case-sensitive order would show,
// and Born and Notes stay Null.
class RecordsetTest : public DaoFileTest {
protected:
    void SetUp() override
    {
        DaoFileTest::SetUp();
        // The minus in ScoreName makes Score descending; Name then orders equal scores ascending.
        AddTable(m_db, "People",
                 {"ID:Long", "Name:Text:20", "Score:Double", "Born:Date", "Active:Boolean", "Notes:Memo"},
                 {"PrimaryKey:ID:PU", "NameIndex:Name", "ScoreName:-Score,Name"});
        m_db.Execute("INSERT INTO People (ID, Name, Score, Active) VALUES (1, 'Anna', 5.0, True)");
        m_db.Execute("INSERT INTO People (ID, Name, Score, Active) VALUES (2, 'bob', 7.5, False)");
        m_db.Execute("INSERT INTO People (ID, Name, Score, Active) VALUES (3, 'Carl', 7.5, True)");
        m_db.Execute("INSERT INTO People (ID, Name, Score, Active) VALUES (4, 'dora', 2.0, False)");
        m_db.Execute("INSERT INTO People (ID, Name, Score, Active) VALUES (5, 'Emil', 9.0, True)");
    }

    // IDs from the current row to the end.
    static std::vector<LONG> WalkForward(CPeopleSet& rs)
    {
        std::vector<LONG> ids;
        // MoveNext refills m_ID, so the id is taken before the move. The recordset is left at EOF.
        while (!rs.IsEOF()) {
            ids.push_back(rs.m_ID);
            rs.MoveNext();
        }
        return ids;
    }
};

using Ids = std::vector<LONG>;

// The parameter is the type passed to Open, so the same moves run on a table, a dynaset and a
// snapshot.
class RecordsetTypeTest : public RecordsetTest, public testing::WithParamInterface<int> {};

TEST_P(RecordsetTypeTest, MovesAndRecordCounts)
{
    CPeopleSet rs(&m_db);
    rs.Open(GetParam());
    const bool table = GetParam() == dbOpenTable;
    // A table knows its count; the others count what they visited so far.
    EXPECT_EQ(rs.GetRecordCount(), table ? 5 : 1);
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.m_ID, 1);
    EXPECT_EQ(rs.m_Name, "Anna");
    rs.MoveNext();
    rs.MoveNext();
    // Two moves from the first row have visited three rows, which is all that a dynaset or
    // snapshot counts yet.
    EXPECT_EQ(rs.GetRecordCount(), table ? 5 : 3);
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 5);
    EXPECT_EQ(rs.m_ID, 5);
    // One step past the last row is allowed and gives EOF; the next one is an error. The beginning
    // behaves the same way below.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), daoErrNoCurrentRecord);
    rs.MovePrev(); // from the end back to the last row
    EXPECT_EQ(rs.m_ID, 5);
    // Three back from ID 5 is ID 2. The two single steps after it pass ID 1 and end at BOF.
    rs.Move(-3);
    EXPECT_EQ(rs.m_ID, 2);
    rs.MovePrev();
    rs.MovePrev();
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_EQ(ErrorOf([&] { rs.MovePrev(); }), daoErrNoCurrentRecord);
    rs.MoveFirst();
    EXPECT_EQ(WalkForward(rs), (Ids{1, 2, 3, 4, 5}));
    if (!table) {
        // Absolute positions start at zero, so position 3 is the fourth row. The check leaves out
        // the table type.
        rs.SetAbsolutePosition(3);
        EXPECT_EQ(rs.m_ID, 4);
        EXPECT_EQ(rs.GetAbsolutePosition(), 3);
    }
}

// Without rows BOF and EOF hold together, and opening succeeds; an error comes only from moving or
// from reading a field.
TEST_P(RecordsetTypeTest, EmptyRecordsetIsAtBothEnds)
{
    m_db.Execute("DELETE FROM People");
    CPeopleSet rs(&m_db);
    rs.Open(GetParam());
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), daoErrNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.MoveLast(); }), daoErrNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue("Name"); }), daoErrNoCurrentRecord);
}

INSTANTIATE_TEST_SUITE_P(Types, RecordsetTypeTest, testing::Values(dbOpenTable, dbOpenDynaset, dbOpenSnapshot),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == dbOpenTable ? "Table" : info.param == dbOpenDynaset ? "Dynaset" : "Snapshot";
                         });

// One Seek: the index, the comparison, the values for the index's leading fields, and the ID of
// the row it should land on. Zero can mean "no row" because no person has that ID.
struct SeekCase {
    const char* index;
    const char* comparison;
    std::vector<COleVariant> keys;
    LONG found; // 0: no row
};

TEST_F(RecordsetTest, SeekOnNamedIndexes)
{
    // "=", ">=" and ">" give the first matching entry in index order, "<" and "<=" the last. On
    // the descending ScoreName, greater means further along the index, not a higher score: ">="
    // 8.0 passes 9.0 and lands on bob's 7.5, while "<" 7.5 gives Emil's 9.0. A key may name the
    // leading fields alone: 7.5 equals both bob and Carl, so "=" finds 2 and "<=" finds 3.
    const SeekCase cases[] = {
        {"PrimaryKey", "=", {COleVariant(3L)}, 3},
        {"PrimaryKey", "=", {COleVariant(9L)}, 0},
        {"PrimaryKey", ">=", {COleVariant(3L)}, 3},
        {"PrimaryKey", ">", {COleVariant(3L)}, 4},
        {"PrimaryKey", "<=", {COleVariant(3L)}, 3},
        {"PrimaryKey", "<", {COleVariant(3L)}, 2},
        {"PrimaryKey", ">", {COleVariant(5L)}, 0},
        {"PrimaryKey", "<", {COleVariant(1L)}, 0},
        {"PrimaryKey", "=", {COleVariant("4", VT_BSTRT)}, 4}, // the key takes the field's type
        {"NameIndex", "=", {COleVariant("BOB", VT_BSTRT)}, 2},
        {"NameIndex", ">=", {COleVariant("c", VT_BSTRT)}, 3},
        {"NameIndex", "<", {COleVariant("c", VT_BSTRT)}, 2},
        {"NameIndex", ">", {COleVariant("emil", VT_BSTRT)}, 0},
        // Score descending, then Name: 9.0 Emil, 7.5 bob, 7.5 Carl, 5.0 Anna, 2.0 dora.
        {"ScoreName", "=", {COleVariant(7.5)}, 2},
        {"ScoreName", ">=", {COleVariant(8.0)}, 2},
        {"ScoreName", "<=", {COleVariant(7.5)}, 3},
        {"ScoreName", "<", {COleVariant(7.5)}, 5},
        {"ScoreName", ">", {COleVariant(7.5), COleVariant("bob", VT_BSTRT)}, 3},
        {"ScoreName", "=", {COleVariant(7.5), COleVariant("CARL", VT_BSTRT)}, 3},
        {"ScoreName", ">", {COleVariant(2.0)}, 0},
    };
    CPeopleSet rs(&m_db);
    rs.Open(dbOpenTable);
    for (const SeekCase& c : cases) {
        rs.SetCurrentIndex(c.index);
        // Seek takes an array it could modify and the cases are const, so it gets a copy.
        std::vector<COleVariant> keys = c.keys;
        const BOOL found = rs.Seek(c.comparison, keys.data(), static_cast<WORD>(keys.size()));
        EXPECT_EQ(found != FALSE, c.found != 0) << c.index << " " << c.comparison;
        // After a failed Seek there is no row to rely on, so m_ID is compared only on a hit.
        if (found) {
            EXPECT_EQ(rs.m_ID, c.found) << c.index << " " << c.comparison;
        }
    }
}

TEST_F(RecordsetTest, TableWalksInIndexOrderFromASeek)
{
    CPeopleSet rs(&m_db);
    rs.Open(dbOpenTable);
    COleVariant one(1L);
    // A table opens without a current index, and Seek refuses to work until one is set.
    EXPECT_EQ(ErrorOf([&] { rs.Seek("=", &one); }), daoErrNoCurrentIndex);
    EXPECT_EQ(ErrorOf([&] { rs.SetCurrentIndex("Nothing"); }), daoErrNotAnIndex);

    rs.SetCurrentIndex("ScoreName");
    EXPECT_EQ(rs.GetCurrentIndex(), "ScoreName");
    // Choosing an index also moves to its first row: the walk starts with Emil's 9.0, not with ID
    // 1, where the table stood.
    EXPECT_EQ(WalkForward(rs), (Ids{5, 2, 3, 1, 4}));
    COleVariant score(7.5);
    ASSERT_TRUE(rs.Seek("=", &score));
    EXPECT_EQ(WalkForward(rs), (Ids{2, 3, 1, 4}));

    // A row added meanwhile is in its place at once.
    m_db.Execute("INSERT INTO People (ID, Name, Score) VALUES (6, 'Bea', 7.5)");
    // Bea ties with bob and Carl on 7.5 and sorts before them by name, so the same Seek now lands
    // on ID 6.
    ASSERT_TRUE(rs.Seek("=", &score));
    EXPECT_EQ(WalkForward(rs), (Ids{6, 2, 3, 1, 4}));
    rs.MoveLast();
    rs.MovePrev();
    EXPECT_EQ(rs.m_ID, 1);
}

// Row 6 has a name but no score, and row 7 has neither. By name, 7 comes first. By descending
// score both come last, and between them the ascending Name puts the Null of 7 before "Zed".
TEST_F(RecordsetTest, NullsComeFirstAscendingAndLastDescending)
{
    m_db.Execute("INSERT INTO People (ID, Name) VALUES (6, 'Zed')");
    m_db.Execute("INSERT INTO People (ID) VALUES (7)");
    CPeopleSet rs(&m_db);
    rs.Open(dbOpenTable);
    const std::pair<const char*, Ids> orders[] = {
        {"NameIndex", {7, 1, 2, 3, 4, 5, 6}},
        {"ScoreName", {5, 2, 3, 1, 4, 7, 6}},
    };
    for (const auto& [index, ids] : orders) {
        rs.SetCurrentIndex(index);
        EXPECT_EQ(WalkForward(rs), ids) << index;
        Ids backward;
        // Each id goes in at the front, so a correct backward walk gives the same list as the
        // forward one.
        for (rs.MoveLast(); !rs.IsBOF(); rs.MovePrev())
            backward.insert(backward.begin(), rs.m_ID);
        EXPECT_EQ(backward, ids) << index;
    }
    // Seek treats Null as a value equal to Null, unlike a comparison in SQL. Of the two rows
    // without a score it finds the first in the index, ID 7.
    COleVariant nullScore;
    nullScore.vt = VT_NULL;
    rs.SetCurrentIndex("ScoreName");
    ASSERT_TRUE(rs.Seek("=", &nullScore));
    EXPECT_EQ(rs.m_ID, 7);
    EXPECT_TRUE(rs.IsFieldNull(&rs.m_Score));
}

// Runs on dynasets and snapshots; the table type refuses Find and has its own test below.
class FindTest : public RecordsetTest, public testing::WithParamInterface<int> {};

TEST_P(FindTest, FindWalksTheRecordsetOrder)
{
    CPeopleSet rs(&m_db);
    rs.Open(GetParam(), "SELECT * FROM People ORDER BY ID");
    ASSERT_TRUE(rs.FindFirst("Score = 7.5"));
    EXPECT_EQ(rs.m_ID, 2);
    // FindNext starts after the current row, so it passes bob and reaches Carl, the other 7.5.
    ASSERT_TRUE(rs.FindNext("Score = 7.5"));
    EXPECT_EQ(rs.m_ID, 3);
    EXPECT_FALSE(rs.FindNext("Score = 7.5"));
    EXPECT_EQ(rs.m_ID, 3); // stays where it was
    // The pattern ignores case and matches Anna, Carl and dora. The last is 4, and FindPrev from
    // there gives 3.
    ASSERT_TRUE(rs.FindLast("Name LIKE \"*A*\""));
    EXPECT_EQ(rs.m_ID, 4);
    ASSERT_TRUE(rs.FindPrev("Name LIKE \"*A*\""));
    EXPECT_EQ(rs.m_ID, 3);
    // FindFirst searches from the beginning wherever the recordset stands; here it goes back from
    // ID 3 to ID 1.
    ASSERT_TRUE(rs.FindFirst("Name = \"ANNA\" AND Active = True"));
    EXPECT_EQ(rs.m_ID, 1);
    EXPECT_FALSE(rs.FindFirst("Name = 'nobody'"));
}

INSTANTIATE_TEST_SUITE_P(Types, FindTest, testing::Values(dbOpenDynaset, dbOpenSnapshot),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == dbOpenDynaset ? "Dynaset" : "Snapshot";
                         });

TEST_F(RecordsetTest, FindIsNotForTables)
{
    CPeopleSet rs(&m_db);
    rs.Open(dbOpenTable);
    EXPECT_EQ(ErrorOf([&] { rs.FindFirst("ID = 1"); }), daoErrNotSupported);
}

// Covers the two types that can be written; a snapshot is read-only.
class WriteTest : public RecordsetTest, public testing::WithParamInterface<int> {};

TEST_P(WriteTest, AddNewWritesOnlyWhatWasSet)
{
    CPeopleSet rs(&m_db);
    rs.Open(GetParam());
    // Standing on the last row makes both later checks definite: Update returns to ID 5, and a
    // dynaset's new row is the next one.
    rs.MoveLast();
    rs.AddNew();
    EXPECT_EQ(rs.GetEditMode(), dbEditAdd);
    rs.m_ID = 6;
    rs.m_Name = "Fay";
    rs.m_Score = 0;      // a zero is a value, not Null
    rs.m_Active = FALSE; // so is FALSE
    rs.Update();
    EXPECT_EQ(rs.m_ID, 5); // the current row is the one before AddNew
    // Born and Notes were never assigned and are stored as Null, while the zero score and the
    // FALSE are stored as values.
    EXPECT_EQ(RawQuery(m_path, "SELECT Name, Score, Active, Born, Notes FROM People WHERE ID = 6"),
              (Rows{{"Fay", "0.0", "0", "NULL", "NULL"}}));
    if (GetParam() == dbOpenDynaset) {
        rs.MoveNext(); // a dynaset shows the rows it added at its end
        EXPECT_EQ(rs.m_ID, 6);
    }
}

TEST_P(WriteTest, EditChangesOnlyChangedFields)
{
    CPeopleSet rs(&m_db);
    rs.Open(GetParam());
    rs.MoveNext();
    // Notes changes behind the recordset after it has read the row as Null. If Update wrote back
    // every bound field, "kept" would be lost.
    m_db.Execute("UPDATE People SET Notes = 'kept' WHERE ID = 2");
    rs.Edit();
    rs.m_Name = "Bob";
    // The member's address tells the recordset which field is meant, here and in IsFieldNull.
    rs.SetFieldNull(&rs.m_Score);
    rs.Update();
    EXPECT_EQ(rs.m_Name, "Bob");
    EXPECT_TRUE(rs.IsFieldNull(&rs.m_Score));
    EXPECT_EQ(RawQuery(m_path, "SELECT Name, Score, Notes FROM People WHERE ID = 2"), (Rows{{"Bob", "NULL", "kept"}}));
}

TEST_P(WriteTest, DeleteLeavesTheRowBehind)
{
    CPeopleSet rs(&m_db);
    rs.Open(GetParam());
    rs.Move(2);
    ASSERT_EQ(rs.m_ID, 3);
    // Taken while the row still exists; afterwards it must be refused and not lead to some other
    // row.
    const COleVariant bookmark = rs.GetBookmark();
    rs.Delete();
    EXPECT_TRUE(rs.IsDeleted());
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue("ID"); }), daoErrRecordDeleted);
    // Until a move, the recordset stands on the deleted row, where reading a field is an error.
    // Moving on gives 4, and moving back skips the gap to 2.
    rs.MoveNext();
    EXPECT_EQ(rs.m_ID, 4);
    rs.MovePrev();
    EXPECT_EQ(rs.m_ID, 2);
    EXPECT_EQ(ErrorOf([&] { rs.SetBookmark(bookmark); }), daoErrNotABookmark);
    // A dynaset has to reach its end before its count is complete; the deleted row is no longer
    // part of it.
    rs.MoveLast();
    EXPECT_EQ(rs.GetRecordCount(), 4);
    EXPECT_EQ(RawQuery(m_path, "SELECT count(*) FROM People"), (Rows{{"4"}}));
}

INSTANTIATE_TEST_SUITE_P(Types, WriteTest, testing::Values(dbOpenTable, dbOpenDynaset),
                         [](const testing::TestParamInfo<int>& info) {
                             return info.param == dbOpenTable ? "Table" : "Dynaset";
                         });

TEST_F(RecordsetTest, FieldValuesByNameWithoutBinding)
{
    // A plain CDaoRecordset has no bound members, so values go in and out by column name.
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT DISTINCTROW * FROM People WHERE ID >= 4;");
    rs.AddNew();
    rs.SetFieldValue("ID", COleVariant(7L));
    rs.SetFieldValue("Name", "Grüße");
    // TRUE is 1 here, the file stores 1, and reading gives VARIANT_TRUE, which is -1.
    rs.SetFieldValue("Active", COleVariant(static_cast<short>(TRUE), VT_BOOL));
    rs.SetFieldValue("Born", COleVariant(COleDateTime(2001, 2, 3, 0, 0, 0)));
    rs.Update();
    // Update does not make the new row current, so the bookmark of the last modified row is needed
    // to read it back.
    rs.SetBookmark(rs.GetLastModifiedBookmark());

    const COleVariant name = rs.GetFieldValue("Name");
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_STREQ(V_BSTRT(&name), "Grüße"); // the bytes as they were given
    EXPECT_EQ(rs.GetFieldValue("ID").lVal, 7);
    EXPECT_EQ(rs.GetFieldValue("Active").boolVal, VARIANT_TRUE);
    EXPECT_EQ(rs.GetFieldValue("Born").vt, VT_DATE);
    EXPECT_EQ(rs.GetFieldValue("Score").vt, VT_NULL);
    // 3 February 2001 is day 36925: 36892 for 1 January, plus 31 for January, plus 2.
    EXPECT_EQ(RawQuery(m_path, "SELECT Active, Born FROM People WHERE ID = 7"), (Rows{{"1", "36925.0"}}));

    EXPECT_EQ(ErrorOf([&] { rs.SetFieldValue("ID", COleVariant(8L)); }), daoErrUpdateWithoutEdit);
    EXPECT_EQ(ErrorOf([&] { rs.GetFieldValue("Nothing"); }), daoErrItemNotFound);
    // Without a pending edit the next call would fail for that reason and never reach the
    // conversion.
    rs.Edit();
    EXPECT_EQ(ErrorOf([&] {
                  rs.SetFieldValue("ID", COleVariant("seven", VT_BSTRT));
              }),
              daoErrConversion);
}

TEST_F(RecordsetTest, SnapshotsAndJoinsAreReadOnly)
{
    CPeopleSet snapshot(&m_db);
    snapshot.Open(dbOpenSnapshot);
    EXPECT_FALSE(snapshot.CanUpdate());
    EXPECT_EQ(ErrorOf([&] { snapshot.Edit(); }), daoErrReadOnly);

    CDaoRecordset grouped(&m_db);
    // A grouped row stands for several source rows, so even a dynaset cannot write it. The highest
    // score, 9.0, belongs to one person and the next, 7.5, to two.
    grouped.Open(dbOpenDynaset, "SELECT Score, Count(ID) AS N FROM People GROUP BY Score ORDER BY Score DESC");
    EXPECT_FALSE(grouped.CanUpdate());
    EXPECT_EQ(grouped.GetFieldValue("N").lVal, 1);
    grouped.MoveNext();
    EXPECT_EQ(grouped.GetFieldValue("N").lVal, 2);
}

TEST_F(RecordsetTest, FieldBoundToNoColumnIsRefusedAtOpen)
{
    CPeopleSet rs(&m_db);
    // CPeopleSet binds six columns and the statement delivers two. Open throws and leaves the
    // recordset closed.
    EXPECT_EQ(ErrorOf([&] { rs.Open(dbOpenDynaset, "SELECT ID, Name FROM People"); }), daoErrItemNotFound);
    EXPECT_FALSE(rs.IsOpen());
}

// Text members take any column: text as it is, numbers as their digits, a
// Null as an empty text that counts as Null and unchanged.
class CAsTextSet : public CDaoRecordset {
public:
    // There is no default SQL here, so Open has to be given a statement with these four columns.
    explicit CAsTextSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase) { m_nFields = 4; }

    CString m_ID, m_Score, m_Name, m_Notes;

    void DoFieldExchange(CDaoFieldExchange* pFX) override
    {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, "[ID]", m_ID);
        DFX_Text(pFX, "[Score]", m_Score);
        DFX_Text(pFX, "[Name]", m_Name);
        DFX_Text(pFX, "[Notes]", m_Notes);
    }
};

TEST_F(RecordsetTest, TextMembersTakeColumnsOfEveryKind)
{
    // Just row 3 gets a note, so row 2 shows a Null and row 3 a text in the same member.
    m_db.Execute("UPDATE People SET Notes = 'long ' & Name WHERE ID = 3");
    for (int type : {dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        CAsTextSet rs(&m_db);
        rs.Open(type, "SELECT ID, Score, Name, Notes FROM People WHERE ID >= 2 AND ID <= 3 ORDER BY ID");
        EXPECT_EQ(std::string(rs.m_ID), "2");
        EXPECT_EQ(std::string(rs.m_Score), "7.5");
        EXPECT_EQ(std::string(rs.m_Name), "bob");
        EXPECT_EQ(std::string(rs.m_Notes), "");
        EXPECT_TRUE(rs.IsFieldNull(&rs.m_Notes));
        EXPECT_FALSE(rs.IsFieldNull(&rs.m_Name));
        // NULL asks about all fields at once. Loading a number or a Null into a text member must
        // not count as a change, or a later Update would write it.
        EXPECT_FALSE(rs.IsFieldDirty(NULL));
        rs.MoveNext();
        EXPECT_EQ(std::string(rs.m_ID), "3");
        EXPECT_EQ(std::string(rs.m_Notes), "long Carl");
        EXPECT_FALSE(rs.IsFieldNull(&rs.m_Notes));
        EXPECT_FALSE(rs.IsFieldDirty(NULL));
        // Dirty means different from what was loaded, so it shows even without Edit.
        rs.m_Name = "Karl";
        EXPECT_TRUE(rs.IsFieldDirty(&rs.m_Name));
    }
}

// A write that has to fail: write runs it on the given database, error is the code expected, and
// what names the case in a failure message.
struct WriteFailure {
    const char* what;
    std::function<void(CDaoDatabase&)> write;
    LONG error;
};

TEST_F(RecordsetTest, DuplicateKeysAndLongTextAreRefused)
{
    // One character more than the 20 that Name holds.
    const std::string longName(21, 'n');
    const WriteFailure cases[] = {
        {"AddNew with a taken key", [](CDaoDatabase& db) {
             CPeopleSet rs(&db);
             rs.Open(dbOpenTable);
             rs.AddNew();
             rs.m_ID = 3;
             rs.Update();
         }, daoErrDuplicateKey},
        {"Edit onto a taken key", [](CDaoDatabase& db) {
             CPeopleSet rs(&db);
             // Opens on ID 1, so changing the key to 2 collides with bob.
             rs.Open();
             rs.Edit();
             rs.m_ID = 2;
             rs.Update();
         }, daoErrDuplicateKey},
        {"INSERT of a taken key", [](CDaoDatabase& db) { db.Execute("INSERT INTO People (ID) VALUES (1)"); },
         daoErrDuplicateKey},
        {"AddNew with a long name", [&](CDaoDatabase& db) {
             CPeopleSet rs(&db);
             rs.Open();
             rs.AddNew();
             // ID 10 is free, which leaves the long name as the one reason to fail.
             rs.m_ID = 10;
             rs.m_Name = longName.c_str();
             rs.Update();
         }, daoErrFieldTooSmall},
        {"UPDATE to a long name", [&](CDaoDatabase& db) {
             db.Execute(("UPDATE People SET Name = '" + longName + "' WHERE ID = 1").c_str());
         }, daoErrFieldTooSmall},
        {"Null in the primary key", [](CDaoDatabase& db) { db.Execute("INSERT INTO People (Name) VALUES ('x')"); },
         daoErrIndexNull},
    };
    // The exception leaves the lambda and destroys its recordset, so no pending edit reaches the
    // next case.
    for (const WriteFailure& c : cases)
        EXPECT_EQ(ErrorOf([&] { c.write(m_db); }), c.error) << c.what;
    // Nothing of the refused writes is in the file.
    EXPECT_EQ(RawQuery(m_path, "SELECT ID, Name FROM People ORDER BY ID"),
              (Rows{{"1", "Anna"}, {"2", "bob"}, {"3", "Carl"}, {"4", "dora"}, {"5", "Emil"}}));
}

// A refused Update stays in add mode, so correcting the key and calling Update again is enough; a
// second AddNew is not needed.
TEST_F(RecordsetTest, FailedUpdateKeepsTheEditPending)
{
    CPeopleSet rs(&m_db);
    rs.Open();
    rs.AddNew();
    rs.m_ID = 1;
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), daoErrDuplicateKey);
    EXPECT_EQ(rs.GetEditMode(), dbEditAdd);
    rs.m_ID = 11;
    rs.Update();
    EXPECT_EQ(RawQuery(m_path, "SELECT count(*) FROM People WHERE ID = 11"), (Rows{{"1"}}));
}

} // namespace
