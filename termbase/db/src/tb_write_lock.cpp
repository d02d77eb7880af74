// The writer lock of a termbase file for one unit of work.
#include "termbase/tbwritelock.h"

#include "dao/dao.h"

CTermBaseWriteLock::CTermBaseWriteLock(CDaoDatabase* pDatabase) : m_pDatabase(pDatabase), m_bOpen(false)
{
    m_pDatabase->m_pWorkspace->BeginTrans();
    m_bOpen = true;
    try {
        // A write as the first statement takes the writer lock at once (and
        // waits for it), before anything is read.
        m_pDatabase->Execute("UPDATE GDSettings SET NextConceptID = NextConceptID", dbFailOnError);
    } catch (...) {
        m_pDatabase->m_pWorkspace->Rollback();
        m_bOpen = false;
        throw;
    }
}

CTermBaseWriteLock::~CTermBaseWriteLock()
{
    if (!m_bOpen)
        return;
    try {
        m_pDatabase->m_pWorkspace->Rollback();
    } catch (CDaoException* e) {
        e->Delete();
    }
}

void CTermBaseWriteLock::Commit()
{
    m_bOpen = false;
    m_pDatabase->m_pWorkspace->CommitTrans();
}
