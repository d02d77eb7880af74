// The per-language tables the engine makes and opens, the recordsets that
// read them, and the other memory of a transfer.
#include "memory_fixture.h"

#include "dao/dao.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmnamesets.h"
#include "tmserver/tmoptions.h"

namespace {

using namespace tmtest;


using TablesTest = MemoryTest;

TEST_F(TablesTest, LanguageTablesHaveTheirColumnsAndKeys)
{
    const std::string path = CreateOpenMemory();
    m_tm->SetOptions(TMOPT_NO_MESSAGES);
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", 0), 1);
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "DE", 0x10), 1);
    // This refused call passes 0 where the first passed 0x10. The FormatString column found in
    // TMData_DE below therefore shows that the first table was kept.
    EXPECT_EQ(m_tm->CreateLanguageTables(FALSE, "DE", 0), 0) << "the tables exist";
    EXPECT_NE(LastError(m_tm), "<null>");

    EXPECT_EQ(ColumnsOf(path, "TMData_EN_US"), "TranslationID,CodePage,NoOfWords,TextString,NoUsed,Indexed,IndexString");
    EXPECT_EQ(ColumnsOf(path, "TMData_DE"),
              "TranslationID,CodePage,NoOfWords,TextString,NoUsed,Indexed,IndexString,FormatString");
    EXPECT_EQ(ColumnsOf(path, "TMAux_EN_US"),
              "TranslationID,Created,CreatedUserID,LastUsed,LastModified,ModifiedUserID,ProjectID,SourceID");
    // SQLite keeps index names in one namespace for the whole file, so the table name and a $ go
    // in front. Callers still use the short name, as in SetCurrentIndex("DataIndex").
    EXPECT_EQ(RawQuery(path, "SELECT name FROM sqlite_master WHERE tbl_name = 'TMData_EN_US' AND type = 'index' "
                             "ORDER BY name"),
              (Rows{{"TMData_EN_US$DataIndex"}, {"TMData_EN_US$IndexString"}}));
}

TEST_F(TablesTest, IndexTableIsMadeKeyedMarkedAndDropped)
{
    const std::string path = CreateOpenMemory();
    // The row starts with Indexed 0 so that CreateIndexTable has something to mark; the query
    // further down finds it set to 1.
    RawExec(path, "INSERT INTO TMLanguages VALUES ('EN-US', 0, 'English')");
    EXPECT_EQ(m_tm->IndexTableExists("EN-US"), 0);
    ASSERT_EQ(m_tm->CreateIndexTable("EN-US"), 1);
    EXPECT_EQ(m_tm->CreateIndexTable("EN-US"), 0) << "made once";
    // The key is a step of its own after the table is made, and it adds the index
    // TMIndex_EN_US$Index.
    ASSERT_EQ(m_tm->CreateIndexKey("EN-US"), 1);

    EXPECT_EQ(m_tm->IndexTableExists("EN-US"), 1);
    // SQLite itself ignores case in table names, so the exact comparison is the engine's own.
    EXPECT_EQ(m_tm->IndexTableExists("en-us"), 0) << "names compare exactly";
    EXPECT_EQ(ColumnsOf(path, "TMIndex_EN_US"), "IndexWord,IndexWordNum,InRecords");
    EXPECT_EQ(RawQuery(path, "SELECT Indexed FROM TMLanguages"), (Rows{{"1"}}));
    EXPECT_EQ(RawQuery(path, "SELECT name FROM sqlite_master WHERE name = 'TMIndex_EN_US$Index'").size(), 1u);

    EXPECT_EQ(m_tm->DropIndexTable("EN-US"), 1);
    EXPECT_EQ(m_tm->IndexTableExists("EN-US"), 0);
    EXPECT_EQ(m_tm->DropIndexTable("EN-US"), 0);
}

