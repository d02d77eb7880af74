// ExportCopy and ImportCopy: the units of the prepared pairs copied slice by
// slice from one memory into the other.
#include "object/tmdaoengine.h"

#include <algorithm>

#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "tm_copy_batch.h"

// Copies the units of the prepared pairs from one memory into the other, up to nInterval rows a
// call. The position in m_transfer and the open m_pExportSet last between calls, so a slice goes
// on at the row where the one before stopped; PrepareExport or PrepareImport has to come first.
// Each row passes through CTMCopyBatch::Row to CopyPair, and the batch is committed before
// messages are pumped and before a call returns. An export returns the rows handled, an import the
// rows changed, or -1 when it fails or finds no row.
LONG CTMDaoEngine::CopySlice(LONG nInterval, bool bImport)
{
    CDaoDatabase* pOrigin = bImport ? m_pSecondDatabase : m_pDatabase;
    if (!IsDatabaseOpen() || m_pSecondDatabase == NULL || !m_pSecondDatabase->IsOpen())
        return bImport ? -1 : 0;
    // Messages wait at most this many rows.
    const LONG nPumpEvery = std::max<LONG>(25, nInterval / 5);
    LONG nHandled = 0;
    LONG nChanged = 0;
    CTMWaitCursor wait;
    try {
        // Declared inside the try block, so that on an exception its destructor commits the
        // finished rows before a handler runs CloseAll.
        CTMCopyBatch batch(bImport ? m_pDatabase : m_pSecondDatabase);
        if (!m_transfer.bStarted) {
            if (!m_pExportSet.IsMade())
                m_pExportSet.Make(pOrigin);
            m_pExportSet->m_bSnapshot = TRUE;
            m_transfer.nOuter = 0;
            m_transfer.nInner = 1;
            m_transfer.bStarted = TRUE;
        }
        for (; m_transfer.HasPair(); m_transfer.NextPair()) {
            const CString source = m_transfer.Source();
            const CString target = m_transfer.Target();
            if (!m_pExportSet.IsMade()) {
                m_pExportSet.Make(pOrigin);
                m_pExportSet->m_bSnapshot = TRUE;
            }
            // An open set means the last slice stopped inside this pair, and running the query
            // again would start it over. A pair is registered in the destination only if it has
            // rows.
            if (!m_pExportSet->IsOpen()) {
                m_pExportSet->Open(PairQuery(IDS_SQL_TRANSFER_ROWS, source, target, !bImport));
                if (!m_pExportSet->IsEOF())
                    RegisterTransferPair(!bImport, source, target);
            }
            while (!m_pExportSet->IsEOF()) {
                // A slice of 0 (or less) has no bound: everything goes in this call.
                if (nInterval > 0 && nHandled == nInterval) {
                    batch.Commit();
                    return bImport ? nChanged : nHandled; // the cursor waits on the next row
                }
                nChanged += batch.Row([&] { return CopyPair(*m_pExportSet, source, target, !bImport); });
                ++nHandled;
                m_pExportSet->MoveNext();
                // An nInterval of 500 pumps every 100 rows; 100 would give 20, so the floor of 25
                // applies.
                if (nHandled % nPumpEvery == 0) {
                    batch.Commit();
                    PumpWaitingMessages();
                    wait.Restore();
                }
            }
            // Closing the set is what makes the next pair run its own query.
            m_pExportSet->Close();
            batch.Commit();
            if (bImport)
                PumpWaitingMessages();
        }
        // The batch is already empty here, so no transaction is open when the databases close.
        CloseAll();
        // An import that handled rows but changed none returns 0, which keeps it apart from the -1
        // for no rows.
        if (bImport)
            return nHandled > 0 ? nChanged : -1;
        return nHandled;
    } catch (CDaoException* e) {
        CloseAll();
        wait.End();
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        CloseAll();
        wait.End();
        ReportMemoryException(e);
    }
    return bImport ? -1 : 0;
}

void CTMDaoEngine::RegisterTransferPair(BOOL bSecondDb, LPCSTR lpszSource, LPCSTR lpszTarget)
{
    // The remembered pair names no database: the other memory is asked afresh.
    m_store.strLastPairSource.Empty();
    m_store.strLastPairTarget.Empty();
    RegisterLanguagePair(bSecondDb, lpszSource, lpszTarget, 0);
    m_store.strLastPairSource.Empty();
    m_store.strLastPairTarget.Empty();
}

STDMETHODIMP CTMDaoEngine::ExportCopy(LONG nInterval, LONG* nRetVal)
{
    *nRetVal = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *nRetVal = CopySlice(nInterval, false);
    });
}

// The result starts at -1, the value for failure, in case the body does not run to its end.
STDMETHODIMP CTMDaoEngine::ImportCopy(LONG nInterval, LONG* nRetVal)
{
    *nRetVal = -1;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *nRetVal = CopySlice(nInterval, true);
    });
}
