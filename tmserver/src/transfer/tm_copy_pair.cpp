// One translation pair copied into the destination memory: a new unit, or,
// on import, the translation of a unit the memory already holds.
#include "tmserver/tmdaoengine.h"

#include <vector>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "tmserver/tmbrowsesets.h"
#include "tmserver/tmdatasets.h"
#include "tmserver/tmresource.h"

std::vector<LONG> CTMDaoEngine::UnitsWithSource(LPCSTR lpszSourceLang, const CTMExportSet& row)
{
    // The cursor that storing keeps over the IndexString index serves every
    // row of the import: opening one for each row would cost a table's
    // worth of set-up per unit.
    std::vector<LONG> units;
    if (!OpenIndexStringCursor(lpszSourceLang, FALSE, 0))
        return units;
    CTMDataSet& data = *m_pIndexStringSet;
    COleVariant key(row.m_SIndexString, VT_BSTRT);
    if (!data.Seek("=", &key))
        return units;
    for (; !data.IsEOF() && data.m_IndexString == row.m_SIndexString; data.MoveNext()) {
        if (data.m_TextString == row.m_SText)
            units.push_back(data.m_TranslationID);
    }
    return units;
}

LONG CTMDaoEngine::MapNameID(bool bProject, LONG nOriginID, BOOL bSecondDb)
{
    const std::vector<CString>& names = bProject ? m_transfer.projectNames : m_transfer.sourceNames;
    if (nOriginID <= 0 || static_cast<size_t>(nOriginID) >= names.size())
        return 0;
    std::map<LONG, LONG>& ids = bProject ? m_transfer.projectIDs : m_transfer.sourceIDs;
    const auto known = ids.find(nOriginID);
    if (known != ids.end())
        return known->second;
    // The last name looked up names no database: ask the destination afresh.
    m_strLastProjectName.Empty();
    m_strLastSourceName.Empty();
    const CString& name = names[static_cast<size_t>(nOriginID)];
    const LONG nID = bProject ? GetProjectID(bSecondDb, name) : GetSourceID(bSecondDb, name);
    m_strLastProjectName.Empty();
    m_strLastSourceName.Empty();
    ids[nOriginID] = nID;
    return nID;
}

void CTMDaoEngine::AddTargetRows(CTMExportSet& row, LONG nTID, LONG nProjectID, LONG nSourceID)
{
    m_pTargetDataSet->AddNew();
    m_pTargetDataSet->m_TranslationID = nTID;
    m_pTargetDataSet->m_CodePage = row.m_TCodePage;
    m_pTargetDataSet->m_NoOfWords = row.m_TWords;
    m_pTargetDataSet->m_TextString = row.m_TText;
    m_pTargetDataSet->m_NoUsed = row.m_TUsed;
    m_pTargetDataSet->m_Indexed = FALSE;
    m_pTargetDataSet->m_IndexString = row.m_TIndexString;
    m_pTargetDataSet->Update();

    m_pTargetAuxSet->AddNew();
    m_pTargetAuxSet->m_TranslationID = nTID;
    m_pTargetAuxSet->m_Created = row.m_TCreated;
    m_pTargetAuxSet->m_CreatedUserID = row.m_TCreatedID;
    m_pTargetAuxSet->m_LastUsed = row.m_TLastUsed;
    m_pTargetAuxSet->m_LastModified = row.m_TLastMod;
    m_pTargetAuxSet->m_ModifiedUserID = row.m_TModUserID;
    m_pTargetAuxSet->m_ProjectID = nProjectID;
    m_pTargetAuxSet->m_SourceID = nSourceID;
    m_pTargetAuxSet->Update();
}

