// The data behind a language block: loading a concept's terms, values and
// related items in one language, and saving what the user changed.
#include "tblayoutlanguage.h"

#include "dao/dao.h"
#include "language_block_ids.h"
#include "termbase/tbfields.h"
#include "termbase/tblanguages.h"
#include "termbase/tbrelations.h"
#include "termbase/tbschema.h"
#include "termbase/tbsession.h"
#include "termbase/tbstrings.h"
#include "termbase/tbstylefont.h"
#include "termbase/tbtext.h"

namespace {

// One synonym or related item as the link run of the concept editor.
CUString LinkRun(long conceptID, long langIndex, const CUString& text)
{
    CString head;
    // Concept 12, index 3 and the text "pump" give "-<A=12:3>pump</A>-". The text goes in
    // unescaped, and runs are appended one after another with no separator, so the markup alone
    // tells the links apart.
    head.Format("-<A=%ld:%ld>", conceptID, langIndex);
    CUString run(static_cast<LPCSTR>(head));
    run += text;
    run += CUString("</A>-");
    return run;
}

} // namespace

// Puts the stored text through the same renderer round trip the edited text has taken and compares
// the results. If the renderer writes <B>x</B> as <b>x</b>, an untouched field yields the second
// form. The stored one is then returned, and a later comparison with the stored text finds no
// change.
CUString KeepStoredForm(const CUString& edited, const CUString& stored, long lcid)
{
    if (edited == stored || stored.IsEmpty())
        return edited;
    // The renderer may write the same markup in another form (the tags'
    // case): an unchanged text must not count as an edit.
    CUniscribeText reread;
    reread.SetText(stored, lcid);
    return reread.GetTaggedText(lcid) == edited ? stored : edited;
}

CLayoutLanguageSet::CLayoutLanguageSet(CDaoDatabase* pDatabase)
    : CDaoRecordset(pDatabase), m_LCID(-1), m_LanguageOrder(0)
{
    // MFC needs this count to equal the number of DFX calls in DoFieldExchange, so a column added
    // there must be counted here too. A snapshot suffices because changes go through SQL
    // statements in CLayoutLanguage, not through this set.
    m_nFields = 2;
    m_nDefaultType = dbOpenSnapshot;
}

CString CLayoutLanguageSet::GetDefaultDBName() { return CString(); }
// Names only the table: neither the user nor the display order is part of it, so whoever opens the
// set must supply the filter and the sort.
CString CLayoutLanguageSet::GetDefaultSQL() { return "[GDLanguages]"; }

void CLayoutLanguageSet::DoFieldExchange(CDaoFieldExchange* pFX)
{
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Long(pFX, "[LCID]", m_LCID);
    DFX_Long(pFX, "[LanguageOrder]", m_LanguageOrder);
}

// In the keys and orders -1 means not set yet. The language counts as new until LoadFieldLayout
// takes it from a stored row or SaveOrder has run.
CLayoutLanguage::CLayoutLanguage()
    : m_nCodePage(-1), m_nOrder(-1), m_nStoredOrder(-1), m_nCharSet(-1), m_nLCID(-1), m_nConceptID(-1),
      m_nLangIndex(-1), m_bNew(TRUE), m_nRelationID(-1), m_pDatabase(NULL)
{
    m_Term.m_nConceptID = -1;
    m_Term.m_nLangIndex = -1;
}

CLayoutLanguage::~CLayoutLanguage() = default;

// The caller's database goes before the language's own, and a closed one counts as none. A result
// other than NULL is therefore open, and callers need to test only for NULL.
CDaoDatabase* CLayoutLanguage::Database(CDaoDatabase* pDatabase) const
{
    if (pDatabase != NULL && pDatabase->IsOpen())
        return pDatabase;
    if (m_pDatabase != NULL && m_pDatabase->IsOpen())
        return m_pDatabase;
    return NULL;
}

