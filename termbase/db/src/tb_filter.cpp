// A filter: its row, its conditions, and its two evaluations.
#include "termbase/tbfilters.h"

#include <algorithm>
#include <iterator>

#include "dao/dao.h"
#include "resource.h"
#include "tb_filter_fold.h"
#include "tb_filter_parts.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstatements.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"
#include "termbase/tbwritelock.h"

using namespace filter_parts;

namespace {

// P = P AND X (intersection) or P OR X (union); both ascending, distinct.
void CombineLists(std::vector<long>& p, const std::vector<long>& x, bool bAnd)
{
    // The set algorithms require sorted input and give sorted output, so the result can be the
    // left side of the next step. With p = {1, 3, 5} and x = {3, 4, 5}, AND gives {3, 5} and OR
    // gives {1, 3, 4, 5}.
    std::vector<long> out;
    if (bAnd) {
        std::set_intersection(p.begin(), p.end(), x.begin(), x.end(), std::back_inserter(out));
    } else {
        std::set_union(p.begin(), p.end(), x.begin(), x.end(), std::back_inserter(out));
    }
    // The result is built separately because the output of these algorithms must not overlap their
    // input.
    p.swap(out);
}

// The parentheses fix the order of combination, since SQL binds AND tighter than OR. Joining a OR
// b and then AND c gives ((a OR b) AND c); without them it would mean a OR (b AND c).
void CombineText(CString& p, const CString& x, bool bAnd)
{
    p = "(" + p + (bAnd ? " AND " : " OR ") + x + ")";
}

// The parameter names of the term and text conditions, in condition order
// (empty for pick-list conditions).
std::vector<CString> ParameterNames(const CFilterObj& filter, CDaoDatabase* db, bool report)
{
    // Holds one entry per condition, empty ones included, so that names[i] belongs to
    // m_Conditions[i]. BuildParameters, BuildQuery and SetParameters each call this again, so the
    // conditions must not change between those calls.
    std::vector<CString> names;
    int terms = 0, texts = 0;
    for (const std::unique_ptr<CFilterConditionObj>& condition : filter.m_Conditions) {
        const ConditionKind kind = KindOf(*condition, db);
        // Only BuildParameters asks for the message; the other two callers pass false and do not
        // repeat it. The condition itself goes on and gets a term name.
        if (kind == ConditionOnUndefinedField && report)
            TermBaseMessage(IDS_TB_FILTER_FIELD_GONE);
        CString name;
        // Texts and terms are counted separately and the language follows the counter: the first
        // text condition in language 1033 becomes P11033, the first term condition in 1031 becomes
        // T11031.
        if (kind == ConditionOnText)
            name.Format("P%d%ld", ++texts, condition->m_nLCID);
        else if (kind != ConditionOnPickList)
            name.Format("T%d%ld", ++terms, condition->m_nLCID);
        names.push_back(name);
    }
    return names;
}

} // namespace

CFilterObj::CFilterObj() : m_nFilterID(-1), m_pDatabase(NULL) {}