int CTMDaoEngine::CopyPair(CTMExportSet& row, LPCSTR lpszSourceLang, LPCSTR lpszTargetLang, BOOL bToSecondDb)
{
    try {
        if (!OpenSourceTables(lpszSourceLang, TRUE, bToSecondDb, 0) ||
            !OpenTargetTables(lpszTargetLang, TRUE, bToSecondDb, 0)) {
            ShowMessage(IDS_TM_UPDATE_FAILED, MB_ICONWARNING, 0);
            return 0;
        }
    } catch (CDaoException* e) {
        e->Delete();
        ShowMessage(IDS_TM_UPDATE_FAILED, MB_ICONWARNING, 0);
        return 0;
    }
    const LONG nSourceProject = MapNameID(true, row.m_SProjectID, bToSecondDb);
    const LONG nSourceFile = MapNameID(false, row.m_SSourceID, bToSecondDb);
    const LONG nTargetProject = MapNameID(true, row.m_TProjectID, bToSecondDb);
    const LONG nTargetFile = MapNameID(false, row.m_TSourceID, bToSecondDb);

    const bool bImport = !bToSecondDb;
    if (bImport && (m_transfer.nImportFlags & TMIMPORT_ADD_ALWAYS) == 0) {
        const std::vector<LONG> units = UnitsWithSource(lpszSourceLang, row);
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
            COleVariant key(*unit);
            if (!m_pTargetDataSet->Seek("=", &key))
                continue;
            if (m_transfer.nImportFlags & TMIMPORT_KEEP_EXISTING)
                return 0;
            if (m_pTargetDataSet->m_TextString == row.m_TText)
                return 0;
            m_pTargetDataSet->Edit();
            m_pTargetDataSet->m_TextString = row.m_TText;
            m_pTargetDataSet->m_CodePage = row.m_TCodePage;
            m_pTargetDataSet->m_NoOfWords = row.m_TWords;
            if (m_pTargetDataSet->CanUpdate())
                m_pTargetDataSet->Update();
            if (m_pTargetAuxSet->Seek("=", &key)) {
                m_pTargetAuxSet->Edit();
                m_pTargetAuxSet->m_ProjectID = nTargetProject;
                m_pTargetAuxSet->m_SourceID = nTargetFile;
                m_pTargetAuxSet->m_LastModified = COleDateTime::GetCurrentTime();
                m_pTargetAuxSet->m_ModifiedUserID = UserName();
                m_pTargetAuxSet->Update();
            }
            return 1;
        }
        if (!units.empty()) {
            // The source text is there without this translation: it gets one.
            AddTargetRows(row, units.front(), nTargetProject, nTargetFile);
            return 1;
        }
    }

    const LONG nTID = GetNextTransID(bToSecondDb);
    m_pSourceDataSet->AddNew();
    m_pSourceDataSet->m_TranslationID = nTID;
    m_pSourceDataSet->m_CodePage = row.m_SCodePage;
    m_pSourceDataSet->m_NoOfWords = row.m_SWords;
    m_pSourceDataSet->m_TextString = row.m_SText;
    m_pSourceDataSet->m_NoUsed = row.m_SUsed;
    m_pSourceDataSet->m_Indexed = FALSE;
    m_pSourceDataSet->m_IndexString = row.m_SIndexString;
    m_pSourceDataSet->Update();

    m_pSourceAuxSet->AddNew();
    m_pSourceAuxSet->m_TranslationID = nTID;
    m_pSourceAuxSet->m_Created = row.m_SCreated;
    m_pSourceAuxSet->m_CreatedUserID = row.m_SCreatedID;
    m_pSourceAuxSet->m_LastUsed = row.m_SLastUsed;
    m_pSourceAuxSet->m_LastModified = row.m_SLastMod;
    m_pSourceAuxSet->m_ModifiedUserID = row.m_SModUserID;
    m_pSourceAuxSet->m_ProjectID = nSourceProject;
    m_pSourceAuxSet->m_SourceID = nSourceFile;
    m_pSourceAuxSet->Update();

    AddTargetRows(row, nTID, nTargetProject, nTargetFile);
    return 1;
}