// Turns a DAO exception into a message and a flag, so it does not reach the caller. The flag is
// only ever set, not cleared: callers start it at FALSE and may run several statements on the same
// one.
void CLayoutLanguage::Execute(CDaoDatabase* pDatabase, const CString& sql, BOOL* pFailed)
{
    try {
        // Without dbFailOnError DAO can skip rows it cannot change and raise no error, and the
        // caller would take a partial change for a complete one.
        pDatabase->Execute(sql, dbFailOnError);
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (pFailed != NULL)
            *pFailed = TRUE;
    }
}

void CLayoutLanguage::SetDatabase(CDaoDatabase* pDatabase)
{
    // The pointer is borrowed and not deleted here, so the database must outlive its use by this
    // object. Layout fields and their values carry pointers of their own, which LoadLayout and
    // LoadTerms set.
    m_pDatabase = pDatabase;
    m_FieldCache.m_pDatabase = pDatabase;
    m_Term.m_pDatabase = pDatabase;
}

CStyleFont* CLayoutLanguage::GetStyle(const CString& style)
{
    return m_StyleCache.GetStyle(StyleKey(style, m_nCharSet < 0 ? 0 : m_nCharSet));
}

void CLayoutLanguage::LoadFieldLayout(CLayoutLanguageSet* pSet)
{
    m_bNew = FALSE;
    // Equal orders tell SaveOrder that the language has not moved; changing m_nOrder alone later
    // is what makes it write an update.
    m_nStoredOrder = m_nOrder = pSet->m_LanguageOrder;
    LoadLayout(pSet->m_LCID, pSet->m_pDatabase);
}

void CLayoutLanguage::SetLanguage(long lcid, CDaoDatabase* pDatabase)
{
    m_bNew = TRUE;
    LoadLayout(lcid, pDatabase);
}

void CLayoutLanguage::LoadLayout(long lcid, CDaoDatabase* pDatabase)
{
    // This comes first because Database(NULL) below falls back on the member set here. The old
    // layout and term style are also dropped before the early returns, so a language without a
    // code page record keeps no fields of the previous one.
    SetDatabase(pDatabase);
    m_nLCID = lcid;
    m_Layout.clear();
    m_pTermStyle.reset();
    if (m_nLCID == -1)
        return;
    const CodePageEntry* pRecord = FindCodePageRecordForLCID(m_nLCID, CPMASK_WINDOWS);
    if (pRecord == NULL) {
        TermBaseMessage(IDS_TB_LANGUAGE_INFO_MISSING);
        return;
    }
    m_nCharSet = pRecord->bGDICharset;
    m_nCodePage = static_cast<int>(pRecord->uiCodePage);
    m_strName = GetLanguageName(m_nLCID);

    CDaoDatabase* db = Database(NULL);
    if (db == NULL)
        return;
    const long user = TermBaseGetUserID();
    CVFieldSet set(db);
    CString sql;
    // Field number 0 is kept for the style of the term itself. This query leaves it out so that it
    // does not become a visible field, and the second query below fetches just that row.
    sql.Format("SELECT GDUserLanguageFields.FieldID, GDUserLanguageFields.FieldStyle, "
               "GDUserLanguageFields.CaptionStyle, GDUserLanguageFields.FieldOrder FROM GDUserLanguageFields WHERE "
               "(((GDUserLanguageFields.LCID)=%ld) AND UserID = %ld AND GDUserLanguageFields.FieldID <> 0) ORDER BY "
               "GDUserLanguageFields.FieldOrder",
               m_nLCID, user);
    try {
        set.Open(dbOpenDynaset, sql);
        for (; !set.IsEOF(); set.MoveNext()) {
            auto field = std::make_unique<CLayoutField>();
            field->m_pField = std::make_unique<CVField>(&set, m_nLCID, &m_FieldCache);
            field->m_pField->m_pDatabase = db;
            m_Layout.push_back(std::move(field));
        }
        // The same recordset object serves both queries, so it has to be closed before it can be
        // opened with the other SQL.
        set.Close();
        sql.Format("SELECT GDUserLanguageFields.FieldID, GDUserLanguageFields.FieldStyle, "
                   "GDUserLanguageFields.CaptionStyle, GDUserLanguageFields.FieldOrder FROM GDUserLanguageFields "
                   "WHERE (((GDUserLanguageFields.LCID)=%ld) AND UserID = %ld AND  GDUserLanguageFields.FieldID = 0)",
                   m_nLCID, user);
        set.Open(dbOpenDynaset, sql);
        if (!set.IsEOF())
            m_pTermStyle = std::make_unique<CVField>(&set, m_nLCID, &m_FieldCache);
        set.Close();
    } catch (CDaoException* e) {
        // After an error loading goes on with the fields read so far. If the term style was not
        // reached, the default below takes its place, so m_pTermStyle is set whenever a database
        // is open.
        ReportDaoError(e);
        if (set.IsOpen())
            set.Close();
    }
    if (!m_pTermStyle) {
        // No stored term style yet: the next save of the layout inserts it.
        m_pTermStyle = std::make_unique<CVField>();
        m_pTermStyle->m_nLCID = m_nLCID;
        m_pTermStyle->m_nFieldID = 0;
        m_pTermStyle->SetDefaultStyles(m_nCharSet);
    }
    m_pTermStyle->m_pDatabase = db;
    m_pTermStyle->m_pCache = &m_FieldCache;
    RefreshFieldTexts();
}

