// Storing filters: a new filter, the rewrite of one found by name, and the
// conditions of either. Row and conditions are one unit of work, so a
// filter whose conditions could not be stored is not there at all, and a
// failed rewrite leaves the filter as it was.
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

namespace {

constexpr LONG kFilterCodePage = 65001; // Source and Target are always UTF-8

// The columns an add and an update both write.
void WriteFilterColumns(CTMFilterSet& set, const TMFilter& filter)
{
    if (filter.bHasSource)
        set.m_Source = filter.strSource;
    if (filter.bHasTarget)
        set.m_Target = filter.strTarget;
    set.m_SourceLang = filter.strSourceLang;
    set.m_TargetLang = filter.strTargetLang;
    set.m_SourceCP = kFilterCodePage;
    set.m_TargetCP = kFilterCodePage;
    set.m_HasConditions = filter.strConditions.IsEmpty() ? FALSE : TRUE;
    // Written even when the value equals the new row's pseudo-null.
    set.SetFieldNull(&set.m_HasConditions, FALSE);
    set.SetFieldNull(&set.m_SourceLang, FALSE);
    set.SetFieldNull(&set.m_TargetLang, FALSE);
}

} // namespace

long CTMEngine::NextFilterID()
{
    CTMFilterSet set(m_pDatabase);
    set.m_bSnapshot = TRUE;
    set.Open(TMLoadString(IDS_SQL_FILTER_IDS), 2, TMFILTER_IDS);
    const long nNext = !set.IsEOF() && set.m_NumFilters > 0 ? set.m_MaxFilterID + 1 : 1;
    set.Close();
    return nNext;
}

LONG CTMEngine::AddFilter(const TMFilter& filter)
{
    ClearLastError();
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
        return 0;
    }
    // A list the memory could not apply is not stored either.
    CString where;
    if (!BuildConditionWhere(filter.strConditions, where))
        return 0;
    try {
        return StoreNewFilter(filter);
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}

LONG CTMEngine::StoreNewFilter(const TMFilter& filter)
{
    CTMTransaction transaction(m_pDatabase);
    const long nFilterID = NextFilterID();
    CTMFilterSet set(m_pDatabase);
    set.Open(NULL);
    if (!set.IsOpen() || !set.CanUpdate())
        return 0;
    set.AddNew();
    set.m_FilterID = nFilterID;
    set.m_FilterName = filter.strName;
    WriteFilterColumns(set, filter);
    set.Update();
    set.Close();
    StoreConditions(nFilterID, filter.strConditions);
    transaction.Commit();
    return 1;
}

LONG CTMEngine::UpdateFilter(const TMFilter& filter)
{
    ClearLastError();
    if (!IsDatabaseOpen()) {
        ShowMessage(IDS_TM_UNABLE_TO_OPEN, MB_ICONWARNING, 0);
        return 0;
    }
    CString where;
    if (!BuildConditionWhere(filter.strConditions, where))
        return 0;
    try {
        CTMTransaction transaction(m_pDatabase);
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_FILTER_BY_NAME), static_cast<LPCSTR>(SqlText(filter.strName)));
        CTMFilterSet set(m_pDatabase);
        set.Open(sql);
        if (!set.IsOpen() || set.IsEOF() || !set.CanUpdate())
            return 0;
        const long nFilterID = set.m_FilterID;
        set.Edit();
        WriteFilterColumns(set, filter);
        set.Update();
        set.Close();
        StoreConditions(nFilterID, filter.strConditions);
        transaction.Commit();
        return 1;
    } catch (CDaoException* e) {
        ReportDaoException(e);
    } catch (CMemoryException* e) {
        ReportMemoryException(e);
    }
    return 0;
}

void CTMEngine::StoreConditions(long nFilterID, LPCSTR lpszList)
{
    CString sql;
    sql.Format(TMLoadString(IDS_SQL_DELETE_CONDITIONS), static_cast<LPCSTR>(SqlLong(nFilterID)));
    ExecuteSQL(sql, FALSE);
    if (lpszList == NULL || *lpszList == '\0')
        return;

    CStringArray records;
    CTMConditionList::Split(lpszList, records);
    if (records.GetSize() == 0)
        return;
    CTMConditionSet set(m_pDatabase);
    set.Open(NULL);
    if (!set.IsOpen() || !set.CanUpdate())
        DaoThrowError(daoErrReadOnly);
    for (int k = 0; k < records.GetSize(); ++k) {
        TMConditionItem item;
        CTMConditionList::ParseCondition(records[k], item);
        set.AddNew();
        set.m_FilterID = nFilterID;
        set.m_ConditionID = k;
        set.m_Indent = item.nIndent;
        set.m_IsAnd = item.bIsAnd;
        set.m_IsDate = item.bIsDate;
        set.m_Field = item.strField;
        set.m_Operation = item.strOperation;
        set.m_Value = item.strValue;
        // Zeros and empty texts are stored as such, not left Null.
        set.SetFieldNull(NULL, FALSE);
        set.Update();
    }
    set.Close();
}
