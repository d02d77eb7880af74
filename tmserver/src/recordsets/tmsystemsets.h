// Recordsets over the single-row tables of a memory (version, next
// translation id, options) and over the analysis table.
#pragma once

#include "recordsets/tmrecordset.h"

// These modes bind 3, 1 and 1 columns. Open assumes 3 when no count is given.
enum TMSystemSetMode { TMSYSTEM_ALL = 0, TMSYSTEM_VERSION = 1, TMSYSTEM_SUB_VERSION = 2 };

class CTMSystemSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMSystemSet)
public:
    explicit CTMSystemSet(CDaoDatabase* pDatabase);

    // A double, so versions such as 1.08 are subject to rounding when compared.
    double m_Version;
    BOOL m_ODBC;
    LONG m_SubVersion;

    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = TMSYSTEM_ALL);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// Binds NextTransID alone in every mode. It only exchanges the value; raising the number is left
// to the code that uses the set.
class CTMTransIDSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMTransIDSet)
public:
    explicit CTMTransIDSet(CDaoDatabase* pDatabase);

    LONG m_NextTransID;

    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = 0);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// TMOPTIONS_LANGUAGES binds the two default languages; TMOPTIONS_PASSWORD binds ConceptID.
enum TMOptionsSetMode { TMOPTIONS_PASSWORD = 1, TMOPTIONS_LANGUAGES = 3 };

// The caller always gives the field count of its column set.
class CTMOptionsSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMOptionsSet)
public:
    explicit CTMOptionsSet(CDaoDatabase* pDatabase);

    LONG m_ConceptID;
    CString m_DefaultSourceLang;
    CString m_DefaultTranLang;

    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = TMOPTIONS_PASSWORD);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// Both modes bind three columns, SID first; the other two differ.
enum TMAnalysisSetMode { TMANALYSIS_ALL = 0, TMANALYSIS_RANKING = 2 };

class CTMAnalysisSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMAnalysisSet)
public:
    explicit CTMAnalysisSet(CDaoDatabase* pDatabase);

    LONG m_SID;
    LONG m_TID;
    LONG m_WordCount;
    // Filled, like m_TWC, only in TMANALYSIS_RANKING mode, while m_TID and m_WordCount are filled
    // only in the other.
    LONG m_CountVal;
    LONG m_TWC;

    // nFields has no default here and 0 is not replaced, so pass 3 in either mode.
    void Open(LPCSTR lpszSQL, int nFields, int nMode = TMANALYSIS_ALL);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};
