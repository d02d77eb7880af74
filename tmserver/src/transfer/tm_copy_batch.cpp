#include "tm_copy_batch.h"

#include "afx/exceptions.h"
#include "dao/workspace.h"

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
    m_pWorkspace->BeginTrans();
    m_bOpen = true;
}

void CTMCopyBatch::Commit()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    m_pWorkspace->CommitTrans();
}
