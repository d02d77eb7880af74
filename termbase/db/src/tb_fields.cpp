// Field definitions and pick-list values, and their writing.
#include "termbase/tbfields.h"

#include <algorithm>

#include "dao/dao.h"
#include "resource.h"
#include "termbase/tbschema.h"
#include "termbase/tbstatements.h"
#include "termbase/tbstrings.h"
#include "termbase/tbtext.h"
#include "termbase/tbwritelock.h"

CFieldSet::CFieldSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_FieldID(0), m_FieldType(0), m_FieldLength(0), m_AllowMultiple(0)
{
    // MFC needs the exact number of DFX calls in DoFieldExchange; change both together when a
    // column is added.
    m_nFields = 5;
    m_nDefaultType = dbOpenDynaset;
}

CString CFieldSet::GetDefaultDBName()
{
    return CString();
}

CString CFieldSet::GetDefaultSQL()
{
    return "[GDFields]";
}

void CFieldSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    // Columns are bound by name, so the query in LoadFieldDefs may list them in another order, but
    // it has to contain these five.
    DFX_Long(pFX, "[FieldID]", m_FieldID);
    DFX_Text(pFX, "[FieldName]", m_FieldName);
    DFX_Long(pFX, "[FieldType]", m_FieldType);
    DFX_Long(pFX, "[FieldLength]", m_FieldLength);
    DFX_Long(pFX, "[AllowMultiple]", m_AllowMultiple);
}

// ---- CAttribute -----------------------------------------------------------

CAttribute::CAttribute() : m_nValueID(-1) {}

// For a value read from the database: both texts start equal, so it counts as unmodified until
// m_strText changes.
CAttribute::CAttribute(long valueID, const CUString& text) : m_strText(text), m_strStoredText(text), m_nValueID(valueID)
{
}

BOOL CAttribute::IsModified() const
{
    return m_strText != m_strStoredText;
}

// Value identifiers are numbered per field: a field with values 1, 2 and 5 gets 6 next. The same
// number can therefore occur under another field, which is why the statements in Save name FieldID
// as well as ValueID.
long CAttribute::GetNextValueID(CDaoDatabase* pDatabase, long fieldID)
{
    CString sql;
    sql.Format("SELECT MAX(ValueID)+1 As MinMax from GDAttributes where FieldID = %ld", fieldID);
    return QueryNextIdentifier(pDatabase, sql);
}

