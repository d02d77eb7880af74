// The columns and operators a condition list may name. Everything in a
// list's WHERE body comes from these tables or from literals, so a list can
// only restrict which units a query returns.
#include "condition_parts.h"

#include <cstring>
#include <iterator>

namespace tm_conditions {

namespace {

// "NoUsed" is the only data-table column a list reaches; every other
// condition goes to the aux table (its dates, users, project and source).
const ConditionField kUseCount = {"NoUsed", ConditionTable::Data, false};

const ConditionField kAuxColumns[] = {
    {"TranslationID", ConditionTable::Aux, false}, {"Created", ConditionTable::Aux, true},
    {"CreatedUserID", ConditionTable::Aux, false}, {"LastUsed", ConditionTable::Aux, true},
    {"LastModified", ConditionTable::Aux, true},   {"ModifiedUserID", ConditionTable::Aux, false},
    {"ProjectID", ConditionTable::Aux, false},     {"SourceID", ConditionTable::Aux, false},
};

const char* const kOperators[] = {"=", "<>", "<", ">", "<=", ">=", "LIKE", "NOT LIKE"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

const ConditionField* FindConditionField(LPCSTR lpszField)
{
    const CString field(lpszField);
    if (field == kUseCount.pszName)
        return &kUseCount;
    for (const ConditionField& column : kAuxColumns) {
        if (field.CompareNoCase(column.pszName) == 0)
            return &column;
    }
    return NULL;
}

const char* FindConditionOperator(LPCSTR lpszOperation)
{
    // "not   like" is NOT LIKE: runs of blanks inside count as one.
    CString spelling;
    bool bBlank = false;
    for (LPCSTR p = lpszOperation != NULL ? lpszOperation : ""; *p != '\0'; ++p) {
        if (IsBlank(*p)) {
            bBlank = true;
            continue;
        }
        if (bBlank && !spelling.IsEmpty())
            spelling += ' ';
        bBlank = false;
        spelling += *p;
    }
    for (const char* pszOperator : kOperators) {
        if (spelling.CompareNoCase(pszOperator) == 0)
            return pszOperator;
    }
    return NULL;
}

} // namespace tm_conditions
