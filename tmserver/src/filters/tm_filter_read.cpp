// Finding, walking and deleting stored filters, and reading a filter's
// conditions back as a condition list.
#include "engine/tmengine.h"

#include "afx/exceptions.h"
#include "afx/msgbox.h"
#include "dao/dao.h"
#include "engine/tmtransaction.h"
#include "conditions/conditions.h"
#include "tmserver/tmbrowse.h"
#include "recordsets/tmbrowsesets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"
#include "../engine/tm_key_lookup.h"

namespace {

// Moves the walk as the flags ask; FALSE when none of the moves applies.
BOOL MoveFilterCursor(CTMFilterSet& set, LONG nFlags)
{
    // Both ends at once means a set without rows, where a DAO move would throw.
    if (set.IsBOF() && set.IsEOF())
        return FALSE;
    // Only one move is made per call. When several flags are set the earlier test wins: first,
    // last, next, previous.
    if (nFlags & TMMOVE_FIRST)
        set.MoveFirst();
    else if (nFlags & TMMOVE_LAST)
        set.MoveLast();
    else if ((nFlags & TMMOVE_NEXT) && !set.IsEOF())
        set.MoveNext();
    else if ((nFlags & TMMOVE_PREVIOUS) && !set.IsBOF())
        set.MovePrev();
    else
        return FALSE;
    // Stepping off either end returns FALSE but keeps the cursor there, so the walk can turn
    // round. After the third of three filters, next returns FALSE, and previous then returns the
    // third again.
    return !set.IsEOF() && !set.IsBOF();
}

} // namespace

// Looks the name up first and deletes by the ID of the row found. Returns 1 only after the commit;
// an empty name, an unknown name or a reported error gives 0.
LONG CTMEngine::DeleteFilter(LPCSTR lpszName)
{
    ClearLastError();
    if (lpszName == NULL || *lpszName == '\0')
        return 0;
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_FILTER_BY_NAME), static_cast<LPCSTR>(SqlText(lpszName)));
        CTMFilterSet set(m_pDatabase);
        set.m_bSnapshot = TRUE;
        set.Open(sql);
        if (set.IsEOF())
            return 0;
        // The ID is copied out while the row is current; the set is closed before the transaction
        // begins.
        const CString filterID = SqlLong(set.m_FilterID);
        set.Close();
        // Only that one filter goes, also when others share its name.
        CTMTransaction transaction(m_pDatabase);
        sql.Format(TMLoadString(IDS_SQL_DELETE_FILTER), static_cast<LPCSTR>(filterID));
        // An exception from either delete leaves the block before Commit, so the filter row and
        // its conditions go together or both stay.
        ExecuteSQL(sql, FALSE);
        sql.Format(TMLoadString(IDS_SQL_DELETE_CONDITIONS), static_cast<LPCSTR>(filterID));
        ExecuteSQL(sql, FALSE);
        transaction.Commit();
        return 1;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}

LONG CTMEngine::IsExistingFilter(LPCSTR lpszName)
{
    // Uses the same name query as DeleteFilter and UpdateFilter, so all three agree on which names
    // match.
    return KeyFindsRow<CTMFilterSet>(IDS_SQL_FILTER_BY_NAME, lpszName, IDS_TM_UNABLE_TO_OPEN);
}

// The walk lives in m_pFilterSet between calls: one call with TMMOVE_NEW_WALK opens it, and later
// calls move the same cursor. Returns 1 with the filter filled in, or 0 when there is no walk, no
// row in that direction or an error.
LONG CTMEngine::GetFilter(LONG nFlags, TMFilter& filter)
{
    ClearLastError();
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
        return 0;
    }
    try {
        if (nFlags & TMMOVE_NEW_WALK) {
            m_pFilterSet.Make(m_pDatabase);
            m_pFilterSet->Open(TMLoadString(IDS_SQL_FILTERS));
            if (!m_pFilterSet->IsOpen() || m_pFilterSet->IsEOF()) {
                m_pFilterSet.Close();
                return 0;
            }
            // Since the first-row flag is tested before the others, a new walk starts at its first
            // row even if the caller also asked for next or previous.
            nFlags |= TMMOVE_FIRST;
        }
        if (!m_pFilterSet.IsMade())
            return 0;
        if (!m_pFilterSet->IsOpen()) {
            m_pFilterSet.Close();
            return 0;
        }
        // Requery runs the query again and stands on the first row, so the move below counts from
        // there: requery with next gives the second filter.
        if (nFlags & TMMOVE_REQUERY)
            m_pFilterSet->Requery();
        if (!MoveFilterCursor(*m_pFilterSet, nFlags))
            return 0;
        const CTMFilterSet& row = *m_pFilterSet;
        filter.strName = row.m_FilterName;
        filter.strSourceLang = row.m_SourceLang;
        filter.strTargetLang = row.m_TargetLang;
        filter.bHasSource = TRUE;
        filter.strSource = row.m_Source;
        filter.bHasTarget = TRUE;
        filter.strTarget = row.m_Target;
        filter.strConditions.Empty();
        // The flag in the row decides whether the condition table is read at all, so it must be
        // kept in step with the stored conditions.
        if (row.m_HasConditions)
            filter.strConditions = GetConditionList(row.m_FilterID);
        return 1;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}

// Joins the stored records into one list in the order the query returns them. Errors end here and
// do not reach GetFilter: if the third record fails, the filter is still returned with the first
// two conditions.
CString CTMEngine::GetConditionList(long nFilterID)
{
    CString list;
    try {
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_FILTER_CONDITIONS), static_cast<LPCSTR>(SqlLong(nFilterID)));
        CTMConditionSet set(m_pDatabase);
        set.m_bSnapshot = TRUE;
        set.Open(sql);
        for (; !set.IsEOF(); set.MoveNext())
            list += CTMConditionList::FormatRecord(set.m_Indent, set.m_IsDate, set.m_IsAnd, set.m_Field,
                                                   set.m_Operation, set.m_Value);
    } catch (CException* e) {
        // What was read so far is the list.
        e->Delete();
    }
    return list;
}
