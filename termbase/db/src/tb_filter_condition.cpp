// One condition of a filter: its row and its own query.
#include "termbase/tbfilters.h"

#include "dao/dao.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstatements.h"
#include "termbase/tbtext.h"
#include "termbase/tbwritelock.h"
#include "tb_filter_parts.h"

namespace filter_parts {

// Turns one filter condition into a database row and into a sorted list of matching concepts. The
// object keeps a second copy of its values as last stored; Save compares the two and inserts,
// updates, deletes or does nothing. Execute lets KindOf pick the table, takes the operator from
// GetOperatorSQL and the bound value from ComparisonValue, then fills m_ConceptIDs. An operator of
// -1 stands for no condition.
ConditionKind KindOf(const CFilterConditionObj& condition, CDaoDatabase* pDatabase)
{
    if (condition.m_nFieldID == 0)
        return ConditionOnTerm;
    CField* field = CFieldsDBCache::LookUpField(condition.m_nFieldID, pDatabase);
    if (field == NULL)
        return ConditionOnUndefinedField;
    return field->m_nFieldType != FIELD_TEXT ? ConditionOnPickList : ConditionOnText;
}

COleVariant ComparisonValue(const CFilterConditionObj& condition)
{
    COleVariant null;
    null.vt = VT_NULL;
    if (condition.m_strValue.IsEmpty())
        return null;
    CUString value = condition.m_strValue;
    // Index strings are lower-cased and stripped of punctuation, so the value must be too:
    // "Re-Use" becomes "reuse". A pattern stays as typed, because that step would also drop the
    // wildcards * and ?.
    if (condition.m_nOperatorID != FILTER_OP_LIKE && condition.m_nOperatorID != FILTER_OP_NOT_LIKE)
        MakeIndexString(value, condition.m_nLCID);
    const CString key = IndexStringKey(value);
    // Outside patterns, a value of punctuation alone such as "..." is trimmed to nothing and
    // becomes Null. A comparison with Null is not true in SQL, so the query then finds no rows.
    return key.IsEmpty() ? null : TextParam(key);
}

} // namespace filter_parts

using namespace filter_parts;

CFilterConditionObj::CFilterConditionObj()
    : m_nFilterID(-1), m_nFilterDefID(-1), m_nFieldID(-1), m_nOperatorID(-1), m_nStoredOperatorID(-1), m_nLCID(-1),
      m_nStoredLCID(-1), m_nValueID(0), m_nStoredValueID(0), m_nIndent(0), m_nStoredIndent(0), m_nConditionOrder(0),
      m_nStoredConditionOrder(0), m_bAnd(1), m_bStoredAnd(1)
{
}

// Current and stored values start equal, so a row just loaded is not modified. m_bStoredAnd is
// copied from m_bAnd, which must therefore be declared first in the class.
CFilterConditionObj::CFilterConditionObj(CFilterConditionSet* pSet)
    : m_nFilterID(pSet->m_FilterID), m_nFilterDefID(pSet->m_FilterDefID), m_nFieldID(pSet->m_FieldID),
      m_nOperatorID(pSet->m_OperatorID), m_nStoredOperatorID(pSet->m_OperatorID), m_nLCID(pSet->m_LCID),
      m_nStoredLCID(pSet->m_LCID), m_nValueID(pSet->m_pFieldVal), m_nStoredValueID(pSet->m_pFieldVal),
      m_nIndent(pSet->m_Indent), m_nStoredIndent(pSet->m_Indent), m_nConditionOrder(pSet->m_ConditionOrder),
      m_nStoredConditionOrder(pSet->m_ConditionOrder), m_bAnd(pSet->m_bAnd ? 1 : 0), m_bStoredAnd(m_bAnd)
{
    Utf8ToUnicode(pSet->m_TFieldVal, m_strValue);
    m_strStoredValue = m_strValue;
}

BOOL CFilterConditionObj::IsModified() const
{
    return m_nOperatorID != m_nStoredOperatorID || m_nLCID != m_nStoredLCID || m_strValue != m_strStoredValue ||
           m_nValueID != m_nStoredValueID || m_nIndent != m_nStoredIndent ||
           m_nConditionOrder != m_nStoredConditionOrder || m_bAnd != m_bStoredAnd;
}

// Numbers run per filter, so FilterID and FilterDefID together identify a row: with 1, 2 and 5 in
// use the next is 6. Save calls this under the write lock it keeps until the insert, or two
// writers could get the same number.
long CFilterConditionObj::GetNextFilterDefID(long filterID, CDaoDatabase* pDatabase)
{
    CString sql;
    sql.Format("SELECT MAX(FilterDefID)+1 As MinMax from GDFiltersDef Where FilterID = %ld", filterID);
    return QueryNextIdentifier(pDatabase, sql);
}

