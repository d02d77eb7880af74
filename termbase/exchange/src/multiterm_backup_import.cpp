// The run of a MultiTerm backup import: one concept per entry, a term per
// line of a mapped language (a second line of the language is a synonym),
// field lines set on the term they follow, and values given before the
// first language line set on every language of the entry. The whole run is
// one unit of work, so a refused row leaves the termbase as it was.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "afx/msgbox.h"
#include "dao/dao.h"
#include "import_writer.h"
#include "tbconvert_ids.h"
#include "termbase/exchange/importrow.h"
#include "termbase/exchange/multitermbackup.h"
#include "termbase/exchange/tbxmonitor.h"
#include "termbase/exchange/unicodetextfile.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstatements.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"

namespace {

const char kTermColumn[] = "TERM";

std::string Key(const CString& name)
{
    return std::string(name, name.GetLength());
}

// Writes the entries of one run. The concept counter, terms, text values
// and pick-list values go through the import writer; a term may hold
// several values of one pick-list field, which that writer refuses, so
// they have their own statement.
class CBackupEntryWriter {
public:
    explicit CBackupEntryWriter(CDaoDatabase* pDatabase)
        : m_pDatabase(pDatabase), m_Writer(pDatabase, TermBaseGetUserID()), m_Cache(pDatabase)
    {}

    void Begin() { m_Writer.Begin(); }
    void Commit() { m_Writer.Commit(); }
    void Rollback() { m_Writer.Rollback(); }

    // Saves one language object as a term entry of the concept (-1: a new
    // concept, whose identifier is returned).
    long Save(const CImportLanguage& language, long conceptID)
    {
        const long lcid = language.m_nLCID;
        long langIndex = 1;
        if (conceptID == -1) {
            conceptID = m_Writer.GetNextConceptID();
            if (!m_Writer.IncrementNextConceptID())
                AfxThrowDaoException();
        } else {
            langIndex = m_Writer.NextLangIndex(conceptID, lcid);
        }
        if (const CImportColumn* pTerm = language.FindColumn(0); pTerm != NULL && !pTerm->m_strValue.IsEmpty()) {
            CUString index = StripQuoteChars(pTerm->m_strValue, lcid);
            MakeIndexString(index, lcid);
            m_Writer.AddTerm(conceptID, lcid, langIndex, pTerm->m_strValue, index);
        }
        for (const CImportColumn* pColumn : language.m_Columns) {
            if (pColumn->m_nFieldID <= 0)
                continue;
            if (m_Cache.GetFieldType(pColumn->m_nFieldID) == FIELD_PICKLIST)
                SavePickValues(*pColumn, conceptID, langIndex);
            else
                SaveText(*pColumn, conceptID, langIndex);
        }
        return conceptID;
    }

private:
    void SaveText(const CImportColumn& column, long conceptID, long langIndex)
    {
        CUString index = column.m_strValue;
        MakeIndexString(index, column.m_nLCID);
        if (index.IsEmpty())
            return;
        m_Writer.AddTextValue(conceptID, column.m_nLCID, langIndex, column.m_nFieldID, column.m_strValue, index);
    }

    void SavePickValues(const CImportColumn& column, long conceptID, long langIndex)
    {
        for (CUString value : column.m_PickValues) {
            value.TrimLeft();
            value.TrimRight();
            if (value.IsEmpty())
                continue;
            long valueID = m_Writer.FindPickValue(column.m_nFieldID, value);
            if (valueID == -1)
                valueID = m_Writer.AddPickValue(column.m_nFieldID, value);
            if (!m_AddAttribute) {
                m_AddAttribute = std::make_unique<CDaoQueryDef>(m_pDatabase);
                m_AddAttribute->Create(NULL,
                    "INSERT INTO GDAttributeValues (ValueID, ConceptID, LCID, LangIndex, "
                    "FieldID) VALUES (pValue, pConcept, pLCID, pPlace, pField)");
            }
            m_AddAttribute->SetParamValue(0, COleVariant(valueID));
            m_AddAttribute->SetParamValue(1, COleVariant(conceptID));
            m_AddAttribute->SetParamValue(2, COleVariant(column.m_nLCID));
            m_AddAttribute->SetParamValue(3, COleVariant(langIndex));
            m_AddAttribute->SetParamValue(4, COleVariant(column.m_nFieldID));
            m_AddAttribute->Execute(dbFailOnError);
        }
    }

