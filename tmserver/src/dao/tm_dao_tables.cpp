// The per-language tables made, found and dropped through DAO
// (CreateIndexKey, IndexTableExists, CreateIndexTable, CreateLanguageTables
// and DropIndexTable).
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "resources/tmresource.h"
#include "schema/tmschema.h"
#include "resources/tmstrings.h"

// Creates, finds and drops the per-language tables of a memory. An index table comes in two steps:
// CreateIndexTable makes the columns and marks the language as indexed, then CreateIndexKey adds
// the index. CreateLanguageTables makes the data and aux tables, in either database. Database
// errors end here as a result of 0, and only CreateLanguageTables reports them.
int CTMDaoEngine::CreateIndexKey(LPCSTR lpszLang)
{
    try {
        TMCreateIndex(*m_pDatabase, IndexTableName(lpszLang), kTMIndexTable.indexes[0]);
        return 1;
    } catch (CDaoException* e) {
        e->Delete();
        return 0;
    }
}

// The name must match exactly, including case. A database error during the search also gives 0.
int CTMDaoEngine::IndexTableExists(LPCSTR lpszLang)
{
    const CString name = IndexTableName(lpszLang);
    try {
        for (int i = m_pDatabase->GetTableDefCount() - 1; i >= 0; --i) {
            CDaoTableDefInfo info;
            m_pDatabase->GetTableDefInfo(i, info);
            if (info.m_strName == name)
                return 1;
        }
    } catch (CDaoException* e) {
        e->Delete();
    }
    return 0;
}

// The table is made before the language is marked, so a failed creation leaves no mark.
int CTMDaoEngine::CreateIndexTable(LPCSTR lpszLang)
{
    try {
        // The columns now; the index comes with CreateIndexKey.
        TMTableLayout columns = kTMIndexTable;
        // Cleared in a copy only: CreateIndexKey still needs indexes[0] of the shared layout.
        columns.indexCount = 0;
        TMCreateTable(*m_pDatabase, columns, IndexTableName(lpszLang));
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_SET_LANGUAGE_INDEXED), static_cast<LPCSTR>(SqlLiteral("TRUE")),
                   static_cast<LPCSTR>(SqlText(lpszLang)));
        ExecuteSQL(sql, FALSE);
        return 1;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

int CTMDaoEngine::CreateLanguageTables(BOOL bSecondDb, LPCSTR lpszLang, long nUpdateFlags)
{
    // Only this bit picks the data table's layout: flags 0x11 select the one with format, 0x01 the
    // one without.
    constexpr long kUpdateWithFormat = 0x10;
    try {
        CDaoDatabase& database = *DatabaseOf(bSecondDb);
        TMCreateTable(database, TMDataTableLayout((nUpdateFlags & kUpdateWithFormat) != 0), DataTableName(lpszLang));
        TMCreateTable(database, kTMAuxTable, AuxTableName(lpszLang));
        return 1;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}

// Leaves the mark set by CreateIndexTable unchanged.
int CTMDaoEngine::DropIndexTable(LPCSTR lpszLang)
{
    try {
        m_pDatabase->DeleteTableDef(IndexTableName(lpszLang));
        return 1;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}
