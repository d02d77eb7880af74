// The engine's side of condition lists: reading a record and the checked
// WHERE body that selections and exports append to their own restrictions.
#include "conditions/conditions.h"
#include "engine/tmengine.h"

#include "afx/msgbox.h"

void CTMEngine::ParseCondition(LPCSTR lpszRecord, int& nIndent, BOOL& bIsDate, BOOL& bIsAnd, CString& strField,
                               CString& strOperation, CString& strValue)
{
    CTMConditionList::ParseCondition(lpszRecord, nIndent, bIsDate, bIsAnd, strField, strOperation, strValue);
}

BOOL CTMEngine::BuildConditionWhere(LPCSTR lpszList, CString& strWhere)
{
    CString body;
    CString error;
    if (!CTMConditionList::BuildConditionWhere(lpszList, body, error)) {
        strWhere.Empty();
        ShowMessage(error, MB_ICONWARNING, 0);
        return FALSE;
    }
    strWhere = body.IsEmpty() ? body : "(" + body + ")";
    return TRUE;
}
