#include "tm_copy_batch.h"

#include "afx/exceptions.h"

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
    if (!m_batch)
        m_batch.emplace(m_pDestination);
}

void CTMCopyBatch::Commit()
{
    if (!m_batch)
        return;
    try {
        m_batch->Commit();
    } catch (...) {
        // Ended whatever the commit does: a failed commit rolls back.
        m_batch.reset();
        throw;
    }
    m_batch.reset();
}
