// Export and ExportSimple: the prepared units handed to the client one by
// one, for an exchange file of its own.
#include "object/tmdaoengine.h"

#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "object/tmbstr.h"
#include "tmserver/tmpump.h"
#include "resources/tmresource.h"

namespace {

// Hands the prepared units to the client one per call, with all their details or with the texts
// only. Export and ExportSimple clear their outputs and pass a lambda to ExportNextRow, which runs
// it on the row NextExportRow finds. The walk lives in m_transfer and m_pExportSet between calls,
// so PrepareExport has to come first. A return value of 0 tells the client that no row was
// delivered. Project and file names come from the lists loaded at preparation, and an id outside
// them gives NULL.
BSTR NameOf(const std::vector<CString>& names, LONG nID)
{
    if (nID <= 0 || static_cast<size_t>(nID) >= names.size())
        return NULL;
    return TMBSTRFromAnsi(names[static_cast<size_t>(nID)]);
}

} // namespace

// The unit's languages, code pages and texts: what Export and ExportSimple
// both hand out.
struct CTMDaoEngine::ExportedTexts {
    // Both callers fill this struct by position, so a member moved or added here has to be changed
    // in both brace lists.
    LONG* nTID;
    BSTR* bstrSLang;
    LONG* nSCodePage;
    BSTR* bstrSource;
    BSTR* bstrTLang;
    LONG* nTCodePage;
    BSTR* bstrTranslation;
};

// The languages come from the walk, not from the row. They fit it because NextExportRow moves to
// another pair only after the current set has run out. Each text is converted with its own code
// page, and the client owns the strings it receives.
void CTMDaoEngine::TakePairTexts(const CTMExportSet& row, const ExportedTexts& out)
{
    *out.nTID = row.m_TransID;
    *out.bstrSLang = TMBSTRFromAnsi(m_transfer.Source());
    *out.bstrTLang = TMBSTRFromAnsi(m_transfer.Target());
    *out.nSCodePage = row.m_SCodePage;
    *out.bstrSource = TextToBSTR(row.m_SText, static_cast<UINT>(row.m_SCodePage));
    *out.nTCodePage = row.m_TCodePage;
    *out.bstrTranslation = TextToBSTR(row.m_TText, static_cast<UINT>(row.m_TCodePage));
}

// Returns TRUE with m_pExportSet on the row to hand out, and FALSE after closing everything when
// no pair is left.
BOOL CTMDaoEngine::NextExportRow(int nMode)
{
    // The first call only sets the walk to the pair of languages 0 and 1; the loop below opens its
    // query. Later calls first step past the row already delivered.
    if (!m_transfer.bStarted) {
        if (!m_pExportSet.IsMade())
            m_pExportSet.Make(m_pDatabase);
        m_pExportSet->m_bSnapshot = TRUE;
        m_transfer.nOuter = 0;
        m_transfer.nInner = 1;
        m_transfer.bStarted = TRUE;
    } else if (m_pExportSet.IsMade() && m_pExportSet->IsOpen() && !m_pExportSet->IsEOF()) {
        // The row handed out last time is behind us.
        m_pExportSet->MoveNext();
    }
    if (!m_pExportSet.IsMade())
        return FALSE;
    const UINT nQueryID = nMode == TMEXPORT_SIMPLE ? IDS_SQL_EXPORT_SIMPLE_ROWS : IDS_SQL_EXPORT_ROWS;
    // The field count must fit the columns of the query chosen with it. The simple form has the
    // five that TakePairTexts reads: the id, two code pages and two texts.
    const int nFields = nMode == TMEXPORT_SIMPLE ? 5 : 14;
    // Pairs without rows are passed over within one call. If languages 0 and 1 share no unit, the
    // set opens at its end, is closed, and the query for 0 and 2 follows.
    for (;;) {
        if (m_pExportSet->IsOpen()) {
            if (!m_pExportSet->IsEOF())
                return TRUE;
            m_pExportSet->Close();
            m_transfer.NextPair();
        }
        if (!m_transfer.HasPair())
            break;
        m_pExportSet->Open(PairQuery(nQueryID, m_transfer.Source(), m_transfer.Target(), true), nFields, nMode);
    }
    CloseAll();
    return FALSE;
}

// The callback runs only when there is a row, so at the end or after a failure the outputs keep
// their cleared values.
void CTMDaoEngine::ExportNextRow(int nMode, const std::function<void(const CTMExportSet&)>& take)
{
    RunMethod(TMMethodEntry::NeedsMemory(0), [&] {
        CTMWaitCursor wait;
        if (NextExportRow(nMode))
            take(*m_pExportSet);
    });
}

// The usage count, dates, users, project and file are those of the target half. Dates go out as
// OLE automation doubles, so 1.5 is noon on 31 December 1899.
STDMETHODIMP CTMDaoEngine::Export(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource, BSTR* bstrTLang,
                                  LONG* nTCodePage, BSTR* bstrTranslation, LONG* nNoUsed, double* dCreated,
                                  BSTR* bstrCreatedUserID, double* dLastUsed, double* dLastModified,
                                  BSTR* bstrModifiedUserID, BSTR* bstrSourceFile, BSTR* bstrProject, LONG* nRetVal)
{
    *nTID = *nSCodePage = *nTCodePage = *nNoUsed = *nRetVal = 0;
    *bstrSLang = *bstrSource = *bstrTLang = *bstrTranslation = NULL;
    *bstrCreatedUserID = *bstrModifiedUserID = *bstrSourceFile = *bstrProject = NULL;
    *dCreated = *dLastUsed = *dLastModified = 0;
    ExportNextRow(TMEXPORT_ROW, [&](const CTMExportSet& row) {
        TakePairTexts(row, {nTID, bstrSLang, nSCodePage, bstrSource, bstrTLang, nTCodePage, bstrTranslation});
        *nNoUsed = row.m_TUsed;
        *dCreated = row.m_TCreated.m_dt;
        *bstrCreatedUserID = TMBSTRFromAnsi(row.m_TCreatedID);
        *dLastUsed = row.m_TLastUsed.m_dt;
        *dLastModified = row.m_TLastMod.m_dt;
        *bstrModifiedUserID = TMBSTRFromAnsi(row.m_TModUserID);
        *bstrProject = NameOf(m_transfer.projectNames, row.m_TProjectID);
        *bstrSourceFile = NameOf(m_transfer.sourceNames, row.m_TSourceID);
        *nRetVal = 1;
    });
    // The call itself reports success in every case; the client has to look at nRetVal, which is 1
    // only with a row.
    return S_OK;
}

STDMETHODIMP CTMDaoEngine::ExportSimple(LONG* nTID, BSTR* bstrSLang, LONG* nSCodePage, BSTR* bstrSource,
                                        BSTR* bstrTLang, LONG* nTCodePage, BSTR* bstrTranslation, LONG* nRetVal)
{
    *nTID = *nSCodePage = *nTCodePage = *nRetVal = 0;
    *bstrSLang = *bstrSource = *bstrTLang = *bstrTranslation = NULL;
    // The simple query fills fewer fields, so this lambda must not read more of the row than
    // TakePairTexts does.
    ExportNextRow(TMEXPORT_SIMPLE, [&](const CTMExportSet& row) {
        TakePairTexts(row, {nTID, bstrSLang, nSCodePage, bstrSource, bstrTLang, nTCodePage, bstrTranslation});
        *nRetVal = 1;
    });
    return S_OK;
}
