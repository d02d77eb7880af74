// The text and pick-list values of one term and their writing.
#include "termbase/tbfieldcache.h"

#include "dao/dao.h"
#include "resource.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbterms.h"
#include "termbase/tbtext.h"

// The keys start at -1, meaning no term yet; LoadValues or GetFieldValue fills them in before the
// value can address a row.
CConceptFieldVal::CConceptFieldVal() : m_nConceptID(-1), m_nLCID(-1), m_nLangIndex(-1), m_nFieldID(-1), m_pDatabase(NULL)
{
}

BOOL CConceptFieldVal::IsModified()
{
    return TRUE;
}

void CConceptFieldVal::GetText(CUString& text)
{
    text.Empty();
}

BOOL CConceptFieldVal::Save(void*)
{
    return TRUE;
}

BOOL CTextFieldVal::IsModified()
{
    return m_strText != m_strStoredText;
}

void CTextFieldVal::GetText(CUString& text)
{
    text = m_strText;
}

// The stored and the present text decide the action: stored and now empty deletes the row, not
// stored but present adds one, and two different texts edit the row. FALSE means that nothing was
// written, either because there was nothing to do or because of an error. pContext is only tested
// for NULL.
BOOL CTextFieldVal::Save(void* pContext)
{
    if (pContext == NULL)
        return FALSE;
    m_pDatabase = TermBaseGetDatabase();
    if (m_pDatabase == NULL) {
        TermBaseMessage(IDS_TB_OPEN_TERMBASE);
        return FALSE;
    }
    const bool stored = !m_strStoredText.IsEmpty();
    const bool hasText = !m_strText.IsEmpty();
    if (stored && !hasText) {
        CString sql;
        sql.Format("Delete From GDTextValues where ConceptID = %ld AND LCID = %ld AND LangIndex = %ld and FieldID = %ld",
                   m_nConceptID, m_nLCID, m_nLangIndex, m_nFieldID);
        try {
            m_pDatabase->Execute(sql, dbFailOnError);
        } catch (CDaoException* e) {
            ReportDaoError(e);
            return FALSE;
        }
        // The row is gone: the same text typed again is a new row.
        m_strStoredText.Empty();
        return TRUE;
    }
    if (!hasText || (stored && !IsModified()))
        return FALSE;

    CTextFieldValEditSet set(m_pDatabase);
    try {
        // Seek works only on a table-type recordset with a current index, hence dbOpenTable and
        // the index before the search.
        set.Open(dbOpenTable, "[GDTextValues]");
        set.SetCurrentIndex("MainKey");
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    if (stored) {
        // Seek matches the keys by position, so their order has to be that of the fields in
        // MainKey.
        COleVariant keys[4] = {COleVariant(m_nConceptID), COleVariant(m_nLCID), COleVariant(m_nLangIndex),
                               COleVariant(m_nFieldID)};
        if (!set.Seek("=", keys, 4)) {
            TermBaseMessage(IDS_TB_TEXT_VALUE_GONE);
            set.Close();
            return FALSE;
        }
        set.Edit();
    } else {
        // AddNew starts an empty record, so the key columns are assigned after it. Edit, in the
        // other branch, keeps the keys of the row found.
        set.AddNew();
        set.m_ConceptID = m_nConceptID;
        set.m_LCID = m_nLCID;
        set.m_LangIndex = m_nLangIndex;
        set.m_FieldID = m_nFieldID;
    }
    // The index string is derived from the text and written with it in the same update, so a
    // search on IndexString agrees with TextValue.
    CUString index = StripQuoteChars(m_strText, m_nLCID);
    StripTags(index);
    MakeIndexString(index, m_nLCID);
    m_strIndex = index;
    UnicodeToUtf8(m_strText, set.m_TextValue, 0);
    set.m_IndexString = IndexStringColumn(index);
    try {
        set.Update();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        set.Close();
        return FALSE;
    }
    set.Close();
    // Reached only after a successful update; after a failure the value still counts as modified
    // and a later Save tries again.
    m_strStoredText = m_strText;
    return TRUE;
}

CAttrFieldVal::CAttrFieldVal() : m_pCache(NULL) {}

// Registers a value that already has a row. m_CurrentIDs and m_StoredIDs run in parallel, and an
// equal pair means there is nothing to write.
void CAttrFieldVal::AddValue(long valueID)
{
    m_CurrentIDs.push_back(valueID);
    m_StoredIDs.push_back(valueID);
}

void CAttrFieldVal::ReplaceValue(long newID, long oldID)
{
    // An old identifier of -1 asks for an additional value. The stored side gets -1, which makes
    // Save insert a row.
    if (m_CurrentIDs.empty() || oldID == -1) {
        m_CurrentIDs.push_back(newID);
        m_StoredIDs.push_back(-1);
        return;
    }
    for (size_t i = 0; i < m_CurrentIDs.size(); ++i) {
        if (m_CurrentIDs[i] == oldID) {
            m_StoredIDs[i] = m_CurrentIDs[i];
            m_CurrentIDs[i] = newID;
            return;
        }
    }
}

BOOL CAttrFieldVal::IsModified()
{
    return m_CurrentIDs != m_StoredIDs;
}

void CAttrFieldVal::GetText(CUString& text)
{
    text.Empty();
    if (m_pCache == NULL || m_CurrentIDs.empty())
        return;
    for (long valueID : m_CurrentIDs) {
        // A slot of -1 is a value that was removed; it stays in the list so that the two vectors
        // keep the same positions.
        if (valueID == -1)
            continue;
        text += m_pCache->GetValueText(m_nFieldID, valueID, FALSE);
        text += static_cast<WCHAR>(',');
        text += static_cast<WCHAR>(' ');
    }
    const int comma = text.ReverseFind(static_cast<WCHAR>(','));
    if (comma >= 0)
        text.Delete(comma, 1);
}

// Compares the two vectors slot by slot. Current 9 with stored -1 inserts 9, current 5 with stored
// 4 updates the row from 4 to 5, and current -1 with stored 4 deletes the row of 4. Returns TRUE
// if at least one statement ran without error.
BOOL CAttrFieldVal::Save(void* pContext)
{
    if (pContext == NULL)
        return FALSE;
    m_pDatabase = TermBaseGetDatabase();
    if (m_pDatabase == NULL)
        return FALSE;
    BOOL executed = FALSE;
    for (size_t i = 0; i < m_CurrentIDs.size(); ++i) {
        const long cur = m_CurrentIDs[i];
        const long old = m_StoredIDs[i];
        if (cur == old)
            continue;
        CString sql;
        if (old == -1)
            sql.Format("Insert into GDAttributeValues(ValueID,ConceptID,LCID,LangIndex,FieldID) Values(%ld, %ld, %ld, %ld, %ld);",
                       cur, m_nConceptID, m_nLCID, m_nLangIndex, m_nFieldID);
        else if (cur != -1)
            sql.Format("Update GDAttributeValues Set ValueID = %ld where ConceptID = %ld AND LCID = %ld AND LangIndex = %ld "
                       "and FieldID = %ld and ValueID = %ld;",
                       cur, m_nConceptID, m_nLCID, m_nLangIndex, m_nFieldID, old);
        else
            sql.Format("DELETE  FROM GDAttributeValues where ValueID = %ld AND ConceptID = %ld AND LCID = %ld AND "
                       "LangIndex = %ld and FieldID = %ld;",
                       old, m_nConceptID, m_nLCID, m_nLangIndex, m_nFieldID);
        try {
            m_pDatabase->Execute(sql, dbFailOnError);
            // Levelled only after the statement succeeded, so a failed slot is tried again at the
            // next Save while the remaining slots are still written now.
            m_StoredIDs[i] = cur;
            executed = TRUE;
        } catch (CDaoException* e) {
            ReportDaoError(e);
        }
    }
    return executed;
}
