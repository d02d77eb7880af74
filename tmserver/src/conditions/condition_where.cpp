// The WHERE body of a condition list: one bracketed condition per item,
// joined by AND or OR, with the items' indents turned into parentheses.
#include "conditions/conditions.h"

#include <vector>

#include "condition_parts.h"

using namespace tm_conditions;

namespace {

// Deeper than any client nests; keeps a stray indent from making a
// statement of millions of parentheses.
const int kMaxIndent = 64;

// The memory's three conditions: the data table's use count, a date's whole
// day, and any other comparison on the aux table.
const char kUseCountTemplate[] = "(DATA_TABLE.%s %s %s)";
const char kWholeDayTemplate[] = "(AUX_TABLE.%s > %s AND AUX_TABLE.%s < %s)";
const char kAuxTemplate[] = "(AUX_TABLE.%s %s %s)";

// The condition of one item, without connector and nesting; false with the
// reason when the item names something a list may not.
bool ItemCondition(const TMConditionItem& item, int nNumber, CString& strCondition, CString& strError)
{
    const ConditionField* pField = FindConditionField(item.strField);
    if (pField == NULL) {
        strError.Format("Invalid condition %i: unknown field \"%s\"", nNumber, static_cast<LPCSTR>(item.strField));
        return false;
    }
    const char* pszOperator = FindConditionOperator(item.strOperation);
    if (pszOperator == NULL) {
        strError.Format("Invalid condition %i: unknown operation \"%s\"", nNumber,
                        static_cast<LPCSTR>(item.strOperation));
        return false;
    }
    if (pField->table == ConditionTable::Data) {
        strCondition.Format(kUseCountTemplate, pField->pszName, pszOperator,
                            static_cast<LPCSTR>(WholeNumberLiteral(ReadWholeNumber(item.strValue))));
        return true;
    }
    if (item.bIsDate) {
        if (!pField->bDate) {
            strError.Format("Invalid condition %i: \"%s\" is not a date field", nNumber,
                            static_cast<LPCSTR>(item.strField));
            return false;
        }
        // A date item means its whole day: the fraction of the value goes.
        const double dDay = static_cast<double>(ReadWholeNumber(item.strValue));
        const CString low = DateNumberLiteral(dDay);
        if (CString(pszOperator) == "=") {
            const CString high = DateNumberLiteral(dDay + 1.0);
            strCondition.Format(kWholeDayTemplate, pField->pszName,
                                static_cast<LPCSTR>(low), pField->pszName, static_cast<LPCSTR>(high));
        } else {
            strCondition.Format(kAuxTemplate, pField->pszName, pszOperator, static_cast<LPCSTR>(low));
        }
        return true;
    }
    strCondition.Format(kAuxTemplate, pField->pszName, pszOperator,
                        static_cast<LPCSTR>(TextLiteral(item.strValue)));
    return true;
}

// Indents open a group before an item whose successors lie deeper and
// close it after the last deeper item. Starting at the outer level and
// never going below it keeps every group closed and in order.
bool CheckIndents(const std::vector<TMConditionItem>& items, CString& strError)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const int nIndent = items[i].nIndent;
        if (nIndent < 0 || nIndent > kMaxIndent) {
            strError.Format("Invalid condition %i: indent %i is outside 0 to %i", static_cast<int>(i + 1), nIndent,
                           kMaxIndent);
            return false;
        }
    }
    if (!items.empty() && items[0].nIndent != 0) {
        strError.Format("Invalid condition 1: the first condition must have indent 0, not %i", items[0].nIndent);
        return false;
    }
    return true;
}

} // namespace

BOOL CTMConditionList::BuildConditionWhere(LPCSTR lpszList, CString& strWhere, CString& strError)
{
    strWhere.Empty();
    strError.Empty();
    CStringArray records;
    Split(lpszList, records);
    std::vector<TMConditionItem> items(static_cast<size_t>(records.GetSize()));
    for (size_t i = 0; i < items.size(); ++i)
        ParseCondition(records[static_cast<int>(i)], items[i]);
    if (!CheckIndents(items, strError))
        return FALSE;

    CString where;
    for (size_t i = 0; i < items.size(); ++i) {
        const TMConditionItem& item = items[i];
        CString condition;
        if (!ItemCondition(item, static_cast<int>(i + 1), condition, strError))
            return FALSE;
        const int nNext = i + 1 < items.size() ? items[i + 1].nIndent : 0;
        if (i > 0)
            where += item.bIsAnd ? " AND " : " OR ";
        if (nNext > item.nIndent)
            where += CString('(', nNext - item.nIndent);
        where += condition;
        if (nNext < item.nIndent)
            where += CString(')', item.nIndent - nNext);
    }
    strWhere = where;
    return TRUE;
}