void CLayoutLanguage::SaveOrder(CDaoDatabase* pDatabase)
{
    CDaoDatabase* db = Database(pDatabase);
    if (db == NULL)
        return;
    const long user = TermBaseGetUserID();
    CString sql;
    // With stored order -1 and order 2 a row is inserted; with stored 2 and order 0 it is updated
    // to 0; with both at 2 the SQL stays empty and no statement runs. A new language is inserted
    // whatever its orders are.
    if ((m_nStoredOrder == -1 && m_nOrder >= 0) || m_bNew)
        sql.Format("Insert into GDLanguages (UserID, LCID, LanguageOrder)  Values(%ld, %ld, %d)", user, m_nLCID,
                   m_nOrder);
    else if (m_nStoredOrder >= 0 && m_nOrder >= 0 && m_nStoredOrder != m_nOrder)
        sql.Format("Update GDLanguages SET LanguageOrder = %d where UserID = %ld AND LCID = %ld", m_nOrder, user,
                   m_nLCID);
    if (!sql.IsEmpty()) {
        m_nStoredOrder = m_nOrder;
        Execute(db, sql);
    }
    SaveFieldLayout(db);
    m_bNew = FALSE;
}

void CLayoutLanguage::SaveFieldLayout(CDaoDatabase* pDatabase)
{
    CDaoDatabase* db = Database(pDatabase);
    if (db == NULL)
        return;
    for (const auto& field : m_Layout)
        field->m_pField->Save(db);
    // The term style is missing when LoadLayout returned early, for instance for a language with
    // no code page record.
    if (m_pTermStyle)
        m_pTermStyle->Save(db);
}

void CLayoutLanguage::ResolveFields()
{
    // The outer m_pField is the user's layout row, the inner one the field's definition borrowed
    // from the cache. Code that reads the definition calls this method first and tests for NULL,
    // as a field may have no definition.
    for (const auto& field : m_Layout)
        field->m_pField->m_pField = m_FieldCache.GetField(field->m_pField->m_nFieldID);
}

CString CLayoutLanguage::GetFieldIDList(int fieldType)
{
    ResolveFields();
    CString list;
    for (const auto& field : m_Layout) {
        const CField* pDef = field->m_pField->m_pField;
        if (pDef == NULL || pDef->m_nFieldType != fieldType)
            continue;
        CString id;
        // The comma goes before each number but the first: 3 and 7 become "3", then "3,7", then
        // "(3,7)". An empty list gets no brackets, so LoadTerms can test it and leave out the
        // query.
        id.Format(list.IsEmpty() ? "%ld" : ",%ld", field->m_pField->m_nFieldID);
        list += id;
    }
    return list.IsEmpty() ? list : "(" + list + ")";
}

