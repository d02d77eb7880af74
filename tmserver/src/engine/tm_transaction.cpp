/*
 * Ties a workspace transaction to an object's lifetime: construction begins it, and destruction
 * rolls it back unless Commit was called.
 */
#include "engine/tmtransaction.h"

#include "dao/dao.h"

CTMTransaction::CTMTransaction(CDaoDatabase* pDatabase, Mode mode) : m_pDatabase(pDatabase), m_bOpen(false)
{
    if (mode == Writer)
        m_pDatabase->m_pWorkspace->BeginWriteTrans(m_pDatabase);
    else
        m_pDatabase->m_pWorkspace->BeginTrans();
    m_bOpen = true;
}

CTMTransaction::~CTMTransaction()
{
    if (!m_bOpen)
        return;
    try {
        m_pDatabase->m_pWorkspace->Rollback();
    } catch (CException* e) {
        // The database ended it already (a failed write): nothing to undo.
        e->Delete();
    }
}

void CTMTransaction::Commit()
{
    // Cleared first, so that the destructor attempts no rollback after a CommitTrans that throws.
    m_bOpen = false;
    m_pDatabase->m_pWorkspace->CommitTrans();
}
