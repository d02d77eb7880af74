#include "tm_copy_batch.h"

#include "afx/exceptions.h"
#include "dao/dao.h"

CTMCopyBatch::~CTMCopyBatch()
{
    try {
        Commit();
    } catch (CException* e) {
        // The failure that ends the copy is the one reported.
        e->Delete();
    }
}

void CTMCopyBatch::Begin()
{
    if (m_bOpen)
        return;
    m_pDestination->m_pWorkspace->BeginWriteTrans(m_pDestination);
    m_bOpen = true;
}

void CTMCopyBatch::Commit()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    m_pDestination->m_pWorkspace->CommitTrans();
}
