// Layout 1.07 to 1.08 (and 1.08 below sub-version 3): memory options and
// stored filters, whose conditions move to the 1.09 column names.
#include "object/tmdaoengine.h"

#include <map>
#include <vector>

#include "conditions/conditions.h"
#include "dao/dao.h"
#include "tmserver/tmbrowse.h"
#include "recordsets/tmbrowsesets.h"
#include "resources/tmresource.h"
#include "schema/tmschema.h"
#include "resources/tmstrings.h"

namespace {

const char kNotIndexed[] = "<language not indexed>";

// A name missing from kTMFixedTables yields the first table rather than an error, so callers must
// pass a name the schema holds, in its exact case.
const TMTableLayout& FixedTable(LPCSTR lpszName)
{
    for (size_t i = 0; i < kTMFixedTableCount; ++i) {
        if (CString(kTMFixedTables[i].name) == lpszName)
            return kTMFixedTables[i];
    }
    return kTMFixedTables[0];
}

// UpgradeTo108 calls this for files below sub-version 1, so that its later reading and dropping of
// the old tables works the same for every file. The tables stay empty and last only until then.
void CreateOldFilterTables(CDaoDatabase* pDatabase)
{
    constexpr long kUpd = dbUpdatableField;
    const TMFieldLayout filters[] = {
        {"FilterID", dbLong, 0, dbAutoIncrField}, {"FilterName", dbText, 30, kUpd}, {"Source", dbText, 255, kUpd},
        {"SourceLang", dbText, 10, kUpd},         {"SourceCP", dbLong, 0, kUpd},   {"Target", dbText, 255, kUpd},
        {"TargetLang", dbText, 255, kUpd},        {"TargetCP", dbLong, 0, kUpd},   {"HasConditions", dbBoolean, 0, kUpd}};
    TMCreateTable(*pDatabase, {"TMFilters", filters, std::size(filters), NULL, 0});
    const TMFieldLayout conditions[] = {
        {"FilterID", dbLong, 0, kUpd}, {"ConditionID", dbLong, 0, kUpd}, {"Indent", dbLong, 0, kUpd},
        {"IsAnd", dbBoolean, 0, kUpd}, {"IsDate", dbBoolean, 0, kUpd},   {"Field", dbText, 50, kUpd},
        {"Operation", dbText, 50, kUpd}, {"Value", dbText, 255, kUpd}};
    TMCreateTable(*pDatabase, {"TMFilterCon", conditions, std::size(conditions), NULL, 0});
}

// The 1.09 filter tables, with FilterID a plain number the filters keep.
void CreateFilterTables(CDaoDatabase* pDatabase)
{
    const TMTableLayout& filters = FixedTable("TMFilters");
    std::vector<TMFieldLayout> fields(filters.fields, filters.fields + filters.fieldCount);
    // FilterID is found by position, so it must stay the first field of the schema's TMFilters.
    // The change is made on a copy because the schema's own list is shared.
    fields[0].attributes = dbUpdatableField;
    TMCreateTable(*pDatabase, {"TMFilters", fields.data(), fields.size(), filters.indexes, filters.indexCount});
    TMCreateTable(*pDatabase, FixedTable("TMFilterCon"));
}

// An exception can come without error details; it then counts as another failure and the caller
// rethrows it.
bool IsDuplicateKey(CDaoException* e)
{
    return e->m_pErrorInfo != NULL && e->m_pErrorInfo->m_lErrorCode == daoErrDuplicateKey;
}

// Only a text equal to the whole placeholder becomes empty; anything else passes unchanged.
CString FilterText(const CString& text)
{
    return text == kNotIndexed ? CString() : text;
}

} // namespace

void CTMDaoEngine::ExecuteToleratingDuplicate(LPCSTR lpszSQL)
{
    try {
        ExecuteSQL(lpszSQL, FALSE);
    } catch (CDaoException* e) {
        // Older layouts may hold the row already; any other failure ends the upgrade.
        if (!IsDuplicateKey(e))
            throw;
        e->Delete();
    }
}

