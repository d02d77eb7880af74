// Stored texts handed to the client, and the user name written into units.
#include "engine/tmengine.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dao/querydef.h"
#include "textcore/zefconv.h"
#include "recordsets/tmdatasets.h"
#include "resources/tmresource.h"
#include "resources/tmstrings.h"

BSTR CTMEngine::TextToBSTR(LPCSTR lpszText, UINT nCodePage)
{
    // A code page gives at most one UTF-16 unit per byte: one pass into a
    // buffer of the text's size does, where measuring first read it twice.
    if (lpszText != NULL) {
        const size_t nBytes = strlen(lpszText) + 1;
        std::vector<WCHAR> buffer(nBytes);
        const int written = zefMultiByteToWideChar(nCodePage, 0, lpszText, -1, buffer.data(), static_cast<int>(nBytes));
        if (written > 0)
            return SysAllocString(buffer.data());
    }
    const int length = zefMultiByteToWideChar(nCodePage, 0, lpszText, -1, NULL, 0);
    if (length == 0)
        return NULL;
    std::vector<WCHAR> buffer(static_cast<size_t>(length));
    if (zefMultiByteToWideChar(nCodePage, 0, lpszText, -1, buffer.data(), length) == 0)
        return NULL;
    return SysAllocString(buffer.data());
}

namespace {

// Lists of up to kMaxBoundIds ids are bound as parameters of a statement
// whose text depends only on the list's size, rounded up to a power of two:
// a few texts, translated and prepared once each. Longer lists are written
// into the statement.
constexpr size_t kMinBoundIds = 16;
constexpr size_t kMaxBoundIds = 256;

size_t BoundIdSlots(size_t nIds)
{
    size_t nSlots = kMinBoundIds;
    while (nSlots < nIds)
        nSlots *= 2;
    return nSlots;
}

CString IdParameter(size_t i)
{
    CString name;
    name.Format("[Id%u]", static_cast<unsigned>(i + 1));
    return name;
}

} // namespace

CDaoQueryDef& CTMEngine::UnitTextsQuery(const CString& strTable, size_t nSlots)
{
    const std::string key = std::string(static_cast<LPCSTR>(strTable)) + '|' + std::to_string(nSlots);
    std::unique_ptr<CDaoQueryDef>& query = m_unitTextQueries[key];
    if (query == nullptr || !query->IsOpen()) {
        CString declared = "PARAMETERS ";
        CString list;
        for (size_t i = 0; i < nSlots; ++i) {
            declared += (i == 0 ? "" : ", ") + IdParameter(i) + " Long";
            list += (i == 0 ? "" : ",") + IdParameter(i);
        }
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_TEXTS_IN), static_cast<LPCSTR>(SqlTableName(strTable)),
                   static_cast<LPCSTR>(list));
        query = std::make_unique<CDaoQueryDef>(m_pDatabase);
        query->Create(NULL, declared + "; " + sql);
    }
    return *query;
}

void CTMEngine::OpenUnitTexts(CTMDataSet& rows, LPCSTR lpszLang, const std::vector<LONG>& ids)
{
    rows.m_bSnapshot = TRUE;
    if (ids.size() <= kMaxBoundIds) {
        const size_t nSlots = BoundIdSlots(ids.size());
        CDaoQueryDef& query = UnitTextsQuery(DataTableName(lpszLang), nSlots);
        // The slots past the list repeat its last id: IN gives a row once.
        for (size_t i = 0; i < nSlots; ++i)
            query.SetParamValue(static_cast<int>(i), COleVariant(ids[std::min(i, ids.size() - 1)]));
        rows.OpenDefinition(&query, 4, TMDATA_TEXTS);
        return;
    }
    // Built in one growing buffer: adding to the text's copy each time
    // made a list of thousands of ids cost more than reading their rows.
    std::string list;
    list.reserve(ids.size() * 8);
    for (LONG nTID : ids) {
        if (!list.empty())
            list += ',';
        const CString literal = SqlLong(nTID);
        list.append(static_cast<LPCSTR>(literal), static_cast<size_t>(literal.GetLength()));
    }
    CString sql;
    sql.Format(TMLoadString(IDS_SQL_TEXTS_IN), static_cast<LPCSTR>(SqlTableName(DataTableName(lpszLang))),
               list.c_str());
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
