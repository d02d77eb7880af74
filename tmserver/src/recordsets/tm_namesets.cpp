// Recordsets over TMSource, TMProject and TMLanguages.
#include "recordsets/tmnamesets.h"

IMPLEMENT_DYNAMIC(CTMSourceSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMProjectSet, CTMRecordset)
IMPLEMENT_DYNAMIC(CTMLangSet, CTMRecordset)

namespace {
// Size argument of the DFX_Text calls; in MFC it is a buffer size allocated in advance, not a
// limit on the text.
constexpr int kTextSize = 255;
}

CTMSourceSet::CTMSourceSet(CDaoDatabase* pDatabase) : CTMRecordset(pDatabase), m_SourceID(0)
{
    // Open takes no count, so a query given to it must return both SourceID and SourceName.
    m_nFields = 2;
}

void CTMSourceSet::Open(LPCSTR lpszSQL)
{
    // The bForwardOnly default applies: a dynaset normally, but a forward-only snapshot if
    // m_bSnapshot was set before this call.
    OpenQuery(lpszSQL);
}

CString CTMSourceSet::GetDefaultSQL()
{
    return "TMSource";
}

void CTMSourceSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "SourceID", m_SourceID);
    DFX_Text(pFX, "SourceName", m_SourceName, kTextSize);
    // Has to follow the DFX_Text call, which puts the padded name in the member first.
    TrimRead(pFX, m_SourceName);
}

CTMProjectSet::CTMProjectSet(CDaoDatabase* pDatabase) : CTMRecordset(pDatabase), m_ProjectID(0)
{
    // Matches the two DFX_ calls below; a further column needs this raised as well.
    m_nFields = 2;
}

void CTMProjectSet::Open(LPCSTR lpszSQL)
{
    OpenQuery(lpszSQL);
}

CString CTMProjectSet::GetDefaultSQL()
{
    return "TMProject";
}

void CTMProjectSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "ProjectID", m_ProjectID);
    DFX_Text(pFX, "ProjectName", m_ProjectName, kTextSize);
    // Without this, a padded project name would not compare equal to the plain one.
    TrimRead(pFX, m_ProjectName);
}

CTMLangSet::CTMLangSet(CDaoDatabase* pDatabase) : CTMRecordset(pDatabase), m_Indexed(FALSE)
{
    // Lang, Indexed and Description, in every use of the set.
    m_nFields = 3;
}

void CTMLangSet::Open(LPCSTR lpszSQL)
{
    OpenQuery(lpszSQL);
}

CString CTMLangSet::GetDefaultSQL()
{
    return "TMLanguages";
}

void CTMLangSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "Lang", m_Lang, kTextSize);
    DFX_Bool(pFX, "Indexed", m_Indexed);
    DFX_Text(pFX, "Description", m_Description, kTextSize);
    // Both texts are trimmed, so m_Lang can be compared with a language code without its padding.
    TrimRead(pFX, m_Lang);
    TrimRead(pFX, m_Description);
}
