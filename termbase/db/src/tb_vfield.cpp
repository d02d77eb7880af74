// A user's layout row of a language and its writing.
#include "termbase/tbvfield.h"

#include "dao/dao.h"
#include "termbase/tbfieldcache.h"
#include "termbase/tbfields.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstatements.h"
#include "termbase/tbstylefont.h"
#include "win/codepage.h"

namespace {

// The caption colour of a new layout: red 0x80, green 0x40, blue 0x40.
constexpr COLORREF kCaptionColor = 4210816;

} // namespace

CVFieldSet::CVFieldSet(CDaoDatabase* pDatabase) : CDaoRecordset(pDatabase), m_FieldID(-1), m_FieldOrder(-1)
{
    // Must equal the number of DFX calls in DoFieldExchange.
    m_nFields = 4;
    m_nDefaultType = dbOpenDynaset;
}

CString CVFieldSet::GetDefaultDBName()
{
    return CString();
}

CString CVFieldSet::GetDefaultSQL()
{
    return "[GDUserFields]";
}

void CVFieldSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[FieldID]", m_FieldID);
    DFX_Text(pFX, "[FieldStyle]", m_FieldStyle);
    DFX_Text(pFX, "[CaptionStyle]", m_CaptionStyle);
    DFX_Long(pFX, "[FieldOrder]", m_FieldOrder);
}

// The -1 and NULL values mean "not set"; both order members start equal, so a new object counts as
// unmodified.
CVField::CVField()
    : m_nLCID(-1), m_nFieldID(-1), m_nFieldOrder(-1), m_nStoredFieldOrder(-1), m_pField(NULL), m_pValue(NULL),
      m_pCache(NULL), m_pDatabase(NULL)
{
}

// Fills the current and the stored copies alike, so that IsModified reports only later edits. The
// language comes from the caller because the recordset does not bind it.
CVField::CVField(CVFieldSet* pSet, long lcid, CFieldsDBCache* pCache) : CVField()
{
    m_nLCID = lcid;
    m_pCache = pCache;
    m_nFieldID = pSet->m_FieldID;
    m_nFieldOrder = m_nStoredFieldOrder = pSet->m_FieldOrder;
    m_strFieldStyle = m_strStoredFieldStyle = pSet->m_FieldStyle;
    m_strCaptionStyle = m_strStoredCaptionStyle = pSet->m_CaptionStyle;
    // Field number 0 is not looked up. Without a cache or a known field, m_pField stays NULL and
    // the caption empty, and HoldsValues then refuses any value.
    if (m_nFieldID != 0 && pCache != NULL) {
        m_pField = pCache->GetField(m_nFieldID);
        if (m_pField != NULL)
            m_strCaption = CUString(static_cast<LPCSTR>(m_pField->m_strFieldName));
    }
}

BOOL CVField::IsModified() const
{
    return m_strFieldStyle != m_strStoredFieldStyle || m_strCaptionStyle != m_strStoredCaptionStyle ||
           m_nFieldOrder != m_nStoredFieldOrder;
}

