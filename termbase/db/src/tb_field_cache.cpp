// The process's field definitions and the values of one term.
#include "termbase/tbfieldcache.h"

#include <algorithm>

#include "dao/dao.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

// Shared by the cache objects of the process and the owner of the definitions. The CField pointers
// handed out below stay valid while the list grows, but end when their entry is erased or the list
// is cleared.
std::vector<std::unique_ptr<CField>> g_FieldDefs;
bool g_bFieldDefsLoaded = false;

// A list of field numbers as the language data builds it: "(1, 2,5)".
bool IsFieldIDList(const CString& list)
{
    for (int i = 0; i < list.GetLength(); ++i) {
        const char c = list[i];
        if (!(c >= '0' && c <= '9') && c != ',' && c != ' ' && c != '(' && c != ')' && c != '-')
            return false;
    }
    return true;
}

// Takes the BSTR's bytes as they are, with the length counted in bytes, because LoadValues decodes
// them as UTF-8 afterwards. A variant that holds no string, such as a Null column, gives an empty
// text.
CString TextOf(const COleVariant& value)
{
    if (value.vt != VT_BSTR)
        return CString();
    return CString(V_BSTRT(&value), SysStringByteLen(value.bstrVal));
}

} // namespace

CFieldsDBCache::CFieldsDBCache() : CFieldsDBCache(NULL) {}

// Creating a cache also resets the shared loaded flag, so the next lookup reads GDFields again and
// replaces the definitions. Field pointers obtained before that reading must not be kept across
// it.
CFieldsDBCache::CFieldsDBCache(CDaoDatabase* pDatabase)
    : m_pDatabase(pDatabase), m_nLCID(-1), m_nConceptID(-1), m_nLangIndex(-1)
{
    g_bFieldDefsLoaded = false;
}

CFieldsDBCache::~CFieldsDBCache() = default;

