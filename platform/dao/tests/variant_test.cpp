// Variants at the database: 8-bit text in and out of fields, conversions to
// the field's type, and bookmarks as byte arrays.
#include "afx/coll_typed.h"
#include "com/ole_variant.h"
#include "dao_test_support.h"

using namespace dao_test;

namespace {

// Checks how variants pass between a caller and the database: the bytes that text keeps, the
// conversion to each field's type, and bookmarks held as byte arrays. ByteArray builds the binary
// values for the conversion table. The fixture adds a table with one column for each type under
// test, and both database tests work on it through recordsets.
COleVariant ByteArray(std::initializer_list<BYTE> bytes)
{
    CByteArray array;
    for (BYTE b : bytes)
        array.Add(b);
    return COleVariant(array);
}

// The programs and the database classes share the COM layer's class: plain
// text is converted to wide characters, VT_BSTRT keeps the bytes the
// database expects.
TEST(DaoVariant, OneClassWithTheComLayer)
{
    const COleVariant wide("abc");
    // Three characters of two bytes each; the next text has 8 characters, but ü and ß take two
    // bytes each in UTF-8, which makes 10.
    EXPECT_EQ(SysStringByteLen(wide.bstrVal), 6u);
    const COleVariant bytes("Grüße 12", VT_BSTRT);
    EXPECT_EQ(SysStringByteLen(bytes.bstrVal), 10u); // UTF-8 bytes, not wide characters
    EXPECT_EQ(TextOf(bytes), "Grüße 12");
}

class DaoVariantTest : public DaoFileTest {
protected:
    void SetUp() override
    {
        DaoFileTest::SetUp();
        AddTable(m_db, "Kinds", {"ID:Long", "N:Long", "T:Text:20", "D:Double", "B:Boolean", "Bin:LongBinary"},
                 {"PrimaryKey:ID:PU"});
    }
};

TEST_F(DaoVariantTest, FieldsTakeTheirTypeAndTextKeepsItsBytes)
{
    struct Case {
        const char* field;
        COleVariant given;
        COleVariant read;
    };
    // Each entry names a field, the value written and the value expected back, whose type is the
    // field's and not the writer's. The date reads as 36526 because a variant date counts days
    // from 30 December 1899.
    const Case cases[] = {
        {"N", COleVariant(" 42 ", VT_BSTRT), COleVariant(42L)},
        {"T", COleVariant(42L), COleVariant("42", VT_BSTRT)},
        {"T", COleVariant("Grüße 12", VT_BSTRT), COleVariant("Grüße 12", VT_BSTRT)},
        {"D", COleVariant(COleDateTime(2000, 1, 1, 0, 0, 0)), COleVariant(36526.0)},
        {"B", COleVariant("1", VT_BSTRT), COleVariant(static_cast<short>(TRUE), VT_BOOL)},
        {"Bin", ByteArray({1, 0, 2}), ByteArray({1, 0, 2})},
    };
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenTable, "Kinds");
    LONG id = 0;
    for (const Case& c : cases) {
        rs.AddNew();
        // ID is the unique primary key, so every case gets a row and a number of its own.
        rs.SetFieldValue("ID", COleVariant(++id));
        rs.SetFieldValue(c.field, c.given);
        rs.Update();
        // Update does not leave the recordset on the row just added, so the bookmark moves there
        // before the value is read.
        rs.SetBookmark(rs.GetLastModifiedBookmark());
        const COleVariant read = rs.GetFieldValue(c.field);
        EXPECT_TRUE(read == c.read) << c.field << " row " << id << ": type " << read.vt;
    }

    // Edits the row of the last case, where the bookmark left the recordset; text that is no
    // number must fail when the field is set, ahead of any Update.
    rs.Edit();
    EXPECT_EQ(ErrorOf([&] { rs.SetFieldValue("N", COleVariant("seven", VT_BSTRT)); }), daoErrConversion);
}

TEST_F(DaoVariantTest, BookmarksCompareByTheirBytes)
{
    m_db.Execute("INSERT INTO Kinds (ID) VALUES (1)");
    m_db.Execute("INSERT INTO Kinds (ID) VALUES (2)");
    CDaoRecordset rs(&m_db);
    rs.Open(dbOpenDynaset, "SELECT * FROM Kinds ORDER BY ID");
    const COleVariant first = rs.GetBookmark();
    EXPECT_EQ(first.vt, VT_ARRAY | VT_UI1);
    rs.MoveNext();
    const COleVariant second = rs.GetBookmark();
    EXPECT_TRUE(first != second);

    // Coming back to a row must give a bookmark with the same bytes, and setting the second one
    // must move from ID 1 to ID 2.
    rs.MoveFirst();
    EXPECT_TRUE(rs.GetBookmark() == first);
    rs.SetBookmark(second);
    EXPECT_EQ(rs.GetFieldValue("ID").lVal, 2);
    EXPECT_EQ(ErrorOf([&] { rs.SetBookmark(COleVariant(2L)); }), daoErrNotABookmark);
}

} // namespace