// Uses the concept set in m_nConceptID, which must be right before the call. Stored indexes 1, 2
// and 4 give 5, so a gap is not refilled; a result below 1, as when the concept has no term yet,
// becomes 1.
long CLayoutLanguage::GetNextLangIndex(CDaoDatabase* pDatabase)
{
    CDaoDatabase* db = Database(pDatabase);
    if (db == NULL)
        return 1;
    CString sql;
    sql.Format("Select Max(LangIndex)+1 As MinMax from GDMain Where LCID = %ld AND ConceptID = %ld", m_nLCID,
               m_nConceptID);
    const long next = QueryNextIdentifier(db, sql);
    return next < 1 ? 1 : next;
}

// Replaces all that is shown for the concept, in a fixed order: terms, keys, field values, texts,
// related items. Each step uses the one before, since the chosen term's index selects the field
// values and these fill the texts. Edits not yet saved are lost.
void CLayoutLanguage::LoadTerms(long conceptID, long langIndex, BOOL newSynonym)
{
    CDaoDatabase* db = Database(NULL);
    long mainIndex = langIndex;
    m_Term.m_strText.Empty();
    m_Term.m_strStoredText.Empty();
    m_strSynonyms.Empty();
    m_Term.m_nUserCreated = m_Term.m_nUserModified = -1;
    m_Term.m_DateCreated = m_Term.m_DateModified = COleDateTime();
    bool found = false;
    if (db != NULL && conceptID != -1) {
        CString sql;
        sql.Format(" SELECT [ConceptID],[LCID],[LangIndex],[GDString],[StringFormat],[IndexString],[DateModified],"
                   "[UserIDModified],[UserIDCreated],[DateCreated] FROM [GDMain]  WHERE LCID = %ld and ConceptID = %ld "
                   "ORDER BY LangIndex",
                   m_nLCID, conceptID);
        CTermsSet set(db);
        try {
            set.Open(dbOpenDynaset, sql);
            if (!set.IsEOF()) {
                found = true;
                // With stored indexes 2, 3 and 5 and langIndex -1, the sort order makes 2 the main
                // term, and 3 and 5 become links. With newSynonym the index stays -1 and matches
                // no stored row, so all three become links and Save later asks for index 6.
                if (langIndex == -1)
                    mainIndex = newSynonym ? -1 : set.m_LangIndex;
                for (; !set.IsEOF(); set.MoveNext()) {
                    if (set.m_LangIndex == mainIndex) {
                        m_Term.CopyFromRecordset(&set);
                        continue;
                    }
                    CUString text;
                    Utf8ToUnicode(set.m_GDString, text);
                    m_strSynonyms += LinkRun(set.m_ConceptID, set.m_LangIndex, text);
                }
            }
            set.Close();
        } catch (CDaoException* e) {
            ReportDaoError(e);
            if (set.IsOpen())
                set.Close();
        }
    }
    m_nConceptID = conceptID;
    m_nLangIndex = mainIndex;
    // The former term's values go before the cache takes the new keys, so they cannot show up
    // under the new term. The loop below then gives each field its value pointer again.
    m_FieldCache.ClearValues();
    m_FieldCache.m_nConceptID = conceptID;
    m_FieldCache.m_nLCID = m_nLCID;
    m_FieldCache.m_nLangIndex = mainIndex;
    // A new term, with index -1, has no stored values to read.
    if (db != NULL && conceptID != -1 && mainIndex != -1) {
        // Two queries, one per kind of field, for the visible fields only.
        const CString pickIDs = GetFieldIDList(FIELD_PICKLIST);
        const CString textIDs = GetFieldIDList(FIELD_TEXT);
        if (!pickIDs.IsEmpty())
            m_FieldCache.LoadValues(pickIDs, m_nLCID, conceptID, mainIndex, TRUE, db);
        if (!textIDs.IsEmpty())
            m_FieldCache.LoadValues(textIDs, m_nLCID, conceptID, mainIndex, FALSE, db);
    }
    for (const auto& field : m_Layout) {
        // Fields with nothing stored are asked for as well, and the result is used untested, so
        // the cache has to hand out a value object for each field.
        CConceptFieldVal* pValue = m_FieldCache.GetFieldValue(field->m_pField->m_nFieldID);
        pValue->m_pDatabase = db;
        field->m_pField->SetValue(pValue);
    }
    if (!found) {
        m_strSynonyms.Empty();
        m_strRelated.Empty();
    }
    RefreshFieldTexts();
    LoadRelations(m_nLCID, conceptID);
}