// A non-NULL database becomes the cache's own, even when the definitions are already loaded; NULL
// keeps the present one. Without bForce a loaded list is left alone. A reading starts by clearing
// the list, which destroys the old CField objects together with changes not yet saved.
BOOL CFieldsDBCache::LoadFieldDefs(BOOL bForce, CDaoDatabase* pDatabase)
{
    if (pDatabase != NULL)
        m_pDatabase = pDatabase;
    if (m_pDatabase == NULL)
        return FALSE;
    if (g_bFieldDefsLoaded && !bForce)
        return TRUE;
    g_FieldDefs.clear();
    CFieldSet set(m_pDatabase);
    try {
        set.Open(dbOpenDynaset, "Select [FieldID], [FieldLength], [FieldName], [FieldType], [AllowMultiple] from  GDFields");
        while (!set.IsEOF()) {
            // The type picks the class here, and GetValueID and GetValueText later rely on it
            // through dynamic_cast. The CPickField constructor also reads the pick-list values of
            // the field.
            if (set.m_FieldType == FIELD_PICKLIST)
                g_FieldDefs.push_back(std::make_unique<CPickField>(&set));
            else
                g_FieldDefs.push_back(std::make_unique<CTextField>(&set));
            set.MoveNext();
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
    g_bFieldDefsLoaded = true;
    return TRUE;
}

void CFieldsDBCache::FreeFieldDefs()
{
    g_FieldDefs.clear();
}

const std::vector<std::unique_ptr<CField>>& CFieldsDBCache::GetFieldDefs()
{
    return g_FieldDefs;
}

// Works without a cache of the caller's own: a temporary cache does the reading, and the
// definitions outlive it because they belong to the process, not to the object. With nothing
// loaded and no database given, only the present list is searched.
CField* CFieldsDBCache::LookUpField(long fieldID, CDaoDatabase* pDatabase)
{
    if (!g_bFieldDefsLoaded && pDatabase != NULL)
        CFieldsDBCache(pDatabase).LoadFieldDefs(FALSE, pDatabase);
    for (const std::unique_ptr<CField>& field : g_FieldDefs)
        if (field->m_nFieldID == fieldID)
            return field.get();
    return NULL;
}

// NULL makes LoadFieldDefs use the database the cache already has. If it has none the result is
// FALSE, and the lookups then search the list as it stands.
BOOL CFieldsDBCache::EnsureLoaded()
{
    return g_bFieldDefsLoaded || LoadFieldDefs(FALSE, NULL);
}

CField* CFieldsDBCache::GetField(long fieldID)
{
    EnsureLoaded();
    for (const std::unique_ptr<CField>& field : g_FieldDefs)
        if (field->m_nFieldID == fieldID)
            return field.get();
    return NULL;
}

CField* CFieldsDBCache::GetFieldByName(const CString& name)
{
    EnsureLoaded();
    for (const std::unique_ptr<CField>& field : g_FieldDefs)
        if (field->m_strFieldName == name)
            return field.get();
    return NULL;
}

long CFieldsDBCache::GetFieldType(long fieldID)
{
    CField* field = GetField(fieldID);
    return field != NULL ? field->m_nFieldType : -1;
}

// The list owns the new field and the caller gets a plain pointer. The field has no row yet: its
// identifier stays -1 and its stored name empty until SaveFieldDefs inserts it, which needs a
// non-empty name.
CField* CFieldsDBCache::NewField(int fieldType, const CString& name)
{
    // Read first: a later reading would drop the new definition.
    EnsureLoaded();
    std::unique_ptr<CField> field;
    if (fieldType == FIELD_PICKLIST) {
        field = std::make_unique<CPickField>();
        field->m_nAllowMultiple = 1;
    } else {
        field = std::make_unique<CTextField>();
        field->m_nAllowMultiple = 0;
    }
    field->m_strFieldName = name;
    field->m_nFieldLength = 50;
    CField* result = field.get();
    g_FieldDefs.push_back(std::move(field));
    return result;
}

void CFieldsDBCache::AddField(std::unique_ptr<CField> field)
{
    EnsureLoaded();
    g_FieldDefs.push_back(std::move(field));
}

// Compares addresses, not identifiers, so two unsaved fields that both have -1 are still told
// apart. After TRUE the object is destroyed and pField must not be used. The database is not
// touched; to delete the row, empty the field's name and call SaveFieldDefs.
BOOL CFieldsDBCache::RemoveField(CField* pField)
{
    auto it = std::find_if(g_FieldDefs.begin(), g_FieldDefs.end(),
                           [pField](const std::unique_ptr<CField>& field) { return field.get() == pField; });
    if (it == g_FieldDefs.end())
        return FALSE;
    g_FieldDefs.erase(it);
    return TRUE;
}

// A field whose name was emptied has its row deleted by Save and then leaves the list as well.
// erase returns the next entry, so the iterator moves on only in the other branch.
void CFieldsDBCache::SaveFieldDefs()
{
    for (auto it = g_FieldDefs.begin(); it != g_FieldDefs.end();) {
        if ((*it)->Save(m_pDatabase) == FIELD_SAVE_DELETED)
            it = g_FieldDefs.erase(it);
        else
            ++it;
    }
}

// Finds the identifier of a pick-list text, or adds the text as a new value and writes it at once
// so that it gets one. The comparison is exact. An unknown field and a field that is no pick list
// both end in the NULL cast and give -1.
long CFieldsDBCache::GetValueID(long fieldID, const CUString& text)
{
    CPickField* field = dynamic_cast<CPickField*>(GetField(fieldID));
    if (field == NULL)
        return -1;
    for (const std::unique_ptr<CAttribute>& value : field->m_Attributes)
        if (value->m_strText == text)
            return value->m_nValueID;
    auto value = std::make_unique<CAttribute>();
    value->m_strText = text;
    value->Save(TermBaseGetDatabase(), fieldID);
    const long valueID = value->m_nValueID;
    field->m_Attributes.push_back(std::move(value));
    return valueID;
}

CUString CFieldsDBCache::GetValueText(long fieldID, long valueID, BOOL bDecodeEntities)
{
    CPickField* field = dynamic_cast<CPickField*>(GetField(fieldID));
    if (field == NULL)
        return CUString();
    for (const std::unique_ptr<CAttribute>& value : field->m_Attributes)
        if (value->m_nValueID == valueID)
            return bDecodeEntities ? EscapeEntities(value->m_strText, FALSE, 0x0809) : value->m_strText;
    return CUString();
}

// Reads the text or pick-list values of one term into m_Values and returns the number of rows
// read. An empty list gives -1; a missing database, a malformed list or a DAO error gives 0. The
// list must bring its own parentheses, since it follows In directly.
long CFieldsDBCache::LoadValues(const CString& fieldIDList, long lcid, long conceptID, long langIndex, BOOL bPickList,
                                CDaoDatabase* pDatabase)
{
    if (pDatabase != NULL)
        m_pDatabase = pDatabase;
    if (m_pDatabase == NULL)
        return 0;
    // Set before the list is checked, so even a call with an empty list moves the cache to this
    // term. GetFieldValue stamps these keys on the values it creates.
    m_nLCID = lcid;
    m_nConceptID = conceptID;
    m_nLangIndex = langIndex;
    if (fieldIDList.IsEmpty())
        return -1;
    // The list goes into the SQL text unchanged, so a character outside digits, commas, spaces,
    // parentheses and minus signs stops the call: "(1,2)" passes, "(1,x)" does not.
    if (!IsFieldIDList(fieldIDList))
        return 0;
    CString sql;
    if (bPickList)
        sql.Format("SELECT [FieldID], [ValueID]FROM GDAttributeValues WHERE [FieldID] In %s AND [ConceptID]=%ld AND "
                   "[LCID]=%ld AND [LangIndex]=%ld",
                   static_cast<LPCSTR>(fieldIDList), conceptID, lcid, langIndex);
    else
        sql.Format("SELECT GDTextValues.FieldID, GDTextValues.TextValue FROM GDTextValues WHERE (((GDTextValues.FieldID) "
                   "In %s) AND ((GDTextValues.ConceptID)=%ld) AND ((GDTextValues.LCID)=%ld) AND "
                   "((GDTextValues.LangIndex)=%ld))",
                   static_cast<LPCSTR>(fieldIDList), conceptID, lcid, langIndex);
    CDaoRecordset set(m_pDatabase);
    long count = 0;
    try {
        set.Open(dbOpenDynaset, sql);
        while (!set.IsEOF()) {
            const long fieldID = set.GetFieldValue(0).lVal;
            if (bPickList) {
                // A field may have several pick-list rows, and they gather in one value object:
                // rows with ValueID 3 and 7 give one entry holding both. The cast yields NULL if
                // the entry for this field is a text value.
                CAttrFieldVal* value = dynamic_cast<CAttrFieldVal*>(GetFieldValue(fieldID));
                if (value != NULL) {
                    value->AddValue(set.GetFieldValue(1).lVal);
                    value->m_pCache = this;
                }
            } else {
                // Text rows are appended without a search for an earlier entry. Call ClearValues
                // before loading another term, or GetFieldValue will find the older entry first.
                auto value = std::make_unique<CTextFieldVal>();
                value->m_nFieldID = fieldID;
                const CString utf8 = TextOf(set.GetFieldValue(1));
                if (!utf8.IsEmpty())
                    Utf8ToUnicode(utf8, value->m_strText);
                // Equal copies mark the value as unchanged, so Save writes it only after an edit.
                value->m_strStoredText = value->m_strText;
                value->m_nConceptID = conceptID;
                value->m_nLCID = lcid;
                value->m_nLangIndex = langIndex;
                value->m_pDatabase = m_pDatabase;
                m_Values.push_back(std::move(value));
            }
            ++count;
            set.MoveNext();
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return 0;
    }
    return count;
}

// Returns the entry for the field and creates an empty one for the current term if there is none,
// so the result is not NULL. The search looks at the field number only, not at the term. A field
// whose type is not FIELD_TEXT, an unknown one included, gets a pick-list value. m_Values keeps
// ownership.
CConceptFieldVal* CFieldsDBCache::GetFieldValue(long fieldID)
{
    for (const std::unique_ptr<CConceptFieldVal>& value : m_Values)
        if (value->m_nFieldID == fieldID)
            return value.get();
    std::unique_ptr<CConceptFieldVal> value;
    if (GetFieldType(fieldID) == FIELD_TEXT) {
        value = std::make_unique<CTextFieldVal>();
    } else {
        auto pick = std::make_unique<CAttrFieldVal>();
        pick->m_pCache = this;
        value = std::move(pick);
    }
    value->m_nFieldID = fieldID;
    value->m_nConceptID = m_nConceptID;
    value->m_nLCID = m_nLCID;
    value->m_nLangIndex = m_nLangIndex;
    m_Values.push_back(std::move(value));
    return m_Values.back().get();
}

void CFieldsDBCache::ClearValues()
{
    m_Values.clear();
}

// An argument of -1 keeps the key the cache already has, and langIndex counts only together with a
// conceptID. For example (1033, 7, 2) deletes one term, (1033, 7, -1) deletes the terms of that
// language in concept 7, and (-1, -1, 2) ignores the 2.
BOOL CFieldsDBCache::DeleteTerms(long lcid, long conceptID, long langIndex)
{
    if (lcid != -1)
        m_nLCID = lcid;
    if (conceptID != -1) {
        m_nConceptID = conceptID;
        m_nLangIndex = langIndex;
    }
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == NULL)
        return FALSE;
    CString where;
    where.Format(" LCID = %ld AND ConceptID = %ld ", m_nLCID, m_nConceptID);
    if (m_nLangIndex != -1) {
        CString term;
        term.Format("AND LangIndex = %ld", m_nLangIndex);
        where += term;
    }
    try {
        // The term and its values go in one transaction, so a failure in a later table brings back
        // the rows already deleted from an earlier one.
        db->m_pWorkspace->BeginTrans();
        try {
            for (const char* table : {"DELETE FROM GDMain WHERE", "DELETE FROM GDTextValues WHERE",
                                      "DELETE FROM GDAttributeValues WHERE"})
                db->Execute(CString(table) + where, dbFailOnError);
            db->m_pWorkspace->CommitTrans();
        } catch (...) {
            db->m_pWorkspace->Rollback();
            throw;
        }
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
    return TRUE;
}
