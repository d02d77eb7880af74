// CTMDaoEngine: construction and destruction, the sets and statements of
// the engine done through DAO, the other memory of a transfer, versions.
#include "object/tmdaoengine.h"

#include <unistd.h>

#include "dao/dao.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmbrowsesets.h"
#include "tmserver/tmoptions.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"

// Ties the engine's lifetime to its DAO objects and sends statements and table openings to the
// main or the second database, as bSecondDb says. OpenSecondDatabase brings in the other memory of
// a transfer, and CloseAll lets go of it along with the record sets. Sets are closed before their
// database, and a database before its workspace; the destructor keeps this order by calling
// CloseAll before CloseMemory.
CTMDaoEngine::CTMDaoEngine() = default;

CTMDaoEngine::~CTMDaoEngine()
{
    CloseAll();
    CloseMemory();
}

int CTMDaoEngine::OpenTargetTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags)
{
    // Table-type sets with their key index current: rows are found by Seek.
    return OpenLanguageTables(m_target, lpszLang, bForUpdate, bSecondDb, nUpdateFlags, TRUE);
}

int CTMDaoEngine::OpenSourceTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags)
{
    return OpenLanguageTables(m_source, lpszLang, bForUpdate, bSecondDb, nUpdateFlags, TRUE);
}

// With dbFailOnError a failing statement raises CDaoException and its changes are rolled back;
// without it, rows that cannot be changed would be skipped silently.
void CTMDaoEngine::ExecuteSQL(LPCSTR lpszSQL, BOOL bSecondDb)
{
    DatabaseOf(bSecondDb)->Execute(lpszSQL, dbFailOnError);
}

// A result of 0 after a version mismatch leaves the second database open; the next call or
// CloseAll closes it. Database errors pass to the caller.
int CTMDaoEngine::OpenSecondDatabase(LPCSTR lpszFileName)
{
    if (m_pSecondDatabase == NULL)
        m_pSecondDatabase = new CDaoDatabase;
    if (m_pSecondDatabase->IsOpen())
        m_pSecondDatabase->Close();
    const BOOL bReadOnly = access(lpszFileName, W_OK) != 0;
    m_pSecondDatabase->Open(lpszFileName, (m_nOptions & TMOPT_EXCLUSIVE) != 0, bReadOnly, "");
    if (!m_pSecondDatabase->IsOpen())
        return 0;
    m_strSecondFileName = lpszFileName;
    m_pSecondWorkspace = m_pSecondDatabase->m_pWorkspace;
    // A second memory must already have the program's layout.
    return ReadVersion(m_pSecondDatabase) == m_dVersion ? 1 : 0;
}

// Can be called repeatedly: once the second database is deleted its pointer is NULL and the method
// returns early.
void CTMDaoEngine::CloseAll()
{
    m_source.data.Close();
    m_source.aux.Close();
    m_target.data.Close();
    m_target.aux.Close();
    m_pExportSet.Close();
    if (m_pSecondDatabase == NULL)
        return;
    if (m_pSecondDatabase->IsOpen())
        m_pSecondDatabase->Close();
    if (m_pSecondWorkspace != NULL && m_pSecondWorkspace->IsOpen())
        m_pSecondWorkspace->Close();
    m_pSecondWorkspace = NULL;
    delete m_pSecondDatabase;
    m_pSecondDatabase = NULL;
    m_strSecondFileName.Empty();
}

// An empty table and a failed read both give 0, which OpenMemory takes as "not a memory".
double CTMDaoEngine::ReadVersion(CDaoDatabase* pDatabase)
{
    try {
        CTMSystemSet set(pDatabase);
        set.Open("SELECT Version FROM TMSystem", 1, TMSYSTEM_VERSION);
        return set.IsEOF() ? 0 : set.m_Version;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

// A failed read gives 0 too, so OpenMemory carries on instead of refusing the file.
int CTMDaoEngine::ReadSubVersion()
{
    try {
        CTMSystemSet set(m_pDatabase);
        set.Open(TMLoadString(IDS_SQL_SUB_VERSION), 1, TMSYSTEM_SUB_VERSION);
        return set.IsEOF() ? 0 : static_cast<int>(set.m_SubVersion);
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
}

// Pending uses and locks come first because both live in the file: ReleaseHeldLocks drops locks
// only while the database is open, and a lock left behind would keep other users out.
void CTMDaoEngine::CloseMemory()
{
    WritePendingUses();
    ReleaseHeldLocks();
    CTMEngine::Close();
    if (m_pWorkspace != NULL && m_pWorkspace->IsOpen())
        m_pWorkspace->Close();
    m_pWorkspace = NULL;
}

// Copies the error text first, since closing may change m_strLastError.
void CTMDaoEngine::CloseKeepingError()
{
    const CString strLastError = m_strLastError;
    CloseMemory();
    m_strLastError = strLastError;
}