void CLayoutLanguage::LoadRelations(long lcid, long conceptID)
{
    m_strRelated.Empty();
    // -1 means that the concept has no relation list; DeleteRelations relies on it to leave out
    // the statements that go by the list's number. Only the first matching row is read below.
    m_nRelationID = -1;
    CDaoDatabase* db = Database(NULL);
    if (db == NULL || conceptID == -1)
        return;
    CRelationSet set(db);
    set.m_strFilter.Format("LCID = %ld AND ConceptID = %ld", lcid, conceptID);
    try {
        set.Open();
        if (!set.IsEOF()) {
            CRelationObj relation(&set);
            m_nRelationID = set.m_RelationID;
            for (const auto& member : relation.m_Members)
                m_strRelated += LinkRun(member->m_nRelatedConceptID, member->m_nLangIndex, member->m_strText);
        }
        set.Close();
    } catch (CDaoException* e) {
        ReportDaoError(e);
        if (set.IsOpen())
            set.Close();
    }
}

// Overwrites the value texts the user types into. Edits must be taken over with StoreFieldEdits
// before this runs, or they are lost.
void CLayoutLanguage::RefreshFieldTexts()
{
    ResolveFields();
    for (const auto& field : m_Layout) {
        CVField& vf = *field->m_pField;
        field->m_Caption.SetStyle(GetStyle(vf.m_strCaptionStyle));
        field->m_Value.SetStyle(GetStyle(vf.m_strFieldStyle));
        // A caption is plain text while SetText reads markup, so its special characters are
        // escaped first.
        field->m_Caption.SetText(EscapeEntities(vf.m_strCaption, TRUE, 0), m_nLCID);
        // Pick-list values come with their entities, as text values do.
        field->m_Value.SetText(vf.m_strValueText, m_nLCID);
    }
}

// Has to run before HasUnsavedChanges or Save, because both look at the value objects and not at
// the texts being edited. Pick lists are passed over, as their values are not typed text.
void CLayoutLanguage::StoreFieldEdits()
{
    ResolveFields();
    for (const auto& field : m_Layout) {
        const CVField& vf = *field->m_pField;
        if (vf.m_pField == NULL || vf.m_pField->m_nFieldType != FIELD_TEXT)
            continue;
        auto* pValue = dynamic_cast<CTextFieldVal*>(vf.m_pValue);
        if (pValue == NULL)
            continue;
        pValue->m_strText = KeepStoredForm(field->m_Value.GetTaggedText(m_nLCID), pValue->m_strStoredText, m_nLCID);
        // The index gets the text without tags, so formatting does not enter it.
        pValue->m_strIndex = field->m_Value.GetPlainText(m_nLCID);
    }
}

