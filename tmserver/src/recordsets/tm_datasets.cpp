// Recordsets over the per-language tables.
#include "recordsets/tmdatasets.h"

#include "dao/constants.h"

IMPLEMENT_DYNAMIC(CTMOldDataSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMDataSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMAuxSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMIndexSet, CTMRecordset)

namespace {

// Size argument for the ordinary text columns; in MFC it sets the buffer allocated in advance and
// does not cut longer text.
constexpr int kTextSize = 255;
// An index row holds up to 5000 characters of postings and their last TAB.
constexpr int kInRecordsSize = 5100;

} // namespace

// ---- CTMOldDataSet -------------------------------------------------------------

CTMOldDataSet::CTMOldDataSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_TranslationID(0), m_CodePage(0), m_NoOfWords(0), m_NoUsed(0), m_Indexed(FALSE),
      m_ProjectID(0), m_SourceID(0)
{
    // Equals the number of DFX_ calls in DoFieldExchange, which are the same in every mode.
    m_nFields = 14;
}

void CTMOldDataSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // The mode is stored but does not change the columns, so a count other than 0 or 14 would
    // disagree with DoFieldExchange.
    m_nFields = nFields != 0 ? nFields : 14;
    OpenQuery(lpszSQL);
}

CString CTMOldDataSet::GetDefaultSQL()
{
    return "TMData_EN_US";
}

void CTMOldDataSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "TranslationID", m_TranslationID);
    DFX_Long(pFX, "CodePage", m_CodePage);
    DFX_Long(pFX, "NoOfWords", m_NoOfWords);
    DFX_Text(pFX, "TextString", m_TextString, kTextSize);
    DFX_Long(pFX, "NoUsed", m_NoUsed);
    DFX_Bool(pFX, "Indexed", m_Indexed);
    DFX_Text(pFX, "IndexString", m_IndexString, kTextSize);
    DFX_DateTime(pFX, "Created", m_Created);
    DFX_Text(pFX, "CreatedUserID", m_CreatedUserID, kTextSize);
    DFX_DateTime(pFX, "LastModified", m_LastModified);
    DFX_Text(pFX, "ModifiedUserID", m_ModifiedUserID, kTextSize);
    DFX_DateTime(pFX, "LastUsed", m_LastUsed);
    DFX_Long(pFX, "ProjectID", m_ProjectID);
    DFX_Long(pFX, "SourceID", m_SourceID);
    // IndexString is the only column trimmed here; TextString and the two user ids arrive as
    // stored.
    TrimRead(pFX, m_IndexString);
}

// ---- CTMDataSet ----------------------------------------------------------------

CTMDataSet::CTMDataSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_bFormatString(FALSE), m_TranslationID(0), m_CodePage(0), m_NoOfWords(0),
      m_NoUsed(0), m_Indexed(FALSE), m_MatchCount(0), m_TempCount(0), m_TransID(0)
{
    // Count of the default column set without FormatString. Open works it out again, since
    // m_bFormatString can be set only after construction.
    m_nFields = 7;
}

void CTMDataSet::Open(LPCSTR lpszSQL, int nFields, int nMode, BOOL bTable)
{
    m_nMode = nMode;
    // m_bFormatString must be set before this call to count as the eighth column. The default
    // ignores the mode: TMDATA_TEXTS, for example, binds 4 columns and needs nFields 4, as a 0
    // would become 7 or 8.
    m_nFields = nFields != 0 ? nFields : (m_bFormatString ? 8 : 7);
    // With bTable the first argument must be a table name, because a table-type recordset cannot
    // be opened on a SELECT.
    OpenTableOrQuery(lpszSQL, bTable);
}

// Unlike Open, this takes nFields as given, so 0 is not replaced by a default, and it opens a
// snapshot whatever m_bSnapshot says. The count must match the mode's column set.
void CTMDataSet::OpenDefinition(CDaoQueryDef* pQuery, int nFields, int nMode)
{
    m_nMode = nMode;
    m_nFields = nFields;
    CDaoRecordset::Open(pQuery, dbOpenSnapshot, 0);
}

CString CTMDataSet::GetDefaultSQL()
{
    return "TMData_EN_US";
}

void CTMDataSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    // The columns bound per mode are 1 for TMDATA_MATCH_COUNT, 6 for TMDATA_INDEX_SCAN, 4 for
    // TMDATA_TEXTS, 3 for TMDATA_FORMATTED and 2 each for TMDATA_DUPLICATE_KEYS and
    // TMDATA_FULL_TEXT. A column added to a case changes the nFields its callers must pass.
    switch (m_nMode) {
    case TMDATA_MATCH_COUNT:
        DFX_Long(pFX, "MatchCount", m_MatchCount);
        return;
    case TMDATA_INDEX_SCAN:
        DFX_Long(pFX, "TranslationID", m_TranslationID);
        DFX_Long(pFX, "CodePage", m_CodePage);
        DFX_Long(pFX, "NoOfWords", m_NoOfWords);
        DFX_Text(pFX, "TextString", m_TextString, kTextSize);
        DFX_Bool(pFX, "Indexed", m_Indexed);
        DFX_Text(pFX, "IndexString", m_IndexString, kTextSize);
        break;
    case TMDATA_TEXTS:
        DFX_Long(pFX, "TranslationID", m_TranslationID);
        DFX_Long(pFX, "CodePage", m_CodePage);
        DFX_Long(pFX, "NoOfWords", m_NoOfWords);
        DFX_Text(pFX, "TextString", m_TextString, kTextSize);
        return;
    case TMDATA_FORMATTED:
        DFX_Long(pFX, "TranslationID", m_TranslationID);
        DFX_Long(pFX, "CodePage", m_CodePage);
        DFX_Text(pFX, "FormatString", m_FormatString, kTextSize);
        return;
    // The query must name its count column TempCount, beside the IndexString it belongs to.
    case TMDATA_DUPLICATE_KEYS:
        DFX_Long(pFX, "TempCount", m_TempCount);
        DFX_Text(pFX, "IndexString", m_IndexString, kTextSize);
        break;
    case TMDATA_FULL_TEXT:
        // This mode reads the id from a column named TransID into its own member; m_TranslationID
        // is not filled.
        DFX_Long(pFX, "TransID", m_TransID);
        DFX_Text(pFX, "FullText", m_FullText, kTextSize);
        return;
    default:
        DFX_Long(pFX, "TranslationID", m_TranslationID);
        DFX_Long(pFX, "CodePage", m_CodePage);
        DFX_Long(pFX, "NoOfWords", m_NoOfWords);
        DFX_Text(pFX, "TextString", m_TextString, kTextSize);
        DFX_Long(pFX, "NoUsed", m_NoUsed);
        DFX_Bool(pFX, "Indexed", m_Indexed);
        DFX_Text(pFX, "IndexString", m_IndexString, kTextSize);
        // The flag is read again on each exchange, so it must keep the value it had in Open.
        // Switching it on while the set is open would exchange 8 columns against a count of 7.
        if (m_bFormatString)
            DFX_Text(pFX, "FormatString", m_FormatString, kTextSize);
        break;
    }
    // Reached only by the cases that bind IndexString and leave the switch with break; the others
    // return before it.
    TrimRead(pFX, m_IndexString);
}

// ---- CTMAuxSet -----------------------------------------------------------------

CTMAuxSet::CTMAuxSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_TranslationID(0), m_ProjectID(0), m_SourceID(0)
{
    // Open takes no field count, so this value holds for every use: a query passed to Open has to
    // return all 8 columns.
    m_nFields = 8;
}

void CTMAuxSet::Open(LPCSTR lpszSource, BOOL bTable)
{
    OpenTableOrQuery(lpszSource, bTable);
}

CString CTMAuxSet::GetDefaultSQL()
{
    return "TMAux_EN_US";
}

// No column is trimmed in this set, so CreatedUserID and ModifiedUserID keep any padding blanks.
void CTMAuxSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "TranslationID", m_TranslationID);
    DFX_DateTime(pFX, "Created", m_Created);
    DFX_Text(pFX, "CreatedUserID", m_CreatedUserID, kTextSize);
    DFX_DateTime(pFX, "LastUsed", m_LastUsed);
    DFX_DateTime(pFX, "LastModified", m_LastModified);
    DFX_Text(pFX, "ModifiedUserID", m_ModifiedUserID, kTextSize);
    DFX_Long(pFX, "ProjectID", m_ProjectID);
    DFX_Long(pFX, "SourceID", m_SourceID);
}

// ---- CTMIndexSet ---------------------------------------------------------------

CTMIndexSet::CTMIndexSet(CDaoDatabase* pDatabase) : CTMRecordset(pDatabase), m_IndexWordNum(0)
{
    // Fixed for the life of the set, since Open changes neither the count nor the mode.
    m_nFields = 3;
}

void CTMIndexSet::Open(LPCSTR lpszSource, BOOL bTable)
{
    OpenTableOrQuery(lpszSource, bTable);
}

CString CTMIndexSet::GetDefaultSQL()
{
    return "TMIndex";
}

void CTMIndexSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "IndexWord", m_IndexWord, kTextSize);
    DFX_Long(pFX, "IndexWordNum", m_IndexWordNum);
    // InRecords gets the larger size because its text can be far longer than 255 characters: 5000
    // and a TAB make 5001, which fits in 5100.
    DFX_Text(pFX, "InRecords", m_InRecords, kInRecordsSize);
    // Only the word is trimmed; InRecords keeps its text as read, including the TAB at its end.
    TrimRead(pFX, m_IndexWord);
}
