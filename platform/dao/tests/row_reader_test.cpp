// The row reader gives each row of a query once, in order, with the values a
// snapshot's GetFieldValue shows for the same row.
#include "dao_test_support.h"

#include "dao/rowreader.h"

namespace {

using namespace dao_test;

using RowReaderTest = DaoFileTest;

// Walks a row reader and a read-only snapshot over one query in step, comparing them cell by cell,
// then checks the reader past its last row and its refusal of a DELETE.
TEST_F(RowReaderTest, ReadsEveryRowInOrderAsASnapshotShowsIt)
{
    AddTable(m_db, "Terms", {"ID:Long", "Term:Text:50", "Made:Date", "Note:Memo"});
    // Stored in the reverse of the query's order; the second row leaves Made and Note unset, so
    // the null comparisons below are reached as well.
    m_db.Execute("INSERT INTO Terms (ID, Term, Made, Note) VALUES (2, \"zwei\", #2024-05-06 07:08:09#, \"a\")");
    m_db.Execute("INSERT INTO Terms (ID, Term) VALUES (1, \"eins\")");
    const char* sql = "SELECT ID, Term, Made, Note FROM Terms ORDER BY ID";
    CDaoRecordset snapshot(&m_db);
    snapshot.Open(dbOpenSnapshot, sql, dbReadOnly);
    CDaoRowReader rows(&m_db, sql);
    int count = 0;
    // Next() brings in the row that the body reads, while the snapshot stands on its first row
    // once opened, so the snapshot moves at the end of each pass.
    for (; rows.Next(); snapshot.MoveNext(), ++count) {
        ASSERT_FALSE(snapshot.IsEOF());
        EXPECT_EQ(rows.GetLong(0), snapshot.GetFieldValue(0).lVal);
        EXPECT_EQ(rows.GetText(1), TextOf(snapshot.GetFieldValue(1)));
        const COleVariant made = rows.GetValue(2), expected = snapshot.GetFieldValue(2);
        EXPECT_EQ(made.vt, expected.vt);
        if (made.vt == VT_DATE)
            EXPECT_EQ(made.date, expected.date);
        EXPECT_EQ(rows.GetText(3), snapshot.GetFieldValue(3).vt == VT_NULL ? "" : TextOf(snapshot.GetFieldValue(3)));
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(snapshot.IsEOF());
    EXPECT_FALSE(rows.Next());
    EXPECT_EQ(ErrorOf([&] { rows.GetLong(0); }), 3021) << "no current row after the last";
    EXPECT_EQ(ErrorOf([&] { CDaoRowReader(&m_db, "DELETE FROM Terms"); }), 3219) << "not a SELECT";
}

} // namespace
