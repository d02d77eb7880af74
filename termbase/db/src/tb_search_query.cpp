// The search statement of find and replace.
#include "termbase/tbsearchquery.h"

#include <set>

#include "tb_filter_fold.h"
#include "tb_filter_parts.h"
#include "termbase/tbfilters.h"
#include "termbase/tbsession.h"

using namespace filter_parts;

namespace {

void CombineText(CString& p, const CString& x, bool bAnd)
{
    p = "(" + p + (bAnd ? " AND " : " OR ") + x + ")";
}

// The condition as a test of the outer GDMain row: a row of the compared
// table in the same concept, term number and language whose index string
// matches. Each subquery has an alias of its own, so any number of
// conditions can be named.
CString ConditionText(const CFilterConditionObj& condition, int number, CDaoDatabase* db)
{
    CString alias;
    alias.Format("S%d", number);
    const CString op = GetOperatorSQL(condition.m_nOperatorID);
    const LPCSTR a = alias;
    CString text;
    if (KindOf(condition, db) == ConditionOnText)
        text.Format("EXISTS (SELECT %s.ConceptID FROM GDTextValues AS %s WHERE %s.ConceptID = GDMain.ConceptID AND "
                    "%s.LangIndex = GDMain.LangIndex AND %s.FieldID = %ld AND %s.LCID = %ld AND %s.IndexString %s P1)",
                    a, a, a, a, a, condition.m_nFieldID, a, condition.m_nLCID, a, (LPCSTR)op);
    else
        text.Format("EXISTS (SELECT %s.ConceptID FROM GDMain AS %s WHERE %s.ConceptID = GDMain.ConceptID AND "
                    "%s.LangIndex = GDMain.LangIndex AND %s.LCID = %ld AND %s.IndexString %s P1)",
                    a, a, a, a, a, condition.m_nLCID, a, (LPCSTR)op);
    return text;
}

} // namespace

CString BuildSearchStatement(const CFilterObj& conditions)
{
    if (conditions.m_Conditions.empty())
        return CString();
    CDaoDatabase* db = TermBaseGetDatabase();
    std::vector<FilterFoldItem<CString>> items;
    std::set<long> languages;
    int number = 0;
    for (const auto& condition : conditions.m_Conditions) {
        items.push_back({ConditionText(*condition, ++number, db), condition->m_nIndent, condition->m_bAnd != 0});
        languages.insert(condition->m_nLCID);
    }
    // Hits are terms of the conditions' languages only: the other rows
    // need not be tested at all.
    CString languageList;
    for (long lcid : languages) {
        CString item;
        item.Format(languageList.IsEmpty() ? "%ld" : ", %ld", lcid);
        languageList += item;
    }
    return "PARAMETERS p1 TEXT; SELECT GDMain.ConceptID, GDMain.LCID, GDMain.LangIndex, GDMain.GDString FROM GDMain "
           "WHERE GDMain.LCID IN (" +
           languageList + ") AND (" + FoldFilterConditions(std::move(items), CombineText) + ")";
}
