// The import of MultiTerm backup files: the analysis that classes every name
// of a file as a language or a field, the language map that the user's
// choices turn into fields, a map table and import columns, and the run
// that writes one concept per entry of the file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afx/cstring.h"

class CDaoDatabase;
class CImportColumn;
class CImportLanguage;
class IExchangeMonitor;

// A name line: the name between the first '<' and the first '>' after it,
// the value everything after that '>'. FALSE for any other line.
BOOL ParseMultiTermLine(const CString& line, CString& name, CString& value);

// The names the writer of such files puts in every entry; never imported.
BOOL IsMultiTermSystemField(const CString& name);

// The catalogue language a name of a file stands for (the name's words
// looked for in the display names), or -1.
long MultiTermLanguageForName(const CString& name);

struct CBackupLanguage {
    CString m_strName; // as in the file
    long m_nLCID = -1;
};

struct CBackupField {
    CString m_strName; // as in the file
    int m_nType = 0; // FIELD_TEXT or FIELD_PICKLIST
};

// What the analyses of one page found; a later analysis adds only names
// not found before.
class CMultiTermBackupAnalysis {
public:
    // FALSE when the file cannot be opened (the lists stay as they were).
    // The monitor, when given, follows the position in the file.
    BOOL Analyse(LPCSTR lpszPath, IExchangeMonitor* pMonitor = NULL);

    std::vector<CBackupLanguage> m_Languages;
    std::vector<CBackupField> m_Fields;
};

// Why the language map could not be made.
enum {
    BACKUP_MAP_DONE = 0,
    BACKUP_MAP_FIELD_FAILED = 1,
    BACKUP_MAP_TABLE_FAILED = 2
};

// The sheet's side of the import: the language objects, their columns (with
// the user's substitution rules) and the file. Owns all of them.
class CMultiTermBackup {
public:
    CMultiTermBackup();
    ~CMultiTermBackup();
    CMultiTermBackup(const CMultiTermBackup&) = delete;
    CMultiTermBackup& operator=(const CMultiTermBackup&) = delete;

    // Creates the fields the termbase lacks, rewrites the map table
    // GDTradosImportLangs and builds one language object per language
    // (a term column and one column per field), replacing those of an
    // earlier call. Failures are shown; BACKUP_MAP_*.
    int BuildLanguageMap(CDaoDatabase* pDatabase, const std::vector<CBackupLanguage>& languages,
        const std::vector<CBackupField>& fields);
    void Clear();

    // Reads the file and writes its entries into the termbase, all or
    // nothing. 1 when the file was read to its end; 0 when it cannot be
    // opened, holds nothing, or the termbase refused a row (each shown).
    int RunImport(CDaoDatabase* pDatabase, IExchangeMonitor* pMonitor = NULL);

    std::vector<std::unique_ptr<CImportColumn>> m_Columns;
    std::vector<std::unique_ptr<CImportLanguage>> m_Languages;
    // Name as in the file (exact) to its language object.
    std::map<std::string, CImportLanguage*> m_LanguageMap;
    CString m_strPath;

private:
    int FieldFailed();
};
