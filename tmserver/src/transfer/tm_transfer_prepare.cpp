// PrepareExport and PrepareImport: the language pairs of a transfer, the
// number of units they hold and the origin's names.
#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "recordsets/tmnamesets.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

// Names stored at the index of their id; the first row has the highest id.
template <class TSet>
void LoadNames(CDaoDatabase* pDatabase, UINT nQueryID, LONG TSet::*pID, CString TSet::*pName,
               std::vector<CString>& names)
{
    names.clear();
    TSet set(pDatabase);
    set.m_bSnapshot = TRUE;
    set.Open(TMLoadString(nQueryID));
    for (; !set.IsEOF(); set.MoveNext()) {
        const LONG id = set.*pID;
        // A negative id cannot serve as an index.
        if (id < 0)
            continue;
        // A first id of 7 makes eight places at once, and lower ids then need no growth. The test
        // still keeps the write in bounds if a higher id follows. Ids without a row keep an empty
        // name.
        if (static_cast<size_t>(id) >= names.size())
            names.resize(static_cast<size_t>(id) + 1);
        names[static_cast<size_t>(id)] = set.*pName;
    }
}

} // namespace

// Builds the SQL for one pair: the stored text, the condition if wanted, then the real table names
// in place of the placeholders.
CString CTMDaoEngine::PairQuery(UINT nQueryID, const CString& strSource, const CString& strTarget, bool bWithWhere)
{
    // Only the copy query (1026) names the source's aux table.
    const bool fourTables = nQueryID == IDS_SQL_TRANSFER_ROWS;
    CString sql = TMLoadString(nQueryID);
    // The condition is added before the replacing starts, because its body can hold DATA_TABLE and
    // AUX_TABLE too.
    if (bWithWhere)
        sql += m_transfer.strWhere;
    const CString data = SqlTableName(DataTableName(strTarget));
    const CString aux = SqlTableName(AuxTableName(strTarget));
    ReplacePlaceholder(sql, "%s1", SqlTableName(DataTableName(strSource)));
    // The same placeholder means different tables here: %s2 is the source's aux table in the copy
    // query but the target's data table in the others.
    if (fourTables) {
        ReplacePlaceholder(sql, "%s2", SqlTableName(AuxTableName(strSource)));
        ReplacePlaceholder(sql, "%s3", data);
        ReplacePlaceholder(sql, "%s4", aux);
    } else {
        ReplacePlaceholder(sql, "%s2", data);
        ReplacePlaceholder(sql, "%s3", aux);
    }
    // Both names stand for the target's tables, so conditions written with them filter on the
    // translation's side.
    ReplacePlaceholder(sql, "DATA_TABLE", data);
    ReplacePlaceholder(sql, "AUX_TABLE", aux);
    return sql;
}

void CTMDaoEngine::LoadTransferNames(CDaoDatabase* pOrigin)
{
    // The maps are keyed by the origin's ids, which mean nothing once another origin's names are
    // loaded.
    m_transfer.projectIDs.clear();
    m_transfer.sourceIDs.clear();
    LoadNames<CTMProjectSet>(pOrigin, IDS_SQL_PROJECTS_DESC, &CTMProjectSet::m_ProjectID,
                             &CTMProjectSet::m_ProjectName, m_transfer.projectNames);
    LoadNames<CTMSourceSet>(pOrigin, IDS_SQL_SOURCES_DESC, &CTMSourceSet::m_SourceID, &CTMSourceSet::m_SourceName,
                            m_transfer.sourceNames);
}

