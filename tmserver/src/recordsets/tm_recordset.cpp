/*
 * Opens the recordsets of the derived classes as dynaset, snapshot or table, and trims their text
 * columns. The calls name CDaoRecordset::Open in full because derived classes declare an Open of
 * their own, which ends up here.
 */
#include "recordsets/tmrecordset.h"

#include "dao/constants.h"

IMPLEMENT_DYNAMIC(CTMRecordset, CDaoRecordset)

CTMRecordset::CTMRecordset(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase), m_nMode(0), m_bSnapshot(FALSE) {}

CString CTMRecordset::GetDefaultDBName()
{
    // Never used: every set is made on an open database.
    return "C:\\DEFAULT.MDB";
}

void CTMRecordset::OpenQuery(LPCSTR lpszSQL, BOOL bForwardOnly)
{
    // bForwardOnly counts only for a snapshot; the dynaset ignores it.
    if (m_bSnapshot)
        CDaoRecordset::Open(dbOpenSnapshot, lpszSQL, bForwardOnly ? dbForwardOnly : 0);
    else
        CDaoRecordset::Open(dbOpenDynaset, lpszSQL, 0);
}

void CTMRecordset::OpenTable(LPCSTR lpszTable)
{
    CDaoRecordset::Open(dbOpenTable, lpszTable, 0);
}

void CTMRecordset::OpenTableOrQuery(LPCSTR lpszSource, BOOL bTable)
{
    if (bTable)
        OpenTable(lpszSource);
    else
        OpenQuery(lpszSource);
}

void CTMRecordset::TrimRead(CDaoFieldExchange* pFX, CString& value)
{
    // Fixup is the pass in which MFC hands the fetched values to the members. Other passes must
    // leave the value alone, so callers place this after the member's DFX_Text.
    if (pFX->m_nOperation == CDaoFieldExchange::Fixup)
        value.TrimRight(' ');
}
