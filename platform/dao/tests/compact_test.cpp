// Compaction writes a new, smaller file with the same tables, rows, indexes
// and descriptions; it needs the source to itself.
#include "dao_test_support.h"

#include <filesystem>

using namespace dao_test;

namespace {

// Compacts real files and looks at the result from outside, by size and raw queries, and through
// the DAO classes, by field, index and seek. The other tests check who may have a file open at the
// same time, since compaction opens its source exclusively. ErrorOf turns the outcome of a call
// into a number, with 0 for success.
TEST(Compaction, NewFileIsSmallerWithTheSameRows)
{
    const std::string source = FreshPath("full.mdb");
    {
        CDaoDatabase db;
        db.Create(source.c_str());
        AddTable(db, "TMData_EN", {"TranslationID:Long", "TextString:Memo", "IndexString:Text:255"},
                 {"DataIndex:TranslationID:PU"});
        // One transaction around the 2000 inserts saves a commit for each row.
        db.m_pWorkspace->BeginTrans();
        for (int i = 1; i <= 2000; ++i) {
            CString sql;
            sql.Format("INSERT INTO TMData_EN VALUES (%d, '%s', 'key %d')", i, std::string(300, 'x').c_str(), i);
            db.Execute(sql);
        }
        db.m_pWorkspace->CommitTrans();
        // Leaves 100 of 2000 rows. Their texts come to 30,000 of the 600,000 characters written,
        // which leaves wide room for the limit of a quarter of the source's size below.
        db.Execute("DELETE FROM TMData_EN WHERE TranslationID > 100");
    }
    const std::string compacted = FreshPath("compact.mdb");
    CDaoWorkspace::CompactDatabase(source.c_str(), compacted.c_str(), dbLangGeneral);

    EXPECT_LT(std::filesystem::file_size(compacted), std::filesystem::file_size(source) / 4);
    const std::string rows = "SELECT TranslationID, TextString, IndexString FROM TMData_EN ORDER BY TranslationID";
    // The fixed order makes the two results comparable whatever order the rows have in each file.
    EXPECT_EQ(RawQuery(compacted, rows), RawQuery(source, rows));

    CDaoDatabase db;
    db.Open(compacted.c_str());
    CDaoTableDef table(&db);
    table.Open("TMData_EN");
    CDaoFieldInfo field;
    table.GetFieldInfo("IndexString", field);
    EXPECT_EQ(field.m_nType, dbText);
    EXPECT_EQ(field.m_lSize, 255);
    CDaoRecordset rs(&db);
    rs.Open(&table);
    rs.SetCurrentIndex("DataIndex");
    COleVariant key(42L);
    // Key 42 is among the rows kept, 1 to 100, so the seek succeeds only if the index came along
    // under its name and still finds rows.
    EXPECT_TRUE(rs.Seek("=", &key));
}

TEST(Compaction, RefusedWhileOpenOrOntoAnExistingFile)
{
    const std::string source = FreshPath("source.mdb");
    const std::string existing = FreshPath("existing.mdb");
    CDaoDatabase db;
    db.Create(source.c_str());
    AddTable(db, "T", {"A:Long"});
    {
        CDaoDatabase other;
        other.Create(existing.c_str());
    }
    // The destination is new, so the error can only come from the source, which db still has open.
    EXPECT_EQ(ErrorOf([&] { CDaoWorkspace::CompactDatabase(source.c_str(), FreshPath("new.mdb").c_str()); }),
              daoErrFileInUse);
    // From here on nobody has the source open, so each error below has its own cause.
    db.Close();
    EXPECT_EQ(ErrorOf([&] { CDaoWorkspace::CompactDatabase(source.c_str(), existing.c_str()); }),
              daoErrDatabaseExists);
    EXPECT_EQ(ErrorOf([&] { CDaoWorkspace::CompactDatabase(FreshPath("missing.mdb").c_str(), FreshPath("n.mdb").c_str()); }),
              daoErrFileNotFound);
    // The same source compacts once it is closed and the destination is free, which shows that the
    // refusals did no lasting harm.
    EXPECT_EQ(ErrorOf([&] { CDaoWorkspace::CompactDatabase(source.c_str(), FreshPath("ok.mdb").c_str()); }), 0);
}

TEST(Sharing, ExclusiveOpenInThisProcessKeepsOtherOpensOut)
{
    const std::string path = FreshPath("alone.mdb");
    {
        CDaoDatabase creator; // a new file is shared from the start
        creator.Create(path.c_str());
        // An exclusive open is refused while the creator has the file, even though it never asked
        // for sharing.
        EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(path.c_str(), TRUE); }), daoErrFileInUse);
    }
    CDaoDatabase alone;
    alone.Open(path.c_str(), TRUE);
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(path.c_str()); }), daoErrFileInUse);
    alone.Close();
    CDaoDatabase shared;
    shared.Open(path.c_str());
    // A shared open lets a read-only one in beside it but still keeps an exclusive one out.
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(path.c_str(), FALSE, TRUE); }), 0);
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(path.c_str(), TRUE); }), daoErrFileInUse);
}

} // namespace
