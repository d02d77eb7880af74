// GetSelectedDuplicate: one unit of the duplicate selection with its full
// row in the selection's language pair.
#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "object/tmbstr.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

// The position of the first "%s" that no digit follows, or -1.
int FindUnnumberedPlaceholder(const CString& sql)
{
    for (int at = sql.Find("%s"); at >= 0; at = sql.Find("%s", at + 2)) {
        const char next = at + 2 < sql.GetLength() ? sql[at + 2] : '\0';
        if (next < '0' || next > '9')
            return at;
    }
    return -1;
}

} // namespace

CString CTMEngine::DuplicateRowSQL(LONG nTID)
{
    const CString source = SqlTableName(DataTableName(m_strDupSourceLang));
    CString where;
    where.Format(TMLoadString(IDS_SQL_WHERE_UNIT), static_cast<LPCSTR>(source),
                 static_cast<LPCSTR>(SqlLong(nTID)));
    // The statement is cut at its WHERE placeholder before the names go in,
    // so that nothing in a name is ever read as a placeholder.
    const CString sql = TMLoadString(IDS_SQL_DUPLICATE_ROW);
    const int at = FindUnnumberedPlaceholder(sql);
    CString parts[2] = {sql.Left(at), sql.Mid(at + 2)};
    for (CString& part : parts) {
        ReplacePlaceholder(part, "%s1", source);
        ReplacePlaceholder(part, "%s2", SqlTableName(DataTableName(m_strDupTargetLang)));
        ReplacePlaceholder(part, "%s3", SqlTableName(AuxTableName(m_strDupTargetLang)));
    }
    return parts[0] + where + parts[1];
}

STDMETHODIMP CTMDaoEngine::GetSelectedDuplicate(LONG nSelLevel1, LONG nSelLevel2, LONG* nTID, LONG* nSCodePage,
                                                BSTR* bstrSource, LONG* nTCodePage, BSTR* bstrTranslation,
                                                LONG* nNoUsed, double* dCreated, BSTR* bstrCreatedUserID,
                                                double* dLastUsed, double* dLastModified,
                                                BSTR* bstrModifiedUserID, BSTR* bstrSourceName, LONG* retval)
{
    *nTID = 0;
    *nSCodePage = 0;
    *bstrSource = NULL;
    *nTCodePage = 0;
    *bstrTranslation = NULL;
    *nNoUsed = 0;
    *dCreated = 0;
    *bstrCreatedUserID = NULL;
    *dLastUsed = 0;
    *dLastModified = 0;
    *bstrModifiedUserID = NULL;
    *bstrSourceName = NULL;
    *retval = 0;
    return RunMethod(TMMethodEntry::NeedsMemory(IDS_TM_SEARCH_FAILED), [&] {
        const LONG nSelected = FindSelectedDuplicate(nSelLevel1, nSelLevel2);
        if (nSelected == 0)
            return;
        CTMSelectionSet row(m_pDatabase);
        row.m_bSnapshot = TRUE;
        row.Open(DuplicateRowSQL(nSelected), 0, TMSELECTION_ROW);
        // A unit whose source file has no row is not joined and not returned.
        if (row.IsEOF())
            return;
        *nTID = row.m_TranslationID;
        *nSCodePage = row.m_SCodePage;
        *bstrSource = TextToBSTR(row.m_Source, static_cast<UINT>(row.m_SCodePage));
        *nTCodePage = row.m_TCodePage;
        *bstrTranslation = TextToBSTR(row.m_Translation, static_cast<UINT>(row.m_TCodePage));
        *nNoUsed = row.m_NoUsed;
        *dCreated = row.m_Created.m_dt;
        *bstrCreatedUserID = TMBSTRFromAnsi(row.m_CreatedUserID);
        *dLastUsed = row.m_LastUsed.m_dt;
        *dLastModified = row.m_LastModified.m_dt;
        *bstrModifiedUserID = TMBSTRFromAnsi(row.m_ModifiedUserID);
        *bstrSourceName = TMBSTRFromAnsi(row.m_SourceName);
        *retval = 1;
    });
}