    CDaoDatabase* m_pDatabase;
    CImportWriter m_Writer;
    CFieldsDBCache m_Cache;
    std::unique_ptr<CDaoQueryDef> m_AddAttribute;
};

// What the reader knows of the entry it is in.
class CBackupEntry {
public:
    CBackupEntry(CMultiTermBackup& backup, CBackupEntryWriter& writer) : m_Backup(backup), m_Writer(writer) {}

    void ReadLine(const CString& line)
    {
        CString name, value;
        if (!ParseMultiTermLine(line, name, value)) {
            if (m_pLastColumn != NULL)
                m_pLastColumn->AppendValue(line);
            return;
        }
        auto mapped = m_Backup.m_LanguageMap.find(Key(name));
        if (mapped != m_Backup.m_LanguageMap.end()) {
            m_pCurrent = mapped->second;
            const CImportColumn* pTerm = m_pCurrent->FindColumn(0);
            if (pTerm != NULL && !pTerm->m_strValue.IsEmpty()) {
                m_Synonyms.push_back(m_pCurrent->Clone());
                m_pCurrent = m_Synonyms.back().get();
            }
            m_pLastColumn = m_pCurrent->SetColumnValue(kTermColumn, value, FALSE);
        } else if (m_pCurrent != NULL) {
            m_pLastColumn = m_pCurrent->SetColumnValue(name, value, FALSE);
        } else {
            SetEntryValue(name, value);
        }
    }

    void Flush()
    {
        m_pLastColumn = NULL;
        // Values hang on a concept, and a concept on its terms: an entry
        // without any term writes nothing and takes no concept.
        if (HasTerm()) {
            long conceptID = -1;
            for (const auto& language : m_Backup.m_Languages)
                conceptID = SaveWithEntryValues(*language, conceptID);
            for (const auto& synonym : m_Synonyms)
                conceptID = SaveWithEntryValues(*synonym, conceptID);
        }
        DropSynonyms();
        for (const auto& column : m_Backup.m_Columns)
            column->Reset();
        m_EntryValues.clear();
        m_pCurrent = NULL;
    }

    ~CBackupEntry() { DropSynonyms(); }

private:
    bool HasTerm() const
    {
        // A synonym is made only for a language that has its term already.
        for (const auto& language : m_Backup.m_Languages)
            if (const CImportColumn* pTerm = language->FindColumn(0); pTerm != NULL && !pTerm->m_strValue.IsEmpty())
                return true;
        return false;
    }

    void SetEntryValue(const CString& name, const CString& value)
    {
        for (auto& [known, text] : m_EntryValues) {
            if (known == name) {
                text = value;
                return;
            }
        }
        m_EntryValues.emplace_back(name, value);
    }

    long SaveWithEntryValues(CImportLanguage& language, long conceptID)
    {
        for (const auto& [name, value] : m_EntryValues)
            language.SetColumnValue(name, value, TRUE);
        return m_Writer.Save(language, conceptID);
    }

    void DropSynonyms()
    {
        for (const auto& synonym : m_Synonyms)
            synonym->DeleteColumns();
        m_Synonyms.clear();
    }

    CMultiTermBackup& m_Backup;
    CBackupEntryWriter& m_Writer;
    CImportLanguage* m_pCurrent = NULL;
    CImportColumn* m_pLastColumn = NULL;
    std::vector<std::unique_ptr<CImportLanguage>> m_Synonyms;
    std::vector<std::pair<CString, CString>> m_EntryValues;
};

} // namespace

int CMultiTermBackup::RunImport(CDaoDatabase* pDatabase, IExchangeMonitor* pMonitor)
{
    CUnicodeTextFile file;
    if (!file.Open(m_strPath, "r")) {
        CString text;
        text.Format(IDS_TBC_CANT_OPEN_FILE, static_cast<LPCSTR>(m_strPath));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (file.GetLength() == 0) {
        AfxMessageBox(TermBaseString(IDS_TBC_NO_DATA), MB_OK);
        return 0;
    }
    if (pMonitor != NULL)
        pMonitor->SetProgressRange(file.GetLength());
    for (const auto& column : m_Columns)
        column->Reset();

    CBackupEntryWriter writer(pDatabase);
    try {
        writer.Begin();
        CBackupEntry entry(*this, writer);
        CString line;
        while (file.ReadLine(line)) {
            if (line.IsEmpty())
                continue;
            if (line == "**") {
                entry.Flush();
                continue;
            }
            if (pMonitor != NULL)
                pMonitor->SetProgressPos(file.Tell());
            entry.ReadLine(line);
        }
        entry.Flush();
        writer.Commit();
    } catch (CDaoException* e) {
        writer.Rollback();
        ReportDaoError(e);
        for (const auto& column : m_Columns)
            column->Reset();
        return 0;
    }
    return 1;
}