// Writes the field values first and the term last, because the term's save has to know whether a
// value was written. Without an open database it writes nothing and returns TRUE.
BOOL CLayoutLanguage::Save(CDaoDatabase* pDatabase)
{
    CDaoDatabase* db = Database(pDatabase);
    if (db == NULL)
        return TRUE;
    // A new term needs its index before anything is written, since the term and its field values
    // are stored under the same concept, language and index.
    if (m_nConceptID != -1 && m_nLangIndex == -1)
        m_nLangIndex = GetNextLangIndex(db);
    // A stored text with an empty edited one means that the user erased the term, so its values
    // and related items are deleted instead of saved.
    if (!m_Term.m_strStoredText.IsEmpty() && m_Term.m_strText.IsEmpty() && m_nConceptID != -1) {
        if (!DeleteTermValues() || !DeleteRelations())
            return FALSE;
        m_Term.Save(db, FALSE);
        return TRUE;
    }
    ResolveFields();
    BOOL written = FALSE;
    for (const auto& field : m_Layout) {
        CVField& vf = *field->m_pField;
        if (vf.m_pValue == NULL)
            continue;
        vf.m_pValue->m_nConceptID = m_nConceptID;
        vf.m_pValue->m_nLCID = m_nLCID;
        vf.m_pValue->m_nLangIndex = m_nLangIndex;
        vf.m_pValue->m_pDatabase = db;
        if (vf.SaveValue(db))
            written = TRUE;
        // A value still differing from its stored form was not written.
        if (vf.ValueIsModified())
            return FALSE;
    }
    m_Term.m_nConceptID = m_nConceptID;
    m_Term.m_nLangIndex = m_nLangIndex;
    m_Term.m_nLCID = m_nLCID;
    // Asked before the save, which changes the stored state the answer depends on. A save that
    // returns FALSE is a failure only if there was something to write.
    const BOOL needed = m_Term.NeedsWrite(written);
    return m_Term.Save(db, written) || !needed;
}

// Make it before Save and call RollBack once the database work has been undone. The edited texts
// are not kept here, so what the user typed stays. If "pump" was erased and the deletion is
// undone, the stored text is "pump" again and HasUnsavedChanges reports the change once more.
CLayoutLanguage::CSavePoint::CSavePoint(const CLayoutLanguage& language)
    : m_nConceptID(language.m_nConceptID), m_nLangIndex(language.m_nLangIndex),
      m_nTermConceptID(language.m_Term.m_nConceptID), m_nTermLangIndex(language.m_Term.m_nLangIndex),
      m_nTermLCID(language.m_Term.m_nLCID), m_strTermStored(language.m_Term.m_strStoredText),
      m_strTermIndex(language.m_Term.m_strIndex), m_DateModified(language.m_Term.m_DateModified),
      m_DateCreated(language.m_Term.m_DateCreated), m_nUserModified(language.m_Term.m_nUserModified),
      m_nUserCreated(language.m_Term.m_nUserCreated)
{
    for (const auto& field : language.m_Layout) {
        const CConceptFieldVal* pValue = field->m_pField->m_pValue;
        const auto* pText = dynamic_cast<const CTextFieldVal*>(pValue);
        const auto* pPick = dynamic_cast<const CAttrFieldVal*>(pValue);
        // Both lists get an entry for each field, an empty one where the value is of the other
        // kind, so that position i means the same field in both.
        m_TextStored.push_back(pText != nullptr ? pText->m_strStoredText : CUString());
        m_PickStored.push_back(pPick != nullptr ? pPick->m_StoredIDs : std::vector<long>());
    }
}

void CLayoutLanguage::CSavePoint::RollBack(CLayoutLanguage& language) const
{
    language.m_nConceptID = m_nConceptID;
    language.m_nLangIndex = m_nLangIndex;
    CTermVal& term = language.m_Term;
    term.m_nConceptID = m_nTermConceptID;
    term.m_nLangIndex = m_nTermLangIndex;
    term.m_nLCID = m_nTermLCID;
    term.m_strStoredText = m_strTermStored;
    term.m_strIndex = m_strTermIndex;
    term.m_DateModified = m_DateModified;
    term.m_DateCreated = m_DateCreated;
    term.m_nUserModified = m_nUserModified;
    term.m_nUserCreated = m_nUserCreated;
    // Entries are matched by position, so the layout must not be reordered between the save point
    // and the roll back. Both lists are equally long, so one bound covers them.
    for (size_t i = 0; i < language.m_Layout.size() && i < m_TextStored.size(); ++i) {
        CConceptFieldVal* pValue = language.m_Layout[i]->m_pField->m_pValue;
        if (auto* pText = dynamic_cast<CTextFieldVal*>(pValue))
            pText->m_strStoredText = m_TextStored[i];
        if (auto* pPick = dynamic_cast<CAttrFieldVal*>(pValue))
            pPick->m_StoredIDs = m_PickStored[i];
    }
}

