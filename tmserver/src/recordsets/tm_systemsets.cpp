// Recordsets over TMSystem, TMTransID, TMOptions and TMAnalysis.
#include "recordsets/tmsystemsets.h"

IMPLEMENT_DYNAMIC(CTMSystemSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMTransIDSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMOptionsSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMAnalysisSet, CTMRecordset)

namespace {
// Size argument of the DFX_Text calls; in MFC a buffer size allocated in advance, not a limit.
constexpr int kTextSize = 255;
}

CTMSystemSet::CTMSystemSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_Version(0), m_ODBC(FALSE), m_SubVersion(0)
{
    // Fits the default column set: Version, ODBC and SubVersion.
    m_nFields = 3;
}

void CTMSystemSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // A 0 becomes 3 even in the two single-column modes, so TMSYSTEM_VERSION and
    // TMSYSTEM_SUB_VERSION need nFields 1.
    m_nFields = nFields != 0 ? nFields : 3;
    OpenQuery(lpszSQL);
}

CString CTMSystemSet::GetDefaultSQL()
{
    return "SELECT Version FROM TMSystem";
}

void CTMSystemSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    // Reading one column lets the query leave out the others, which then need not exist in the
    // table. Members outside the chosen case are not filled.
    switch (m_nMode) {
    case TMSYSTEM_VERSION:
        DFX_Double(pFX, "Version", m_Version);
        break;
    case TMSYSTEM_SUB_VERSION:
        DFX_Long(pFX, "SubVersion", m_SubVersion);
        break;
    default:
        DFX_Double(pFX, "Version", m_Version);
        DFX_Bool(pFX, "ODBC", m_ODBC);
        DFX_Long(pFX, "SubVersion", m_SubVersion);
        break;
    }
}

CTMTransIDSet::CTMTransIDSet(CDaoDatabase* pDatabase) : CTMRecordset(pDatabase), m_NextTransID(0)
{
    m_nFields = 1;
}

void CTMTransIDSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // The only column set has one column, so 0 and 1 come to the same; the mode is stored but not
    // used in DoFieldExchange.
    m_nFields = nFields != 0 ? nFields : 1;
    OpenQuery(lpszSQL);
}

CString CTMTransIDSet::GetDefaultSQL()
{
    return "TMTransID";
}

void CTMTransIDSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "NextTransID", m_NextTransID);
}

CTMOptionsSet::CTMOptionsSet(CDaoDatabase* pDatabase) : CTMRecordset(pDatabase), m_ConceptID(0)
{
    // No column set is assumed before Open, which must be given the real count.
    m_nFields = 0;
}

void CTMOptionsSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // Taken as it is, with no default for 0: pass 2 with TMOPTIONS_LANGUAGES and 1 with any other
    // mode.
    m_nFields = nFields;
    OpenQuery(lpszSQL);
}

CString CTMOptionsSet::GetDefaultSQL()
{
    return "TMOptions";
}

void CTMOptionsSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    // Any mode but TMOPTIONS_LANGUAGES ends in the else branch and binds ConceptID alone.
    if (m_nMode == TMOPTIONS_LANGUAGES) {
        DFX_Text(pFX, "DefaultSourceLang", m_DefaultSourceLang, kTextSize);
        DFX_Text(pFX, "DefaultTranLang", m_DefaultTranLang, kTextSize);
        TrimRead(pFX, m_DefaultSourceLang);
        TrimRead(pFX, m_DefaultTranLang);
    } else {
        DFX_Long(pFX, "ConceptID", m_ConceptID);
    }
}

CTMAnalysisSet::CTMAnalysisSet(CDaoDatabase* pDatabase)
    : CTMRecordset(pDatabase), m_SID(0), m_TID(0), m_WordCount(0), m_CountVal(0), m_TWC(0)
{
    m_nFields = 3;
}

void CTMAnalysisSet::Open(LPCSTR lpszSQL, int nFields, int nMode)
{
    m_nMode = nMode;
    // Replaces the 3 set in the constructor even when nFields is 0, so callers must pass 3
    // themselves.
    m_nFields = nFields;
    OpenQuery(lpszSQL);
}

CString CTMAnalysisSet::GetDefaultSQL()
{
    return "TMAnalysis";
}

void CTMAnalysisSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    // Both branches bind three columns and share only SID, so the count is the same but the query
    // must match the mode. For example, a ranking query has to return SID, CountVal and TWC under
    // those names.
    if (m_nMode == TMANALYSIS_RANKING) {
        DFX_Long(pFX, "SID", m_SID);
        DFX_Long(pFX, "CountVal", m_CountVal);
        DFX_Long(pFX, "TWC", m_TWC);
    } else {
        DFX_Long(pFX, "SID", m_SID);
        DFX_Long(pFX, "TID", m_TID);
        DFX_Long(pFX, "WordCount", m_WordCount);
    }
}
