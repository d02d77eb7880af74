// The query of a browse selection: the units found by text, restricted by
// the stored condition list, over the data and aux tables of the pair.
#include "engine/tmengine.h"

#include "tm_placeholders.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

// A null pointer and an empty text both mean no search on that side.
bool IsGiven(const WCHAR* pszText)
{
    return pszText != NULL && *pszText != 0;
}

bool Contains(const CDWordArray& ids, DWORD nTID)
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (ids[i] == nTID)
            return true;
    }
    return false;
}

// "WHERE %s1.TranslationID IN (1,2,3)"; empty for no ids.
CString InPart(const CDWordArray& ids)
{
    if (ids.GetSize() == 0)
        return CString();
    // The %s1 stays open here; BuildSelectionQuery fills it with the source data table once this
    // part stands in the statement.
    CString part = "WHERE %s1.TranslationID IN (";
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        CString id;
        id.Format(i == 0 ? "%lu" : ",%lu", static_cast<unsigned long>(ids[i]));
        part += id;
    }
    return part + ")";
}

} // namespace

// Returns FALSE, with strQuery left empty, when a given text matches no unit, when the two texts
// share none, or when the condition list is refused.
BOOL CTMEngine::BuildSelectionQuery(const WCHAR* pszSText, LPCSTR lpszSrcLang, const WCHAR* pszTText,
                                    LPCSTR lpszTranLang, CString& strQuery)
{
    strQuery.Empty();
    CString where;
    if (IsGiven(pszSText) || IsGiven(pszTText)) {
        CDWordArray sourceMatches;
        CDWordArray targetMatches;
        if (IsGiven(pszSText)) {
            FindTextMatches(pszSText, lpszSrcLang, sourceMatches);
            if (sourceMatches.GetSize() == 0)
                return FALSE;
        }
        if (IsGiven(pszTText)) {
            FindTextMatches(pszTText, lpszTranLang, targetMatches);
            if (targetMatches.GetSize() == 0)
                return FALSE;
        }
        CDWordArray kept;
        if (!IsGiven(pszSText)) {
            kept.Copy(targetMatches);
        } else if (!IsGiven(pszTText)) {
            kept.Copy(sourceMatches);
        } else {
            // With both texts given, a unit must match on both sides. Source matches 5, 2, 9 and
            // target matches 9, 5 keep 5 and 9, in source order.
            for (INT_PTR i = 0; i < sourceMatches.GetSize(); ++i) {
                if (Contains(targetMatches, sourceMatches[i]))
                    kept.Add(sourceMatches[i]);
            }
        }
        if (kept.GetSize() == 0)
            return FALSE;
        where = InPart(kept);
    }
    if (!m_strConditions.IsEmpty()) {
        CString body;
        if (!BuildConditionWhere(m_strConditions, body))
            return FALSE;
        where += where.IsEmpty() ? " WHERE " : " AND ";
        where += body;
    }

    const CString sourceData = SqlTableName(DataTableName(lpszSrcLang));
    const CString targetData = SqlTableName(DataTableName(lpszTranLang));
    const CString targetAux = SqlTableName(AuxTableName(lpszTranLang));
    // The table words in the clause decide which tables the statement joins. TextLiteral splits
    // these words inside quoted values, so searched text does not pass for a column reference.
    const bool bData = where.Find("DATA_TABLE") >= 0;
    const bool bAux = where.Find("AUX_TABLE") >= 0;
    // Conditions apply to the target language's rows; the second table of
    // the join is its aux table when only aux columns are named.
    CString statement = TMLoadString(bData && bAux ? IDS_SQL_SELECTION_WITH_AUX : IDS_SQL_SELECTION);
    // The clause must go in before the other places are filled, since it carries %s1 and the table
    // words itself. TMFillPlaceholders does not search inserted text, so as one of its places the
    // clause would keep them unfilled.
    statement.Replace("%s5", where);
    // A list naming just AUX_TABLE.Created makes %s2 the aux table; with no conditions, or with
    // any on DATA_TABLE, it is the target data table.
    strQuery = TMFillPlaceholders(statement, {{"%s1", sourceData},
                                              {"%s2", bAux && !bData ? targetAux : targetData},
                                              {"%s3", targetAux},
                                              {"DATA_TABLE", targetData},
                                              {"AUX_TABLE", targetAux}});
    return TRUE;
}