// Sets up the walk and returns the number of units it will meet, or 0 if there are none or a step
// fails. The second memory has to be open before the languages are read, since an import reads
// them from there.
LONG CTMDaoEngine::PrepareTransfer(const CString& strFile, const CString& strSource, const CString& strTarget,
                                   const CString& strConditions, bool bImport)
{
    m_transfer.Clear();
    m_pExportSet.Close();
    // Both languages or neither: "de" without a target is refused, while two empty codes stand for
    // all pairs.
    if (strSource.IsEmpty() != strTarget.IsEmpty()) {
        ShowMessage(IDS_TM_INVALID_PARAMETERS, MB_ICONWARNING, 0);
        return 0;
    }
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
        return 0;
    }
    CTMWaitCursor wait;
    try {
        // Without a file name no other memory is opened here. An export can do without one when
        // the client takes the rows itself; an import then needs one that is already open.
        if (!strFile.IsEmpty()) {
            BOOL bOpened = FALSE;
            try {
                bOpened = OpenSecondDatabase(strFile);
            } catch (CDaoException* e) {
                // An exception counts as a failed opening, so both cases meet in the one message
                // below.
                e->Delete();
            }
            if (!bOpened) {
                CloseAll();
                wait.End();
                ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
                return 0;
            }
        }
        if (!strConditions.IsEmpty()) {
            CString body;
            if (!BuildConditionWhere(strConditions, body)) {
                CloseAll();
                return 0;
            }
            // Conditions can come out as an empty body, and a WHERE with nothing after it would
            // not be valid SQL.
            if (!body.IsEmpty())
                m_transfer.strWhere = " WHERE " + body;
        }
        CDaoDatabase* pOrigin = bImport ? m_pSecondDatabase : m_pDatabase;
        // Thrown so that the handler below does the closing and reporting, as for other database
        // errors.
        if (pOrigin == NULL)
            DaoThrowError(daoErrInvalidOperation); // no other memory is open
        // A named pair gives one step of the walk. Otherwise three languages give the pairs 0-1,
        // 0-2 and 1-2, so each combination is met in one direction only.
        if (!strSource.IsEmpty()) {
            m_transfer.languages = {strSource, strTarget};
        } else {
            CTMLangSet languages(pOrigin);
            languages.m_bSnapshot = TRUE;
            languages.Open(TMLoadString(IDS_SQL_LANGUAGES));
            for (; !languages.IsEOF(); languages.MoveNext())
                m_transfer.languages.push_back(languages.m_Lang);
        }

        LONG nTotal = 0;
        // The count walks a copy of the state, which leaves m_transfer on its first pair and not
        // started for the copy or export that follows.
        for (TMTransferState pairs = m_transfer; pairs.HasPair(); pairs.NextPair()) {
            CTMDataSet count(pOrigin);
            count.m_bSnapshot = TRUE;
            count.Open(PairQuery(IDS_SQL_EXPORT_COUNT, pairs.Source(), pairs.Target(), !bImport), 1,
                       TMDATA_MATCH_COUNT);
            if (!count.IsEOF())
                nTotal += count.m_MatchCount;
        }
        // The names are needed only if units will be moved. An import that found none closes
        // everything here.
        if (nTotal > 0)
            LoadTransferNames(pOrigin);
        else if (bImport)
            CloseAll();
        return nTotal;
    } catch (CDaoException* e) {
        CloseAll();
        wait.End();
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        CloseAll();
        wait.End();
        ReportMemoryException(e);
    }
    return 0;
}

STDMETHODIMP CTMDaoEngine::PrepareExport(BSTR* bstrToTransMem, BSTR* bstrSLang, BSTR* bstrTLang,
                                         BSTR* bstrConditions, LONG* nRetVal)
{
    *nRetVal = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *nRetVal = PrepareTransfer(TMAnsiFromBSTR(bstrToTransMem), TMLangCodeFromBSTR(bstrSLang),
                                   TMLangCodeFromBSTR(bstrTLang), TMAnsiFromBSTR(bstrConditions), false);
    });
}

STDMETHODIMP CTMDaoEngine::PrepareImport(BSTR* bstrFromTransMem, BSTR* bstrSLang, BSTR* bstrTLang,
                                         int nUpdateOption, LONG* retval)
{
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        // Set before PrepareTransfer, whose Clear leaves the flags alone; CopyPair reads them for
        // each imported row.
        m_transfer.nImportFlags = nUpdateOption;
        *retval = PrepareTransfer(TMAnsiFromBSTR(bstrFromTransMem), TMLangCodeFromBSTR(bstrSLang),
                                  TMLangCodeFromBSTR(bstrTLang), CString(), true);
    });
}
