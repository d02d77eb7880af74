// The open termbase and the concept counter.
#include "termbase/tbsession.h"

#include "dao/dao.h"
#include "resource.h"
#include "termbase/tbstrings.h"
#include "termbase/tbwritelock.h"

namespace {
// Holds the session whose Open succeeded last. It is a plain pointer without ownership, and Close
// clears it, also by way of the destructor.
CTermBaseSession* g_pSession = nullptr;
}

CTermBaseSession::CTermBaseSession() : m_TermsTable(NULL), m_Settings(NULL), m_nUserID(1) {}

CTermBaseSession::~CTermBaseSession()
{
    Close();
}

// The two recordsets are constructed without a database, so each gets m_pDatabase before it opens.
// The session is registered in g_pSession last, after the version check, so a termbase of an
// unknown format or version is not handed out by TermBaseGetSession.
BOOL CTermBaseSession::Open(LPCSTR lpszPath)
{
    Close();
    try {
        m_DB.Open(lpszPath);
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    try {
        m_TermsTable.m_pDatabase = &m_DB;
        m_TermsTable.Open();
        m_Settings.m_pDatabase = &m_DB;
        m_Settings.Open(dbOpenDynaset);
    } catch (CDaoException* e) {
        e->Delete();
        Close();
        TermBaseMessage(IDS_TB_UNKNOWN_FORMAT);
        return FALSE;
    }
    if (m_Settings.IsEOF() || !IsKnownTermBaseVersion(m_Settings.m_GDStrVersion, m_Settings.m_GDVersion)) {
        TermBaseMessage(IDS_TB_UNKNOWN_VERSION);
        Close();
        return FALSE;
    }
    g_pSession = this;
    return TRUE;
}

void CTermBaseSession::Close()
{
    // A session clears only its own registration: if another one was opened later, closing this
    // one leaves that one in place.
    if (g_pSession == this)
        g_pSession = nullptr;
    if (m_TermsTable.IsOpen())
        m_TermsTable.Close();
    if (m_Settings.IsOpen())
        m_Settings.Close();
    if (m_DB.IsOpen())
        m_DB.Close();
}

BOOL CTermBaseSession::IsOpen() const
{
    return m_DB.IsOpen();
}

CTermBaseSession* TermBaseGetSession()
{
    return g_pSession;
}

CDaoDatabase* TermBaseGetDatabase()
{
    return g_pSession != nullptr && g_pSession->m_DB.IsOpen() ? &g_pSession->m_DB : nullptr;
}

long TermBaseGetUserID()
{
    return g_pSession != nullptr ? g_pSession->m_nUserID : 1;
}

long TakeNextConceptID(CDaoDatabase* pDatabase)
{
    try {
        CTermBaseWriteLock lock(pDatabase);
        // The counter is raised first and then read back less one, both under the same lock: from
        // 41 the row goes to 42 and 41 is returned. Without a row, or with a result below 1, the
        // function leaves before Commit.
        pDatabase->Execute("UPDATE GDSettings SET NextConceptID = NextConceptID + 1", dbFailOnError);
        CMinMaxRecordSet set(pDatabase);
        set.Open(dbOpenSnapshot, "SELECT NextConceptID - 1 As MinMax FROM GDSettings");
        const long id = set.IsEOF() ? -1 : set.m_MinMax;
        set.Close();
        if (id < 1)
            return -1;
        lock.Commit();
        return id;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return -1;
    }
}