void CFilterConditionObj::Save(long filterID, CDaoDatabase* pDatabase)
{
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return;
    m_nFilterID = filterID;
    if (!IsModified())
        return;
    // Stored and current operator choose the statement: -1 then 4 inserts, 4 then -1 deletes, 4
    // then 5 updates.
    const bool stored = m_nStoredOperatorID != -1;
    const bool present = m_nOperatorID != -1;
    if (!stored && !present)
        return;
    CString utf8;
    UnicodeToUtf8(m_strValue, utf8, 0);
    try {
        CString sql;
        if (!stored) {
            CTermBaseWriteLock lock(pDatabase);
            const long defID = GetNextFilterDefID(filterID, pDatabase);
            if (defID == -1)
                return;
            // Only numbers are formatted into the SQL; the text is bound as p1, so quotes in it
            // cannot end a literal.
            sql.Format("PARAMETERS p1 TEXT; INSERT INTO GDFiltersDef(FilterID, FilterDefID, FieldID, OperatorID, LCID, "
                       "TFieldVal, pFieldVal, Indent, ConditionOrder, bAnd) Values(%ld, %ld, %ld, %ld, %ld, p1, %ld, "
                       "%ld, %ld, %ld)",
                       filterID, defID, m_nFieldID, m_nOperatorID, m_nLCID, m_nValueID, m_nIndent, m_nConditionOrder,
                       m_bAnd);
            ExecuteWithParams(pDatabase, sql, TextParamOrNull(utf8));
            lock.Commit();
            m_nFilterDefID = defID;
        } else if (!present) {
            sql.Format("DELETE FROM GDFiltersDef Where FilterID = %ld AND FilterDefID = %ld", filterID, m_nFilterDefID);
            pDatabase->Execute(sql, dbFailOnError);
            return;
        } else {
            sql.Format("PARAMETERS p1 TEXT; UPDATE GDFiltersDef Set FieldID = %ld, OperatorID = %ld, LCID = %ld, "
                       "TFieldVal = p1, pFieldVal = %ld, Indent = %ld, ConditionOrder = %ld, bAnd = %ld where "
                       "FilterID = %ld AND FilterDefID = %ld",
                       m_nFieldID, m_nOperatorID, m_nLCID, m_nValueID, m_nIndent, m_nConditionOrder, m_bAnd,
                       filterID, m_nFilterDefID);
            ExecuteWithParams(pDatabase, sql, TextParamOrNull(utf8));
        }
        // Reached only when the insert or update went through; after an exception the copies still
        // differ, so the next Save tries again.
        m_nStoredOperatorID = m_nOperatorID;
        m_nStoredLCID = m_nLCID;
        m_strStoredValue = m_strValue;
        m_nStoredValueID = m_nValueID;
        m_nStoredIndent = m_nIndent;
        m_nStoredConditionOrder = m_nConditionOrder;
        m_bStoredAnd = m_bAnd;
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
}

int CFilterConditionObj::Execute()
{
    m_ConceptIDs.clear();
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == NULL)
        return 0;
    const ConditionKind kind = KindOf(*this, db);
    const CString op = GetOperatorSQL(m_nOperatorID);
    CString table, where;
    if (kind == ConditionOnPickList) {
        // For field 12, language 1033, operator 2 and value 7 this asks for FieldID = 12, LCID =
        // 1033 and ValueID <> 7.
        table = " GDAttributeValues";
        where.Format("%s.FieldID = %ld AND %s.LCID = %ld AND %s.ValueID %s %ld", static_cast<LPCSTR>(table), m_nFieldID,
                     static_cast<LPCSTR>(table), m_nLCID, static_cast<LPCSTR>(table), static_cast<LPCSTR>(op),
                     m_nValueID);
    } else if (kind == ConditionOnText) {
        table = " GDTextValues";
        where.Format("%s.FieldID = %ld AND %s.LCID = %ld AND %s.IndexString %s P1", static_cast<LPCSTR>(table),
                     m_nFieldID, static_cast<LPCSTR>(table), m_nLCID, static_cast<LPCSTR>(table),
                     static_cast<LPCSTR>(op));
    } else {
        table = " GDMain";
        where.Format("%s.IndexString %s P1 AND %s.LCID = %ld", static_cast<LPCSTR>(table), static_cast<LPCSTR>(op),
                     static_cast<LPCSTR>(table), m_nLCID);
    }
    CString sql;
    // DISTINCT is needed because several rows of one concept can match. A concept qualifies
    // through any single row, so <> "cat" still finds one that has both "cat" and "feline" in that
    // language.
    sql.Format("SELECT DISTINCT ConceptID from %s WHERE %s ORDER BY ConceptID", static_cast<LPCSTR>(table),
               static_cast<LPCSTR>(where));
    try {
        CDaoQueryDef query(db);
        query.Create(NULL, sql);
        // The pick-list query names no P1, so it has no parameter at index 0 to set.
        if (kind != ConditionOnPickList)
            query.SetParamValue(0, ComparisonValue(*this));
        CDaoRecordset set(db);
        set.Open(&query, dbOpenSnapshot);
        while (!set.IsEOF()) {
            m_ConceptIDs.push_back(set.GetFieldValue(0).lVal);
            set.MoveNext();
        }
        set.Close();
        query.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        // Drops what was read before the error, so a failure does not pass for a shorter result.
        m_ConceptIDs.clear();
        return 0;
    }
    return m_ConceptIDs.empty() ? 0 : 1;
}
