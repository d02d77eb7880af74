// The termbase file: its fourteen tables, the creation of a new file, the
// settings row with the version records and the concept counter, and the
// next-identifier queries.
#pragma once

#include "afx/cstring.h"
#include "dao/recordset.h"

class CDaoDatabase;
class CDaoException;

// Makes a new, empty termbase at path (which must not exist) and closes it
// again. FALSE when the file cannot be made (no message: the caller reports
// it) or when a table cannot be built (the engine's error is shown).
BOOL CreateTermBaseDatabase(CString path);

// The one row of GDSettings.
class CSettingsSet : public CDaoRecordset {
public:
    explicit CSettingsSet(CDaoDatabase* pDatabase = NULL);

    LONG m_NextConceptID;
    CString m_GDStrVersion;
    LONG m_GDVersion;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// The one-column recordset every next-identifier query returns its value in.
class CMinMaxRecordSet : public CDaoRecordset {
public:
    explicit CMinMaxRecordSet(CDaoDatabase* pDatabase);

    LONG m_MinMax;

    CString GetDefaultDBName() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// Runs a "SELECT MAX(x)+1 As MinMax ..." query: 1 when it selects nothing,
// -1 when it cannot run (the engine's error is shown).
long QueryNextIdentifier(CDaoDatabase* pDatabase, LPCSTR lpszSQL);

// Whether the settings row names a termbase of this program's format.
BOOL IsKnownTermBaseVersion(const CString& versionText, long version);

// Shows the engine's description of the error in a message box and frees it.
void ReportDaoError(CDaoException* e);