// Writes one pick-list value if its text has changed. A value with neither stored text nor
// identifier is inserted, other non-empty text updates the row, and an emptied text deletes it.
// Errors are reported here and not returned; after a failed insert the caller can see m_nValueID
// still at -1.
void CAttribute::Save(CDaoDatabase* pDatabase, long fieldID)
{
    if (!IsModified() || pDatabase == NULL || !pDatabase->IsOpen())
        return;
    CString sql;
    try {
        // Testing the identifier as well matters for a row whose AttributeValue is Null: its
        // stored text is empty, but it has an identifier and must be updated, not inserted a
        // second time.
        if (m_strStoredText.IsEmpty() && m_nValueID == -1 && !m_strText.IsEmpty()) {
            // The identifier stays ours until the row that takes it is written.
            CTermBaseWriteLock lock(pDatabase);
            const long valueID = GetNextValueID(pDatabase, fieldID);
            if (valueID == -1) {
                TermBaseMessage(IDS_TB_NO_ATTRIBUTE_ID);
                return;
            }
            // The text travels as a parameter, so a quote character in it needs no escaping.
            sql.Format("Parameters P1 TEXT; INSERT INTO GDAttributes ( FieldID, ValueID, AttributeValue ) Values(%ld, %ld , p1)",
                       fieldID, valueID);
            CString utf8;
            UnicodeToUtf8(m_strText, utf8, 0);
            ExecuteWithParams(pDatabase, sql, TextParam(utf8));
            lock.Commit();
            // Taken over only after the commit. If the insert throws, the identifier stays -1 and
            // the next Save takes the insert path again.
            m_nValueID = valueID;
        } else if (!m_strText.IsEmpty()) {
            sql.Format("Parameters P1 TEXT; UPDATE GDAttributes Set AttributeValue = p1 where FieldID = %ld AND ValueID = %ld",
                       fieldID, m_nValueID);
            CString utf8;
            UnicodeToUtf8(m_strText, utf8, 0);
            ExecuteWithParams(pDatabase, sql, TextParam(utf8));
        } else if (!m_strStoredText.IsEmpty()) {
            sql.Format("DELETE FROM GDAttributes where FieldID = %ld AND ValueID = %ld", fieldID, m_nValueID);
            pDatabase->Execute(sql, dbFailOnError);
            return;
        } else {
            return;
        }
        m_strStoredText = m_strText;
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
}

// ---- CField ---------------------------------------------------------------

CField::CField(long fieldType)
    : m_nFieldID(-1), m_nFieldType(fieldType), m_nAllowMultiple(0), m_nStoredAllowMultiple(0), m_nFieldLength(250),
      m_nStoredFieldLength(-1), m_pDatabase(NULL)
{
}

// Present and stored members get the same values, so a field just read is unmodified. The stored
// name also tells Save that the field has a row.
CField::CField(CFieldSet* pSet)
    : m_nFieldID(pSet->m_FieldID), m_strFieldName(pSet->m_FieldName), m_strStoredFieldName(pSet->m_FieldName),
      m_nFieldType(pSet->m_FieldType), m_nAllowMultiple(pSet->m_AllowMultiple),
      m_nStoredAllowMultiple(pSet->m_AllowMultiple), m_nFieldLength(pSet->m_FieldLength),
      m_nStoredFieldLength(pSet->m_FieldLength), m_pDatabase(pSet->m_pDatabase)
{
}

CField::~CField() = default;

// A field made in memory is modified from the start, because its stored length is -1 while the
// length is set to 250 by the constructor or 50 by NewField.
BOOL CField::IsModified() const
{
    return m_nAllowMultiple != m_nStoredAllowMultiple || m_nFieldLength != m_nStoredFieldLength ||
           m_strFieldName != m_strStoredFieldName;
}

// Copies the identifier and the stored state too, so the copy stands for the same row and its Save
// updates that row. The database pointer and the values of a pick list are not copied.
void CField::CopyFrom(const CField& other)
{
    m_nFieldID = other.m_nFieldID;
    m_strFieldName = other.m_strFieldName;
    m_strStoredFieldName = other.m_strStoredFieldName;
    m_nFieldType = other.m_nFieldType;
    m_nAllowMultiple = other.m_nAllowMultiple;
    m_nStoredAllowMultiple = other.m_nStoredAllowMultiple;
    m_nFieldLength = other.m_nFieldLength;
    m_nStoredFieldLength = other.m_nStoredFieldLength;
}

long CField::GetNextFieldID(CDaoDatabase* pDatabase)
{
    return QueryNextIdentifier(pDatabase, "SELECT MAX(FieldID)+1 As MinMax from GDFields");
}

// Inserts, deletes or updates the GDFields row according to whether a stored and a present name
// exist, and then saves the pick-list values. The result tells the caller what happened to the
// field's own row; SaveFieldDefs drops the field on FIELD_SAVE_DELETED. FIELD_SAVE_NONE covers
// both no change and a reported error.
int CField::Save(CDaoDatabase* pDatabase)
{
    CDaoDatabase* db = NULL;
    // A database passed in takes precedence, and if it is closed there is no fall-back to the
    // field's own. With db NULL the field is not written.
    if (pDatabase != NULL)
        db = pDatabase->IsOpen() ? pDatabase : NULL;
    else if (m_pDatabase != NULL && m_pDatabase->IsOpen())
        db = m_pDatabase;
    int result = FIELD_SAVE_NONE;
    if (db != NULL && IsModified()) {
        const bool stored = !m_strStoredFieldName.IsEmpty();
        const bool named = !m_strFieldName.IsEmpty();
        CString sql;
        try {
            if (!stored && named) {
                // The lock spans reading the highest identifier and inserting the row, so that no
                // other writer takes the same number in between.
                CTermBaseWriteLock lock(db);
                const long fieldID = GetNextFieldID(db);
                if (fieldID == -1) {
                    TermBaseMessage(IDS_TB_NO_FIELD_ID);
                    return FIELD_SAVE_NONE;
                }
                sql.Format("PARAMETERS p1 TEXT; Insert into GDFields (FieldID, FieldName, FieldType, AllowMultiple, "
                           "FieldLength) Values(%ld, p1,  %ld, %ld, %ld)",
                           fieldID, m_nFieldType, m_nAllowMultiple, m_nFieldLength);
                ExecuteWithParams(db, sql, TextParam(m_strFieldName));
                lock.Commit();
                // Set before SaveValues runs below, so the values of a new pick list are stored
                // under the new identifier in the same call.
                m_nFieldID = fieldID;
                result = FIELD_SAVE_INSERTED;
            } else if (stored && !named) {
                sql.Format("Delete from GDFields where FieldID = %ld", m_nFieldID);
                db->Execute(sql, dbFailOnError);
                result = FIELD_SAVE_DELETED;
            } else if (stored && named) {
                sql.Format("PARAMETERS p1 TEXT; Update GDFields set FieldName = p1, FieldType = %ld, AllowMultiple = %ld, "
                           "FieldLength = %ld where FieldID = %ld",
                           m_nFieldType, m_nAllowMultiple, m_nFieldLength, m_nFieldID);
                ExecuteWithParams(db, sql, TextParam(m_strFieldName));
                result = FIELD_SAVE_UPDATED;
            }
            // Executed only if no statement threw; after an error the stored members keep their
            // old contents and the field remains modified.
            m_strStoredFieldName = m_strFieldName;
            m_nStoredAllowMultiple = m_nAllowMultiple;
            m_nStoredFieldLength = m_nFieldLength;
        } catch (CDaoException* e) {
            ReportDaoError(e);
            result = FIELD_SAVE_NONE;
        }
    }
    // Pick-list values hang on the field's row; a field without one has none.
    if (m_nFieldID != -1)
        SaveValues(db);
    return result;
}

// ---- CTextField, CPickField -------------------------------------------------

CTextField::CTextField() : CField(FIELD_TEXT) {}

CTextField::CTextField(CFieldSet* pSet) : CField(pSet) {}

CPickField::CPickField() : CField(FIELD_PICKLIST) {}

// Loads the values belonging to the field just read. The base constructor must have set
// m_nFieldID, since the query uses it. A DAO error is reported and leaves the values read up to
// then.
CPickField::CPickField(CFieldSet* pSet) : CField(pSet)
{
    CString sql;
    sql.Format("Select ValueID, AttributeValue, FieldID from GDAttributes where FieldID = %ld", m_nFieldID);
    CDaoRecordset set(pSet->m_pDatabase);
    try {
        set.Open(dbOpenSnapshot, sql);
        while (!set.IsEOF()) {
            const COleVariant id = set.GetFieldValue(0);
            const COleVariant value = set.GetFieldValue(1);
            CUString text;
            // A Null AttributeValue leaves the text empty, yet the value is still added with its
            // identifier. String data is taken byte by byte and decoded from UTF-8.
            if (value.vt == VT_BSTR)
                Utf8ToUnicode(CString(V_BSTRT(&value), SysStringByteLen(value.bstrVal)), text);
            m_Attributes.push_back(std::make_unique<CAttribute>(id.lVal, text));
            set.MoveNext();
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
}

// Finds the value by address and destroys it, so pValue is invalid after TRUE. Only the list in
// memory changes; to delete the row, empty the value's text and save it.
BOOL CPickField::RemoveAttribute(CAttribute* pValue)
{
    auto it = std::find_if(m_Attributes.begin(), m_Attributes.end(),
                           [pValue](const std::unique_ptr<CAttribute>& value) { return value.get() == pValue; });
    if (it == m_Attributes.end())
        return FALSE;
    m_Attributes.erase(it);
    return TRUE;
}

// Each value handles its own errors, so a DAO error in one does not keep the following ones from
// being written.
void CPickField::SaveValues(CDaoDatabase* pDatabase)
{
    for (const std::unique_ptr<CAttribute>& value : m_Attributes)
        value->Save(pDatabase, m_nFieldID);
}
