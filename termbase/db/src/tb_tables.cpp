// The table classes of concepts, terms, fields, values and settings.
#include "termbase/tbtables.h"

#include "dao/dao.h"
#include "dao/quote.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbtext.h"

namespace {

// The database of the open session goes first; the caller's own one serves only when no session is
// open. The child recordsets and the queries for the next number get their database here.
CDaoDatabase* SessionDatabase(CDaoDatabase* fallback)
{
    CDaoDatabase* db = TermBaseGetDatabase();
    return db != NULL ? db : fallback;
}

// A text from the data as a literal of a find criterion.
CString Literal(const CUString& text)
{
    CString utf8;
    UnicodeToUtf8(text, utf8, 0);
    return DaoQuoteText(utf8);
}

} // namespace

// ---- CFields ----------------------------------------------------------------

CFields::CFields(CDaoDatabase* pDatabase)
    : CTermBaseRecordset(pDatabase), m_nFieldID(0), m_nFieldType(0), m_nFieldLength(0), m_nAllowMultiple(0)
{
}

BOOL CFields::ExchangeFields(BOOL bSave)
{
    if (bSave) {
        SetLong("FieldID", m_nFieldID);
        SetUtf8("FieldName", m_strFieldName);
        SetLong("FieldType", m_nFieldType);
        SetLong("FieldLength", m_nFieldLength);
        // Only the low 16 bits count, and any value other than 0 in them is stored as 1. A member
        // of -1 is thus saved as 1.
        SetLong("AllowMultiple", static_cast<short>(m_nAllowMultiple & 0xFFFF) != 0 ? 1 : 0);
        return TRUE;
    }
    m_nFieldID = GetLong("FieldID");
    m_strFieldName = GetUtf8("FieldName");
    m_nFieldType = GetLong("FieldType");
    m_nFieldLength = GetLong("FieldLength");
    m_nAllowMultiple = static_cast<short>(GetLong("AllowMultiple") & 0xFFFF);
    return TRUE;
}

