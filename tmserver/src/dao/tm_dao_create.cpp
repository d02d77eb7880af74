// Making a new memory file with the 1.09 layout and its first rows.
#include "object/tmdaoengine.h"

#include <sys/stat.h>
#include <cstdio>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "tmserver/tmoptions.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "schema/tmschema.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"

namespace {

// The Jet locale every memory is made with (and compacted with).
const char kMemoryLocale[] = ";LANGID=0x0409;CP=1252;COUNTRY=0";

// Any stat failure reads as "no such file", and a directory of that name counts as existing.
bool FileExists(LPCSTR lpszFileName)
{
    struct stat info{};
    return stat(lpszFileName, &info) == 0;
}

} // namespace

// Needs m_pDatabase freshly created and open. Nothing is caught here: a database error passes to
// CreateMemory, which then deletes the unfinished file.
void CTMDaoEngine::CreateMemoryTables()
{
    for (size_t i = 0; i < kTMFixedTableCount; ++i)
        TMCreateTable(*m_pDatabase, kTMFixedTables[i]);

    CTMSystemSet system(m_pDatabase);
    system.Open(TMLoadString(IDS_SQL_SYSTEM_ALL));
    system.AddNew();
    system.m_Version = m_dVersion;
    system.m_ODBC = FALSE;
    system.m_SubVersion = m_nSubVersion;
    system.Update();
    system.Close();
    // The file version is the one just written, so it needs no ReadVersion.
    m_dFileVersion = m_dVersion;

    CTMTransIDSet transIDs(m_pDatabase);
    transIDs.Open(TMLoadString(IDS_SQL_TRANS_ID));
    transIDs.AddNew();
    transIDs.m_NextTransID = 1;
    transIDs.Update();
    transIDs.Close();

    BuildFieldTypes();
    CString sql;
    sql.Format(TMLoadString(IDS_SQL_ADD_PROJECT), static_cast<LPCSTR>(SqlLong(0)),
               static_cast<LPCSTR>(SqlText("Unknown")));
    ExecuteSQL(sql, FALSE);
    sql.Format(TMLoadString(IDS_SQL_ADD_SOURCE), static_cast<LPCSTR>(SqlLong(0)),
               static_cast<LPCSTR>(SqlText("Unknown")));
    ExecuteSQL(sql, FALSE);
    sql.Format(TMLoadString(IDS_SQL_ADD_OPTIONS), static_cast<LPCSTR>(SqlLong(0)), static_cast<LPCSTR>(SqlText(" ")),
               static_cast<LPCSTR>(SqlText(" ")));
    ExecuteSQL(sql, FALSE);

    m_bReadOnly = FALSE;
    if (m_nOptions & TMOPT_ANALYSIS_TABLE)
        TMCreateTable(*m_pDatabase, kTMAnalysisTable);
}

// Returns 0 on success and 1 on failure. hr becomes S_FALSE only after an exception; a name
// already taken or a refused reopening returns 1 with hr still S_OK.
LONG CTMDaoEngine::CreateMemory(const CString& strFileName, HRESULT& hr)
{
    hr = S_OK;
    ClearLastError();
    CTMWaitCursor wait;
    // The earlier memory is closed before the name is checked, so it stays closed even when the
    // new one is refused.
    if (!m_strFileName.IsEmpty() && IsDatabaseOpen())
        CloseMemory();
    if (FileExists(strFileName)) {
        ShowMessage(TMLoadString(IDS_TM_NOT_CREATED) + " : " + TMLoadString(IDS_TM_FILE_EXISTS), MB_ICONWARNING, 0);
        return 1;
    }
    // Separates a half-built file, which is deleted after an exception, from one with its whole
    // layout, which is kept even if reopening it fails.
    bool bComplete = false;
    try {
        m_pDatabase->Create(strFileName, kMemoryLocale);
        m_pWorkspace = m_pDatabase->m_pWorkspace;
        m_strFileName = strFileName;
        CreateMemoryTables();

        m_pDatabase->Close();
        if (m_pWorkspace != NULL && m_pWorkspace->IsOpen())
            m_pWorkspace->Close();
        bComplete = true;
        // Reopening applies the exclusive option from m_nOptions, as for a memory opened by
        // OpenMemory. FALSE means the file is in use; other database errors arrive as exceptions.
        if (!OpenMainDatabase(strFileName, FALSE)) {
            wait.End();
            ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
            m_strFileName.Empty();
            CloseKeepingError();
            return 1;
        }
        // The workspace taken after Create was closed above, so the pointer is fetched again from
        // the reopened database.
        m_pWorkspace = m_pDatabase->m_pWorkspace;
        wait.End();
        ResetTextCache();
        return 0;
    } catch (CDaoException* e) {
        wait.End();
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        wait.End();
        ReportMemoryException(e);
    }
    // Closing comes before the removal below, so that the file is not deleted while still open,
    // and it keeps the error text just reported.
    CloseKeepingError();
    // The name was free before: a file there now did not get its whole
    // layout and is no memory. It would only block the next attempt.
    if (!bComplete && FileExists(strFileName))
        std::remove(strFileName);
    hr = S_FALSE;
    return 1;
}
