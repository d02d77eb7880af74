// The text form of condition lists: cutting a list into records, reading
// one record into an item and writing an item back.
#include "conditions/conditions.h"

#include "condition_parts.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

namespace {

const char kRecordEnd[] = "}@{";

// The text up to the next TAB of the record, or false when no TAB follows:
// a field counts only when it is closed.
bool NextField(LPCSTR& lpszCursor, CString& strField)
{
    LPCSTR pTab = lpszCursor;
    while (*pTab != '\0' && *pTab != '\t')
        ++pTab;
    if (*pTab != '\t')
        return false;
    strField = CString(lpszCursor, static_cast<int>(pTab - lpszCursor));
    lpszCursor = pTab + 1;
    return true;
}

} // namespace

void CTMConditionList::Split(LPCSTR lpszList, CStringArray& records)
{
    records.RemoveAll();
    const CString list(lpszList);
    const int nEndLength = static_cast<int>(sizeof kRecordEnd - 1);
    int nStart = 0;
    for (int nEnd = list.Find(kRecordEnd); nEnd >= 0; nEnd = list.Find(kRecordEnd, nStart)) {
        records.Add(list.Mid(nStart, nEnd - nStart));
        nStart = nEnd + nEndLength;
    }
}

void CTMConditionList::ParseCondition(LPCSTR lpszRecord, TMConditionItem& item)
{
    item = TMConditionItem();
    LPCSTR cursor = lpszRecord != NULL ? lpszRecord : "";
    CString field;
    if (!NextField(cursor, field))
        return;
    item.nIndent = static_cast<int>(tm_conditions::ReadWholeNumber(field));
    if (!NextField(cursor, field))
        return;
    item.bIsDate = tm_conditions::ReadWholeNumber(field) != 0;
    if (!NextField(cursor, field))
        return;
    item.bIsAnd = tm_conditions::ReadWholeNumber(field) != 0;
    if (!NextField(cursor, item.strField))
        return;
    if (!NextField(cursor, item.strOperation))
        return;
    NextField(cursor, item.strValue);
}

void CTMConditionList::ParseCondition(LPCSTR lpszRecord, int& nIndent, BOOL& bIsDate, BOOL& bIsAnd,
                                      CString& strField, CString& strOperation, CString& strValue)
{
    TMConditionItem item;
    ParseCondition(lpszRecord, item);
    nIndent = item.nIndent;
    bIsDate = item.bIsDate;
    bIsAnd = item.bIsAnd;
    strField = item.strField;
    strOperation = item.strOperation;
    strValue = item.strValue;
}

CString CTMConditionList::FormatRecord(int nIndent, BOOL bIsDate, BOOL bIsAnd, LPCSTR lpszField,
                                       LPCSTR lpszOperation, LPCSTR lpszValue)
{
    // The booleans go out as 1 and 0, whatever true value the table held.
    CString record;
    record.Format(TMLoadString(IDS_SQL_CONDITION_RECORD), nIndent, bIsDate ? 1 : 0, bIsAnd ? 1 : 0,
                  lpszField != NULL ? lpszField : "", lpszOperation != NULL ? lpszOperation : "",
                  lpszValue != NULL ? lpszValue : "");
    return record;
}

CString CTMConditionList::FormatRecord(const TMConditionItem& item)
{
    return FormatRecord(item.nIndent, item.bIsDate, item.bIsAnd, item.strField, item.strOperation, item.strValue);
}
