// The base of the table classes: column exchange by name and moves.
#include "termbase/tbtables.h"

#include "dao/dao.h"
#include "termbase/tbschema.h"
#include "termbase/tbtext.h"

// The count of bound fields is 0 because the derived classes read and write their columns by name
// in ExchangeFields, not through DFX. The query object is only constructed here;
// CConcepts::OpenTerms creates its statement.
CTermBaseRecordset::CTermBaseRecordset(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_pQuery(std::make_unique<CDaoQueryDef>(pDatabase))
{
    m_nFields = 0;
    m_nDefaultType = dbOpenDynaset;
}

CTermBaseRecordset::~CTermBaseRecordset()
{
    // The recordset may have been opened from m_pQuery, so it closes first.
    if (IsOpen())
        Close();
    if (m_pQuery && m_pQuery->IsOpen())
        m_pQuery->Close();
}

// FALSE loads the current row into the members, TRUE writes the members into the row. Saving needs
// Edit or AddNew before it and Update after it. The base has no columns of its own.
BOOL CTermBaseRecordset::ExchangeFields(BOOL)
{
    return TRUE;
}

BOOL CTermBaseRecordset::MoveTo(int nType)
{
    switch (nType) {
    case TB_MOVE_FIRST:
        MoveFirst();
        break;
    case TB_MOVE_PREVIOUS:
        MovePrev();
        break;
    case TB_MOVE_NEXT:
        MoveNext();
        break;
    case TB_MOVE_LAST:
        MoveLast();
        break;
    default:
        return FALSE;
    }
    // Past either end there is no row to take a bookmark from, so the earlier bookmarks stay.
    if (!IsEOF() && !IsBOF()) {
        m_CurrentBookmark = GetBookmark();
        if (nType == TB_MOVE_FIRST)
            m_FirstBookmark = m_CurrentBookmark;
        else if (nType == TB_MOVE_LAST)
            m_LastBookmark = m_CurrentBookmark;
    }
    ExchangeFields(FALSE);
    return TRUE;
}

void CTermBaseRecordset::Reopen(const CString& sql)
{
    if (IsOpen())
        Close();
    Open(dbOpenDynaset, sql);
}

// Going to the last row makes the engine visit the whole dynaset, so GetRecordCount is complete
// afterwards. An empty set is left alone, as MoveLast would throw on it.
void CTermBaseRecordset::Settle()
{
    if (IsEOF() && IsBOF())
        return;
    MoveLast();
    MoveFirst();
}

// The term number is a lower bound: 2 selects the rows of 2, 3 and so on. If nothing matches, the
// whole table is opened instead, so TRUE means only that there are rows, not that they belong to
// the term. FindFieldValue makes the exact match.
BOOL CTermBaseRecordset::OpenTermValues(LPCSTR lpszTable, long conceptID, long lcid, long langIndex)
{
    CString sql;
    sql.Format("SELECT * FROM %s WHERE (((ConceptID)=%ld) AND ((LCID)=%ld) AND ((LangIndex)>=%ld));", lpszTable,
               conceptID, lcid, langIndex);
    try {
        Reopen(sql);
        if (IsEOF())
            Reopen(CString("SELECT * FROM ") + lpszTable);
        Settle();
        if (GetRecordCount() < 1)
            return FALSE;
        ExchangeFields(FALSE);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

BOOL CTermBaseRecordset::FindFieldValue(long conceptID, long lcid, long fieldID, long langIndex)
{
    try {
        CString criteria;
        criteria.Format("ConceptID = %ld AND LCID = %ld AND LangIndex = %ld AND FieldID = %ld", conceptID, lcid,
                        langIndex, fieldID);
        if (!FindFirst(criteria))
            return FALSE;
        ExchangeFields(FALSE);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

long CTermBaseRecordset::GetLong(LPCSTR lpszName)
{
    const COleVariant value = GetFieldValue(lpszName);
    switch (value.vt) {
    case VT_I4:
        return value.lVal;
    case VT_I2:
        return value.iVal;
    case VT_BOOL:
        // An automation TRUE is stored as -1; callers get 1.
        return value.boolVal ? 1 : 0;
    case VT_UI1:
        return value.bVal;
    default:
        return 0;
    }
}

CString CTermBaseRecordset::GetNarrow(LPCSTR lpszName)
{
    const COleVariant value = GetFieldValue(lpszName);
    if (value.vt != VT_BSTR)
        return CString();
    // The string holds narrow bytes, so its length is taken in bytes, not in wide characters.
    return CString(V_BSTRT(&value), static_cast<int>(SysStringByteLen(value.bstrVal)));
}

CUString CTermBaseRecordset::GetUtf8(LPCSTR lpszName)
{
    CUString text;
    const CString utf8 = GetNarrow(lpszName);
    if (!utf8.IsEmpty())
        Utf8ToUnicode(utf8, text);
    return text;
}

void CTermBaseRecordset::SetLong(LPCSTR lpszName, long value)
{
    SetFieldValue(lpszName, COleVariant(value));
}

void CTermBaseRecordset::SetUtf8(LPCSTR lpszName, const CUString& text, int maxBytes)
{
    CString utf8;
    UnicodeToUtf8(text, utf8, 0);
    // The limit counts UTF-8 bytes, in which one character may take several, so the cut comes
    // after the conversion. A negative limit means no cut.
    if (maxBytes >= 0)
        utf8 = CutUtf8(utf8, maxBytes);
    SetNarrow(lpszName, utf8);
}

void CTermBaseRecordset::SetNarrow(LPCSTR lpszName, const CString& text)
{
    SetFieldValue(lpszName, COleVariant(static_cast<LPCSTR>(text), VT_BSTRT));
}