TEST_F(TablesTest, LanguageSetsOpenForTheirLanguageOrRaise)
{
    CreateOpenMemory();
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", 0), 1);
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "DE", 0), 1);
    EXPECT_EQ(m_tm->OpenTargetTables("EN-US", TRUE, FALSE, 0), 1);
    EXPECT_EQ(m_tm->OpenTargetTables("DE", FALSE, FALSE, 0), 1);
    EXPECT_EQ(m_tm->OpenSourceTables("EN-US", TRUE, FALSE, 0), 1);
    // A language without tables is the caller's database error.
    try {
        // A missing table comes out as an exception and not as a return value of 0, so callers
        // need a handler as well as a check of the result.
        m_tm->OpenSourceTables("XX", FALSE, FALSE, 0);
        ADD_FAILURE() << "no tables, yet open";
    } catch (CDaoException* e) {
        e->Delete();
    }
}

TEST_F(TablesTest, ReadersTrimTheBlanksOfFixedWidthColumnsOnly)
{
    const std::string path = CreateOpenMemory();
    ASSERT_EQ(m_tm->CreateLanguageTables(FALSE, "EN-US", 0), 1);
    RawExec(path, "INSERT INTO TMLanguages VALUES ('DE   ', 0, 'German     ')");
    // Both texts end in blanks, but IndexString loses them and TextString keeps them. The tab
    // inside IndexString stays, as just the end is trimmed.
    RawExec(path, "INSERT INTO TMData_EN_US VALUES (7, 65001, 2, 'two words  ', 0, 0, 'two\twords   ')");

    CTMLangSet languages(m_tm->Database());
    languages.Open("SELECT Lang, Indexed, Description FROM TMLanguages");
    EXPECT_STREQ(languages.m_Lang, "DE");
    EXPECT_STREQ(languages.m_Description, "German");

    CTMDataSet data(m_tm->Database());
    data.Open("TMData_EN_US", 0, TMDATA_ALL, TRUE);
    // Seek works on a table-type recordset with a current index, so the set is opened by table
    // name and the index chosen first. The key 7 is the row's TranslationID.
    data.SetCurrentIndex("DataIndex");
    COleVariant key(7L);
    ASSERT_TRUE(data.Seek("=", &key));
    EXPECT_STREQ(data.m_IndexString, "two\twords");
    EXPECT_STREQ(data.m_TextString, "two words  ") << "a memo keeps its blanks";
}

TEST_F(TablesTest, SecondMemoryMustHaveTheCurrentLayout)
{
    CreateOpenMemory("main");
    const std::string current = FreshPath("current");
    const std::string older = FreshPath("older");
    CTMDaoEngine* maker = NewObject();
    ASSERT_EQ(Create(maker, current), 0);
    ASSERT_EQ(Create(maker, older), 0);
    // Creating a memory leaves it open, so the maker lets go of the last one before its version is
    // changed from outside.
    maker->Close();
    // Open can upgrade a main memory from 1.08, but as the second memory of a transfer the same
    // version is refused.
    RawExec(older, "UPDATE TMSystem SET Version = 1.08");

    EXPECT_EQ(m_tm->OpenSecondDatabase(current.c_str()), 1);
    EXPECT_EQ(m_tm->OpenSecondDatabase(older.c_str()), 0);
    // A refusal returns 0 and still leaves the second database open, so the caller has to close
    // it; CloseAll does that and resets the pointer to null.
    EXPECT_TRUE(m_tm->SecondDatabase()->IsOpen()) << "refused, yet left open";
    m_tm->CloseAll();
    EXPECT_EQ(m_tm->SecondDatabase(), nullptr);
}

TEST_F(TablesTest, ScoreArrayCoversTheNextTranslationId)
{
    const std::string path = CreateOpenMemory();
    // The size is the next translation id plus 100: a new memory starts at id 1, which gives 101,
    // and 5000 gives 5100.
    EXPECT_EQ(m_tm->WantedScoreArraySize(), 101);
    // The id is changed behind the object's back, so the new size shows that it is read from the
    // file at each call and not remembered.
    RawExec(path, "UPDATE TMTransID SET NextTransID = 5000");
    EXPECT_EQ(m_tm->WantedScoreArraySize(), 5100);
    m_tm->Close();
    // With no memory open the id can't be read, and a fixed size of 1000000 is returned instead of
    // an error.
    EXPECT_EQ(m_tm->WantedScoreArraySize(), 1000000) << "unreadable";
}

} // namespace