BOOL CLayoutLanguage::HasUnsavedChanges()
{
    if (m_Term.m_strText != m_Term.m_strStoredText)
        return TRUE;
    ResolveFields();
    for (const auto& field : m_Layout)
        if (field->m_pField->ValueIsModified())
            return TRUE;
    return FALSE;
}

BOOL CLayoutLanguage::DeleteTermValues()
{
    // Works on the session's database, not on the one passed to Save. With none there is nothing
    // to delete and the result is TRUE.
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == NULL)
        return TRUE;
    // The term gets the block's keys and an empty text, which together with a stored text makes
    // its save a deletion. A term that was never stored skips that step.
    m_Term.m_nConceptID = m_nConceptID;
    m_Term.m_nLCID = m_nLCID;
    m_Term.m_nLangIndex = m_nLangIndex;
    m_Term.m_strText.Empty();
    BOOL failed = FALSE;
    if (!m_Term.m_strStoredText.IsEmpty()) {
        if (m_Term.Save(db, FALSE))
            m_Term.m_strStoredText.Empty();
        else
            failed = TRUE;
    }
    CString sql;
    sql.Format("DELETE from GDTextValues WHERE LCID = %ld AND ConceptID = %ld AND LangIndex = %ld", m_nLCID,
               m_nConceptID, m_nLangIndex);
    // A flag of its own lets a failure here end the method at once, while a failed term deletion
    // stays in the other flag and still lets both value tables be cleared before FALSE is
    // returned.
    BOOL valuesFailed = FALSE;
    Execute(db, sql, &valuesFailed);
    if (valuesFailed)
        return FALSE;
    sql.Format("DELETE from GDAttributeValues WHERE LCID = %ld AND ConceptID = %ld AND LangIndex = %ld", m_nLCID,
               m_nConceptID, m_nLangIndex);
    Execute(db, sql, &failed);
    return !failed;
}

// Uses the list number from the last LoadRelations. For concept 12 with list 8, the concept's own
// row goes first, then the members of list 8, then whatever other rows still carry the number 8.
BOOL CLayoutLanguage::DeleteRelations()
{
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == NULL)
        return TRUE;
    CString sql;
    sql.Format("DELETE from GDRelations WHERE LCID = %ld AND ConceptID = %ld", m_nLCID, m_nConceptID);
    BOOL failed = FALSE;
    Execute(db, sql, &failed);
    if (failed || m_nRelationID == -1)
        return !failed;
    // The list's members go with it: a later list that is handed the same
    // identifier must not inherit them.
    sql.Format("DELETE from GDRelationsDefs WHERE RelationID = %ld", m_nRelationID);
    Execute(db, sql, &failed);
    sql.Format("DELETE from GDRelations WHERE RelationID =  %ld", m_nRelationID);
    Execute(db, sql, &failed);
    return !failed;
}

// Removes the language from this user's layout only: the language row and the field rows go, the
// terms stay. The second statement runs even if the first failed, and the shared flag remembers
// either failure. Without a database the result is FALSE, unlike in the two methods above.
BOOL CLayoutLanguage::RemoveFromLayout()
{
    CDaoDatabase* db = TermBaseGetDatabase();
    if (db == NULL)
        return FALSE;
    const long user = TermBaseGetUserID();
    CString sql;
    BOOL failed = FALSE;
    sql.Format("DELETE FROM GDLanguages where UserID = %ld and LCID = %ld", user, m_nLCID);
    Execute(db, sql, &failed);
    sql.Format("DELETE FROM GDUserLanguageFields where UserID = %ld and LCID = %ld", user, m_nLCID);
    Execute(db, sql, &failed);
    return !failed;
}
