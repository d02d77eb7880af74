// Recordsets of the browse selection, the stored filters and the transfer.
#include "recordsets/tmbrowsesets.h"

// IMPLEMENT_DYNAMIC supplies the run-time class data that DECLARE_DYNAMIC declares in the header,
// so IsKindOf works on these sets. It does not allow creation by class name; a set is constructed
// on a database.
IMPLEMENT_DYNAMIC(CTMSelectionSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMFilterSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMConditionSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMExportSet, CTMRecordset)

namespace {
// Size argument of the DFX_Text calls below. In MFC it is the buffer allocated in advance, not a
// cut-off for longer text.
constexpr int kTextSize = 255;
}

// ---- CTMSelectionSet -------------------------------------------------------------

CTMSelectionSet::CTMSelectionSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_TranslationID(0), m_SCodePage(0), m_TCodePage(0), m_NoUsed(0)
{
    // MFC needs this to equal the number of columns DoFieldExchange exchanges. The full row has
    // 12, from TranslationID to SourceName.
    m_nFields = 12;
}

void CTMSelectionSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    // Mode and count are set before OpenQuery because MFC calls DoFieldExchange while it opens the
    // set. A count of 0 becomes 12 whatever the mode, so TMSELECTION_IDS has to come with nFields
    // 1.
    m_nMode = nMode;
    m_nFields = nFields != 0 ? nFields : 12;
    // FALSE keeps a snapshot scrollable; it makes no difference to the dynaset that is opened
    // while m_bSnapshot is not set.
    OpenQuery(lpszSQL, FALSE);
}

CString CTMSelectionSet::GetDefaultSQL()
{
    return "TMData_EN_US";
}

// MFC runs this method several times for one set, to bind the columns and later to fill the
// members, so m_nMode must not change while the set is open.
void CTMSelectionSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "TranslationID", m_TranslationID);
    // With ids only, the query need not return the other columns, and their members keep whatever
    // they held before.
    if (m_nMode == TMSELECTION_IDS)
        return;
    DFX_Long(pFX, "SCodePage", m_SCodePage);
    DFX_Text(pFX, "Source", m_Source, kTextSize);
    DFX_Long(pFX, "TCodePage", m_TCodePage);
    DFX_Text(pFX, "Translation", m_Translation, kTextSize);
    DFX_Long(pFX, "NoUsed", m_NoUsed);
    DFX_DateTime(pFX, "Created", m_Created);
    DFX_Text(pFX, "CreatedUserID", m_CreatedUserID, kTextSize);
    DFX_DateTime(pFX, "LastUsed", m_LastUsed);
    DFX_DateTime(pFX, "LastModified", m_LastModified);
    DFX_Text(pFX, "ModifiedUserID", m_ModifiedUserID, kTextSize);
    DFX_Text(pFX, "SourceName", m_SourceName, kTextSize);
    // The trims stand after the DFX_ calls because they work on what those have just put in the
    // members. Source and Translation are not trimmed, so trailing blanks in them reach the
    // caller.
    TrimRead(pFX, m_SourceName);
    TrimRead(pFX, m_CreatedUserID);
    TrimRead(pFX, m_ModifiedUserID);
}

// ---- CTMFilterSet ----------------------------------------------------------------

CTMFilterSet::CTMFilterSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_FilterID(0), m_SourceCP(0), m_TargetCP(0), m_HasConditions(FALSE),
      m_MaxFilterID(0), m_NumFilters(0)
{
    // The base constructor leaves the mode at 0, which is neither of the filter modes; this makes
    // a new set agree with the defaults of Open.
    m_nMode = TMFILTER_ROW;
    m_nFields = 9;
}

void CTMFilterSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // Open(sql) binds the 9 columns of a filter row. TMFILTER_IDS binds 2, so it needs nFields 2;
    // a 0 would become 9 here.
    m_nFields = nFields != 0 ? nFields : 9;
    OpenQuery(lpszSQL, FALSE);
}

// MFC asks for this source when the set is opened with a null one.
CString CTMFilterSet::GetDefaultSQL()
{
    return "TMFilters";
}

void CTMFilterSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    // The query must return columns of exactly these two names. The early return leaves the
    // members of the filter row as they were.
    if (m_nMode == TMFILTER_IDS) {
        DFX_Long(pFX, "MaxFilterID", m_MaxFilterID);
        DFX_Long(pFX, "NumFilters", m_NumFilters);
        return;
    }
    DFX_Long(pFX, "FilterID", m_FilterID);
    DFX_Text(pFX, "FilterName", m_FilterName, kTextSize);
    DFX_Text(pFX, "Source", m_Source, kTextSize);
    DFX_Text(pFX, "SourceLang", m_SourceLang, kTextSize);
    DFX_Long(pFX, "SourceCP", m_SourceCP);
    DFX_Text(pFX, "Target", m_Target, kTextSize);
    DFX_Text(pFX, "TargetLang", m_TargetLang, kTextSize);
    DFX_Long(pFX, "TargetCP", m_TargetCP);
    DFX_Bool(pFX, "HasConditions", m_HasConditions);
    TrimRead(pFX, m_FilterName);
    TrimRead(pFX, m_Source);
    TrimRead(pFX, m_SourceLang);
    TrimRead(pFX, m_Target);
    TrimRead(pFX, m_TargetLang);
}

// ---- CTMConditionSet -------------------------------------------------------------

CTMConditionSet::CTMConditionSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_FilterID(0), m_ConditionID(0), m_Indent(0), m_IsAnd(FALSE), m_IsDate(FALSE)
{
    m_nFields = 8;
}

void CTMConditionSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // Both modes bind 8 columns, so the default count fits either of them.
    m_nFields = nFields != 0 ? nFields : 8;
    OpenQuery(lpszSQL, FALSE);
}

CString CTMConditionSet::GetDefaultSQL()
{
    return "TMFilterCon";
}

void CTMConditionSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    // Layouts 1.08 before sub-version 3 named the last three columns differently.
    const bool oldNames = m_nMode == TMCONDITION_OLD_NAMES;
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "FilterID", m_FilterID);
    DFX_Long(pFX, "ConditionID", m_ConditionID);
    DFX_Long(pFX, "Indent", m_Indent);
    DFX_Bool(pFX, "IsAnd", m_IsAnd);
    DFX_Bool(pFX, "IsDate", m_IsDate);
    // Only the column names depend on the mode; the members are the same, so callers read old and
    // new layouts alike. The mode must match the table, or a column is asked for that the query
    // does not return.
    DFX_Text(pFX, oldNames ? "Field" : "ConField", m_Field, kTextSize);
    DFX_Text(pFX, oldNames ? "Operation" : "ConOperation", m_Operation, kTextSize);
    DFX_Text(pFX, oldNames ? "Value" : "ConValue", m_Value, kTextSize);
    TrimRead(pFX, m_Field);
    TrimRead(pFX, m_Operation);
    TrimRead(pFX, m_Value);
}

// ---- CTMExportSet ----------------------------------------------------------------

CTMExportSet::CTMExportSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_TransID(0), m_SCodePage(0), m_SWords(0), m_SUsed(0), m_SProjectID(0),
      m_SSourceID(0), m_TCodePage(0), m_TWords(0), m_TUsed(0), m_TProjectID(0), m_TSourceID(0)
{
    // Set here because the base constructor's 0 is not one of the export modes.
    m_nMode = TMEXPORT_TRANSFER;
    m_nFields = 25;
}

void CTMExportSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // The default of 25 fits TMEXPORT_TRANSFER alone. TMEXPORT_ROW binds 14 columns and
    // TMEXPORT_SIMPLE 5, so their callers must pass those counts.
    m_nFields = nFields != 0 ? nFields : 25;
    // Unlike the other sets in this file, this one leaves bForwardOnly at TRUE, so as a snapshot
    // it can only be walked forward once.
    OpenQuery(lpszSQL);
}

CString CTMExportSet::GetDefaultSQL()
{
    return "";
}

void CTMExportSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "TransID", m_TransID);
    DFX_Long(pFX, "SCodePage", m_SCodePage);
    // Both short modes skip SWords and the columns from SUsed to SSourceID. The members of skipped
    // columns are not refreshed from row to row.
    if (m_nMode == TMEXPORT_ROW || m_nMode == TMEXPORT_SIMPLE) {
        DFX_Text(pFX, "SText", m_SText, kTextSize);
        DFX_Long(pFX, "TCodePage", m_TCodePage);
        if (m_nMode == TMEXPORT_ROW)
            DFX_Long(pFX, "TWords", m_TWords);
        DFX_Text(pFX, "TText", m_TText, kTextSize);
        // TMEXPORT_SIMPLE ends here with 5 columns: TransID, SCodePage, SText, TCodePage and
        // TText.
        if (m_nMode == TMEXPORT_SIMPLE)
            return;
    } else {
        DFX_Long(pFX, "SWords", m_SWords);
        DFX_Text(pFX, "SText", m_SText, kTextSize);
        DFX_Long(pFX, "SUsed", m_SUsed);
        DFX_Text(pFX, "SIndexString", m_SIndexString, kTextSize);
        DFX_DateTime(pFX, "SCreated", m_SCreated);
        DFX_Text(pFX, "SCreatedID", m_SCreatedID, kTextSize);
        DFX_DateTime(pFX, "SLastUsed", m_SLastUsed);
        DFX_DateTime(pFX, "SLastMod", m_SLastMod);
        DFX_Text(pFX, "SModUserID", m_SModUserID, kTextSize);
        DFX_Long(pFX, "SProjectID", m_SProjectID);
        DFX_Long(pFX, "SSourceID", m_SSourceID);
        DFX_Long(pFX, "TCodePage", m_TCodePage);
        DFX_Long(pFX, "TWords", m_TWords);
        DFX_Text(pFX, "TText", m_TText, kTextSize);
        TrimRead(pFX, m_SIndexString);
        TrimRead(pFX, m_SCreatedID);
        TrimRead(pFX, m_SModUserID);
    }
    DFX_Long(pFX, "TUsed", m_TUsed);
    // TMEXPORT_SIMPLE has already returned, so this leaves out TIndexString for TMEXPORT_ROW only.
    // That mode has 6 columns before TUsed and 8 from TUsed on, 14 in all.
    if (m_nMode != TMEXPORT_ROW) {
        DFX_Text(pFX, "TIndexString", m_TIndexString, kTextSize);
        TrimRead(pFX, m_TIndexString);
    }
    DFX_DateTime(pFX, "TCreated", m_TCreated);
    DFX_Text(pFX, "TCreatedID", m_TCreatedID, kTextSize);
    DFX_DateTime(pFX, "TLastUsed", m_TLastUsed);
    DFX_DateTime(pFX, "TLastMod", m_TLastMod);
    DFX_Text(pFX, "TModUserID", m_TModUserID, kTextSize);
    DFX_Long(pFX, "TProjectID", m_TProjectID);
    DFX_Long(pFX, "TSourceID", m_TSourceID);
    TrimRead(pFX, m_TCreatedID);
    TrimRead(pFX, m_TModUserID);
}
