// GetSourcesInOrderOfFOU: the analysed source documents ranked by how many
// of their units also belong to another document, then by the words in
// those units, then by the lower id.
#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "recordsets/tmsystemsets.h"

namespace {

void AppendItem(CString& list, long value)
{
    CString item;
    item.Format("%li\t", value);
    list += item;
}

} // namespace

int CTMEngine::GetSourcesInOrderOfFOU(BSTR* pbstrSrcIDs, BSTR* pbstrTotals, BSTR* pbstrTWCs)
{
    *pbstrSrcIDs = NULL;
    *pbstrTotals = NULL;
    *pbstrTWCs = NULL;
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_UPDATE_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    // The work table lives only while the analysis runs. One left by an
    // analysis cut short, or by another program, would make the make-table
    // query fail, so it goes first.
    const auto dropWorkTable = [this] {
        try {
            ExecuteSQL(TMLoadString(IDS_SQL_DROP_SHARED_UNITS), FALSE);
        } catch (CDaoException* e) {
            // None there; anything worse shows in the next statement.
            e->Delete();
        }
    };
    try {
        dropWorkTable();
        ExecuteSQL(TMLoadString(IDS_SQL_SHARED_UNITS), FALSE);
        ExecuteSQL(TMLoadString(IDS_SQL_TEMP_INDEX), FALSE);

        CString ids;
        CString totals;
        CString words;
        int nSources = 0;
        {
            CTMAnalysisSet ranking(m_pDatabase);
            ranking.m_bSnapshot = TRUE;
            ranking.Open(TMLoadString(IDS_SQL_SHARED_SOURCES), 3, TMANALYSIS_RANKING);
            for (; !ranking.IsEOF(); ranking.MoveNext()) {
                AppendItem(ids, ranking.m_SID);
                AppendItem(totals, ranking.m_CountVal);
                AppendItem(words, ranking.m_TWC);
                ++nSources;
            }
        }
        dropWorkTable();
        if (nSources == 0)
            return 0;
        *pbstrSrcIDs = ids.AllocSysString();
        *pbstrTotals = totals.AllocSysString();
        *pbstrTWCs = words.AllocSysString();
        return nSources;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}

STDMETHODIMP CTMDaoEngine::GetSourcesInOrderOfFOU(BSTR* bstrSrcIDs, BSTR* bstrTotals, BSTR* bstrTWCs, int* retval)
{
    *bstrSrcIDs = NULL;
    *bstrTotals = NULL;
    *bstrTWCs = NULL;
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *retval = CTMEngine::GetSourcesInOrderOfFOU(bstrSrcIDs, bstrTotals, bstrTWCs);
    });
}