// Works out from the stored and current copies whether to insert, update or delete the user's row.
// It returns nothing: a database error is reported, and the field still counts as modified, so a
// later Save tries again.
void CVField::Save(CDaoDatabase* pDatabase)
{
    // A database that is NULL or closed gives way to the field's own one, provided that is open.
    CDaoDatabase* db = pDatabase != NULL && pDatabase->IsOpen() ? pDatabase
                       : m_pDatabase != NULL && m_pDatabase->IsOpen() ? m_pDatabase
                                                                      : NULL;
    if (db == NULL || !IsModified())
        return;
    const long user = TermBaseGetUserID();
    const bool styleChanged = m_strFieldStyle != m_strStoredFieldStyle || m_strCaptionStyle != m_strStoredCaptionStyle;
    const bool anyStored = !m_strStoredFieldStyle.IsEmpty() || !m_strStoredCaptionStyle.IsEmpty();
    const bool anyCurrent = !m_strFieldStyle.IsEmpty() || !m_strCaptionStyle.IsEmpty();
    CString sql;
    try {
        // The order of the tests matters. From empty styles to "a" and "b" inserts a row; from
        // "a", "b" to "a", "c" updates it; clearing both with the order unchanged reaches the
        // delete.
        if ((m_strStoredFieldStyle.IsEmpty() && !m_strFieldStyle.IsEmpty()) ||
            (m_strStoredCaptionStyle.IsEmpty() && !m_strCaptionStyle.IsEmpty())) {
            sql.Format("PARAMETERS p1 TEXT, p2 TEXT; Insert into GDUserLanguageFields (UserID, LCID, FieldID, "
                       "FieldOrder, FieldStyle, CaptionStyle)  Values(%ld, %ld, %ld, %ld, p1, p2)",
                       user, m_nLCID, m_nFieldID, m_nFieldOrder);
            // The styles travel as parameters, so quotes in them cannot break the statement. The
            // order counts: the first fills p1, the field style, and the second p2, the caption
            // style.
            ExecuteWithParams(db, sql, TextParam(m_strFieldStyle), TextParam(m_strCaptionStyle));
        } else if (m_nFieldOrder != m_nStoredFieldOrder || (styleChanged && anyStored && anyCurrent)) {
            sql.Format("PARAMETERS p1 TEXT, p2 TEXT; Update GDUserLanguageFields Set FieldOrder = %ld, FieldStyle = p1, "
                       "CaptionStyle = p2 where  (UserID = %ld AND LCID = %ld AND FieldID = %ld)",
                       m_nFieldOrder, user, m_nLCID, m_nFieldID);
            ExecuteWithParams(db, sql, TextParam(m_strFieldStyle), TextParam(m_strCaptionStyle));
        } else if (!m_strStoredFieldStyle.IsEmpty() && !m_strStoredCaptionStyle.IsEmpty() && !anyCurrent) {
            sql.Format("DELETE from GDUserLanguageFields Where  (UserID = %ld AND LCID = %ld AND FieldID = %ld)", user,
                       m_nLCID, m_nFieldID);
            // Without dbFailOnError a failed delete could pass unnoticed, and the stored copies
            // would be brought into line with a row that still exists.
            db->Execute(sql, dbFailOnError);
        } else {
            return;
        }
        // Reached only after a statement has run without an exception; from here on IsModified is
        // FALSE.
        m_strStoredFieldStyle = m_strFieldStyle;
        m_strStoredCaptionStyle = m_strCaptionStyle;
        m_nStoredFieldOrder = m_nFieldOrder;
    } catch (CDaoException* e) {
        ReportDaoError(e);
    }
}

// Sets only the current styles. Where they differ from the stored ones the field becomes modified,
// and the defaults reach the database with the next Save.
void CVField::SetDefaultStyles(int charset)
{
    CStyleFont font;
    font.SetCharSet(static_cast<BYTE>(charset));
    font.SetColor(0);
    m_strFieldStyle = font.ToString();
    // One font object serves both styles, so the field style must be taken before bold and the
    // caption colour are set, or field texts would get them too.
    font.SetBold(TRUE);
    font.SetColor(kCaptionColor);
    m_strCaptionStyle = font.ToString();
}

// Keeps the pointer but copies the text at this moment. The value must outlive its use by
// SaveValue and ValueIsModified, and a later change to it does not show in m_strValueText.
void CVField::SetValue(CConceptFieldVal* pValue)
{
    m_pValue = pValue;
    m_strValueText.Empty();
    if (pValue != NULL)
        pValue->GetText(m_strValueText);
}

namespace {

bool HoldsValues(const CField* pField)
{
    // NULL is a normal answer of the field lookup, so it is tested before the type.
    return pField != NULL && (pField->m_nFieldType == FIELD_TEXT || pField->m_nFieldType == FIELD_PICKLIST);
}

} // namespace

// Unlike Save it has no other database to turn to: NULL or a closed one gives FALSE. The value
// does its own writing and gets the field cache for it.
BOOL CVField::SaveValue(CDaoDatabase* pDatabase)
{
    if (!HoldsValues(m_pField) || m_pValue == NULL || pDatabase == NULL || !pDatabase->IsOpen())
        return FALSE;
    return m_pValue->Save(m_pCache);
}

BOOL CVField::ValueIsModified() const
{
    // The tests run from left to right, so a missing field or value gives FALSE before the pointer
    // is used.
    return HoldsValues(m_pField) && m_pValue != NULL && m_pValue->IsModified();
}
