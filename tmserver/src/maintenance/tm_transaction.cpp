#include "tmserver/tmtransaction.h"

#include "dao/dao.h"

CTMTransaction::CTMTransaction(CDaoWorkspace* pWorkspace) : m_pWorkspace(pWorkspace), m_bOpen(false)
{
    m_pWorkspace->BeginTrans();
    m_bOpen = true;
}

CTMTransaction::~CTMTransaction()
{
    if (!m_bOpen)
        return;
    try {
        m_pWorkspace->Rollback();
    } catch (CException* e) {
        // The database ended it already (a failed write): nothing to undo.
        e->Delete();
    }
}

void CTMTransaction::Commit()
{
    m_bOpen = false;
    m_pWorkspace->CommitTrans();
}