// Files below sub-version 1 first get the SubVersion column, the options table and empty old
// filter tables; others skip that. Then filters and conditions are read into memory, the old
// tables dropped, the new ones created and the named filters stored again.
void CTMDaoEngine::UpgradeTo108()
{
    m_dFileVersion = 1.08;
    const int nSubVersion = ReadSubVersion();
    if (nSubVersion < 1) {
        {
            CDaoTableDef system(m_pDatabase);
            system.Open("TMSystem");
            system.CreateField("SubVersion", dbLong, 0, dbUpdatableField);
            system.Close();
        }
        TMCreateTable(*m_pDatabase, FixedTable("TMOptions"));
        CreateOldFilterTables(m_pDatabase);
        CString sql;
        sql.Format(TMLoadString(IDS_SQL_ADD_PROJECT), static_cast<LPCSTR>(SqlLong(0)),
                   static_cast<LPCSTR>(SqlText("Unknown")));
        // Older layouts may hold these rows already.
        ExecuteToleratingDuplicate(sql);
        sql.Format(TMLoadString(IDS_SQL_ADD_SOURCE), static_cast<LPCSTR>(SqlLong(0)),
                   static_cast<LPCSTR>(SqlText("Unknown")));
        ExecuteToleratingDuplicate(sql);
        // TMOptions was created just above and holds no row yet, so no duplicate is tolerated
        // here.
        sql.Format(TMLoadString(IDS_SQL_ADD_OPTIONS), static_cast<LPCSTR>(SqlLong(0)),
                   static_cast<LPCSTR>(SqlText(" ")), static_cast<LPCSTR>(SqlText(" ")));
        ExecuteSQL(sql, FALSE);
    }

    std::map<LONG, TMFilter> filters;
    LONG nHighestID = 0;
    try {
        CTMFilterSet set(m_pDatabase);
        set.m_bSnapshot = TRUE;
        set.Open(TMLoadString(IDS_SQL_FILTERS));
        for (; !set.IsEOF(); set.MoveNext()) {
            TMFilter& filter = filters[set.m_FilterID];
            filter.strName = set.m_FilterName;
            filter.strSource = FilterText(set.m_Source);
            filter.bHasSource = TRUE;
            filter.strSourceLang = set.m_SourceLang;
            filter.strTarget = FilterText(set.m_Target);
            filter.bHasTarget = TRUE;
            filter.strTargetLang = set.m_TargetLang;
            if (set.m_FilterID > nHighestID)
                nHighestID = set.m_FilterID;
        }
    } catch (CDaoException* e) {
        e->Delete();
    }
    try {
        CTMConditionSet set(m_pDatabase);
        set.m_bSnapshot = TRUE;
        set.Open(TMLoadString(IDS_SQL_OLD_CONDITIONS), 8, TMCONDITION_OLD_NAMES);
        LONG nRunID = -1;
        CString run;
        for (; !set.IsEOF(); set.MoveNext()) {
            // An id outside 0 to nHighestID + 1 ends the reading instead of skipping one row. With
            // a highest id of 5, a row for 6 is read but finds no filter, while a row for 7 stops
            // the loop.
            if (set.m_FilterID < 0 || set.m_FilterID > nHighestID + 1)
                break;
            if (set.m_FilterID != nRunID)
                run.Empty(); // a later run of the same filter replaces an earlier one
            nRunID = set.m_FilterID;
            run += CTMConditionList::FormatRecord(set.m_Indent, set.m_IsDate, set.m_IsAnd, set.m_Field,
                                                  set.m_Operation, set.m_Value);
            // The run so far is stored after each row, so nothing is left to do when the id
            // changes. Rows A and B for filter 1, C for 2, then D for 1 leave filter 1 with D
            // alone and filter 2 with C.
            const auto filter = filters.find(nRunID);
            if (filter != filters.end())
                filter->second.strConditions = run;
        }
    } catch (CDaoException* e) {
        e->Delete();
    }

    // The new tables reuse these names, so the old ones go first; until they are stored again, the
    // filters exist only in the map.
    m_pDatabase->DeleteTableDef("TMFilters");
    m_pDatabase->DeleteTableDef("TMFilterCon");
    CreateFilterTables(m_pDatabase);
    for (const auto& [id, filter] : filters) {
        if (!filter.strName.IsEmpty())
            StoreNewFilter(filter); // conditions carried over as they were stored
    }
}
