// The analysis of a MultiTerm backup file and the language map that the
// user's classes of its names become.
#include <algorithm>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "tbconvert_ids.h"
#include "termbase/exchange/importrow.h"
#include "termbase/exchange/multitermbackup.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/exchange/unicodetextfile.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"
#include "termbase/tbschema.h"
#include "termbase/tbstatements.h"
#include "termbase/tbstrings.h"

namespace {

// Analyse passes over these names, so they become neither languages nor fields. The comparison is
// with the whole name.
const char* const kSystemFields[]
    = {"Creation Date", "Created By", "Change Date", "Changed By", "Entry Class", "Graphic", "Entry Number"};

const char kMapTable[] = "GDTradosImportLangs";
const char kTermColumn[] = "TERM";

template <typename Found>
bool HasName(const std::vector<Found>& list, const CString& name)
{
    return std::any_of(list.begin(), list.end(), [&](const Found& item) { return item.m_strName == name; });
}

// The failed lookup is itself the answer: a CDaoException from GetTableDefInfo, whatever its
// cause, counts as "no such table", and the caller then tries to create it.
bool TableExists(CDaoDatabase* pDatabase, LPCSTR lpszName)
{
    try {
        CDaoTableDefInfo info;
        pDatabase->GetTableDefInfo(lpszName, info);
        return true;
    } catch (CDaoException* e) {
        e->Delete();
        return false;
    }
}

void CreateMapTable(CDaoDatabase* pDatabase)
{
    // The fields are added before Append, because DAO does not take a table definition that has
    // none.
    CDaoTableDef table(pDatabase);
    table.Create(kMapTable);
    table.CreateField("LCID", dbLong, 4);
    table.CreateField("ImportLang", dbText, 244);
    table.Append();
    table.Close();
}

} // namespace

// Text before the first '<' is ignored. "<Subject>Law" has its brackets at 0 and 8, so name is
// Mid(1, 7) = "Subject" and value is Mid(9) = "Law". When either bracket is missing, both outputs
// are left empty.
BOOL ParseMultiTermLine(const CString& line, CString& name, CString& value)
{
    name.Empty();
    value.Empty();
    const int open = line.Find('<');
    if (open < 0)
        return FALSE;
    const int close = line.Find('>', open + 1);
    if (close < 0)
        return FALSE;
    name = line.Mid(open + 1, close - open - 1);
    value = line.Mid(close + 1);
    return TRUE;
}

BOOL IsMultiTermSystemField(const CString& name)
{
    return std::any_of(
        std::begin(kSystemFields), std::end(kSystemFields), [&](const char* system) { return name == system; });
}

long MultiTermLanguageForName(const CString& name)
{
    return GetLCIDFromLanguageName(name, FALSE);
}

BOOL CMultiTermBackupAnalysis::Analyse(LPCSTR lpszPath, IExchangeMonitor* pMonitor)
{
    CUnicodeTextFile file;
    if (!file.Open(lpszPath, "r"))
        return FALSE;
    if (pMonitor != NULL)
        pMonitor->SetProgressRange(file.GetLength());
    CString line, name, value;
    while (file.ReadLine(line)) {
        if (!line.IsEmpty() && line != "**" && ParseMultiTermLine(line, name, value) && !IsMultiTermSystemField(name)) {
            // A name is classified once, at its first appearance, so both lists keep the order of
            // the file and hold no name twice.
            const bool isLanguage = HasName(m_Languages, name);
            if (!isLanguage && !HasName(m_Fields, name)) {
                // -1 means that the name is not a known language; such a name becomes a text
                // field.
                const long lcid = MultiTermLanguageForName(name);
                if (lcid != -1)
                    m_Languages.push_back({name, lcid});
                else
                    m_Fields.push_back({name, FIELD_TEXT});
            }
        }
        if (pMonitor != NULL)
            pMonitor->SetProgressPos(file.Tell());
    }
    return TRUE;
}

CMultiTermBackup::CMultiTermBackup() = default;

CMultiTermBackup::~CMultiTermBackup()
{
    Clear();
}

int CMultiTermBackup::FieldFailed()
{
    // A half-built map must not reach the import.
    Clear();
    AfxMessageBox(TermBaseString(IDS_TBC_FIELD_FAILED), MB_OK);
    return BACKUP_MAP_FIELD_FAILED;
}

// The map holds plain pointers to objects that m_Languages owns, so it is emptied along with them
// and never outlives them.
void CMultiTermBackup::Clear()
{
    m_LanguageMap.clear();
    m_Languages.clear();
    m_Columns.clear();
}

// Works in three stages: missing termbase fields are created, the map table is made ready, then
// one import language per found name is built and recorded. A failure in the first two stages
// returns before the map in memory is touched.
int CMultiTermBackup::BuildLanguageMap(
    CDaoDatabase* pDatabase, const std::vector<CBackupLanguage>& languages, const std::vector<CBackupField>& fields)
{
    CFieldsDBCache cache(pDatabase);
    for (const CBackupField& field : fields) {
        // A field that already exists under this name is used with the type it has.
        if (cache.GetFieldByName(field.m_strName) != NULL)
            continue;
        if (cache.NewField(field.m_nType == FIELD_PICKLIST ? FIELD_PICKLIST : FIELD_TEXT, field.m_strName) == NULL) {
            AfxMessageBox(TermBaseString(IDS_TBC_FIELD_FAILED), MB_OK);
            return BACKUP_MAP_FIELD_FAILED;
        }
    }
    cache.SaveFieldDefs();

    if (!TableExists(pDatabase, kMapTable)) {
        try {
            CreateMapTable(pDatabase);
        } catch (CDaoException* e) {
            ReportDaoError(e);
            return BACKUP_MAP_TABLE_FAILED;
        }
    }
    try {
        // The table keeps just the latest mapping, so the rows of an earlier run go first. A
        // failure here is reported but does not stop the build.
        pDatabase->Execute("DELETE FROM GDTradosImportLangs", dbFailOnError);
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }

    Clear();
    for (const CBackupLanguage& found : languages) {
        auto language = std::make_unique<CImportLanguage>(found.m_nLCID);
        CImportColumn* pTerm = language->AddColumn(kTermColumn);
        // Taken before the move below, which leaves the smart pointer empty.
        CImportLanguage* pLanguage = language.get();
        m_Languages.push_back(std::move(language));
        try {
            // The name is bound, not pasted: an apostrophe in it is stored too.
            ExecuteWithParams(pDatabase,
                "PARAMETERS p1 LONG, p2 TEXT; INSERT INTO GDTradosImportLangs (LCID, ImportLang) "
                "VALUES (p1, p2)",
                COleVariant(found.m_nLCID), TextParam(found.m_strName));
        } catch (CDaoException* e) {
            // The map in memory does not depend on this row, so the language is still added to it.
            ReportDaoError(e);
        }
        // The key is the name as the backup spells it, not the LCID.
        m_LanguageMap[std::string(found.m_strName, found.m_strName.GetLength())] = pLanguage;
        // The check can wait until here because FieldFailed clears the map, the languages and the
        // columns together.
        if (pTerm == NULL)
            return FieldFailed();
        m_Columns.emplace_back(pTerm);
        // Each language gets its own column for each field, after its term column: 2 languages and
        // 3 fields make 2 * (1 + 3) = 8 entries in m_Columns.
        for (const CBackupField& field : fields) {
            CImportColumn* pColumn = pLanguage->AddColumn(field.m_strName);
            if (pColumn == NULL)
                return FieldFailed();
            m_Columns.emplace_back(pColumn);
        }
    }
    return BACKUP_MAP_DONE;
}
