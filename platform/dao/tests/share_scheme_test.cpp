// Database opens and the framework's file opens keep one sharing scheme: a
// database open exclusively keeps every other open of its file out, and a
// file opened denying writes keeps the database out, as they would each
// other's kind. (They once used the same lock bytes with different meanings.)
#include "dao_test_support.h"

#include "afx/file.h"
#include "win/errors.h"

using namespace dao_test;

TEST(ShareSchemeTest, DatabaseAndFileOpensSeeEachOther)
{
    const std::string path = FreshPath("shared.mdb");
    {
        CDaoDatabase db;
        db.Create(path.c_str());
        db.Close();
    }
    {
        CDaoDatabase db;
        db.Open(path.c_str(), TRUE);
        CFile file;
        EXPECT_FALSE(file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    {
        // A shared database open reads and writes: a reader that lets others
        // read and write comes in, one that refuses writing does not.
        CDaoDatabase db;
        db.Open(path.c_str());
        CFile reader;
        EXPECT_TRUE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone));
        CFile guard;
        EXPECT_FALSE(guard.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    }
    CFile guard;
    ASSERT_TRUE(guard.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    EXPECT_EQ(ErrorOf([&] { CDaoDatabase db; db.Open(path.c_str()); }), daoErrFileInUse);
}
