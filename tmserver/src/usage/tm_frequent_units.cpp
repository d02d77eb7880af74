// The frequently used units of a language, most used first: a cursor the
// client walks with GetFirstFRUSegment and GetNextFRUSegment.
#include "object/tmdaoengine.h"

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "object/tmbstr.h"
#include "recordsets/tmdatasets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

// Both values go in as strings, table first, so each statement used here needs its placeholders in
// that order. The casts matter because Format is variadic and takes plain pointers.
CString FrequentSQL(UINT nID, const CString& table, const CString& minimum)
{
    CString sql;
    sql.Format(TMLoadString(nID), static_cast<LPCSTR>(table), static_cast<LPCSTR>(minimum));
    return sql;
}

} // namespace

// Asks the table's definition, not its rows, so an empty table answers too. A DAO error passes to
// GetFirstFRUSegment, which calls this inside its try block.
BOOL CTMEngine::DataTableHasFormat(LPCSTR lpszLang)
{
    CDaoTableDef table(m_pDatabase);
    table.Open(DataTableName(lpszLang));
    const short nFields = table.GetFieldCount();
    for (short i = 0; i < nFields; ++i) {
        CDaoFieldInfo info;
        table.GetFieldInfo(i, info);
        if (info.m_strName.CompareNoCase("FormatString") == 0)
            return TRUE;
    }
    return FALSE;
}

// Needs an open set standing on a row. It leaves the set on the following row, so the end of the
// walk shows only at the next call.
void CTMEngine::TakeFrequentRow(LONG* pnTID, LONG* pnCodePage, BSTR* pbstrString)
{
    *pnTID = m_pFrequentSet->m_TranslationID;
    *pnCodePage = m_pFrequentSet->m_CodePage;
    *pbstrString = TextToBSTR(m_pFrequentSet->m_FormatString, static_cast<UINT>(m_pFrequentSet->m_CodePage));
    m_pFrequentSet->MoveNext();
}

// Starts a walk: returns how many units match and hands out the first, or returns 0 when none
// match or something fails. GetNextFRUSegment hands out the others, returning 1 for each and 0 at
// the end. With three matching units the calls return 3, 1, 1, 0.
int CTMEngine::GetFirstFRUSegment(LPCSTR lpszLang, long nMinFrequency, LONG* pnTID, LONG* pnCodePage,
                                  BSTR* pbstrString)
{
    *pnTID = 0;
    *pnCodePage = 0;
    *pbstrString = NULL;
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    if (lpszLang == NULL || *lpszLang == '\0')
        return 0;
    // An earlier walk ends here, so a failure below cannot leave its cursor behind. A call without
    // a language has already returned and leaves that walk alone.
    m_pFrequentSet.Close();
    try {
        const CString table = SqlTableName(DataTableName(lpszLang));
        const CString minimum = SqlLong(nMinFrequency);
        LONG nCount = 0;
        {
            CTMDataSet count(m_pDatabase);
            count.m_bSnapshot = TRUE;
            count.Open(FrequentSQL(IDS_SQL_FREQUENT_COUNT, table, minimum), 1, TMDATA_MATCH_COUNT);
            if (!count.IsOpen()) {
                ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
                return 0;
            }
            if (count.IsEOF() || count.m_MatchCount == 0)
                return 0;
            nCount = count.m_MatchCount;
        }
        // Units stored without the formatted-text flag keep their tags in
        // TextString, and their table has no FormatString.
        const UINT nUnitsID = DataTableHasFormat(lpszLang) ? IDS_SQL_FREQUENT_UNITS : IDS_SQL_FREQUENT_UNITS_PLAIN;
        m_pFrequentSet.Make(m_pDatabase);
        m_pFrequentSet->m_bSnapshot = TRUE;
        // Both statements are read through the same column set, so the plain one must deliver its
        // text where TakeFrequentRow expects FormatString.
        m_pFrequentSet->Open(FrequentSQL(nUnitsID, table, minimum), 3, TMDATA_FORMATTED);
        if (!m_pFrequentSet->IsOpen()) {
            ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
            m_pFrequentSet.Close();
            return 0;
        }
        if (m_pFrequentSet->IsEOF()) {
            m_pFrequentSet.Close();
            return 0;
        }
        TakeFrequentRow(pnTID, pnCodePage, pbstrString);
        return nCount;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    // Reached only after a caught exception, so that a half-started walk cannot be continued.
    m_pFrequentSet.Close();
    return 0;
}

int CTMEngine::GetNextFRUSegment(LONG* pnTID, LONG* pnCodePage, BSTR* pbstrString)
{
    *pnTID = 0;
    *pnCodePage = 0;
    *pbstrString = NULL;
    if (!m_pFrequentSet.IsMade())
        return 0;
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        // Closing the set at its end makes later calls return at the IsMade test above.
        if (!m_pFrequentSet->IsOpen() || m_pFrequentSet->IsEOF()) {
            m_pFrequentSet.Close();
            return 0;
        }
        TakeFrequentRow(pnTID, pnCodePage, pbstrString);
        return 1;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    m_pFrequentSet.Close();
    return 0;
}

// The outputs are cleared before RunMethod, so they are defined even if the lambda does not run.
// The qualified name reaches the engine's method, which this one hides.
STDMETHODIMP CTMDaoEngine::GetFirstFRUSegment(BSTR* bstrSrchLang, LONG nMinFrequency, LONG* pnTID,
                                              LONG* pnCodePage, BSTR* bstrString, int* retval)
{
    *pnTID = 0;
    *pnCodePage = 0;
    *bstrString = NULL;
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *retval = CTMEngine::GetFirstFRUSegment(TMAnsiFromBSTR(bstrSrchLang), nMinFrequency, pnTID, pnCodePage,
                                                bstrString);
    });
}

// The position of the walk lives in m_pFrequentSet, so an engine object has one walk under way at
// a time, and a new GetFirstFRUSegment replaces it.
STDMETHODIMP CTMDaoEngine::GetNextFRUSegment(LONG* pnTID, BSTR* bstrLang, LONG* pnCodePage, BSTR* bstrString,
                                             int* retval)
{
    // The language of the walk is the client's own: it is never returned.
    *bstrLang = NULL;
    *pnTID = 0;
    *pnCodePage = 0;
    *bstrString = NULL;
    *retval = 0;
    return RunMethod(TMMethodEntry::Fresh(), [&] {
        *retval = CTMEngine::GetNextFRUSegment(pnTID, pnCodePage, bstrString);
    });
}
