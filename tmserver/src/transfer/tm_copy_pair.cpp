// One translation pair copied into the destination memory: a new unit, or,
// on import, the translation of a unit the memory already holds.
#include "object/tmdaoengine.h"

#include <vector>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "recordsets/tmbrowsesets.h"
#include "recordsets/tmdatasets.h"
#include "resources/tmresource.h"
#include "tmserver/tmtransfer.h"
#include "../store/tm_unit_rows.h"

namespace {

// One language's half of an exported pair, as a new unit's rows.
TMUnitRows SourceHalf(const CTMExportSet& row, LONG nProjectID, LONG nSourceID)
{
    // The list is positional, so its order must follow TMUnitRows. The last two values are ids of
    // the destination; the row's own m_SProjectID and m_SSourceID are numbers of the origin and
    // would point to other names there.
    return {row.m_SCodePage, row.m_SWords,   row.m_SText,    row.m_SUsed,      row.m_SIndexString,
            NULL,            row.m_SCreated, row.m_SCreatedID, row.m_SLastUsed, row.m_SLastMod,
            row.m_SModUserID, nProjectID,    nSourceID};
}

TMUnitRows TargetHalf(const CTMExportSet& row, LONG nProjectID, LONG nSourceID)
{
    return {row.m_TCodePage, row.m_TWords,   row.m_TText,    row.m_TUsed,      row.m_TIndexString,
            NULL,            row.m_TCreated, row.m_TCreatedID, row.m_TLastUsed, row.m_TLastMod,
            row.m_TModUserID, nProjectID,    nSourceID};
}

} // namespace

// Returns the ids of the units whose source text equals the row's, in index order. The list is
// empty when the cursor cannot be opened or nothing matches.
std::vector<LONG> CTMDaoEngine::UnitsWithSource(LPCSTR lpszSourceLang, const CTMExportSet& row)
{
    // The cursor that storing keeps over the IndexString index serves every
    // row of the import: opening one for each row would cost a table's
    // worth of set-up per unit.
    std::vector<LONG> units;
    if (!OpenIndexStringCursor(lpszSourceLang, FALSE, 0))
        return units;
    CTMDataSet& data = *m_pIndexStringSet;
    // VT_BSTRT keeps the characters in ANSI form, as DAO expects them in a key from an ANSI build.
    COleVariant key(row.m_SIndexString, VT_BSTRT);
    if (!data.Seek("=", &key))
        return units;
    // The index puts equal index strings side by side, so the first different one ends the search.
    // Different texts can share an index string, which is why the full text is compared too.
    for (; !data.IsEOF() && data.m_IndexString == row.m_SIndexString; data.MoveNext()) {
        if (data.m_TextString == row.m_SText)
            units.push_back(data.m_TranslationID);
    }
    return units;
}

// Turns an origin id into the destination's id by way of the name. With five entries in names, ids
// 1 to 4 are looked up; 0, negative ids and 5 or more give 0.
LONG CTMDaoEngine::MapNameID(bool bProject, LONG nOriginID, BOOL bSecondDb)
{
    const std::vector<CString>& names = bProject ? m_transfer.projectNames : m_transfer.sourceNames;
    if (nOriginID <= 0 || static_cast<size_t>(nOriginID) >= names.size())
        return 0;
    std::map<LONG, LONG>& ids = bProject ? m_transfer.projectIDs : m_transfer.sourceIDs;
    // Each origin id is resolved once for a transfer; later rows take the answer from the map,
    // which LoadTransferNames empties.
    const auto known = ids.find(nOriginID);
    if (known != ids.end())
        return known->second;
    // The last name looked up names no database: ask the destination afresh.
    m_store.strLastProjectName.Empty();
    m_store.strLastSourceName.Empty();
    const CString& name = names[static_cast<size_t>(nOriginID)];
    const LONG nID = bProject ? GetProjectID(bSecondDb, name) : GetSourceID(bSecondDb, name);
    // The name just resolved belongs to this destination, so it must not answer a later lookup in
    // the other memory.
    m_store.strLastProjectName.Empty();
    m_store.strLastSourceName.Empty();
    ids[nOriginID] = nID;
    return nID;
}

