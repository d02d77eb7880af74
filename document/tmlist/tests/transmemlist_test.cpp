// The recent translation memories: order, removal, persistence and the
// abbreviated names.
#include <gtest/gtest.h>

#include "document/transmemlist.h"

namespace {

// Checks the list of recent memories through its public calls. All joins the slots into one string
// with a comma after each, so empty slots are visible too, and Filled supplies a full five-slot
// file list. The persistence test writes with one object and reads with another, so the two share
// only the settings.
std::string All(CTransMemList& list)
{
    std::string s;
    for (int i = 0; i < list.GetSize(); ++i)
        s += std::string(list.GetName(i)) + ",";
    return s;
}

CTransMemList Filled()
{
    CTransMemList list(5, 0, 70);
    // Each Add puts its name in front, so adding from m5 down to m1 leaves m1 first.
    for (const char* name : {"m5", "m4", "m3", "m2", "m1"}) {
        CString s = name;
        list.Add(s);
    }
    return list;
}

TEST(TransMemList, AddMovesOrInsertsAtTheFront)
{
    // A known name moves to the front, m3 from the middle and m5 from the last slot. The new m6
    // pushes m5 out, and so does "M1", which counts as different from m1.
    struct Case {
        const char* added;
        const char* expected;
    } cases[] = {{"m3", "m3,m1,m2,m4,m5,"}, {"m6", "m6,m1,m2,m3,m4,"}, {"m5", "m5,m1,m2,m3,m4,"},
                 {"M1", "M1,m1,m2,m3,m4,"}};
    for (const Case& c : cases) {
        CTransMemList list = Filled();
        CString name = c.added;
        list.Add(name);
        EXPECT_EQ(c.expected, All(list)) << c.added;
    }
}

TEST(TransMemList, RemoveClosesTheGap)
{
    CTransMemList list = Filled();
    CString name = "m5";
    list.Remove(name);
    // The list still has five slots; the free one is at the end.
    EXPECT_EQ("m1,m2,m3,m4,,", All(list));
    name = "absent";
    list.Remove(name);
    EXPECT_EQ("m1,m2,m3,m4,,", All(list));
    CString first = list[0];
    list.Remove(list[0]);
    EXPECT_EQ("m2,m3,m4,,,", All(list));
}

TEST(TransMemList, ListsPersistInTheSettingsWithTheirOrder)
{
    {
        CTransMemList list = Filled();
        // Switches Add to the ODBC list; the file entries stay, and WriteList saves both.
        list.SetODBCFlag(1);
        CString dsn = "DSN=Memories;UID=sa";
        list.Add(dsn);
        list.WriteList();
    }
    CTransMemList read(5, 0, 70);
    read.ReadList();
    EXPECT_EQ("m1,m2,m3,m4,m5,", All(read));
    read.SetODBCFlag(1);
    EXPECT_STREQ("DSN=Memories;UID=sa", read.GetName(0));
    EXPECT_STREQ("Memories", read.GetAbbreviatedName(0));
}

TEST(TransMemList, AbbreviatedNames)
{
    // The first path has 78 characters. Its volume part takes 23, and dropping "\Customer
    // Projects" leaves 23 + 4 + 37 = 64, within 70. In the second, all folders behind the share
    // must go. The last file name has 17 characters, over the limit of 8, and is returned whole.
    struct Case {
        int length;
        const char* path;
        const char* expected;
    } cases[] = {
        {70, "C:\\Translation Memories\\Customer Projects\\Year 2002\\Technical Manuals\\Main.mdb",
         "C:\\Translation Memories\\...\\Year 2002\\Technical Manuals\\Main.mdb"},
        {30, "\\\\server\\share\\memories\\archive\\main.mdb", "\\\\server\\share\\...\\main.mdb"},
        {70, "C:\\TM\\Main.mdb", "C:\\TM\\Main.mdb"},
        {8, "C:\\TM\\AVeryLongName.mdb", "AVeryLongName.mdb"},
    };
    for (const Case& c : cases) {
        CTransMemList list(5, 0, c.length);
        CString path = c.path;
        list.Add(path);
        EXPECT_STREQ(c.expected, list.GetAbbreviatedName(0)) << c.path;
    }
}

TEST(TransMemList, OdbcNamesAndOutOfRange)
{
    CTransMemList list(5, 1, 70);
    CString connect = "UID=sa;PWD=x";
    list.Add(connect);
    EXPECT_STREQ("ODBC DSN", list.GetAbbreviatedName(0));
    EXPECT_TRUE(list.GetName(-1).IsEmpty());
    // With five slots, 5 is the first index past the end.
    EXPECT_TRUE(list.GetName(5).IsEmpty());
    EXPECT_TRUE(list.GetAbbreviatedName(5).IsEmpty());
}

} // namespace