// An ID of 0 opens the whole table, a positive one a single field, and a negative one is refused.
// After a successful call m_nFieldID holds the argument, so after opening with 0 it is 0 while the
// other members come from the first row.
BOOL CFields::OpenField(long fieldID)
{
    if (fieldID < 0)
        return FALSE;
    CString sql;
    if (fieldID == 0)
        sql = "SELECT * FROM GDFIELDS;";
    else
        sql.Format("SELECT * FROM GDFIELDS WHERE (((FieldID)=%ld));", fieldID);
    try {
        Reopen(sql);
        Settle();
        if (GetRecordCount() < 1)
            return FALSE;
        ExchangeFields(FALSE);
        m_nFieldID = fieldID;
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Name and type have to match together. The call reopens the set over the whole table, so an
// earlier selection and position are lost. Literal turns the name into a quoted text, which keeps
// a quote mark in it from ending the criterion.
BOOL CFields::FindField(const CUString& name, long fieldType)
{
    if (name.IsEmpty() || fieldType == -1)
        return FALSE;
    try {
        Reopen("SELECT * FROM GDFIELDS;");
        if (IsEOF())
            return FALSE;
        Settle();
        CString criteria;
        criteria.Format("FieldName = %s AND FieldType = %ld", static_cast<LPCSTR>(Literal(name)), fieldType);
        if (!FindFirst(criteria))
            return FALSE;
        ExchangeFields(FALSE);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Gives the highest number in use plus one: 8 after 7, and 1 for an empty table. Nothing is
// reserved, so a second call before the new row is stored gives the same number. An error gives
// -1. The query runs in a set of its own and leaves the position of this one alone.
long CFields::GetNextFieldID()
{
    CDaoRecordset set(SessionDatabase(m_pDatabase));
    try {
        set.Open(dbOpenSnapshot, "SELECT TOP 1 FieldID FROM GDFields ORDER BY FieldID Desc;");
        const long next = set.IsEOF() ? 1 : set.GetFieldValue(0).lVal + 1;
        set.Close();
        return next;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return -1;
    }
}

// ---- CPickItems -------------------------------------------------------------

CPickItems::CPickItems(CDaoDatabase* pDatabase) : CTermBaseRecordset(pDatabase), m_nFieldID(0), m_nValueID(0) {}

BOOL CPickItems::ExchangeFields(BOOL bSave)
{
    if (bSave) {
        SetLong("FieldID", m_nFieldID);
        SetLong("ValueID", m_nValueID);
        SetUtf8("AttributeValue", m_strAttributeValue);
        SetUtf8("AttributeFormat", m_strAttributeFormat);
        return TRUE;
    }
    m_nFieldID = GetLong("FieldID");
    m_nValueID = GetLong("ValueID");
    m_strAttributeValue = GetUtf8("AttributeValue");
    m_strAttributeFormat = GetUtf8("AttributeFormat");
    return TRUE;
}

// Returns TRUE only if the field has at least one item, and then the first is loaded. Without
// items the members keep their old values.
BOOL CPickItems::OpenForField(long fieldID)
{
    CString sql;
    sql.Format("SELECT * FROM GDATTRIBUTES WHERE (((FieldID)=%ld));", fieldID);
    try {
        Reopen(sql);
        if (!IsEOF()) {
            Settle();
            ExchangeFields(FALSE);
        }
        return GetRecordCount() >= 1;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

BOOL CPickItems::FindValue(long fieldID, const CUString& value)
{
    if (fieldID <= 0 || value.IsEmpty())
        return FALSE;
    // Reopening drops the selection of any other field, so the search runs over the items of this
    // one.
    if (!OpenForField(fieldID) || !IsOpen())
        return FALSE;
    try {
        Settle();
        CString criteria;
        criteria.Format("FieldID = %ld AND AttributeValue = %s", fieldID, static_cast<LPCSTR>(Literal(value)));
        if (!FindFirst(criteria))
            return FALSE;
        ExchangeFields(FALSE);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Values are numbered within their field: with 1, 2 and 5 in use the next is 6, while a field
// without items starts at 1. Both an invalid field ID and an engine error give 0, not the -1 of
// CFields::GetNextFieldID.
long CPickItems::GetNextValueID(long fieldID)
{
    if (fieldID < 1)
        return 0;
    CString sql;
    sql.Format("SELECT TOP 1 FIELDID,VALUEID FROM GDATTRIBUTES WHERE (((FieldID)=%ld)) ORDER BY VALUEID DESC;", fieldID);
    CDaoRecordset set(SessionDatabase(m_pDatabase));
    try {
        set.Open(dbOpenSnapshot, sql);
        const long next = set.IsEOF() ? 1 : set.GetFieldValue("VALUEID").lVal + 1;
        set.Close();
        return next;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return 0;
    }
}

// ---- CTextFields ------------------------------------------------------------

CTextFields::CTextFields(CDaoDatabase* pDatabase)
    : CTermBaseRecordset(pDatabase), m_nConceptID(-1), m_nLCID(-1), m_nLangIndex(-1), m_nFieldID(0)
{
}

BOOL CTextFields::ExchangeFields(BOOL bSave)
{
    if (bSave) {
        SetLong("ConceptID", m_nConceptID);
        SetLong("FieldID", m_nFieldID);
        SetLong("LCID", m_nLCID);
        SetLong("LangIndex", m_nLangIndex);
        SetUtf8("TextValue", m_strTextValue);
        SetUtf8("TextFormat", m_strTextFormat);
        // Only the index string is cut to a byte limit; the value and its format are written
        // whole.
        SetUtf8("IndexString", m_strIndexString, kTableIndexStringBytes);
        return TRUE;
    }
    m_nConceptID = GetLong("ConceptID");
    m_nFieldID = GetLong("FieldID");
    m_nLCID = GetLong("LCID");
    m_nLangIndex = GetLong("LangIndex");
    m_strTextValue = GetUtf8("TextValue");
    m_strTextFormat = GetUtf8("TextFormat");
    m_strIndexString = GetUtf8("IndexString");
    return TRUE;
}

// Opens the rows of the term number given and of higher ones. m_nConceptID is set first, but a
// successful open then loads a row and overwrites it, so read it afterwards as part of that row.
BOOL CTextFields::OpenForTerm(long conceptID, long lcid, long langIndex)
{
    if (conceptID < 1)
        return FALSE;
    m_nConceptID = conceptID;
    return OpenTermValues("GDTEXTVALUES", conceptID, lcid, langIndex);
}

// Opens the rows itself and then searches them, since OpenForTerm filters neither by field nor by
// the exact term number. For term number 2 it may open rows of 2 and 3, and FindFieldValue accepts
// only 2. Each of the four numbers has to be at least 1.
BOOL CTextFields::Find(long conceptID, long lcid, long fieldID, long langIndex)
{
    if (conceptID < 1 || lcid < 1 || fieldID < 1 || langIndex < 1)
        return FALSE;
    if (!OpenForTerm(conceptID, lcid, langIndex) || !IsOpen())
        return FALSE;
    return FindFieldValue(conceptID, lcid, fieldID, langIndex);
}

// The field set is created at the first call and opened anew at each one for the current
// m_nFieldID, so a row has to be loaded before. This object keeps ownership: the pointer ends with
// it, and a later call moves the same set to another field. The result of OpenField is not passed
// on.
CFields* CTextFields::GetFields()
{
    if (!m_pFields)
        m_pFields = std::make_unique<CFields>(SessionDatabase(m_pDatabase));
    m_pFields->OpenField(m_nFieldID);
    return m_pFields.get();
}

// ---- CPickFields ------------------------------------------------------------

CPickFields::CPickFields(CDaoDatabase* pDatabase)
    : CTermBaseRecordset(pDatabase), m_nFieldID(0), m_nValueID(-1), m_nLangIndex(-1), m_nLCID(-1), m_nConceptID(-1)
{
}

BOOL CPickFields::ExchangeFields(BOOL bSave)
{
    if (bSave) {
        SetLong("ConceptID", m_nConceptID);
        // Every LCID is stored whole, above 32767 too.
        SetLong("LCID", m_nLCID);
        SetLong("LangIndex", m_nLangIndex);
        SetLong("FieldID", m_nFieldID);
        SetLong("ValueID", m_nValueID);
        return TRUE;
    }
    m_nConceptID = GetLong("ConceptID");
    m_nLCID = GetLong("LCID");
    m_nLangIndex = GetLong("LangIndex");
    m_nFieldID = GetLong("FieldID");
    m_nValueID = GetLong("ValueID");
    return TRUE;
}

BOOL CPickFields::OpenForTerm(long conceptID, long lcid, long langIndex)
{
    if (conceptID < 1)
        return FALSE;
    m_nConceptID = conceptID;
    return OpenTermValues("GDATTRIBUTEVALUES", conceptID, lcid, langIndex);
}

// Unlike CTextFields::Find, this one does not open anything. The caller has to call OpenForTerm
// first, and the search covers only the rows that call selected.
BOOL CPickFields::Find(long conceptID, long lcid, long fieldID, long langIndex)
{
    if (conceptID < 1 || lcid < 1 || fieldID < 1 || langIndex < 1 || !IsOpen())
        return FALSE;
    return FindFieldValue(conceptID, lcid, fieldID, langIndex);
}

CFields* CPickFields::GetFields()
{
    if (!m_pFields)
        m_pFields = std::make_unique<CFields>(SessionDatabase(m_pDatabase));
    m_pFields->OpenField(m_nFieldID);
    return m_pFields.get();
}

// Works as GetFields does, with one set reused for each call, and gives all the items the field
// offers, not just the one in m_nValueID.
CPickItems* CPickFields::GetPickItems()
{
    if (!m_pPickItems)
        m_pPickItems = std::make_unique<CPickItems>(SessionDatabase(m_pDatabase));
    m_pPickItems->OpenForField(m_nFieldID);
    return m_pPickItems.get();
}

// ---- CSettings --------------------------------------------------------------

CSettings::CSettings(CDaoDatabase* pDatabase) : CTermBaseRecordset(pDatabase), m_nNextConceptID(-1), m_nVersion(-1) {}

BOOL CSettings::ExchangeFields(BOOL bSave)
{
    if (bSave) {
        SetLong("NextConceptID", m_nNextConceptID);
        SetLong("GDVersion", m_nVersion);
        // The version text is exchanged as raw bytes, without the UTF-8 conversion used for the
        // texts of the other tables.
        SetNarrow("GDStrVersion", m_strVersion);
        return TRUE;
    }
    m_nNextConceptID = GetLong("NextConceptID");
    m_nVersion = GetLong("GDVersion");
    m_strVersion = GetNarrow("GDStrVersion");
    return TRUE;
}

BOOL CSettings::OpenSettings()
{
    try {
        Reopen("SELECT * FROM GDSETTINGS;");
        ExchangeFields(FALSE);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Needs OpenSettings first, because it counts on from the loaded m_nNextConceptID and writes all
// three columns back from the members. If the update fails, the member stays raised although the
// call returns FALSE.
BOOL CSettings::IncrementNextConceptID()
{
    if (!IsOpen())
        return FALSE;
    try {
        Edit();
        m_nNextConceptID += 1;
        // Writing is possible only between Edit and Update.
        ExchangeFields(TRUE);
        Update();
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Takes the number from the database under the write lock, not from the loaded member. If it
// fails, -1 comes back.
long CSettings::TakeNextConceptID()
{
    // The leading colons select the free function; the plain name would find this method, which
    // takes no argument.
    const long id = ::TakeNextConceptID(SessionDatabase(m_pDatabase));
    // The counter was changed outside this set, so an open row is read again to bring the members
    // up to date.
    if (IsOpen())
        OpenSettings();
    return id;
}

// ---- CTerms -----------------------------------------------------------------

CTerms::CTerms(CDaoDatabase* pDatabase) : CTermBaseRecordset(pDatabase), m_nLCID(-1), m_nConceptID(-1) {}

// Saving writes only the term and its index string. Language and concept are loaded but not
// written back, so an edited row stays with its concept.
BOOL CTerms::ExchangeFields(BOOL bSave)
{
    if (bSave) {
        SetUtf8("GDString", m_strTerm);
        SetUtf8("IndexString", m_strIndex, kTableIndexStringBytes);
        return TRUE;
    }
    m_nLCID = GetLong("LCID");
    m_strTerm = GetUtf8("GDString");
    m_strIndex = GetUtf8("IndexString");
    m_nConceptID = GetLong("ConceptID");
    return TRUE;
}

BOOL CTerms::OpenForConcept(long conceptID)
{
    if (conceptID < 1)
        return FALSE;
    m_nConceptID = conceptID;
    CString sql;
    sql.Format("SELECT * FROM GDMAIN WHERE (((ConceptID)=%ld));", conceptID);
    try {
        Reopen(sql);
        // Moves directly instead of through Settle, so a concept without rows raises an engine
        // error here, which is reported and ends in FALSE.
        MoveLast();
        MoveFirst();
        ExchangeFields(FALSE);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Opens from term number 1 up, so the set covers all the terms of the concept in the current row's
// language, not just the current term. Moving this set to another row does not update the result;
// call again after a move. The returned set belongs to this object.
CTextFields* CTerms::GetTextFields()
{
    if (!m_pTextFields)
        m_pTextFields = std::make_unique<CTextFields>(SessionDatabase(m_pDatabase));
    m_pTextFields->OpenForTerm(m_nConceptID, m_nLCID, 1);
    return m_pTextFields.get();
}

CPickFields* CTerms::GetPickFields()
{
    if (!m_pPickFields)
        m_pPickFields = std::make_unique<CPickFields>(SessionDatabase(m_pDatabase));
    m_pPickFields->OpenForTerm(m_nConceptID, m_nLCID, 1);
    return m_pPickFields.get();
}

// ---- CConcepts --------------------------------------------------------------

CConcepts::CConcepts(CDaoDatabase* pDatabase)
    : CTermBaseRecordset(pDatabase), m_nConceptID(-1), m_nLCID(-1), m_nLangIndex(-1), m_nUserCreated(-1),
      m_nUserModified(-1), m_DateCreated(0.0), m_DateModified(0.0)
{
}

CString CConcepts::GetDefaultSQL()
{
    return "SELECT DISTINCT [ConceptID],* FROM GDMAIN";
}

// Only the saving half catches engine errors and turns them into FALSE; while loading, they go on
// to the caller.
BOOL CConcepts::ExchangeFields(BOOL bSave)
{
    if (!bSave) {
        m_nConceptID = GetLong("ConceptID");
        m_nLCID = GetLong("LCID");
        m_nLangIndex = GetLong("LangIndex");
        m_strTerm = GetUtf8("GDString");
        m_strIndex = GetUtf8("IndexString");
        m_nUserCreated = GetLong("UserIDCreated");
        m_nUserModified = GetLong("UserIDModified");
        const COleVariant modified = GetFieldValue("DateModified");
        // Both variant types hold a double in the same place, so the date member can be read for
        // either. Anything else, such as Null in a row not yet modified, becomes the zero date.
        m_DateModified = modified.vt == VT_DATE || modified.vt == VT_R8 ? COleDateTime(modified.date) : COleDateTime(0.0);
        const COleVariant created = GetFieldValue("DateCreated");
        m_DateCreated = created.vt == VT_DATE || created.vt == VT_R8 ? COleDateTime(created.date) : COleDateTime(0.0);
        return TRUE;
    }
    try {
        SetLong("ConceptID", m_nConceptID);
        SetLong("LangIndex", m_nLangIndex);
        SetLong("LCID", m_nLCID);
        SetUtf8("GDString", m_strTerm);
        SetUtf8("IndexString", m_strIndex, kTableIndexStringBytes);
        // The edit mode decides which stamp is written: after Edit the modification date and user,
        // after AddNew those of the creation. The caller sets the matching user member beforehand.
        // The date members are not touched and show the new time only after the row is loaded
        // again.
        if (GetEditMode() == dbEditInProgress) {
            SetFieldValue("DateModified", COleVariant(COleDateTime::GetCurrentTime()));
            SetLong("UserIDModified", m_nUserModified);
        } else if (GetEditMode() == dbEditAdd) {
            SetFieldValue("DateCreated", COleVariant(COleDateTime::GetCurrentTime()));
            SetLong("UserIDCreated", m_nUserCreated);
        }
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// All three numbers are lower bounds, so -1, -1, 1 selects the rows of every concept and language
// from term number 1 up. Query and set are opened only once: on an open set a further call returns
// to the first row, and its arguments do not change the selection. An empty result still gives
// TRUE and leaves the members as they were.
BOOL CConcepts::OpenTerms(long conceptID, long lcid, long langIndex)
{
    CString sql;
    sql.Format("SELECT DISTINCTROW * FROM GDMain WHERE (((LCID) >= %ld) AND ((ConceptID) >= %ld) AND ((LangIndex) >= "
               "%ld)) ORDER BY LANGINDEX;",
               lcid, conceptID, langIndex);
    try {
        if (!m_pQuery->IsOpen())
            m_pQuery->Create(NULL, sql);
        if (!IsOpen())
            Open(m_pQuery.get(), dbOpenDynaset);
        if (!IsEOF()) {
            Settle();
            ExchangeFields(FALSE);
        }
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Looks for the index string, not the term as displayed, so the caller passes a text already in
// index form. Language and term number have to match exactly.
BOOL CConcepts::FindTerm(const CUString& index, long lcid, long langIndex)
{
    if (index.IsEmpty() || lcid < 1 || langIndex < 1)
        return FALSE;
    // Opens all rows if nothing is open yet. A set opened earlier with narrower bounds is used as
    // it is, and the search then sees only its rows.
    if ((!IsOpen() || !m_pQuery->IsOpen()) && !OpenTerms(-1, -1, 1))
        return FALSE;
    try {
        CString criteria;
        criteria.Format("LangIndex = %ld AND LCID = %ld AND IndexString = %s ", langIndex, lcid,
                        static_cast<LPCSTR>(Literal(index)));
        if (!FindFirst(criteria))
            return FALSE;
        ExchangeFields(FALSE);
        return TRUE;
    } catch (CDaoException* e) {
        ReportDaoError(e);
        return FALSE;
    }
}

// Follows the concept of the loaded row, so load or find one first. The set is reused and opened
// again at each call, which also moves a pointer obtained earlier to the new concept.
CTerms* CConcepts::GetTerms()
{
    if (!m_pTerms)
        m_pTerms = std::make_unique<CTerms>(SessionDatabase(m_pDatabase));
    m_pTerms->OpenForConcept(m_nConceptID);
    return m_pTerms.get();
}

// Reads the settings row again at each call, so the counter and version are those stored at that
// moment. The result of OpenSettings is not passed on.
CSettings* CConcepts::GetSettings()
{
    if (!m_pSettings)
        m_pSettings = std::make_unique<CSettings>(SessionDatabase(m_pDatabase));
    m_pSettings->OpenSettings();
    return m_pSettings.get();
}
