// Recordsets of the walks over a memory: the browse selection, stored
// filters and their conditions, and the rows of a transfer.
#pragma once

#include "afx/datetime.h"
#include "recordsets/tmrecordset.h"

// TMSELECTION_ROW binds the full row of 12 columns, TMSELECTION_IDS only TranslationID. Pass
// nFields 1 with the latter.
enum TMSelectionSetMode { TMSELECTION_ROW = 0, TMSELECTION_IDS = 15 };

// One row holds both texts of a translation with their code pages, usage data and source name.
// Opened for ids, only m_TranslationID follows the current row.
class CTMSelectionSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMSelectionSet)
public:
    explicit CTMSelectionSet(CDaoDatabase* pDatabase);

    LONG m_TranslationID;
    LONG m_SCodePage;
    CString m_Source;
    LONG m_TCodePage;
    CString m_Translation;
    LONG m_NoUsed;
    COleDateTime m_Created;
    CString m_CreatedUserID;
    COleDateTime m_LastUsed;
    COleDateTime m_LastModified;
    CString m_ModifiedUserID;
    CString m_SourceName;

    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = TMSELECTION_ROW);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// TMFILTER_ROW binds the 9 columns of a filter, TMFILTER_IDS the 2 summary columns. Neither is 0,
// so the constructor sets the mode itself.
enum TMFilterSetMode { TMFILTER_ROW = 12, TMFILTER_IDS = 17 };

class CTMFilterSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMFilterSet)
public:
    explicit CTMFilterSet(CDaoDatabase* pDatabase);

    LONG m_FilterID;
    CString m_FilterName;
    CString m_Source;
    CString m_SourceLang;
    LONG m_SourceCP;
    CString m_Target;
    CString m_TargetLang;
    LONG m_TargetCP;
    BOOL m_HasConditions;
    // This and m_NumFilters are filled only in TMFILTER_IDS mode, where none of the members above
    // are.
    LONG m_MaxFilterID;
    LONG m_NumFilters;

    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = TMFILTER_ROW);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// The two modes bind the same 8 members and differ only in the names of the last three columns.
enum TMConditionSetMode { TMCONDITION_ROW = 0, TMCONDITION_OLD_NAMES = 16 };

class CTMConditionSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMConditionSet)
public:
    explicit CTMConditionSet(CDaoDatabase* pDatabase);

    LONG m_FilterID;
    LONG m_ConditionID;
    LONG m_Indent;
    BOOL m_IsAnd;
    BOOL m_IsDate;
    CString m_Field;
    CString m_Operation;
    CString m_Value;

    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = TMCONDITION_ROW);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};

// The modes bind 25, 14 and 5 columns in this order.
enum TMExportSetMode { TMEXPORT_TRANSFER = 4, TMEXPORT_ROW = 13, TMEXPORT_SIMPLE = 14 };

// One row carries both sides of a translation, in members starting with m_S and m_T. Which of them
// are filled depends on the mode; the rest keep their earlier values.
class CTMExportSet : public CTMRecordset {
    DECLARE_DYNAMIC(CTMExportSet)
public:
    explicit CTMExportSet(CDaoDatabase* pDatabase);

    LONG m_TransID;
    LONG m_SCodePage;
    // Filled only in TMEXPORT_TRANSFER mode; m_TWords is filled in TMEXPORT_ROW mode too.
    LONG m_SWords;
    CString m_SText;
    LONG m_SUsed;
    CString m_SIndexString;
    COleDateTime m_SCreated;
    CString m_SCreatedID;
    COleDateTime m_SLastUsed;
    COleDateTime m_SLastMod;
    CString m_SModUserID;
    LONG m_SProjectID;
    LONG m_SSourceID;
    LONG m_TCodePage;
    LONG m_TWords;
    CString m_TText;
    LONG m_TUsed;
    CString m_TIndexString;
    COleDateTime m_TCreated;
    CString m_TCreatedID;
    COleDateTime m_TLastUsed;
    COleDateTime m_TLastMod;
    CString m_TModUserID;
    LONG m_TProjectID;
    LONG m_TSourceID;

    // nFields 0 stands for 25, so give the count with the other two modes.
    void Open(LPCSTR lpszSQL, int nFields = 0, int nMode = TMEXPORT_TRANSFER);
    CString GetDefaultSQL() override;
    void DoFieldExchange(CDaoFieldExchange* pFX) override;
};
