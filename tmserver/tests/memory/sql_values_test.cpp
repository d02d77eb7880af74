// Values in the engine's SQL texts never change what the statement does: a
// name with a quote in it works, and a name that reads like a column or
// like SQL matches only itself.
#include "memory_fixture.h"

#include "dao/dao.h"
#include "recordsets/tmnamesets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

using namespace tmtest;

const char* const kNames[] = {
    "He said \"hi\".doc",
    "SourceName",
    "x\" OR \"1\"=\"1",
    "x' OR '1'='1",
    "'; DROP TABLE TMSource; --",
    "[TMSource]",
    "#1/1/2000#",
    "Unknown\" OR SourceID = 0 OR \"",
};

using SqlValuesTest = MemoryTest;

TEST_F(SqlValuesTest, NamesAreStoredAndFoundAsThemselves)
{
    const std::string path = CreateOpenMemory();
    long id = 1;
    for (const char* name : kNames) {
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_ADD_SOURCE), static_cast<LPCSTR>(m_tm->SqlLong(id++)),
                   static_cast<LPCSTR>(m_tm->SqlText(name)));
        m_tm->ExecuteSQL(sql, FALSE);
    }
    id = 1;
    for (const char* name : kNames) {
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_SOURCE_BY_NAME), static_cast<LPCSTR>(m_tm->SqlText(name)));
        CTMSourceSet set(m_tm->Database());
        set.m_bSnapshot = TRUE;
        set.Open(sql);
        ASSERT_FALSE(set.IsEOF()) << name;
        EXPECT_EQ(set.m_SourceID, id++) << name;
        EXPECT_STREQ(set.m_SourceName, name);
        set.MoveNext();
        EXPECT_TRUE(set.IsEOF()) << name << " matched more than itself";
    }
    m_tm->Close();
    const Rows rows = RawQuery(path, "SELECT SourceName FROM TMSource ORDER BY SourceID");
    ASSERT_EQ(rows.size(), std::size(kNames) + 1);
    for (size_t i = 0; i < std::size(kNames); ++i)
        EXPECT_EQ(rows[i + 1][0], kNames[i]);
}

TEST_F(SqlValuesTest, LanguageCodesAreLiteralsAndTableNamesStayNames)
{
    CreateOpenMemory();
    // A code that reads like SQL marks only its own row.
    const char* const codes[] = {"EN-US", "X\"OR\""};
    for (const char* code : codes) {
        CString sql = "INSERT INTO TMLanguages (Lang, Indexed, Description) VALUES (" + m_tm->SqlText(code) +
                      ", FALSE, " + m_tm->SqlText(code) + ")";
        ASSERT_NO_THROW(m_tm->ExecuteSQL(sql, FALSE));
    }
    ASSERT_EQ(m_tm->CreateIndexTable(codes[1]), 1);
    EXPECT_EQ(m_tm->IndexTableExists(codes[1]), 1);
    EXPECT_EQ(RawQuery(m_tm->GetFileName().operator LPCSTR(),
                       "SELECT Lang FROM TMLanguages WHERE Indexed = 1"),
              (Rows{{codes[1]}}));

    // A name with a closing bracket can be no table and fails as such.
    try {
        CTMEngine::SqlTableName("TMData_x] ; DROP TABLE TMSource; [");
        ADD_FAILURE() << "a bracket in a table name went through";
    } catch (CDaoException* e) {
        e->Delete();
    }
}

} // namespace
