// The server's transactions as the workspace's transactions on its file.
#include "tbserverunit.h"

#include "dao/dao.h"

CServerUnit::CServerUnit(CDaoDatabase& db, Kind kind) : m_db(db)
{
    if (kind == Kind::Write)
        m_db.m_pWorkspace->BeginWriteTrans(&m_db);
    else
        m_db.m_pWorkspace->BeginTrans();
}

CServerUnit::~CServerUnit()
{
    if (!m_open)
        return;
    // An exception leaving a destructor would end the program, so one from the rollback is freed
    // here and goes no further.
    try {
        m_db.m_pWorkspace->Rollback();
    } catch (CDaoException* e) {
        e->Delete();
    }
}

void CServerUnit::Commit()
{
    m_open = false;
    m_db.m_pWorkspace->CommitTrans();
}
