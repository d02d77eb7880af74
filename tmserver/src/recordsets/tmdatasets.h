// Recordsets over the per-language tables: TMData_<lang> (and the old shared
// TMData of layouts before 1.07), TMAux_<lang> and TMIndex_<lang>.
#pragma once

#include "afx/datetime.h"
#include "recordsets/tmrecordset.h"

// The shared text table of old layouts, read by the upgrade.
class CTMOldDataSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMOldDataSet)
public:
    explicit CTMOldDataSet(CDaoDatabase* pDatabase);

    LONG m_TranslationID;
    LONG m_CodePage;
    LONG m_NoOfWords;
    CString m_TextString;
    LONG m_NoUsed;
    BOOL m_Indexed;
    CString m_IndexString;
    COleDateTime m_Created;
    CString m_CreatedUserID;
    COleDateTime m_LastModified;
    CString m_ModifiedUserID;
    COleDateTime m_LastUsed;
    LONG m_ProjectID;
    LONG m_SourceID;

    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = 0);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// Column sets of CTMDataSet.
enum TMDataSetMode {
    TMDATA_ALL = 0,
    TMDATA_MATCH_COUNT = 1,
    TMDATA_INDEX_SCAN = 6,
    TMDATA_TEXTS = 8,
    TMDATA_FORMATTED = 9,
    TMDATA_DUPLICATE_KEYS = 18,
    TMDATA_FULL_TEXT = 19,
};

class CTMDataSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMDataSet)
public:
    explicit CTMDataSet(CDaoDatabase* pDatabase);

    BOOL m_bFormatString; // the default column set includes FormatString

    LONG m_TranslationID;
    LONG m_CodePage;
    LONG m_NoOfWords;
    CString m_TextString;
    LONG m_NoUsed;
    BOOL m_Indexed;
    CString m_IndexString;
    CString m_FormatString;
    LONG m_MatchCount;
    LONG m_TempCount;
    LONG m_TransID;
    CString m_FullText;

    // A table by name with bTable, else a query; nFields 0 takes the
    // default count of the column set.
    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = TMDATA_ALL, BOOL bTable = FALSE);
    // A query definition's rows, as a snapshot.
    void OpenDefinition(CDaoQueryDef* pQuery, int nFields, int nMode);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CTMAuxSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMAuxSet)
public:
    explicit CTMAuxSet(CDaoDatabase* pDatabase);

    LONG m_TranslationID;
    COleDateTime m_Created;
    CString m_CreatedUserID;
    COleDateTime m_LastUsed;
    COleDateTime m_LastModified;
    CString m_ModifiedUserID;
    LONG m_ProjectID;
    LONG m_SourceID;

    void Open(LPCSTR lpszSource, BOOL bTable = FALSE);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

class CTMIndexSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMIndexSet)
public:
    explicit CTMIndexSet(CDaoDatabase* pDatabase);

    CString m_IndexWord;
    LONG m_IndexWordNum;
    CString m_InRecords;

    void Open(LPCSTR lpszSource, BOOL bTable = FALSE);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};
