// The data and aux sets of a language, kept open between calls (OpenTargetTables,
// OpenSourceTables).
#include "engine/tmengine.h"

#include <cstring>

#include "dao/dao.h"
#include "recordsets/tmdatasets.h"

namespace {

// Codes compare as zero-terminated texts of at most kTMLangCodeSize bytes.
bool SameCode(const char* pszOpen, LPCSTR lpszLang)
{
    // A null code counts as the empty one. Case matters, so "en-US" after "EN-US" closes the pair
    // and opens it again.
    return std::strncmp(pszOpen, lpszLang != NULL ? lpszLang : "", kTMLangCodeSize) == 0;
}

// Updates of the analysis flag keep the text with its tags in FormatString.
constexpr long kUpdateWithFormat = 0x10;

} // namespace

// Reuses the open pair when language, update mode, database and format flag all match; a
// difference in one of them closes both sets and opens them anew. A pair opened for reading is
// thus not handed to a caller that wants to update.
int CTMEngine::OpenLanguageTables(TMLanguageCursors& tables, LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb,
                                  long nUpdateFlags, BOOL bTableType)
{
    const BOOL bWithFormat = (nUpdateFlags & kUpdateWithFormat) != 0;
    const bool isOpen = tables.data.IsMade() || tables.aux.IsMade();
    const bool otherFormat = tables.data.IsMade() && tables.data->m_bFormatString != bWithFormat;
    if (isOpen && (!SameCode(tables.szLang, lpszLang) || tables.bForUpdate != bForUpdate ||
                   tables.bSecondDb != bSecondDb || otherFormat)) {
        tables.data.Close();
        tables.aux.Close();
        // With the code wiped, an Open below that throws leaves a pair matching no real code, so
        // the next call starts afresh.
        std::memset(tables.szLang, 0, kTMLangCodeSize);
    }
    CDaoDatabase* pDatabase = DatabaseOf(bSecondDb);
    if (!tables.data.IsOpen()) {
        CTMDataSet& data = tables.data.Make(pDatabase);
        data.m_bFormatString = bWithFormat;
        // A set that is only read needs no check for changed fields, so MFC is spared keeping a
        // second copy of them.
        if (!bForUpdate)
            data.m_bCheckCacheForDirtyFields = FALSE;
        data.Open(DataTableName(lpszLang), 0, TMDATA_ALL, bTableType);
        // DAO accepts a current index on table-type recordsets only, so dynasets skip this.
        if (bTableType)
            data.SetCurrentIndex("DataIndex");
    }
    if (!tables.aux.IsOpen()) {
        CTMAuxSet& aux = tables.aux.Make(pDatabase);
        if (!bForUpdate)
            aux.m_bCheckCacheForDirtyFields = FALSE;
        aux.Open(AuxTableName(lpszLang), bTableType);
        if (bTableType)
            aux.SetCurrentIndex("AuxIndex");
    }
    if (!tables.data.IsOpen() || !tables.aux.IsOpen())
        return 0;
    // The key is recorded only once both sets are open, so that later calls compare against what
    // was really opened.
    std::strncpy(tables.szLang, lpszLang != NULL ? lpszLang : "", kTMLangCodeSize - 1);
    tables.szLang[kTMLangCodeSize - 1] = '\0';
    tables.bForUpdate = bForUpdate;
    tables.bSecondDb = bSecondDb;
    return 1;
}

int CTMEngine::OpenTargetTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags)
{
    // The generic engine reads the tables by name as dynasets.
    return OpenLanguageTables(m_target, lpszLang, bForUpdate, bSecondDb, nUpdateFlags, FALSE);
}

int CTMEngine::OpenSourceTables(LPCSTR lpszLang, BOOL bForUpdate, BOOL bSecondDb, long nUpdateFlags)
{
    return OpenLanguageTables(m_source, lpszLang, bForUpdate, bSecondDb, nUpdateFlags, FALSE);
}