// Returns 1 when the row changed the destination and 0 when it did not; CopySlice adds these up.
// Exceptions after the tables are open pass to the caller, where the row's transaction ends
// without a commit.
int CTMDaoEngine::CopyPair(CTMExportSet& row, LPCSTR lpszSourceLang, LPCSTR lpszTargetLang, BOOL bToSecondDb)
{
    try {
        if (!OpenSourceTables(lpszSourceLang, TRUE, bToSecondDb, 0) ||
            !OpenTargetTables(lpszTargetLang, TRUE, bToSecondDb, 0)) {
            ShowMessage(IDS_TM_UPDATE_FAILED, MB_ICONWARNING, 0);
            return 0;
        }
    } catch (CDaoException* e) {
        // A failed opening costs this pair only: the user is told, 0 is returned and the copy goes
        // on with the next row.
        e->Delete();
        ShowMessage(IDS_TM_UPDATE_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    const LONG nSourceProject = MapNameID(true, row.m_SProjectID, bToSecondDb);
    const LONG nSourceFile = MapNameID(false, row.m_SSourceID, bToSecondDb);
    const LONG nTargetProject = MapNameID(true, row.m_TProjectID, bToSecondDb);
    const LONG nTargetFile = MapNameID(false, row.m_TSourceID, bToSecondDb);

    const bool bImport = !bToSecondDb;
    // Only an import looks for existing units, and only without TMIMPORT_ADD_ALWAYS. An export
    // adds each pair as a new unit.
    if (bImport && (m_transfer.nImportFlags & TMIMPORT_ADD_ALWAYS) == 0) {
        const std::vector<LONG> units = UnitsWithSource(lpszSourceLang, row);
        // The last unit that has a translation in the target language decides. With units 4 and 9,
        // where 9 has no target row, the loop passes over 9 and works on 4.
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
            COleVariant key(*unit);
            if (!m_target.data->Seek("=", &key))
                continue;
            if (m_transfer.nImportFlags & TMIMPORT_KEEP_EXISTING)
                return 0;
            // An equal translation is not written again, so its modification date and user stay as
            // they are.
            if (m_target.data->m_TextString == row.m_TText)
                return 0;
            // Edit has to come before the assignments, because DAO writes back only changes made
            // between Edit and Update.
            m_target.data->Edit();
            m_target.data->m_TextString = row.m_TText;
            m_target.data->m_CodePage = row.m_TCodePage;
            m_target.data->m_NoOfWords = row.m_TWords;
            if (m_target.data->CanUpdate())
                m_target.data->Update();
            // The aux row shares the unit's id. Its creation data stays, and only project, file,
            // modification date and user follow the import.
            if (m_target.aux->Seek("=", &key)) {
                m_target.aux->Edit();
                m_target.aux->m_ProjectID = nTargetProject;
                m_target.aux->m_SourceID = nTargetFile;
                m_target.aux->m_LastModified = COleDateTime::GetCurrentTime();
                m_target.aux->m_ModifiedUserID = UserName();
                m_target.aux->Update();
            }
            return 1;
        }
        // The new translation takes the id of the first match, so the source text is not stored a
        // second time.
        if (!units.empty()) {
            // The source text is there without this translation: it gets one.
            TMAddUnitRows(*m_target.data, *m_target.aux, units.front(),
                          TargetHalf(row, nTargetProject, nTargetFile));
            return 1;
        }
    }

    // One id links the two halves across the tables of both languages; without an id nothing is
    // written.
    const LONG nTID = TakeNextTransID(bToSecondDb);
    if (nTID == 0)
        return 0;
    TMAddUnitRows(*m_source.data, *m_source.aux, nTID, SourceHalf(row, nSourceProject, nSourceFile));
    TMAddUnitRows(*m_target.data, *m_target.aux, nTID, TargetHalf(row, nTargetProject, nTargetFile));
    return 1;
}
