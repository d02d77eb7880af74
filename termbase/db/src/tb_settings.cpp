// The settings row, the next-identifier queries and the report of engine errors.
#include "termbase/tbschema.h"

#include "afx/msgbox.h"
#include "dao/dao.h"

CSettingsSet::CSettingsSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase)
{
    m_NextConceptID = 0;
    m_GDVersion = 0;
    // Has to equal the number of DFX calls in DoFieldExchange, so a new column changes both
    // places.
    m_nFields = 3;
    m_nDefaultType = dbOpenTable;
}

CString CSettingsSet::GetDefaultDBName()
{
    return CString();
}

CString CSettingsSet::GetDefaultSQL()
{
    return "[GDSettings]";
}

void CSettingsSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[NextConceptID]", m_NextConceptID);
    DFX_Text(pFX, "[GDStrVersion]", m_GDStrVersion);
    DFX_Long(pFX, "[GDVersion]", m_GDVersion);
}

CMinMaxRecordSet::CMinMaxRecordSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase)
{
    m_MinMax = -1;
    m_nFields = 1;
    m_nDefaultType = dbOpenSnapshot;
}

CString CMinMaxRecordSet::GetDefaultDBName()
{
    return CString();
}

CString CMinMaxRecordSet::GetDefaultSQL()
{
    return "[VFieldSelect]";
}

void CMinMaxRecordSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    // The column is bound by name, so a statement opened through this set has to name its result
    // MinMax, as TakeNextConceptID does.
    DFX_Long(pFX, "[MinMax]", m_MinMax);
}

// Returns the value of the query as it stands, so the statement itself has to add the one. No row
// or a Null value gives 1, and an engine error gives -1.
long QueryNextIdentifier(CDaoDatabase* pDatabase, LPCSTR lpszSQL)
{
    CMinMaxRecordSet set(pDatabase);
    try {
        set.Open(dbOpenSnapshot, lpszSQL);
        long next = 1;
        if (!set.IsEOF() && !set.IsBOF()) {
            // An aggregate such as Max over an empty table still yields one row, with Null in it,
            // so the test for EOF alone would not catch that case.
            const COleVariant value = set.GetFieldValue(0);
            if (value.vt != VT_NULL && value.vt != VT_EMPTY)
                next = set.m_MinMax;
        }
        set.Close();
        return next;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (set.IsOpen())
            set.Close();
        return -1;
    }
}

// Takes over the exception and deletes it, so a handler must not use or rethrow it after this
// call.
void ReportDaoError(CDaoException* e)
{
    CString text;
    if (e->m_pErrorInfo != NULL)
        text = e->m_pErrorInfo->m_strDescription;
    else {
        char buffer[512] = {};
        e->GetErrorMessage(buffer, sizeof buffer);
        text = buffer;
    }
    AfxMessageBox(text, MB_OK);
    e->Delete();
}
