// The browse selection: the units of a language pair picked by text and
// conditions, walked row by row with each unit's details read fresh.
#include "engine/tmengine.h"

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "dao/dao.h"
#include "tm_placeholders.h"
#include "tmserver/tmbrowse.h"
#include "recordsets/tmbrowsesets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

// A null or invalid date becomes 0.0, which the caller cannot tell from a real date whose number
// is 0.
double DateNumber(const COleDateTime& date)
{
    return date.GetStatus() == COleDateTime::valid ? static_cast<double>(date) : 0.0;
}

// Moves the walk as the flags ask; FALSE when it stays off its rows.
BOOL MoveSelection(CTMSelectionSet& set, LONG nFlags, LONG nMove)
{
    // A recordset at both ends at once has no rows, and DAO throws on a move to the first or last
    // of none.
    if (set.IsBOF() && set.IsEOF())
        return FALSE;
    // The first-row flag ignores nMove and wins when the last-row flag is set too.
    if (nFlags & TMMOVE_FIRST) {
        set.MoveFirst();
        return TRUE;
    }
    if (nFlags & TMMOVE_LAST) {
        // nMove counts from the last row: with 10 rows, -2 lands on row 8.
        set.MoveLast();
        if (nMove != 0)
            set.Move(nMove);
        return TRUE;
    }
    // From beyond either end a move back toward the rows starts at the end
    // it stands next to.
    if (set.IsEOF()) {
        if (nMove >= 0)
            return FALSE;
        // Stepping onto the last row already uses one step of the move. With 10 rows, -3 from
        // beyond the end goes to row 10 and then two back, to row 8.
        set.MoveLast();
        if (nMove + 1 != 0)
            set.Move(nMove + 1);
        return TRUE;
    }
    if (set.IsBOF()) {
        if (nMove <= 0)
            return FALSE;
        // The mirror case: 3 from before the first row goes to row 1 and then two on, to row 3.
        set.MoveFirst();
        if (nMove - 1 != 0)
            set.Move(nMove - 1);
        return TRUE;
    }
    // This may run off either end and still report TRUE, so the caller has to test for the ends
    // itself.
    set.Move(nMove);
    return TRUE;
}

} // namespace

LONG CTMEngine::SelectTranslations(LPCSTR lpszSrcLang, LPCSTR lpszTranLang, const WCHAR* pszSText,
                                   const WCHAR* pszTText, LPCSTR lpszConditions)
{
    ClearLastError();
    // The conditions are stored before the query is built, because BuildSelectionQuery reads them
    // from the member. The language pair is kept for GetSelectedTranslation, which names its
    // tables from it on each call.
    m_strConditions = lpszConditions != NULL ? lpszConditions : "";
    m_strBrowseSourceLang = lpszSrcLang != NULL ? lpszSrcLang : "";
    m_strBrowseTargetLang = lpszTranLang != NULL ? lpszTranLang : "";
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        CString query;
        if (!BuildSelectionQuery(pszSText, m_strBrowseSourceLang, pszTText, m_strBrowseTargetLang, query))
            return 0;
        m_pSelectionSet.Make(m_pDatabase);
        m_pSelectionSet->m_bSnapshot = TRUE;
        m_pSelectionSet->Open(query, 1, TMSELECTION_IDS);
        if (m_pSelectionSet->IsEOF())
            return 0;
        // The count is complete only once the last row has been visited; the walk then starts from
        // the first.
        m_pSelectionSet->MoveLast();
        const LONG nRows = m_pSelectionSet->GetRecordCount();
        m_pSelectionSet->MoveFirst();
        return nRows;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}

LONG CTMEngine::GetSelectedTranslation(LONG nFlags, LONG nMove, TMSelectedRow& row)
{
    ClearLastError();
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_SEARCH_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    if (!m_pSelectionSet.IsMade())
        return 0;
    if (!m_pSelectionSet->IsOpen()) {
        m_pSelectionSet.Close();
        return 0;
    }
    try {
        // A requery puts the set back on its first row, so a relative move in the same call counts
        // from there.
        if (nFlags & TMMOVE_REQUERY)
            m_pSelectionSet->Requery();
        if (!MoveSelection(*m_pSelectionSet, nFlags, nMove))
            return 0;
        if (m_pSelectionSet->IsEOF() || m_pSelectionSet->IsBOF())
            return 0;
        // The selection supplies just the unit's ID; the details come from a second query over the
        // stored pair's tables, so changes made since the selection show up.
        const CString statement = TMFillPlaceholders(
            TMLoadString(IDS_SQL_SELECTED_ROW),
            {{"%s1", SqlTableName(DataTableName(m_strBrowseSourceLang))},
             {"%s2", SqlTableName(DataTableName(m_strBrowseTargetLang))},
             {"%s3", SqlTableName(AuxTableName(m_strBrowseTargetLang))},
             {"%li", SqlLong(m_pSelectionSet->m_TranslationID)}});
        CTMSelectionSet unit(m_pDatabase);
        unit.m_bSnapshot = TRUE;
        unit.Open(statement);
        // The unit may have gone since it was selected. The walk has already moved by then, so a
        // later relative move starts from this row.
        if (unit.IsEOF())
            return 0;
        row.nTID = unit.m_TranslationID;
        row.nSCodePage = unit.m_SCodePage;
        row.strSource = unit.m_Source;
        row.nTCodePage = unit.m_TCodePage;
        row.strTranslation = unit.m_Translation;
        row.nNoUsed = unit.m_NoUsed;
        row.dCreated = DateNumber(unit.m_Created);
        row.strCreatedUserID = unit.m_CreatedUserID;
        row.dLastUsed = DateNumber(unit.m_LastUsed);
        row.dLastModified = DateNumber(unit.m_LastModified);
        row.strModifiedUserID = unit.m_ModifiedUserID;
        row.strSourceName = unit.m_SourceName;
        return 1;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}