CFilterObj::CFilterObj(CFilterSet* pSet)
    : m_nFilterID(pSet->m_FilterID), m_strFilterName(pSet->m_FilterName), m_strStoredName(pSet->m_FilterName),
      m_pDatabase(pSet->m_pDatabase)
{
    CFilterConditionSet set(m_pDatabase);
    set.m_strFilter.Format("FilterID = %ld", m_nFilterID);
    // The conditions are combined in sequence, so their order is part of the filter's meaning.
    set.m_strSort = "ConditionOrder";
    try {
        set.Open();
        while (!set.IsEOF()) {
            m_Conditions.push_back(std::make_unique<CFilterConditionObj>(&set));
            set.MoveNext();
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        // Part of the conditions would select other concepts than the whole filter, so a failed
        // reading keeps none.
        m_Conditions.clear();
    }
}

long CFilterObj::GetNextFilterID(CDaoDatabase* pDatabase)
{
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return -1;
    return QueryNextIdentifier(pDatabase, "SELECT MAX(FilterID)+1 As MinMax from GDFilters");
}

// Used only when the filter itself is deleted: each condition is saved with the operator set to
// -1, and then the list is emptied. Ordinary saving of conditions is the loop at the end of Save.
void CFilterObj::SaveConditions(CDaoDatabase* pDatabase)
{
    for (const std::unique_ptr<CFilterConditionObj>& condition : m_Conditions) {
        condition->m_nOperatorID = -1;
        condition->Save(m_nFilterID, pDatabase);
    }
    m_Conditions.clear();
}

// Compares the stored with the present name: an emptied name deletes the filter, a different one
// renames it, and a missing stored name inserts it. A filter with neither name is left alone, its
// conditions too. After an insert, a rename or no change of name, the conditions are saved as
// well.
void CFilterObj::Save(CDaoDatabase* pDatabase)
{
    if (pDatabase == NULL || !pDatabase->IsOpen())
        return;
    m_pDatabase = pDatabase;
    const bool stored = !m_strStoredName.IsEmpty();
    const bool named = !m_strFilterName.IsEmpty();
    if (!stored && !named)
        return;
    try {
        CString sql;
        if (stored && !named) {
            // Conditions and filter row go under one lock with a single commit at the end, and the
            // stored name is cleared only after that.
            CTermBaseWriteLock lock(pDatabase);
            SaveConditions(pDatabase);
            sql.Format("Delete from GDFilters where FilterID = %ld", m_nFilterID);
            pDatabase->Execute(sql, dbFailOnError);
            lock.Commit();
            m_strStoredName.Empty();
            return;
        }
        if (stored && m_strFilterName != m_strStoredName) {
            sql.Format("PARAMETERS p1 TEXT; Update GDFilters set FilterName = p1 where FilterID = %ld", m_nFilterID);
            ExecuteWithParams(pDatabase, sql, TextParam(m_strFilterName));
            m_strStoredName = m_strFilterName;
        } else if (!stored) {
            CTermBaseWriteLock lock(pDatabase);
            // Read under the lock, so the number is still free when the insert below uses it.
            const long filterID = GetNextFilterID(pDatabase);
            if (filterID == -1) {
                TermBaseMessage(IDS_TB_NO_FIELD_ID);
                return;
            }
            sql.Format("PARAMETERS p1 TEXT; Insert into GDFilters (FilterID, FilterName) Values(%ld, p1)", filterID);
            ExecuteWithParams(pDatabase, sql, TextParam(m_strFilterName));
            lock.Commit();
            // The conditions saved at the end refer to the filter by this identifier, so it has to
            // be set before that loop.
            m_nFilterID = filterID;
            m_strStoredName = m_strFilterName;
        }
    } catch (CDaoException* e) {
        ReportDaoError(e);
        // An unwritten filter keeps its conditions unwritten too.
        if (m_strStoredName.IsEmpty())
            return;
    }
    for (const std::unique_ptr<CFilterConditionObj>& condition : m_Conditions)
        condition->Save(m_nFilterID, pDatabase);
}

// Evaluates the filter by running each condition by itself and combining the lists of concepts.
// FALSE means either no conditions, in which case result is left as it was, or no matching
// concept, in which case result is empty.
BOOL CFilterObj::GetConceptIDs(CDWordArray& result)
{
    if (m_Conditions.empty())
        return FALSE;
    std::vector<FilterFoldItem<std::vector<long>>> items;
    for (const std::unique_ptr<CFilterConditionObj>& condition : m_Conditions) {
        // Execute has to come before the copy of m_ConceptIDs into the item. CombineLists needs
        // those lists ascending and without duplicates.
        condition->Execute();
        items.push_back({condition->m_ConceptIDs, condition->m_nIndent, condition->m_bAnd != 0});
    }
    const std::vector<long> concepts = FoldFilterConditions(std::move(items), CombineLists);
    result.RemoveAll();
    for (long id : concepts)
        result.Add(static_cast<DWORD>(id));
    return result.GetSize() > 0;
}

// Builds the declaration that precedes the query, such as "PARAMETERS T11033 TEXT, P11033 TEXT; ".
// With pick-list conditions only there is nothing to declare and the text is empty.
CString CFilterObj::BuildParameters()
{
    CString clause;
    for (const CString& name : ParameterNames(*this, TermBaseGetDatabase(), true))
        if (!name.IsEmpty())
            clause += name + " TEXT, ";
    if (clause.IsEmpty())
        return clause;
    // Cuts the two characters of the last ", " before the closing semicolon.
    clause = "PARAMETERS " + clause.Left(clause.GetLength() - 2) + "; ";
    return clause;
}

// Returns the condition text of the filter and leaves the matching table list in m_strTableList.
// With bSingleParameter each term and text condition compares with the one parameter P1; otherwise
// each has its own name from ParameterNames. Without conditions both texts are empty.
CString CFilterObj::BuildQuery(BOOL bSingleParameter)
{
    m_strTableList.Empty();
    if (m_Conditions.empty())
        return CString();
    CDaoDatabase* db = TermBaseGetDatabase();
    const std::vector<CString> names = ParameterNames(*this, db, false);
    // Each condition selects the concepts it holds for, as its own query
    // does, and the conditions combine in the order of the evaluation by
    // conditions: both forms select the same concepts.
    std::vector<FilterFoldItem<CString>> items;
    for (size_t i = 0; i < m_Conditions.size(); ++i) {
        const CFilterConditionObj& condition = *m_Conditions[i];
        const ConditionKind kind = KindOf(condition, db);
        const CString op = GetOperatorSQL(condition.m_nOperatorID);
        CString alias;
        // Numbered from 1, so each subquery has its own alias even where several read the same
        // table.
        alias.Format("C%d", static_cast<int>(i + 1));
        const CString param = bSingleParameter ? CString("P1") : names[i];
        CString text;
        // With field 5, language 1033, value 3 and the operator "=", the second condition reads:
        // A.ConceptID IN (SELECT C2.ConceptID FROM GDAttributeValues AS C2 WHERE C2.FieldID = 5
        // AND C2.LCID = 1033 AND C2.ValueID = 3). The value is a number and goes straight into the
        // text, so it needs no parameter.
        if (kind == ConditionOnPickList)
            text.Format("A.ConceptID IN (SELECT %s.ConceptID FROM GDAttributeValues AS %s WHERE %s.FieldID = %ld AND "
                        "%s.LCID = %ld AND %s.ValueID %s %ld)",
                        (LPCSTR)alias, (LPCSTR)alias, (LPCSTR)alias, condition.m_nFieldID, (LPCSTR)alias,
                        condition.m_nLCID, (LPCSTR)alias, (LPCSTR)op, condition.m_nValueID);
        else if (kind == ConditionOnText)
            text.Format("A.ConceptID IN (SELECT %s.ConceptID FROM GDTextValues AS %s WHERE %s.FieldID = %ld AND "
                        "%s.LCID = %ld AND %s.IndexString %s %s)",
                        (LPCSTR)alias, (LPCSTR)alias, (LPCSTR)alias, condition.m_nFieldID, (LPCSTR)alias,
                        condition.m_nLCID, (LPCSTR)alias, (LPCSTR)op, (LPCSTR)param);
        else
            text.Format("A.ConceptID IN (SELECT %s.ConceptID FROM GDMain AS %s WHERE %s.IndexString %s %s AND "
                        "%s.LCID = %ld)",
                        (LPCSTR)alias, (LPCSTR)alias, (LPCSTR)alias, (LPCSTR)op, (LPCSTR)param, (LPCSTR)alias,
                        condition.m_nLCID);
        items.push_back({text, condition.m_nIndent, condition.m_bAnd != 0});
    }
    // The subqueries above refer to the alias A, so a query using the returned text must take its
    // tables from this member.
    m_strTableList = " GDMain AS A ";
    return FoldFilterConditions(std::move(items), CombineText) + BuildJoins();
}

CString CFilterObj::BuildJoins()
{
    // Every condition is tied to the alias A by its own subquery.
    return CString();
}

// A count of zero or less gives an empty string.
CString CFilterObj::Parentheses(BOOL bOpen, int count)
{
    CString text;
    for (int i = 0; i < count; ++i)
        text += bOpen ? "(" : ")";
    return text;
}

// Supplies the values for a query made by BuildQuery, in the same form: a non-empty value belongs
// to the single-parameter form, an empty one to the form with a name per condition.
void CFilterObj::SetParameters(CDaoQueryDef* pQuery, const CUString& value)
{
    if (m_Conditions.empty())
        return;
    if (!value.IsEmpty()) {
        CString utf8;
        UnicodeToUtf8(value, utf8, 0);
        // Parameter names are not case-sensitive in the database engine, so p1 reaches the P1 of
        // BuildQuery.
        pQuery->SetParamValue("p1", TextParam(utf8));
        return;
    }
    // Built by the same function as the names in the query, so they agree as long as the
    // conditions are unchanged. Pick-list conditions have an empty name and are skipped, since no
    // parameter exists for them.
    const std::vector<CString> names = ParameterNames(*this, TermBaseGetDatabase(), false);
    for (size_t i = 0; i < m_Conditions.size(); ++i)
        if (!names[i].IsEmpty())
            pQuery->SetParamValue(names[i], ComparisonValue(*m_Conditions[i]));
}
