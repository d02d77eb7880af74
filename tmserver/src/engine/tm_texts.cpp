// Stored texts handed to the client, and the user name written into units.
#include "engine/tmengine.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "textcore/zefconv.h"
#include "recordsets/tmdatasets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

BSTR CTMEngine::TextToBSTR(LPCSTR lpszText, UINT nCodePage)
{
    const int length = zefMultiByteToWideChar(nCodePage, 0, lpszText, -1, NULL, 0);
    if (length == 0)
        return NULL;
    std::vector<WCHAR> buffer(static_cast<size_t>(length));
    if (zefMultiByteToWideChar(nCodePage, 0, lpszText, -1, buffer.data(), length) == 0)
        return NULL;
    return SysAllocString(buffer.data());
}

void CTMEngine::OpenUnitTexts(CTMDataSet& rows, LPCSTR lpszLang, const std::vector<LONG>& ids)
{
    CString list;
    for (LONG nTID : ids)
        list += (list.IsEmpty() ? "" : ",") + SqlLong(nTID);
    CString sql;
    sql.Format(TMLoadString(IDS_SQL_TEXTS_IN), static_cast<LPCSTR>(SqlTableName(DataTableName(lpszLang))),
               static_cast<LPCSTR>(list));
    rows.m_bSnapshot = TRUE;
    rows.Open(sql, 4, TMDATA_TEXTS);
}

CString TMReadUserName()
{
    // The login name as the system's user-name call gives it, into a
    // buffer of 50 characters.
    constexpr size_t kNameBuffer = 50;
    struct passwd entry;
    struct passwd* pFound = NULL;
    char buffer[4096];
    if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &pFound) != 0 || pFound == NULL ||
        pFound->pw_name == NULL)
        return "UNKNOWN";
    const CString name(pFound->pw_name);
    if (name.IsEmpty() || static_cast<size_t>(name.GetLength()) >= kNameBuffer)
        return "UNKNOWN";
    return name;
}
